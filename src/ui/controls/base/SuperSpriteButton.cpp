#include "base/SuperSpriteButton.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QPointer>

#include "ColorExtensions.h"
#include "ModalAnswer.h"
#include "ResourcePictures.h"
#include "base/VestroUIHelpers.h"

SuperSpriteButton::SuperSpriteButton(QWidget* parent) : QWidget(parent) {}

SuperSpriteButton::~SuperSpriteButton() = default;

void SuperSpriteButton::setSprite(const QImage& sprite) {
  mSprite = sprite;
  update();
}

QSize SuperSpriteButton::frameSize() const {
  if (mSprite.isNull()) return {};
  const int frames = mSprite.height() == 4 * mSprite.width() ? 4 : 3;
  return QSize(mSprite.width(), mSprite.height() / frames);
}

void SuperSpriteButton::setDarkSprite(const QImage& sprite) {
  mDarkSprite = sprite;
  update();
}

void SuperSpriteButton::setSprites(const QString& name) {
  setSprite(ResourcePictures::Picture(name));
  setDarkSprite(ResourcePictures::Picture(name + QStringLiteral("_Dark")));
}

void SuperSpriteButton::SetHighlighted(bool highlighted) {
  mHighlighted = highlighted;
  update();
}

void SuperSpriteButton::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() != Qt::LeftButton) return;
  SetHighlighted(true);
  std::unique_ptr<QMenu> menu = BuildMenu ? BuildMenu() : nullptr;
  if (!menu) {
    mClickPress = true;
    return;
  }
  // Left-aligned with the button, 3 pixels below its bottom edge; waits for the choice.
  mClickPress = false;
  int x = 0;
  int y = 0;
  VestroUIHelpers::ConvertToGlobalCoordinates(this, x, y);
  const std::optional<QAction*> chosen = ModalAnswer::About(this, [&] { return menu->exec(QPoint(x, y + height() + 3)); });
  if (!chosen) return;
  const QPointer<SuperSpriteButton> alive(this);
  if (*chosen) emit MenuAction(*chosen);
  if (alive) SetHighlighted(false);
}

void SuperSpriteButton::mouseMoveEvent(QMouseEvent* event) {
  if (!mClickPress) return;
  const bool inside = rect().contains(event->position().toPoint());
  if (inside != mHighlighted) SetHighlighted(inside);
}

void SuperSpriteButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !mClickPress) return;
  mClickPress = false;
  if (!mHighlighted) return;
  const QPointer<SuperSpriteButton> alive(this);
  emit Action();
  if (alive) SetHighlighted(false);
}

void SuperSpriteButton::setKeyboardReachable(bool reachable) {
  setFocusPolicy(reachable ? Qt::TabFocus : Qt::NoFocus);
}

void SuperSpriteButton::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (!hasFocus() || (key != Qt::Key_Space && key != Qt::Key_Return && key != Qt::Key_Enter)) {
    QWidget::keyPressEvent(event);
    return;
  }
  // Pressed as the mouse presses it, so that a button with a menu opens it.
  const QPointF middle = QRectF(rect()).center();
  QMouseEvent press(QEvent::MouseButtonPress, middle, mapToGlobal(middle), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  const QPointer<SuperSpriteButton> alive(this);
  mousePressEvent(&press);
  if (!alive || !mClickPress) return;
  QMouseEvent release(QEvent::MouseButtonRelease, middle, mapToGlobal(middle), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  mouseReleaseEvent(&release);
}

void SuperSpriteButton::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  update();
}

void SuperSpriteButton::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  update();
}

void SuperSpriteButton::enterEvent(QEnterEvent*) {
  if (!mHasHover) return;
  mHovering = true;
  update();
}

void SuperSpriteButton::leaveEvent(QEvent*) {
  if (mHighlighted) SetHighlighted(false);
  if (!mHasHover) return;
  mHovering = false;
  update();
}

void SuperSpriteButton::paintEvent(QPaintEvent*) {
  if (mFirstPaint) {
    // Fixed at the first paint; a strip given later does not change it.
    mFirstPaint = false;
    mHasHover = height() * 3.5 <= mSprite.height();
  }
  int frame = !isEnabled() ? 2 : mHighlighted ? 1 : 0;
  if (frame == 0 && mHasHover && !mHovering) frame = 3;
  const QImage& strip = ColorExtensions::IsDarkAppearance() && !mDarkSprite.isNull() ? mDarkSprite : mSprite;
  if (strip.isNull()) return;
  QPainter painter(this);
  painter.drawImage(QPoint(0, 0), strip, QRect(0, frame * height(), width(), height()));
  if (hasFocus()) {
    // The keyboard's place, in the desktop's focus colour.
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
  }
}
