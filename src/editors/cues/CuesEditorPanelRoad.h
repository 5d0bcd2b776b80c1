#pragma once
// What the cue page answers the record road of its cues or presets: its records and their names,
// numbers in hundredths, its editors, the content page's levels as a step of a store, the whole
// cue read before a renumbering, its questions and the copy of a cue's file.
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "CueResource.h"
#include "CuesEditorPanel.h"
#include "lists/RecordRoad.h"

class AsyncItem;
class RecordNumberField;
class Resource;
class RecordRows;
class QWidget;

class CuesEditorPanel::RoadAnswers : public RecordRoad::Page {
 public:
  explicit RoadAnswers(CuesEditorPanel& panel) : mPanel(panel) {}

  std::shared_ptr<Resource> MakeRecord(const RecordKey& key) const override;
  std::shared_ptr<Resource> NewRecord(const RecordKey& key, qint64 kind) const override;
  QString RecordName(const RecordKey& key) const override { return mPanel.RecordName(key.number()); }
  QString NameOf(const Resource& record) const override;
  QString NumberText(qint64 number) const override;
  void ShowInEditors(const std::shared_ptr<Resource>& record, bool refresh) override;
  void ClearEditors() override { mPanel.ClearEditors(); }
  QWidget* NumberEntry() const override;
  void FocusNewRecord() override;
  // The levels the content page reports changed, and those on their way from it.
  bool EditsBesideRecord() const override { return mPanel.mContentsTouched || mPanel.mHandOver; }
  void UpdateButtons() override { mPanel.UpdateButtons(); }
  void EnableDelete(bool enabled) override;
  void RowsChanged() override { mPanel.UpdateListCaption(); }
  void Changed(const Done& done) override;
  qint64 NextNumber(qint64 highest) const override;
  std::optional<bool> AskToOverwrite(RecordRows& rows, const Resource& record, const RecordKey& key,
                                     bool isNew) override;
  QString DeleteQuestion(const Resource& record) const override;
  void Deleting(const std::shared_ptr<Resource>& record) override;
  bool EditedBesideSinceDeleting() const override;
  std::shared_ptr<AsyncItem> CopyItem(const std::shared_ptr<Resource>& copy, const QString& source,
                                      std::function<void(qint64 result)> done) override;
  bool HoldsBack(const std::shared_ptr<AppliedStore>& store) override { return mPanel.AskForLevels(store); }
  bool HoldsStore() const override { return mPanel.mHandOver != nullptr; }
  bool ReadsWholeFirst(const std::shared_ptr<Resource>& record, RecordRoad::ApplyBy by) override;

 private:
  CuesEditorPanel& mPanel;
};
