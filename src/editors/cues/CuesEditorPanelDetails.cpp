// The detail area: the General tab (the cue properties panel) and the Contents tab (the content
// editor page of the web library), and the messages between the panel and that page.
#include <QTabBar>

#include "CueContentData.h"
#include "CueCommandLines.h"
#include "CuePropertiesPanel.h"
#include "CueResource.h"
#include "CuesEditorPanel.h"
#include "DebugExtensions.h"
#include "ScrollContainer.h"
#include "ZoneResource.h"
#include "controller/Vestro.h"

namespace {
enum Tab : int { kGeneral = 0, kContents = 1 };
}  // namespace

void CuesEditorPanel::ShowTabPanel(int index) {
  // Capture and the zone's settings come with the capture panels; until then General stands in.
  if (index != kContents) index = kGeneral;
  mShownTab = index;
  mTabButtons->setCurrentIndex(index);
  if (mCue) mCue->newResource = mNewResource >= 0 && mCue->resID == mNewResource;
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
      mScrollView->EmbedPanel(mPropertiesPanel, 0, 0, true);
    }
    mPropertiesPanel->CopyToFields(mCue, false);
    if (mContentPage) mContentPage->widget()->hide();
    mScrollView->show();
  } else {
    mScrollView->hide();
    if (mContentPage) mContentPage->widget()->show();
  }
}

void CuesEditorPanel::SendCueDataToWebLib() {
  if (!mContentPage) return;
  const std::optional<QString> text = CueContentData::EditCueData(mCue.get(), mZone.get());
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
  DoApply(mInFlightApplyRow);
}
