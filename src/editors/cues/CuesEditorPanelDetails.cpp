// The detail area: the General tab (the cue properties panel), the Contents tab (the content
// editor page of the web library), the Capture tab and, for a zone's presets, the Zone Settings
// tab; and the messages between the panel and the content page.
#include <QSignalBlocker>
#include <QTabBar>
#include <memory>
#include <utility>

#include "AppliedStore.h"
#include "CueCapturePanel.h"
#include "CueCommandLines.h"
#include "CueContentData.h"
#include "CuePropertiesPanel.h"
#include "CueResource.h"
#include "CueZonePanel.h"
#include "CuesEditorPanel.h"
#include "DebugExtensions.h"
#include "EditorWindow.h"
#include "PendingStore.h"
#include "ScrollContainer.h"
#include "VSShowConfig.h"
#include "ZoneResource.h"
#include "base/SuperPushButton.h"
#include "controller/Vestro.h"
#include "lists/RecordRoad.h"
#include "lists/VSResourceListBox.h"
#include "transport/ListenerErrors.h"

namespace {
enum Tab : int { kGeneral = 0, kContents = 1, kCapture = 2, kZoneSettings = 3 };
}  // namespace

void CuesEditorPanel::EnableRecordTabs(bool enabled) {
  for (int tab : {kGeneral, kContents, kCapture}) mTabButtons->setTabEnabled(tab, enabled);
  if (mTabButtons->count() > kZoneSettings) mTabButtons->setTabEnabled(kZoneSettings, true);
  // A bar whose chosen tab is disabled chooses another by itself; it keeps showing the tab whose
  // page is shown.
  if (mTabButtons->currentIndex() != mShownTab && mShownTab >= 0 && mShownTab < mTabButtons->count()) {
    const QSignalBlocker quiet(mTabButtons);
    mTabButtons->setCurrentIndex(mShownTab);
  }
}

void CuesEditorPanel::CloseTabPanels(int keep) {
  if (keep != kCapture && mCapturePanel) {
    // Closing stops a recording it may have started.
    delete mCapturePanel;
  }
  if (keep != kZoneSettings && mZonePanel) {
    CueZonePanel* zone = mZonePanel;
    zone->PanelWillClose();
    delete zone;
    mTouchedOverride = false;
  }
}

void CuesEditorPanel::ShowTabPanel(int index) {
  if (index < kGeneral || index >= mTabButtons->count()) index = kGeneral;
  CloseTabPanels(index);
  mShownTab = index;
  mTabButtons->setCurrentIndex(index);
  const std::shared_ptr<CueResource> shown = cue();
  if (shown) shown->newResource = mRoad->ShownNeverStored();
  if (index == kContents) {
    mScrollView->hide();
    if (mContentPage) mContentPage->widget()->show();
    return;
  }
  if (mContentPage) mContentPage->widget()->hide();
  if (mPropertiesPanel) mPropertiesPanel->setVisible(index == kGeneral);
  if (index == kGeneral) {
    if (!mPropertiesPanel) {
      mPropertiesPanel = new CuePropertiesPanel(mCueIdiom, editorWindow());
      mPropertiesPanel->vestro = vestro();
      mPropertiesPanel->stackName = mStackName;
      connect(mPropertiesPanel, &CuePropertiesPanel::DataChanged, this,
              [this](CuePropertiesPanel*, const std::shared_ptr<CueResource>& record, bool refresh) {
                DataChangedHandler(record, refresh);
              });
      connect(mPropertiesPanel, &CuePropertiesPanel::RequestApply, this, [this] {
        if (touched()) DoApply(SelectedRow());
      });
      connect(
          mPropertiesPanel, &CuePropertiesPanel::NumberEntryEnded, this, [this] { mRoad->NumberEntryEnded(); },
          Qt::QueuedConnection);
      connect(mPropertiesPanel, &CuePropertiesPanel::SizeChanged, this,
              [this](CuePropertiesPanel* sender) { mScrollView->setContentHeight(sender->contentHeight()); });
      mPropertiesPanel->TestScript = [this](const QString& script) { return vestro() && vestro()->TestTalvic(script); };
    }
    // Embedded again after another tab's panel: the area fits the panel it holds last.
    mScrollView->EmbedPanel(mPropertiesPanel, 0, 0, true);
    mPropertiesPanel->CopyToFields(shown, false);
  } else if (index == kCapture) {
    if (!mCapturePanel) {
      EditorWindow* editor = editorWindow();
      mCapturePanel = new CueCapturePanel(mCueIdiom, vestro(), editor,
                                          editor && editor->showConfig() ? editor->showConfig()->config() : nullptr,
                                          mStackName);
      mScrollView->EmbedPanel(mCapturePanel, 0, 0, true);
    }
    mCapturePanel->CopyToFields(shown, false);
    mCapturePanel->ChangeTouchedState(touched(), mRoad->ShownNeverStored());
  } else if (index == kZoneSettings && !mZonePanel) {
    mZonePanel = new CueZonePanel(editorWindow(), mStackName);
    mZonePanel->OverrideTouched = [this](bool touched, bool release) { OverrideTouchedHandler(touched, release); };
    // Called after a store, which may end after this editor has gone.
    mZonePanel->ZoneUpdated = [guard = QPointer<CuesEditorPanel>(this)](const std::shared_ptr<ZoneResource>& zone,
                                                                        bool stored) {
      if (guard) guard->ZoneUpdatedHandler(zone, stored);
    };
    mZonePanel->KeepIn(mZoneKept);
    mZonePanel->PanelDidOpen();
    mScrollView->EmbedPanel(mZonePanel, 0, 0, true);
  }
  mScrollView->show();
  // The wide layout standing in for the tall one keeps for the details the room this page needs.
  if (!mTall && mTallChosen) PlaceSplitter();
}

