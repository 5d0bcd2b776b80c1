#include "CueZonePanel.h"

#include <QFormLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "AsyncItem.h"
#include "PendingStore.h"
#include "ChannelGroups.h"
#include "CueCommandLines.h"
#include "DebugExtensions.h"
#include "EditorWindow.h"
#include "VSShowConfig.h"
#include "StringHelpers.h"
#include "ZoneResource.h"
#include "base/SuperPopupMenu.h"
#include "base/SuperTextField.h"
#include "lists/RecordRoad.h"
#include "transport/ListenerErrors.h"

bool ZoneSettingsKept::Held() const { return (shown && shown->touched()) || refused; }

CueZonePanel::CueZonePanel(EditorWindow* editorWindow, const QString& stackName, QWidget* parent)
    : QWidget(parent), mEditorWindow(editorWindow), mStackName(stackName) {
  setObjectName(QStringLiteral("CueZonePanel"));
  mIntroLabel = new QLabel(QStringLiteral("The following settings affect all presets in this zone:"), this);
  mIntroLabel->setWordWrap(true);
  mPlaybackMenu = new SuperPopupMenu(this);
  mPlaybackMenu->setObjectName(QStringLiteral("PlaybackMenu"));
  mPlaybackMenu->setMinimumWidth(80);
  mChannelsField = new SuperTextField(this);
  mChannelsField->setObjectName(QStringLiteral("ChannelsField"));
  mChannelsField->selectAllOnFocus = true;
  mChannelsField->setMinimumWidth(120);

  auto* form = new QFormLayout;
  form->setContentsMargins(24, 0, 0, 0);
  form->setHorizontalSpacing(12);
  form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
  form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
  form->addRow(QStringLiteral("Playback for Presets:"), mPlaybackMenu);
  form->addRow(QStringLiteral("Channels in Zone:"), mChannelsField);
  // The menu keeps its own width; the channels field grows with the panel.
  mPlaybackMenu->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 8, 20, 8);
  layout->setSpacing(12);
  layout->addWidget(mIntroLabel);
  layout->addLayout(form);
  layout->addStretch(1);

  connect(mChannelsField, &SuperTextField::TextChanged, this, [this] {
    if (!mZone) return;
    mZone->mask = StringConversions::GroupFromString(mChannelsField->text());
    UpdateTouched();
  });
  connect(mPlaybackMenu, &SuperPopupMenu::UserChanged, this, [this] {
    const qint64 tag = mPlaybackMenu->itemIndex();
    if (!mZone || tag < 0 || tag > 255) return;
    mZone->playbackIndex = quint8(tag);
    UpdateTouched();
  });
}

CueZonePanel::~CueZonePanel() {
  if (mEditorWindow) mEditorWindow->CancelRequestsForListener(this);
}

qint64 CueZonePanel::Playbacks() const {
  const VSShowConfig* config = mEditorWindow ? mEditorWindow->showConfig() : nullptr;
  return config ? config->Playbacks() : 0;
}

void CueZonePanel::BuildPlaybackMenu(const ZoneResource* zone) {
  QStringList rows;
  for (qint64 i = 1; i <= Playbacks(); ++i) rows << QStringLiteral("%1|%2").arg(i - 1).arg(i);
  const VSShowConfig* config = mEditorWindow ? mEditorWindow->showConfig() : nullptr;
  if (zone && (!config || config->ZonePlayback(zone->playbackIndex) == 0)) {
    if (!rows.isEmpty()) rows.prepend(QStringLiteral("-"));
    rows.prepend(QStringLiteral("%1|None").arg(zone->playbackIndex));
  }
  mPlaybackMenu->itemList = rows.join(u'\r');
  mPlaybackMenu->BuildMenu(mPlaybackMenu->itemList);
}

void CueZonePanel::KeepIn(const std::shared_ptr<ZoneSettingsKept>& kept) {
  mKept = kept;
  if (mKept) mKept->shown = this;
}

void CueZonePanel::PanelDidOpen() {
  mPlaybackMenu->setEnabled(false);
  mPlaybackMenu->setItemIndex(-1);
  mChannelsField->setEnabled(false);
  mChannelsField->setMText(QString());
  // A name that could lead out of "presets/" reads and writes nothing: the controls stay disabled.
  if (!mStackName.isEmpty() && !CueCommandLines::QuotedName(mStackName)) {
    DebugExtensions::Log(QStringLiteral("No zone settings for the zone name %1").arg(mStackName));
    return;
  }
  mZone = std::make_shared<ZoneResource>(-1);
  mZone->resID = 0;
  mZone->directory = QStringLiteral("presets/") + (mStackName.isEmpty() ? QString() : mStackName + u'/');
  if (mEditorWindow) mRereads.Ask(*mEditorWindow, mZone, this);
  BuildPlaybackMenu(nullptr);
  UpdateTouched();
}

