#include "DMXPlaybackEditorPanel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "DMXKeys.h"
#include "DebugExtensions.h"
#include "EditorWindow.h"
#include "PlainTextControls.h"
#include "PlaybackLine.h"
#include "ResourcePictures.h"
#include "base/SuperCheckbox.h"
#include "base/SuperPopupMenu.h"
#include "base/SuperSeparator.h"
#include "base/SuperSpriteButton.h"
#include "base/SuperTextField.h"
#include "controller/Vestro.h"
#include "help/HelpRegionControl.h"
#include "panels/VSConfigEditorPanel.h"

namespace {
// Whether a control's value differs from the live one; no live value compares as empty text, 0
// or false, and texts compare without regard to letter case.
bool DiffersFromLive(const QVariant& value, const QVariant& live) {
  if (value.typeId() == QMetaType::QString)
    return value.toString().compare(live.isValid() ? live.toString() : QString(), Qt::CaseInsensitive) != 0;
  return value.toLongLong() != (live.isValid() ? live.toLongLong() : 0);
}

QString PlaybackValueText(const QVariant& value, bool mode) {
  if (mode) return DMXKeys::ModeName(value.isValid() ? value.toLongLong() : 0);
  if (!value.isValid()) return QString();
  if (value.typeId() == QMetaType::Bool) return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
  return value.toString();
}
}  // namespace

DMXPlaybackEditorPanel::DMXPlaybackEditorPanel(QWidget* parent) : VSEditorPanel(parent) {
  for (std::unique_ptr<UIValue>& value : mValues) RegisterUIValue(value);
  UIValue::InitializeAllUIValueProperties(*this);
  resize(420, 286);
  CreateControls();
}

DMXPlaybackEditorPanel::~DMXPlaybackEditorPanel() { Unsubscribe(); }

void DMXPlaybackEditorPanel::Unsubscribe() {
  // Reaches only the device, which may be closed together with the section.
  if (mSubscribedTo) mSubscribedTo->WebSocketObserverRemove(this, {Vestro::GetPlaybackDataMessageID(playbackNumber())});
  mSubscribedTo = nullptr;
}

QString DMXPlaybackEditorPanel::propertyPath() const { return DMXKeys::PlaybackPrefix(data.toLongLong()); }

EditorWindow* DMXPlaybackEditorPanel::showWindow() const {
  return mConfigPanel ? mConfigPanel->editorWindow() : editorWindow();
}