void CuesEditorPanel::ShowKept(const QString& record) {
  // The zone's settings are shown on their own tab.
  if (!mCueIdiom && record.compare(mObjectList->path + QStringLiteral("0.zone"), Qt::CaseInsensitive) == 0) {
    ShowTabPanel(kZoneSettings);
    return;
  }
  mRoad->ShowKept(record);
}

void CuesEditorPanel::OverrideTouchedHandler(bool touched, bool release) {
  // The zone settings hold the buttons only while they have unapplied edits; otherwise the
  // buttons show the record's own pending change (a new preset's Save and Cancel), which leaving
  // stores as every tab does.
  if (release || !touched) {
    mTouchedOverride = false;
    UpdateButtons();
    return;
  }
  mTouchedOverride = true;
  mApplyButton->setText(QStringLiteral("Apply"));
  mRevertButton->setText(QStringLiteral("Revert"));
  mApplyButton->setEnabled(touched);
  mApplyButton->setDefault(touched);
  mRevertButton->setEnabled(touched);
}

void CuesEditorPanel::ZoneUpdatedHandler(const std::shared_ptr<ZoneResource>& zone, bool stored) {
  // A read of the zone asked for before may bring its file as it was before this store.
  mZoneAsked.reset();
  mZone = zone;
  if (stored) Send(CueCommandLines::kLoadZones);
  SendCueDataToWebLib();
}

void CuesEditorPanel::SendCueDataToWebLib() {
  if (!mContentPage) return;
  const EditorWindow* editor = editorWindow();
  const qint64 showChannels = editor && editor->showConfig() ? editor->showConfig()->Channels() : 0;
  const std::optional<QString> text = CueContentData::EditCueData(cue().get(), mZone.get(), showChannels);
  if (!text || *text == mLastCueData) return;
  mContentPage->SendMessage(CueContentData::kEditCueData, {*text});
  mLastCueData = *text;
}

bool CuesEditorPanel::AskForLevels(const std::shared_ptr<AppliedStore>& store) {
  if (!mContentsTouched || !mContentPage) return false;
  mHandOver = store;
  mLevelsAskedFor.append(std::static_pointer_cast<CueResource>(store->record));
  mContentsTouched = false;
  mHandOverTimer.start();
  mContentPage->SendMessage(CueContentData::kRequestCueData, {});
  return true;
}

