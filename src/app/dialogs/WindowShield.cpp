#include "dialogs/WindowShield.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <algorithm>

#include "ColorExtensions.h"

namespace {
QFont MessageFont(const QFont& base) {
  QFont font = base;
  font.setPointSize(18);
  font.setBold(true);
  return font;
}
}  // namespace

WindowShield::WindowShield(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("WindowShield"));
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_NoSystemBackground);
}

void WindowShield::setMessage(const QString& message) {
  mMessage = message;
  update();
}

QRect WindowShield::BoxRect(const QSize& size, int textWidth, int lineHeight) {
  const int width = textWidth + 36;
  const int height = lineHeight + 24;
  const int left = int(size.width() / 2.0 - width / 2.0);
  const int top = int(size.height() / 3.0 - height / 2.0);
  return QRect(left, top, width, height);
}

void WindowShield::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(0, 0, 0, 204));
  painter.setFont(MessageFont(font()));
  const QFontMetrics metrics = painter.fontMetrics();
  const QRect box = BoxRect(size(), metrics.horizontalAdvance(mMessage), metrics.height());
  const int arc = box.height() / 2;
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.addRoundedRect(QRectF(box), arc, arc);
  painter.fillPath(path, QColor(255, 0, 0, 85));
  painter.setPen(QColor(255, 0, 0, 255));
  painter.drawPath(path);
  const int baseline = box.top() + 12 + metrics.ascent();
  painter.setPen(QColor(0, 0, 0, 85));
  painter.drawText(box.left() + 18 + 2, baseline + 2, mMessage);
  // A lighter red than the outline, shaded to stand out from the box as it is drawn over
  // the lightest the window behind may be (its window or its base colour, darkened by the cover).
  const QPalette& colours = palette();
  const QColor behind = std::max(colours.color(QPalette::Window), colours.color(QPalette::Base),
                                 [](const QColor& a, const QColor& b) { return a.lightnessF() < b.lightnessF(); });
  const QColor fill = ColorExtensions::Mix(ColorExtensions::Mix(behind, Qt::black, 204 / 255.0), Qt::red, 85 / 255.0);
  painter.setPen(ColorExtensions::Legible(QColor(255, 96, 96), fill));
  painter.drawText(box.left() + 18, baseline, mMessage);
}

void WindowShield::mousePressEvent(QMouseEvent* event) { event->accept(); }
void WindowShield::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
void WindowShield::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }
void WindowShield::wheelEvent(QWheelEvent* event) { event->accept(); }
void WindowShield::keyPressEvent(QKeyEvent* event) { event->accept(); }
void WindowShield::keyReleaseEvent(QKeyEvent* event) { event->accept(); }

void WindowShield::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  // While it covers the window, the shield keeps the keyboard.
  if (isVisible()) QTimer::singleShot(0, this, [this] {
      if (isVisible() && isEnabled()) setFocus(Qt::OtherFocusReason);
    });
}

bool WindowShield::focusNextPrevChild(bool) { return true; }
