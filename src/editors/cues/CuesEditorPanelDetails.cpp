// The detail area: the General tab (the cue properties panel), the Contents tab (the content
// editor page of the web library), the Capture tab and, for a zone's presets, the Zone Settings
// tab; and the messages between the panel and the content page.
#include <QSignalBlocker>
#include <QTabBar>
#include <utility>

#include "CueCapturePanel.h"
#include "CueCommandLines.h"
#include "CueContentData.h"
#include "CuePropertiesPanel.h"
#include "CueResource.h"
#include "CueZonePanel.h"
#include "CuesEditorPanel.h"
#include "DebugExtensions.h"
#include "ScrollContainer.h"
#include "VSShowConfig.h"
#include "ZoneResource.h"
#include "base/SuperPushButton.h"
#include "controller/Vestro.h"
#include "editor/ShowEditorWindow.h"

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
  if (mCue) mCue->newResource = mNewResource >= 0 && mCue->resID == mNewResource;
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
      connect(mPropertiesPanel, &CuePropertiesPanel::SizeChanged, this,
              [this](CuePropertiesPanel* sender) { mScrollView->setContentHeight(sender->contentHeight()); });
      mPropertiesPanel->TestScript = [this](const QString& script) { return vestro() && vestro()->TestTalvic(script); };
    }
    // Embedded again after another tab's panel: the area fits the panel it holds last.
    mScrollView->EmbedPanel(mPropertiesPanel, 0, 0, true);
    mPropertiesPanel->CopyToFields(mCue, false);
  } else if (index == kCapture) {
    if (!mCapturePanel) {
      ShowEditorWindow* editor = window();
      mCapturePanel = new CueCapturePanel(mCueIdiom, vestro(), editor,
                                          editor && editor->config ? editor->config->config() : nullptr, mStackName);
      mScrollView->EmbedPanel(mCapturePanel, 0, 0, true);
    }
    mCapturePanel->CopyToFields(mCue, false);
    mCapturePanel->ChangeTouchedState(touched(), mNewResource >= 0);
  } else if (index == kZoneSettings && !mZonePanel) {
    mZonePanel = new CueZonePanel(editorWindow(), mStackName);
    mZonePanel->OverrideTouched = [this](bool touched, bool release) { OverrideTouchedHandler(touched, release); };
    // Called after a store, which may end after this editor has gone.
    mZonePanel->ZoneUpdated = [guard = QPointer<CuesEditorPanel>(this)](const std::shared_ptr<ZoneResource>& zone,
                                                                        bool stored) {
      if (guard) guard->ZoneUpdatedHandler(zone, stored);
    };
    mZonePanel->PanelDidOpen();
    mScrollView->EmbedPanel(mZonePanel, 0, 0, true);
  }
  mScrollView->show();
  // The wide layout standing in for the tall one keeps for the details the room this page needs.
  if (!mTall && mTallChosen) PlaceSplitter();
}

void CuesEditorPanel::OverrideTouchedHandler(bool touched, bool release) {
  // The zone settings hold the buttons only while they have unapplied edits; otherwise the
  // buttons show the record's own pending change (a new preset's Save and Cancel), which leaving
  // stores as every tab does.
  if (release || !touched) {
    mTouchedOverride = false;
    UpdateTouched(this->touched());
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
  mZone = zone;
  if (stored) Send(CueCommandLines::kLoadZones);
  SendCueDataToWebLib();
}

void CuesEditorPanel::SendCueDataToWebLib() {
  if (!mContentPage) return;
  ShowEditorWindow* editor = window();
  const qint64 showChannels = editor && editor->config ? editor->config->Channels() : 0;
  const std::optional<QString> text = CueContentData::EditCueData(mCue.get(), mZone.get(), showChannels);
  if (!text || *text == mLastCueData) return;
  mContentPage->SendMessage(CueContentData::kEditCueData, {*text});
  mLastCueData = *text;
}

void CuesEditorPanel::SendRequestCueDataToWebLib() {
  if (mContentPage) mContentPage->SendMessage(CueContentData::kRequestCueData, {});
}

void CuesEditorPanel::HandleMessageFromWebLib(const QString& name, const QJsonValue& data) {
  if (name.compare(CueContentData::kCurrentCueData, Qt::CaseInsensitive) == 0) {
    ReceiveDataFromContentEditor(data);
  } else if (name.compare(CueContentData::kTouchedChanged, Qt::CaseInsensitive) == 0) {
    mContentsTouched = CueContentData::TouchedValue(data);
    CheckTouched();
  }
}

void CuesEditorPanel::ReceiveDataFromContentEditor(const QJsonValue& data) {
  // The apply that asked for these levels is answered, whether or not they can be used.
  const qint64 row = std::exchange(mInFlightApplyRow, -1);
  if (!mCue) {
    DebugExtensions::Log(QStringLiteral("No cue is available for updating"));
    return;
  }
  const std::variant<CueContentData::Contents, QString> read = CueContentData::ReadCurrentCueData(data);
  if (const QString* problem = std::get_if<QString>(&read)) {
    DebugExtensions::Log(*problem);
    return;
  }
  CueContentData::Apply(std::get<CueContentData::Contents>(read), *mCue);
  // The zone is reloaded by the store's own reload line, once the preset is stored.
  DoApply(row);
}
