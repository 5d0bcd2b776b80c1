#include "RibbonButton.h"

#include <QFontMetricsF>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include "ModalAnswer.h"
#include "base/GraphicsExtensions.h"

RibbonButton::RibbonButton(QWidget* parent) : QWidget(parent) {}

RibbonButton::~RibbonButton() = default;

void RibbonButton::setCaption(const QString& caption) {
  mCaption = caption;
  update();
}

void RibbonButton::setIcon(const QImage& icon) {
  mIcon = icon;
  update();
}

void RibbonButton::SetHighlighted(bool highlighted) {
  mHighlighted = highlighted;
  update();
}

void RibbonButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int w = width(), h = height();
  painter.fillRect(rect(), QColor(0x22, 0x22, 0x22));
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(mHighlighted ? QColor(0xCC, 0xCC, 0xCC) : QColor(0x88, 0x88, 0x88));
  painter.setBrush(mHighlighted ? QColor(0x88, 0x88, 0x88) : QColor(0x44, 0x44, 0x44));
  const double radius = h / 2.0;
  painter.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), radius - 0.5, radius - 0.5);
  painter.setRenderHint(QPainter::Antialiasing, false);
  if (!mIcon.isNull()) painter.drawImage(QPoint((w - mIcon.width()) / 2, (h - mIcon.height()) / 2), mIcon);
  if (!mCaption.isEmpty()) {
    painter.setPen(mHighlighted ? QColor(0xFF, 0xFF, 0xFF) : QColor(0xDD, 0xDD, 0xDD));
    const QFontMetricsF metrics(painter.font());
    GraphicsExtensions::DrawCenteredString(painter, mCaption, w / 2,
                                           int(metrics.ascent() + (h - metrics.height()) / 2));
  }
}

void RibbonButton::mousePressEvent(QMouseEvent* event) {
  SetHighlighted(true);
  std::unique_ptr<QMenu> menu = MenuBuild ? MenuBuild() : nullptr;
  if (!menu) {
    mPushPress = true;
    event->accept();
    return;
  }
  // Left-aligned with the button, 3 pixels below its bottom edge; waits for a choice. The press
  // ends here: without mPushPress later drags and the release do nothing.
  mPushPress = false;
  event->accept();
  const std::optional<QAction*> chosen = ModalAnswer::About(this, [&] { return menu->exec(mapToGlobal(QPoint(0, height() + 3))); });
  if (!chosen) return;
  const QPointer<RibbonButton> alive(this);
  if (*chosen) emit MenuAction(*chosen);
  if (alive) SetHighlighted(false);
}

void RibbonButton::mouseMoveEvent(QMouseEvent* event) {
  if (!mPushPress) return;
  const QPointF at = event->position();
  const bool inside = at.x() >= 0 && at.x() <= width() && at.y() >= 0 && at.y() <= height();
  if (inside != mHighlighted) SetHighlighted(inside);
}

void RibbonButton::mouseReleaseEvent(QMouseEvent*) {
  if (!mPushPress) return;
  mPushPress = false;
  if (!mHighlighted) return;
  SetHighlighted(false);
  emit Action();
}
