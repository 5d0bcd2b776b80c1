// What the list editor answers the record road of its records, and the operations it hands on to
// the road.
#include <QString>
#include <utility>

#include "EditorWindow.h"
#include "ListEditorPanel.h"
#include "Resource.h"
#include "base/SuperPushButton.h"
#include "base/SuperSpriteButton.h"
#include "base/SuperTextField.h"
#include "controller/Vestro.h"
#include "lists/RecordRoad.h"
#include "lists/ResourceListRows.h"

class ListEditorPanel::RoadAnswers : public RecordRoad::Page {
 public:
  explicit RoadAnswers(ListEditorPanel& panel) : mPanel(panel) {}

  std::shared_ptr<Resource> MakeRecord(const RecordKey& key) const override { return mPanel.MakeRecord(key.number()); }
  std::shared_ptr<Resource> NewRecord(const RecordKey& key, qint64 kind) const override {
    return mPanel.NewRecord(key.number(), kind != 0);
  }
  QString RecordName(const RecordKey& key) const override { return mPanel.RecordName(key.number()); }
  QString NameOf(const Resource& record) const override { return mPanel.NameOf(record); }
  void ShowInEditors(const std::shared_ptr<Resource>& record, bool refresh) override {
    mPanel.ShowInEditors(record, refresh);
    mPanel.LayoutPanels();
  }
  void ClearEditors() override {
    mPanel.ClearEditors();
    mPanel.LayoutPanels();
  }
  bool TakeEditorsText() override { return mPanel.TakeEditorsText(); }
  void Deleting(const std::shared_ptr<Resource>& record) override { mPanel.Deleting(record); }
  bool EditedBesideSinceDeleting() const override { return mPanel.TypedSinceDeleting(); }
  RecordNumberField* NumberField() const override { return mPanel.NumberField(); }
  QWidget* NumberEntry() const override { return mPanel.NumberEntry(); }
  // A new record's name is chosen, so that typing names the record.
  void FocusNewRecord() override {
    if (SuperTextField* name = mPanel.NameField()) {
      name->setFocus(Qt::OtherFocusReason);
      name->selectAll();
    }
  }
  void UpdateButtons() override { mPanel.UpdateButtons(); }
  void EnableDelete(bool enabled) override { mPanel.mDeleteButton->setEnabled(enabled); }
  void RowsChanged() override { mPanel.UpdateListCaption(); }
  void Changed(const Done& done) override {
    if (done.change == Change::kDeleted && !mPanel.mKind.reloadAfterDelete) return;
    if (EditorWindow* editor = mPanel.editorWindow()) editor->SendTalvic(mPanel.mKind.reloadLine);
  }
  QString DeleteQuestion(const Resource& record) const override {
    return QStringLiteral("Do you want to delete the ") + mPanel.mKind.resourceName + QStringLiteral(" \"") +
           mPanel.NameOf(record) + QStringLiteral("\"?");
  }

 private:
  ListEditorPanel& mPanel;
};

ListEditorPanel::ListEditorPanel(Kind kind, QWidget* parent) : VSEditorPanel(parent), mKind(std::move(kind)) {
  resize(620, 500);
  CreateControls();
  mAnswers = std::make_unique<RoadAnswers>(*this);
  RecordRoad::Words words;
  words.resourceName = mKind.resourceName;
  words.largestNumber = mKind.largestNumber;
  words.chooseRefusedAgain = true;
  mRows = std::make_unique<ResourceListRows>(*mObjectList);
  mRoad = std::make_unique<RecordRoad>(*this, *mAnswers, *mRows, *this, words);
}

ListEditorPanel::~ListEditorPanel() {
  Subscribe(false);
  if (editorWindow()) editorWindow()->CancelRequestsForListener(this);
  if (vestro()) vestro()->DequeueRequestsForListener(static_cast<VSWebDAVListener*>(this));
  for (QObject* child : children()) child->disconnect(this);
}

qint64 ListEditorPanel::newResource() const { return mRoad->newResource(); }
QString ListEditorPanel::viewPath() const { return mRoad->viewPath(); }
std::shared_ptr<Resource> ListEditorPanel::shownRecord() const { return mRoad->shown(); }
void ListEditorPanel::ShowKept(const QString& record) { mRoad->ShowKept(record); }
void ListEditorPanel::DoNew(bool example) { mRoad->DoNew(example ? 1 : 0); }
bool ListEditorPanel::DoApply(qint64 row) { return mRoad->DoApply(row, RecordRoad::ApplyBy::User); }
void ListEditorPanel::ApplyButton_Pressed() { DoApply(SelectedRow()); }
void ListEditorPanel::RevertButton_Pressed() { mRoad->Revert(); }
void ListEditorPanel::DeleteSelected() { mRoad->DeleteSelected(); }
void ListEditorPanel::DuplicateShowDialog() { mRoad->DuplicateShowDialog(); }
void ListEditorPanel::Duplicate(qint64 srcID, qint64 dstID) {
  mRoad->Duplicate(RecordKey::Number(srcID), RecordKey::Number(dstID));
}
void ListEditorPanel::NumberEntryEnded() { mRoad->NumberEntryEnded(); }
void ListEditorPanel::ClearFields() { mRoad->ClearFields(); }
void ListEditorPanel::TouchedChanged(bool) { UpdateButtons(); }

void ListEditorPanel::UpdateButtons() {
  mApplyButton->setEnabled(touched());
  mApplyButton->setDefault(touched());
  mRevertButton->setEnabled(mRoad->RevertEnabled());
  // A record not stored yet is saved or cancelled; a stored one applied or reverted.
  const bool neverStored = mRoad->ShownNeverStored();
  mApplyButton->setText(neverStored ? QStringLiteral("Save") : QStringLiteral("Apply"));
  mRevertButton->setText(neverStored ? QStringLiteral("Cancel") : QStringLiteral("Revert"));
}

void ListEditorPanel::DataChangedHandler(const std::shared_ptr<Resource>& record, bool refresh) {
  if (mRoad->DataChanged(record, refresh)) LayoutPanels();
}

// The loads of the list's records, through the one reread: the road takes each reply.
void ListEditorPanel::FILE_ReceiveObjectData(const QVariant& data, const QVariant& userData) {
  mRoad->ReceiveObjectData(data, userData);
}

void ListEditorPanel::FILE_ReceiveError(qint64 code, const QString& path, const QVariant& userData) {
  mRoad->ReceiveError(code, path, userData);
}

void ListEditorPanel::FILE_ReceiveDirectoryItem(const QString&, const QDateTime&, qint64, bool, const QVariant&) {}

// Stores, deletions and copies go through the window's queue, whose items report their results.
void ListEditorPanel::FILE_ReceiveACK(const QString&, qint64, const QVariant&) {}
