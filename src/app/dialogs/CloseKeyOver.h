#pragma once
// The menu's Close key pressed in a modal progress window: the window's menu shortcuts do not
// reach it, and the key would be lost there. The window the progress stands over closes its usual
// way instead, waiting for the steps under way and asking about the edits they leave unstored.
#include <QObject>
#include <QPointer>

class QWidget;

class CloseKeyOver : public QObject {
  Q_OBJECT

 public:
  // Watches `progress`'s keys (the filter goes with it) for the window `over`.
  static void Install(QWidget& progress, QWidget* over);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  CloseKeyOver(QWidget& progress, QWidget* over);
  QPointer<QWidget> mOver;
};