void DMXPlaybackEditorPanel::CreateControls() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 8, 12, 12);
  layout->setSpacing(8);
  QFont bold = font();
  bold.setBold(true);
  mTitleLabel = new QLabel(QStringLiteral("Playback"), this);
  mTitleLabel->setFont(bold);
  layout->addWidget(mTitleLabel);
  layout->addWidget(new SuperSeparator(this));
  auto* properties = new QLabel(QStringLiteral("Properties"), this);
  properties->setFont(bold);
  layout->addWidget(properties);

  auto* grid = new QGridLayout();
  grid->setContentsMargins(24, 4, 0, 0);
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(10);
  const auto addRow = [&](int row, const QString& caption, const QString& topic, QWidget* control, Property property,
                          bool stretch) {
    auto* label = new QLabel(caption, this);
    auto* help = new HelpRegionControl(this);
    help->setUri(topic);
    grid->addWidget(label, row, 0);
    // The icon sits in the room the label keeps after its text, never over the text.
    help->Cover(label);
    auto* cell = new QHBoxLayout();
    cell->setSpacing(7);
    cell->addWidget(control, stretch ? 1 : 0);
    auto* sync = new SuperSpriteButton(this);
    sync->setSprite(ResourcePictures::Picture(QStringLiteral("Property_Sprite")));
    sync->setDarkSprite(ResourcePictures::Picture(QStringLiteral("Property_Sprite_Dark")));
    sync->setMinimumSize(16, 16);
    sync->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(sync, &SuperSpriteButton::Action, this, [this, property] { SyncPressed(property); });
    mSync[property] = sync;
    cell->addWidget(sync);
    if (!stretch) cell->addStretch(1);
    grid->addLayout(cell, row, 1);
  };
  mNameField = new SuperTextField(this);
  mNameField->setObjectName(QStringLiteral("NameField"));
  connect(mNameField, &SuperTextField::TextChanged, this, [this] { UserEdited(kName); });
  addRow(0, QStringLiteral("Name:"), QStringLiteral("playback-name"), mNameField, kName, true);
  mModePopup = new SuperPopupMenu(this);
  mModePopup->BuildMenu(DMXKeys::ModeMenuItems());
  mModePopup->setMinimumWidth(128);
  connect(mModePopup, &SuperPopupMenu::UserChanged, this, [this] { UserEdited(kMode); });
  addRow(1, QStringLiteral("Mode:"), QStringLiteral("playback-mode"), mModePopup, kMode, false);
  mEnabledCheckbox = new SuperCheckbox(this);
  mEnabledCheckbox->setAccessibleName(QStringLiteral("Enabled"));
  connect(mEnabledCheckbox, &SuperCheckbox::UserChanged, this, [this] { UserEdited(kEnabled); });
  addRow(2, QStringLiteral("Enabled:"), QStringLiteral("playback-enabled"), mEnabledCheckbox, kEnabled, false);
  mStoppedCheckbox = new SuperCheckbox(this);
  mStoppedCheckbox->setAccessibleName(QStringLiteral("Stopped"));
  connect(mStoppedCheckbox, &SuperCheckbox::UserChanged, this, [this] { UserEdited(kStopped); });
  addRow(3, QStringLiteral("Stopped:"), QStringLiteral("playback-stopped"), mStoppedCheckbox, kStopped, false);
  mStackPopup = new SuperPopupMenu(this);
  mStackPopup->BuildMenu(QStringLiteral("None"));
  mStackPopup->setMinimumWidth(192);
  mStackPopup->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  connect(mStackPopup, &SuperPopupMenu::UserChanged, this, [this] { UserEdited(kStack); });
  addRow(4, QStringLiteral("Cue Stack:"), QStringLiteral("playback-stack"), mStackPopup, kStack, false);
  mLTPDisableCheckbox = new SuperCheckbox(this);
  mLTPDisableCheckbox->setAccessibleName(QStringLiteral("Disable LTP"));
  connect(mLTPDisableCheckbox, &SuperCheckbox::UserChanged, this, [this] { UserEdited(kLTP); });
  addRow(5, QStringLiteral("Disable LTP:"), QStringLiteral("playback-ltp"), mLTPDisableCheckbox, kLTP, false);
  grid->setColumnStretch(1, 1);
  layout->addLayout(grid);
  layout->addStretch(1);
  // The live controls wait for the controller's values.
  EnableLiveControls(false);
}

void DMXPlaybackEditorPanel::PanelDidBecomeActive() {
  mConfigPanel = dynamic_cast<VSConfigEditorPanel*>(parentPanel);
  // The store of this page's edits reloads nothing on the controller: Apply sets the playback.
  if (mConfigPanel) mConfigPanel->autoReloadConfig = false;
  ActivatePanel(true);
}

void DMXPlaybackEditorPanel::PanelWillBecomeInactive() {
  if (parentPanel && parentPanel->touched()) parentPanel->ApplyChanges();
  if (mConfigPanel) mConfigPanel->autoReloadConfig = true;
  ActivatePanel(false);
}

void DMXPlaybackEditorPanel::ActivatePanel(bool activate) {
  if (!activate) Unsubscribe();
  // A window without a device has no live part to follow.
  EditorWindow* w = showWindow();
  if (!mConfigPanel || !w || !w->vestro()) return;
  if (w->vestro()->isRealDevice()) {
    if (activate && vestro() && !mSubscribedTo) {
      mSubscribedTo = vestro();
      vestro()->WebSocketObserverAdd(this, w, {Vestro::GetPlaybackDataMessageID(playbackNumber())});
    }
    return;
  }
  mOffline = true;
  if (activate) EnableLiveControls(true);
}

void DMXPlaybackEditorPanel::CopyFromFields(const QVariant&) {}

