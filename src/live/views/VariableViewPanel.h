#pragma once
// The variables view: a controller's user variables and their values, fetched again whenever the
// controller announces a change. One request at a time: a notice that arrives while one is out
// asks once more after its reply, so a flood of notices never floods the controller.
#include "LiveViewPanel.h"

class QProgressBar;
class SuperListBox;

class VariableViewPanel : public LiveViewPanel {
  Q_OBJECT
 public:
  explicit VariableViewPanel(QWidget* parent = nullptr);

  void ActivatePanel() override;
  void DeactivatePanel() override;

  SuperListBox* VariableTable() const { return mTable; }
  QWidget* LoadIndicator() const { return mLoadIndicator; }
  bool requestOutstanding() const { return mOutstanding; }

 protected:
  void Reply(const QByteArray& text, qint64 errorCode) override;
  void Record(quint32 id, const QByteArray& data) override;

 private:
  void RequestVariables();
  void PopulateVariableTable(const QByteArray& body);

  SuperListBox* mTable;
  QWidget* mLoadIndicator;
  bool mOutstanding = false;
  bool mAskAgain = false;
};