void CueZonePanel::FILE_ReceiveObjectData(const QVariant& data, const QVariant& userData) {
  const auto zone = std::dynamic_pointer_cast<ZoneResource>(data.value<std::shared_ptr<Resource>>());
  const std::shared_ptr<Resource> asked = userData.value<std::shared_ptr<Resource>>();
  if (!zone) return;
  // The record is read into a copy: settings typed meanwhile stay, the copy what is stored under them.
  if (mTouched) {
    if (!mRereads.TakenUnderEdits(zone, asked, mZone) || !zone->valid) return;
    mOriginalZone = zone;
    UpdateTouched();
    return;
  }
  if (!mRereads.Taken(zone, asked, mZone, false)) return;
  if (!zone->valid) {
    mZone = zone;
    DebugExtensions::Log(QStringLiteral("The zone record of %1 is not one").arg(mStackName));
    return;
  }
  TakeRead(zone);
}

void CueZonePanel::TakeRead(const std::shared_ptr<ZoneResource>& read) {
  mOriginalZone = read;
  mZone = std::static_pointer_cast<ZoneResource>(read->Clone());
  // The file holding them, a store not answered in time was made after all.
  if (mKept && mKept->refused && mKept->refused->StringValue() == read->StringValue()) mKept->refused.reset();
  if (mKept && mKept->refused) {
    mZone = std::static_pointer_cast<ZoneResource>(mKept->refused->Clone());
    mZone->directory = read->directory;
  }
  PopulateUIWithData(mZone);
}

void CueZonePanel::ReadAgain() {
  if (mEditorWindow && mZone) mRereads.Ask(*mEditorWindow, mZone, this);
}

void CueZonePanel::FILE_ReceiveError(qint64 code, const QString& path, const QVariant& userData) {
  const std::shared_ptr<Resource> asked = userData.value<std::shared_ptr<Resource>>();
  const bool wanted = mRereads.OnItsWay(asked.get()) && asked == mZone;
  mRereads.Drop(asked.get());
  if (!wanted) return;
  if (code == 404) {
    // No record yet: an empty zone is offered, and the first Apply creates the file.
    if (mTouched) return;
    auto empty = std::static_pointer_cast<ZoneResource>(mZone->Clone());
    empty->valid = true;
    TakeRead(empty);
    return;
  }
  DebugExtensions::Log(QStringLiteral("Error %1 occurred while loading %2").arg(code).arg(path));
}

void CueZonePanel::FILE_ReceiveACK(const QString&, qint64, const QVariant&) {}

void CueZonePanel::PopulateUIWithData(const std::shared_ptr<ZoneResource>& zone) {
  if (!zone || !zone->valid) return;
  mPlaybackMenu->setEnabled(true);
  BuildPlaybackMenu(zone.get());
  mPlaybackMenu->setItemIndex(zone->playbackIndex);
  mChannelsField->setEnabled(true);
  mChannelsField->setMText(StringConversions::GroupString(zone->mask, 1));
  UpdateTouched();
}

void CueZonePanel::UpdateTouched() {
  mTouched = mZone && mOriginalZone && mZone->StringValue() != mOriginalZone->StringValue();
  if (mTouched) {
    if (mEditorWindow) mEditorWindow->MarkZoneDirty(mStackName);
  } else if (mZone && mOriginalZone && mKept && mKept->shown == this) {
    // The tab shown back at what is stored, typed or read so: no refused settings are left to keep.
    mKept->refused.reset();
  }
  if (OverrideTouched) OverrideTouched(mTouched, false);
}