void DMXPlaybackEditorPanel::CopyToFields(const QVariant&, bool) {
  if (!mConfigPanel || !mConfigPanel->config) return;
  mTitleLabel->setText(QStringLiteral("Playback %1").arg(playbackNumber()));
  const DMXKeys::PlaybackDefaults defaults = DMXKeys::ReadPlayback(*mConfigPanel->config, data.toLongLong());
  Value(kName).originalValue = defaults.name;
  Value(kMode).originalValue = defaults.mode;
  Value(kEnabled).originalValue = defaults.enabled;
  Value(kStopped).originalValue = defaults.stopped;
  Value(kStack).originalValue = defaults.stack;
  Value(kLTP).originalValue = defaults.ltpDisabled;
  if (!Value(kStack).userOveridden) {
    QStringList rows{QStringLiteral("None"), QStringLiteral("-")};
    if (const EditorWindow* w = showWindow()) rows += w->CueStackNames();
    mStackPopup->BuildMenu(rows.join(u'\r'));
  }
  for (int p = 0; p < kPropertyCount; ++p)
    if (!Value(Property(p)).userOveridden) ShowValue(Property(p), Value(Property(p)).ActiveValue());
  UpdateLiveProperties();
}

void DMXPlaybackEditorPanel::ShowValue(Property property, const QVariant& value) {
  switch (property) {
    case kName:
      mNameField->setMText(value.toString());
      break;
    case kMode:
      mModePopup->setItemIndex(value.toLongLong());
      break;
    case kEnabled:
      mEnabledCheckbox->setSelected(value.toBool());
      break;
    case kStopped:
      mStoppedCheckbox->setSelected(value.toBool());
      break;
    case kStack:
      SelectStackByName(value.toString());
      break;
    case kLTP:
      mLTPDisableCheckbox->setSelected(value.toBool());
      break;
    case kPropertyCount:
      break;
  }
}

QVariant DMXPlaybackEditorPanel::ControlValue(Property property) const {
  switch (property) {
    case kName:
      return mNameField->text();
    case kMode:
      return mModePopup->itemIndex();
    case kEnabled:
      return mEnabledCheckbox->selected();
    case kStopped:
      return mStoppedCheckbox->selected();
    case kStack:
      return ChosenStack();
    case kLTP:
      return mLTPDisableCheckbox->selected();
    case kPropertyCount:
      break;
  }
  return {};
}

void DMXPlaybackEditorPanel::StoreDefault(Property property, const QVariant& value) {
  ShowConfig& tree = *mConfigPanel->config;
  const QString prefix = propertyPath();
  switch (property) {
    case kName:
      tree.SetStringValue(prefix + QLatin1String(DMXKeys::kPlaybackName), value.toString(), false);
      break;
    case kMode:
      tree.SetIntValue(prefix + QLatin1String(DMXKeys::kPlaybackMode), value.toLongLong());
      break;
    case kEnabled:
      tree.SetBoolValue(prefix + QLatin1String(DMXKeys::kPlaybackEnabled), value.toBool());
      break;
    case kStopped:
      tree.SetBoolValue(prefix + QLatin1String(DMXKeys::kPlaybackStopped), value.toBool());
      break;
    case kStack:
      tree.SetStringValue(prefix + QLatin1String(DMXKeys::kPlaybackStack), value.toString(), false);
      break;
    case kLTP:
      tree.SetBoolValue(prefix + QLatin1String(DMXKeys::kPlaybackLTP), !value.toBool());
      break;
    case kPropertyCount:
      break;
  }
}

void DMXPlaybackEditorPanel::UserEdited(Property property) {
  if (!mConfigPanel || !mConfigPanel->config) return;
  const QVariant value = ControlValue(property);
  StoreDefault(property, value);
  Value(property).userOveridden = true;
  mConfigPanel->setTouched(mConfigPanel->IsConfigTouched() || DiffersFromLive(value, Value(property).liveValue));
  CopyToFields(data, false);
}

void DMXPlaybackEditorPanel::SyncPressed(Property property) {
  if (!mConfigPanel || !mConfigPanel->config || !Value(property).liveValue.isValid()) return;
  StoreDefault(property, Value(property).liveValue);
  Value(property).userOveridden = false;
  mConfigPanel->CheckTouched();
  CopyToFields(data, false);
}