void CuesEditorPanel::HandleMessageFromWebLib(const QString& name, const QJsonValue& data) {
  if (name.compare(CueContentData::kCurrentCueData, Qt::CaseInsensitive) == 0) {
    ReceiveDataFromContentEditor(data);
  } else if (name.compare(CueContentData::kTouchedChanged, Qt::CaseInsensitive) == 0) {
    mContentsTouched = CueContentData::TouchedValue(data);
    mLevelsAsDeleted.reset();
    mRoad->EditedBesideRecord();
  }
}

void CuesEditorPanel::ReceiveDataFromContentEditor(const QJsonValue& data) {
  // The levels belong to the record they were asked for, whichever is shown now.
  const std::shared_ptr<CueResource> record = mLevelsAskedFor.isEmpty() ? nullptr : mLevelsAskedFor.takeFirst().lock();
  if (!record) {
    DebugExtensions::Log(QStringLiteral("No cue is available for updating"));
    return;
  }
  // Else they come after their time limit.
  const bool awaited = mHandOver && mHandOver->record == record;
  const std::variant<CueContentData::Contents, QString> read = CueContentData::ReadCurrentCueData(data);
  if (const QString* problem = std::get_if<QString>(&read)) {
    DebugExtensions::Log(*problem);
    if (awaited)
      EndHandOver(QStringLiteral("Its levels could not be read from the content editor (%1).").arg(problem->toLower()),
                  false);
    return;
  }
  const CueContentData::Contents& contents = std::get<CueContentData::Contents>(read);
  CueContentData::Apply(contents, *record);
  if (!awaited) {
    // Kept with the record's other edits, for the next Apply.
    if (record == cue()) mRoad->CheckTouched();
    mObjectList->RefreshRowWithResource(record, false);
    return;
  }
  mHandOverTimer.stop();
  const std::shared_ptr<AppliedStore> handOver = std::exchange(mHandOver, nullptr);
  // The levels belong to what was applied; what was typed since stays the next edit.
  CueContentData::Apply(contents, static_cast<CueResource&>(*handOver->applied));
  try {
    // The levels the page handed over may make the record more than its file holds.
    handOver->applied->StringValue();
  } catch (const RecordLimitException& error) {
    mRoad->Refused(handOver, ListenerErrors::kNotHandedOver, error.Message());
    return;
  }
  // The zone is reloaded by the store's own reload line, once the preset is stored.
  mRoad->Send(handOver);
}

void CuesEditorPanel::EndHandOver(const QString& detail, bool levelsLost) {
  mHandOverTimer.stop();
  const std::shared_ptr<AppliedStore> handOver = std::exchange(mHandOver, nullptr);
  if (!handOver) return;
  // What the page holds is asked for again at the next Apply, unless it is gone with the page.
  if (!levelsLost) mContentsTouched = true;
  mRoad->Refused(handOver, ListenerErrors::kNotHandedOver, detail);
}

void CuesEditorPanel::WithdrawHandOver() {
  mHandOverTimer.stop();
  const std::shared_ptr<AppliedStore> handOver = std::exchange(mHandOver, nullptr);
  if (!handOver) return;
  // The record is what it was before the Apply again, for the Revert or Delete that follows; nothing
  // of the edits is left to store.
  ForgetLevelsAskedFor(handOver->record.get());
  mRoad->Withdraw(handOver);
}

void CuesEditorPanel::ForgetLevelsAskedFor(const Resource* record) {
  for (std::weak_ptr<CueResource>& asked : mLevelsAskedFor)
    if (asked.lock().get() == record) asked.reset();
}

void CuesEditorPanel::ContentPageGone() {
  // The fresh page answers none of the old page's requests.
  mLevelsAskedFor.clear();
  mContentsTouched = false;
  EndHandOver(QStringLiteral("Its levels could not be read from the content editor, which stopped before it handed "
                             "them over; the levels changed there are lost."),
              true);
  // The page loads afresh: it is sent the record shown once it is there.
  mLastCueData.clear();
  SendCueDataToWebLib();
  if (cue()) mRoad->CheckTouched();
}
