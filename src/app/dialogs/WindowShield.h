#pragma once
// A drawn cover over a window's content: darkens it, shows one message in a red rounded box a
// third of the way down, and swallows mouse and key presses so nothing beneath can be used. The
// owner sets its place, size, visibility and message.
#include <QRect>
#include <QString>
#include <QWidget>

class WindowShield : public QWidget {
  Q_OBJECT

 public:
  explicit WindowShield(QWidget* parent = nullptr);

  QString message() const { return mMessage; }
  void setMessage(const QString& message);

  // The box for a message of the given drawn width and line height on a canvas of `size`.
  static QRect BoxRect(const QSize& size, int textWidth, int lineHeight);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  QString mMessage;
};
