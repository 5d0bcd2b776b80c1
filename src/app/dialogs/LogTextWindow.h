#pragma once
// Asks for one line of text to add to a controller's system log and hands it to the opener
// (AddLog), exactly as typed; Add is enabled while the field holds any text.
#include <QDialog>
#include <QString>

class QLabel;
class SuperPushButton;
class SuperTextField;

class LogTextWindow : public QDialog {
  Q_OBJECT

 public:
  explicit LogTextWindow(QWidget* parent = nullptr);

  QLabel* Caption = nullptr;
  SuperTextField* StringField = nullptr;
  SuperPushButton* CancelButton = nullptr;
  SuperPushButton* AddButton = nullptr;

 signals:
  void AddLog(const QString& text);
};
