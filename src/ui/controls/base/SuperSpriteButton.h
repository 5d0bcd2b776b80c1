#pragma once
// The small picture button under resource lists and in rule rows (new, delete, settings, note). Its
// look is a strip of frames one below the other, each as high as the button: 0 normal (hovered when
// the strip has a fourth frame), 1 pressed, 2 disabled, 3 enabled with the mouse away. A second strip
// may serve the dark appearance. A click raises Action; a press for which the owner builds a menu
// opens that menu under the button instead and reports the chosen item.
#include <QImage>
#include <QSize>
#include <QWidget>
#include <functional>
#include <memory>

#include "base/DictionaryInterface.h"

class QAction;
class QMenu;

class SuperSpriteButton : public QWidget, public DictionaryInterface {
  Q_OBJECT
  Q_PROPERTY(QSize frameSize READ frameSize)
 public:
  explicit SuperSpriteButton(QWidget* parent = nullptr);
  ~SuperSpriteButton() override;

  QImage sprite() const { return mSprite; }
  void setSprite(const QImage& sprite);
  // The strip used in the dark appearance; a null picture falls back to sprite.
  QImage darkSprite() const { return mDarkSprite; }
  void setDarkSprite(const QImage& sprite);
  // Both strips from the shipped pictures (ResourcePictures): "<name>" for the light appearance,
  // "<name>_Dark" for the dark one.
  void setSprites(const QString& name);

  // One frame of the strip, the size at which its frames are drawn one to one (the button is as
  // large as it): a strip holds three frames, or four when they are square (the hover frame).
  QSize frameSize() const;

  // Drawn pressed: the mouse is held down over the button, or its menu is open.
  bool highlighted() const { return mHighlighted; }

  std::shared_ptr<QVariantMap> dictionary() const override { return mDictionary; }
  void setDictionary(std::shared_ptr<QVariantMap> dictionary) override { mDictionary = std::move(dictionary); }

  // Reached by Tab: Space or Return then presses it (opening its menu, when it has one), and a
  // focus ring shows where the keyboard is. Off by default.
  void setKeyboardReachable(bool reachable);

  // Asked at every press before anything else; unset or no menu keeps the press an ordinary click.
  std::function<std::unique_ptr<QMenu>()> BuildMenu;

 signals:
  // Released while drawn pressed.
  void Action();
  // The user chose item from the menu given by BuildMenu.
  void MenuAction(QAction* item);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void SetHighlighted(bool highlighted);

  QImage mDarkSprite;
  std::shared_ptr<QVariantMap> mDictionary;
  bool mFirstPaint = true;
  // Decided at the first paint: the strip has the fourth frame.
  bool mHasHover = false;
  bool mHighlighted = false;
  bool mHovering = false;
  QImage mSprite;
  // A click press is under way: drags and the release act on it. A menu press ends at once.
  bool mClickPress = false;
};
