#pragma once
// The timers editor: the timers of "timers/" and the header, time and date panels of the selected
// one. "LOAD TIMERS" follows every stored, deleted or renumbered timer. While the edited show is
// the controller's active show the live column is shown, and each live list message (TMLC) lists
// the folder again; messages that arrive while a listing runs are merged into one more listing.
#include "ListEditorPanel.h"

class ShowWindowLists;
class TimerPanelDate;
class TimerPanelHeader;
class TimerPanelTime;

class TimersEditorPanel : public ListEditorPanel {
  Q_OBJECT
 public:
  explicit TimersEditorPanel(QWidget* parent = nullptr);
  ~TimersEditorPanel() override;

  TimerPanelHeader* panelHeader() const { return mHeader; }
  TimerPanelTime* panelTime() const { return mTime; }
  TimerPanelDate* panelDate() const { return mDate; }
  // The play triangle of the row's live cell was pressed.
  void DoExecuteTimerInRow(qint64 row);

 protected:
  std::shared_ptr<Resource> MakeRecord(qint64 id) const override;
  std::shared_ptr<Resource> NewRecord(qint64 id, bool example) const override;
  QString RecordName(qint64 id) const override;
  QString NameOf(const Resource& record) const override;
  void CreateEditors() override;
  void ShowInEditors(const std::shared_ptr<Resource>& record, bool refresh) override;
  void ClearEditors() override;
  SuperTextField* NameField() const override;
  RecordNumberField* NumberField() const override;
  SummaryText Summary(const Resource& record) const override;
  bool SummaryMarked(const Resource& record) const override;
  void LiveMessage(quint32 id) override;

 private:
  TimerPanelHeader* mHeader = nullptr;
  TimerPanelTime* mTime = nullptr;
  TimerPanelDate* mDate = nullptr;
  std::unique_ptr<ShowWindowLists> mLists;
};
