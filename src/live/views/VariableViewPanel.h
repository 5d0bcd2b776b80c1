#pragma once
// The variables view: a controller's user variables and their values, fetched again whenever the
// controller announces a change. One request at a time: a notice that arrives while one is out
// asks once more after its reply, so a flood of notices never floods the controller. The table
// shows the reply within its reader's bounds, and a line under it says what was left out.
#include "LiveViewPanel.h"

class QLabel;
class SuperListBox;

class VariableViewPanel : public LiveViewPanel {
  Q_OBJECT
 public:
  explicit VariableViewPanel(QWidget* parent = nullptr);

  void ActivatePanel() override;
  void DeactivatePanel() override;

  SuperListBox* VariableTable() const { return mTable; }
  QWidget* LoadIndicator() const { return mLoadIndicator; }
  // Says how many variables are not shown and that long texts are shortened; hidden when neither.
  QLabel* LeftOutNote() const { return mLeftOut; }
  bool requestOutstanding() const { return mOutstanding; }

 protected:
  void Reply(const QByteArray& text, qint64 errorCode) override;
  void Record(quint32 id, const QByteArray& data) override;

 private:
  void RequestVariables();
  void PopulateVariableTable(const QByteArray& body);

  SuperListBox* mTable;
  QWidget* mLoadIndicator;
  QLabel* mLeftOut;
  bool mOutstanding = false;
  bool mAskAgain = false;
};