void CueZonePanel::Store(const std::shared_ptr<ZoneResource>& before) {
  if (!mEditorWindow || !mZone) return;
  // The copy applied is what is written, whatever is typed while the store waits in the queue.
  const auto applied = std::static_pointer_cast<ZoneResource>(mZone->Clone());
  const QPointer<CueZonePanel> guard(this);
  const auto updated = ZoneUpdated;
  const QString name = mStackName;
  // The window's queue runs the reply, so the window is there to hear of a refusal; told through
  // it, a leave waiting for this store stays on the page.
  const std::shared_ptr<PendingStore> pending =
      mEditorWindow->BeginStore(QStringLiteral("The settings of the zone \"%1\" could not be stored.").arg(name));
  // Refused, the settings are kept by the tab or the page, and held by the window, whichever page
  // or tab is shown afterwards, until they are stored or the user discards them.
  const std::weak_ptr<ZoneSettingsKept> keeping = mKept;
  pending->setRecord({applied->Path(),
                      [keeping] {
                        const std::shared_ptr<ZoneSettingsKept> kept = keeping.lock();
                        return kept && kept->Held();
                      },
                      [keeping] {
                        const std::shared_ptr<ZoneSettingsKept> kept = keeping.lock();
                        if (!kept) return;
                        kept->refused.reset();
                        if (kept->shown) kept->shown->DoRevert();
                      },
                      mKept.get()});
  if (mKept) ++mKept->storesOut;
  mEditorWindow->AsyncAdd(AsyncItem::StoreResource(
      applied, QVariant(),
      [guard, updated, before, pending, keeping](const std::shared_ptr<Resource>& stored, qint64 result,
                                                 const QVariant&) {
        const auto zone = std::static_pointer_cast<ZoneResource>(stored);
        const std::shared_ptr<ZoneSettingsKept> kept = keeping.lock();
        if (kept) --kept->storesOut;
        if (result == AsyncItem::kResultSuccess) {
          if (kept) kept->refused.reset();
          if (updated) updated(zone, true);
          pending->Answer(result);
          return;
        }
        // The settings stay unapplied where they can still be applied: on the tab that applied
        // them, unless they were applied again since (that store holds them); with the tab gone,
        // by the page, for its next tab.
        bool held = false;
        if (guard) {
          held = guard->mOriginalZone && guard->mOriginalZone->StringValue() == zone->StringValue();
          if (held) {
            guard->mOriginalZone = before;
            // Refused, they are kept by the page too, though its tab still shows them: the zone
            // keeps its name while they are not stored, whenever the rename was asked; unless the
            // tab was typed back to what is stored meanwhile (its touched state decides).
            if (kept && result != ListenerErrors::kNoAnswer) kept->refused = zone;
            guard->UpdateTouched();
          }
          // It may have been stored all the same: what the file holds is read under the edits.
          if (result == ListenerErrors::kNoAnswer) guard->ReadAgain();
        } else if (kept) {
          kept->refused = zone;
          held = true;
          if (kept->shown && !kept->shown->mTouched && kept->shown->mOriginalZone)
            kept->shown->TakeRead(kept->shown->mOriginalZone);
        }
        pending->Answer(result, held);
      }));
  if (ZoneUpdated) ZoneUpdated(mZone, false);
}

void CueZonePanel::FolderMoved(const QString& to) {
  mStackName = StringExtensions::PathLeaf(StringExtensions::PathStripTrailingSlash(to));
  for (const std::shared_ptr<ZoneResource>& zone : {mZone, mOriginalZone})
    if (zone) zone->directory = to;
}

void CueZonePanel::DoApply() {
  if (!mZone || !mOriginalZone) return;
  if (RecordRoad::FolderMoveRefuses(
          mEditorWindow, this, mZone->directory,
          QStringLiteral("The settings of the zone \"%1\" cannot be stored now.").arg(mStackName), QStringLiteral("zone"),
          QStringLiteral("The changes stay on the page: apply them again once it has its new name.")))
    return;
  const std::shared_ptr<ZoneResource> before = mOriginalZone;
  mOriginalZone = std::static_pointer_cast<ZoneResource>(mZone->Clone());
  mTouched = false;
  // The store overtakes the reads on their way: they bring the file as it was before it.
  mRereads.Drop(mZone.get());
  if (OverrideTouched) OverrideTouched(false, false);
  Store(before);
}

void CueZonePanel::DoRevert() {
  if (mKept) mKept->refused.reset();
  if (!mOriginalZone) return;
  mZone = std::static_pointer_cast<ZoneResource>(mOriginalZone->Clone());
  PopulateUIWithData(mZone);
  mTouched = false;
  if (OverrideTouched) OverrideTouched(false, false);
}

void CueZonePanel::PanelWillClose() {
  if (!mZone) return;
  if (mTouched) Store(mOriginalZone);
  mTouched = false;
  if (OverrideTouched) OverrideTouched(false, true);
}
