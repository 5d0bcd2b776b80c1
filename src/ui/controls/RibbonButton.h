#pragma once
// A small pill-shaped push button with a caption, an icon or both, and optionally a pop-up menu.
// A press asks the host for a menu (MenuBuild); with one, the menu opens below the button and the
// press ends when it closes; without one, the press is an ordinary click that raises Action when
// released over the button.
#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QMenu;

class RibbonButton : public QWidget {
  Q_OBJECT
 public:
  explicit RibbonButton(QWidget* parent = nullptr);
  ~RibbonButton() override;

  QString caption() const { return mCaption; }
  void setCaption(const QString& caption);
  QImage icon() const { return mIcon; }
  void setIcon(const QImage& icon);
  // Drawn pressed.
  bool highlighted() const { return mHighlighted; }

  // Asked at every press; a menu turns the press into a menu press. Unset answers no menu.
  std::function<std::unique_ptr<QMenu>()> MenuBuild;

 signals:
  // Pressed and released with the pointer over the button.
  void Action();
  // The user chose item from the menu given by MenuBuild.
  void MenuAction(QAction* item);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void SetHighlighted(bool highlighted);

  QString mCaption;
  QImage mIcon;
  bool mHighlighted = false;
  // A push-button press is under way: drags and the release act on it.
  bool mPushPress = false;
};