void DMXPlaybackEditorPanel::UpdateLiveProperties() {
  for (int p = 0; p < kPropertyCount; ++p) {
    const UIValue& value = Value(Property(p));
    SuperSpriteButton* button = mSync[p];
    button->setVisible(!mOffline && value.SyncButtonVisible());
    const bool mode = p == kMode;
    // The values are the show's and the controller's (a playback's name among them).
    button->setToolTip(PlainTextControls::Literal(
        QStringLiteral("The default setting is \"%1\".\nClick to change the default to \"%2\".")
            .arg(PlaybackValueText(value.originalValue, mode), PlaybackValueText(value.liveValue, mode))));
  }
}

void DMXPlaybackEditorPanel::EnableLiveControls(bool enabled) {
  for (QWidget* control : std::initializer_list<QWidget*>{mModePopup, mEnabledCheckbox, mStoppedCheckbox, mStackPopup,
                                                          mLTPDisableCheckbox})
    control->setEnabled(enabled);
}

void DMXPlaybackEditorPanel::SelectStackByName(const QString& name) {
  if (name.isEmpty())
    mStackPopup->setItemIndex(0);
  else
    mStackPopup->SelectItemByName(name, 2, true);
}

QString DMXPlaybackEditorPanel::ChosenStack() const {
  const int row = mStackPopup->currentIndex();
  return row <= 0 ? QString() : mStackPopup->currentText();
}

void DMXPlaybackEditorPanel::WebSocketMessage(quint32, const QByteArray& record) {
  const EditorWindow* w = showWindow();
  if (!w || !mConfigPanel) return;
  mOffline = !w->isActive();
  if (mOffline) {
    EnableLiveControls(true);
    UpdateLiveProperties();
    return;
  }
  const std::optional<PlaybackLine::LiveValues> live = PlaybackLine::Decode(record);
  if (!live) {
    DebugExtensions::Log(QStringLiteral("Playback record of %1 bytes ignored").arg(record.size()));
    return;
  }
  if (live->playbackNumber != playbackNumber()) {
    DebugExtensions::Log(
        QStringLiteral("Playback number did not match %1, %2").arg(live->playbackNumber).arg(playbackNumber()));
    return;
  }
  const QVariant values[kPropertyCount] = {live->name,    live->mode,  live->enabled,
                                           live->stopped, live->stack, live->ltpDisabled};
  for (int p = 0; p < kPropertyCount; ++p) {
    Value(Property(p)).liveValue = values[p];
    if (!Value(Property(p)).userOveridden) ShowValue(Property(p), values[p]);
  }
  mLivePropertiesValid = true;
  UpdateLiveProperties();
  EnableLiveControls(true);
}

void DMXPlaybackEditorPanel::DoApply() {
  mLastCommand.clear();
  if (!mLivePropertiesValid) return;
  // The playback of another show must not change: only the active show's playbacks are set.
  const EditorWindow* w = showWindow();
  if (!w || !w->isActive() || !vestro()) return;
  PlaybackLine::Settings settings;
  settings.name = mNameField->text();
  settings.mode = mModePopup->itemIndex();
  settings.enabled = mEnabledCheckbox->selected();
  settings.stopped = mStoppedCheckbox->selected();
  settings.ltpDisabled = mLTPDisableCheckbox->selected();
  const QString stack = ChosenStack();
  if (stack.compare(Value(kStack).liveValue.toString(), Qt::CaseInsensitive) != 0) settings.stack = stack;
  const std::optional<QString> line = PlaybackLine::Line(playbackNumber(), settings);
  if (!line) {
    DebugExtensions::Log(QStringLiteral("Playback %1 not applied: a name cannot be sent").arg(playbackNumber()));
  } else {
    vestro()->SendTalvic(*line, nullptr, QVariant(), -1);
    mLastCommand = *line;
  }
  UIValue::ClearAllUserOverriddes(*this);
}

void DMXPlaybackEditorPanel::DoRevert() { UIValue::ClearAllUserOverriddes(*this); }
