#include "TouchscreenEditorPanel.h"
#include "panels/PanelTitle.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "AsyncItem.h"
#include "PendingStore.h"
#include "DebugExtensions.h"
#include "EditorWindow.h"
#include "HardwareValues.h"
#include "LivePreview.h"
#include "ResourcePictures.h"
#include "SettingsPage.h"
#include "ShowConfig.h"
#include "base/SuperCheckbox.h"
#include "base/SuperPopupMenu.h"
#include "base/SuperTextField.h"
#include "help/HelpRegionControl.h"
#include "panels/CollapseGroup.h"
#include "popovers/VSHeaderButton.h"
#include "popovers/VSHomeImageWell.h"
#include "popovers/VSMenuButtonThumbnail.h"
#include "transport/ListenerErrors.h"

const QString TouchscreenEditorPanel::kLockImagePath = QStringLiteral("/lock_screen.png");

namespace {
const QString kTouchBacklightKey = QStringLiteral("lcd,backlight");
const QString kTouchHomeKey = QStringLiteral("lcd,homeScreen");
const QString kTouchLockTypeKey = QStringLiteral("lcd,lockScreenType");
constexpr qint64 kTouchUserImage = 1;
// The most digits a PIN field takes.
constexpr int kPINLength = 6;

struct TouchTimerInfo {
  const char* key;
  qint64 defaultValue;
  const char* label;
  const char* name;
};
const TouchTimerInfo kTouchTimers[] = {
    {"lcd,returnTime", 45, "Return Home:", "Return"},
    {"lcd,dimTime", 0, "Dim Screen:", "Dim"},
    {"lcd,sleepTime", 0, "Turn Off:", "Off"},
};

struct TouchPermissionInfo {
  const char* key;
  const char* name;  // the prefix of its controls' names
  const char* what;  // in the message that refuses a PIN without digits
};
const TouchPermissionInfo kTouchPermissions[] = {
    {"lcd,lockScreenPIN", "Lock", "Leaving the lock screen"},
    {"lcd,buttonsScreenPIN", "Buttons", "Leaving the buttons screen"},
    {"lcd,buttonsPIN", "PermButtons", "The main menu's Buttons"},
    {"lcd,macrosPIN", "PermMacros", "The main menu's Macros"},
    {"lcd,showsPIN", "PermShows", "The main menu's Shows"},
    {"lcd,utilitiesPIN", "PermUtilities", "The main menu's Utilities"},
    {"lcd,settingsPIN", "PermSettings", "The main menu's Settings"},
};

struct TouchMenuEntry {
  const char* label;
  QRgb ring;
};
const TouchMenuEntry kTouchMenuEntries[] = {
    {"Buttons:", 0xFF0000},   {"Macros:", 0xFFDD00},   {"Shows:", 0x00FF44},
    {"Utilities:", 0x0088FF}, {"Settings:", 0xEE00FF},
};

struct TouchHeaderInfo {
  const char* key;
  quint32 defaultMask;
  const char* label;
  const char* name;
};
const TouchHeaderInfo kTouchHeaders[] = {
    {"lcd,headerTL", 1, "Top\nLeft:", "HeaderTL"},
    {"lcd,headerTR", 1026, "Top\nRight:", "HeaderTR"},
    {"lcd,headerBL", 512, "Bottom\nLeft:", "HeaderBL"},
    {"lcd,headerBR", 32768, "Bottom\nRight:", "HeaderBR"},
};

// A field label, indented under its heading; `help` adds the help region that shows its info
// icon while the pointer is over the label.
QLabel* TouchLabel(QWidget* owner, const QString& text, const QString& help = QString()) {
  auto* label = new QLabel(text, owner);
  if (!help.isEmpty()) {
    auto* region = new HelpRegionControl(owner);
    region->setUri(help);
    region->Cover(label);
  }
  return label;
}

QGridLayout* TouchGrid(QVBoxLayout* layout) {
  auto* grid = new QGridLayout();
  grid->setContentsMargins(8, 0, 0, 8);
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(6);
  layout->addLayout(grid);
  return grid;
}

// The sections' captions and first controls line up across their grids: each of `columns` is as
// wide in every grid as its widest single-column item in any of them.
void TouchAlignColumns(const QList<QGridLayout*>& grids, std::initializer_list<int> columns) {
  for (const int column : columns) {
    int widest = 0;
    for (QGridLayout* grid : grids) {
      for (int i = 0; i < grid->count(); ++i) {
        int row = 0, at = 0, rows = 0, span = 0;
        grid->getItemPosition(i, &row, &at, &rows, &span);
        if (at == column && span == 1) widest = std::max(widest, grid->itemAt(i)->sizeHint().width());
      }
    }
    for (QGridLayout* grid : grids) grid->setColumnMinimumWidth(column, widest);
  }
}

SuperTextField* TouchNumberField(QWidget* owner, const QString& name, int width) {
  auto* field = new SuperTextField(owner);
  field->setObjectName(name);
  field->setMinimumWidth(width);
  field->setMaximumWidth(width + 24);
  return field;
}
}  // namespace

TouchscreenEditorPanel::TouchscreenEditorPanel(QWidget* parent) : VSEditorPanel(parent) {
  resize(428, 902);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 8, 12, 12);
  layout->setSpacing(6);
  BuildGeneral(layout);
  BuildLockScreen(layout);
  BuildPermissions(layout);
  QList<QGridLayout*> grids = layout->findChildren<QGridLayout*>(QString(), Qt::FindDirectChildrenOnly);
  TouchAlignColumns(grids, {0});
  // The permission rows' boxes line up too; the timers' short "After " boxes keep their room.
  TouchAlignColumns(grids.mid(1), {1});
  BuildHeaders(layout);
  layout->addStretch(1);
}

void TouchscreenEditorPanel::BuildGeneral(QVBoxLayout* layout) {
  PanelTitle::Add(layout, this, QStringLiteral("General"), QStringLiteral("hardware-lcd-general"));
  QGridLayout* grid = TouchGrid(layout);
  grid->addWidget(TouchLabel(this, QStringLiteral("Brightness:")), 0, 0);
  auto* brightness = new QHBoxLayout();
  mBrightnessSlider = new QSlider(Qt::Horizontal, this);
  mBrightnessSlider->setObjectName(QStringLiteral("BrightnessSlider"));
  mBrightnessSlider->setRange(0, 100);
  mBrightnessSlider->setSingleStep(1);
  mBrightnessSlider->setPageStep(20);
  mBrightnessSlider->setMinimumWidth(120);
  mBrightnessSlider->setAccessibleName(QStringLiteral("Brightness"));
  brightness->addWidget(mBrightnessSlider, 1);
  mBrightnessField = TouchNumberField(this, QStringLiteral("BrightnessField"), 40);
  mBrightnessField->setMText(QStringLiteral("888"));
  mBrightnessField->setAccessibleName(QStringLiteral("Brightness"));
  brightness->addWidget(mBrightnessField);
  brightness->addWidget(new QLabel(QStringLiteral("%"), this));
  grid->addLayout(brightness, 0, 1, 1, 3);
  connect(mBrightnessSlider, &QSlider::valueChanged, this, [this](int value) { SetBrightness(value); });
  connect(mBrightnessField, &SuperTextField::TextChanged, this,
          [this] { SetBrightness(HardwareValues::LeadingNumber(mBrightnessField->mText())); });

  grid->addWidget(TouchLabel(this, QStringLiteral("Home:"), QStringLiteral("hardware-lcd-home")), 1, 0);
  mHomeMenu = new SuperPopupMenu(this);
  mHomeMenu->setObjectName(QStringLiteral("HomeMenu"));
  mHomeMenu->BuildMenu(QStringLiteral("0|Main Menu\r1|Lock Screen\r2|Buttons Screen"));
  mHomeMenu->setMinimumWidth(160);
  mHomeMenu->setAccessibleName(QStringLiteral("Home"));
  grid->addWidget(mHomeMenu, 1, 1, 1, 2, Qt::AlignLeft);
  connect(mHomeMenu, &SuperPopupMenu::UserChanged, this, [this] { CheckTouched(); });

  for (int i = 0; i < 3; ++i) {
    const TouchTimerInfo& info = kTouchTimers[i];
    TimerRow& timer = mTimers[i];
    const int row = 2 + i;
    grid->addWidget(TouchLabel(this, QLatin1String(info.label)), row, 0);
    timer.box = new SuperCheckbox(QStringLiteral("After "), this);
    timer.box->setObjectName(QLatin1String(info.name) + QStringLiteral("Checkbox"));
    grid->addWidget(timer.box, row, 1);
    auto* phrase = new QHBoxLayout();
    timer.field = TouchNumberField(this, QLatin1String(info.name) + QStringLiteral("Field"), 48);
    timer.field->setMText(QStringLiteral("8888"));
    timer.field->setAccessibleName(QLatin1String(info.label));
    phrase->addWidget(timer.field);
    // The phrase wraps rather than widen the page past a narrow window.
    auto* seconds = new QLabel(QStringLiteral("seconds of inactivity"), this);
    seconds->setWordWrap(true);
    phrase->addWidget(seconds, 1);
    grid->addLayout(phrase, row, 2, 1, 2);
    const bool focusField = i == kOffTimer;
    connect(timer.box, &SuperCheckbox::UserChanged, this, [this, i, focusField] {
      TimerRow& t = mTimers[i];
      t.field->setMText(QString());
      t.field->setEnabled(t.box->selected());
      // Turning Turn Off on puts the caret into its seconds; the other two leave the focus.
      if (focusField && t.field->isEnabled()) t.field->setFocus();
      CheckTouched();
    });
    connect(timer.field, &SuperTextField::TextChanged, this, [this] { CheckTouched(); });
  }
  grid->setColumnStretch(3, 1);
}

void TouchscreenEditorPanel::BuildLockScreen(QVBoxLayout* layout) {
  PanelTitle::Add(layout, this, QStringLiteral("Lock Screen"), QStringLiteral("hardware-lcd-lock"));
  QGridLayout* grid = TouchGrid(layout);
  grid->addWidget(TouchLabel(this, QStringLiteral("Type:")), 0, 0);
  mLockTypeMenu = new SuperPopupMenu(this);
  mLockTypeMenu->setObjectName(QStringLiteral("LockTypeMenu"));
  mLockTypeMenu->BuildMenu(QStringLiteral("0|Default Image\r1|User Image"));
  mLockTypeMenu->setMinimumWidth(160);
  mLockTypeMenu->setAccessibleName(QStringLiteral("Lock Screen Type"));
  grid->addWidget(mLockTypeMenu, 0, 1, 1, 2, Qt::AlignLeft);
  connect(mLockTypeMenu, &SuperPopupMenu::UserChanged, this, [this] {
    mLockImageGroup->setVisible(mLockTypeMenu->itemIndex() >= 0);
    if (mLockTypeMenu->itemIndex() == 0) ShowDefaultLockImage();
    CheckTouched();
  });

  auto* imageLabel = TouchLabel(this, QStringLiteral("Image:"), QStringLiteral("hardware-lcd-image"));
  imageLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  grid->addWidget(imageLabel, 1, 0);
  mLockImageWell = new VSHomeImageWell(this);
  mLockImageWell->setObjectName(QStringLiteral("LockImageWell"));
  // Half the touchscreen's size, and the frame around it.
  mLockImageWell->setMinimumSize(VSHomeImageWell::kWidth / 2 + 16, VSHomeImageWell::kHeight / 2 + 10);
  mLockImageWell->setMaximumSize(VSHomeImageWell::kWidth / 2 + 16, VSHomeImageWell::kHeight / 2 + 10);
  grid->addWidget(mLockImageWell, 1, 1, 1, 3, Qt::AlignLeft);
  connect(mLockImageWell, &VSHomeImageWell::UserChanged, this, [this] {
    mLockTypeMenu->setItemIndex(kTouchUserImage);
    CheckTouched();
  });
  mLockImageGroup = new CollapseGroup(this);
  mLockImageGroup->setObjectName(QStringLiteral("LockImageCollapseGroup"));
  mLockImageGroup->Hold({imageLabel, mLockImageWell});

  grid->addWidget(TouchLabel(this, QStringLiteral("Security:")), 2, 0);
  AddTrio(grid, 2, kLockExit, QStringLiteral("Allow Exit"), QStringLiteral("Exit PIN:"), QString());
  grid->setColumnStretch(3, 1);

  PanelTitle::Add(layout, this, QStringLiteral("Buttons Screen"), QStringLiteral("hardware-lcd-buttons"));
  QGridLayout* buttons = TouchGrid(layout);
  buttons->addWidget(TouchLabel(this, QStringLiteral("Security:")), 0, 0);
  AddTrio(buttons, 0, kButtonsExit, QStringLiteral("Allow Exit"), QStringLiteral("Exit PIN:"), QString());
  buttons->setColumnStretch(3, 1);
}

void TouchscreenEditorPanel::AddTrio(QGridLayout* grid, int row, Permission entry, const QString& onText,
                                     const QString& pinText, const QString& name) {
  const TouchPermissionInfo& info = kTouchPermissions[entry];
  const QString prefix = QLatin1String(info.name);
  Trio& trio = mTrios[entry];
  const bool menuEntry = entry >= kMenuButtons;
  trio.onOff = new SuperCheckbox(onText, this);
  trio.onOff->setObjectName(prefix + (menuEntry ? QStringLiteral("EnabledCheckbox") : QStringLiteral("ExitCheckbox")));
  trio.pinCheck = new SuperCheckbox(pinText, this);
  trio.pinCheck->setObjectName(prefix + QStringLiteral("PINCheckmark"));
  trio.pinField = new SuperTextField(this);
  trio.pinField->setObjectName(prefix + QStringLiteral("PINField"));
  trio.pinField->allowNumbersOnly = true;
  trio.pinField->setMaxLength(kPINLength);
  trio.pinField->setMinimumWidth(64);
  trio.pinField->setMaximumWidth(88);
  trio.pinField->setAccessibleName((name.isEmpty() ? pinText : name + QLatin1Char(' ') + pinText));
  grid->addWidget(trio.onOff, row, 1);
  auto* pin = new QHBoxLayout();
  pin->addWidget(trio.pinCheck);
  pin->addWidget(trio.pinField);
  pin->addStretch(1);
  grid->addLayout(pin, row, 2, 1, 2);
  connect(trio.onOff, &SuperCheckbox::UserChanged, this, [this, entry] {
    Trio& t = mTrios[entry];
    t.pinCheck->setSelected(false);
    t.pinCheck->setEnabled(t.onOff->selected());
    SettingsPage::ShowStoredText(*t.pinField, QString(), kPINLength);
    t.pinField->setEnabled(false);
    CheckTouched();
  });
  connect(trio.pinCheck, &SuperCheckbox::UserChanged, this, [this, entry] {
    Trio& t = mTrios[entry];
    SettingsPage::ShowStoredText(*t.pinField, QString(), kPINLength);
    t.pinField->setEnabled(t.pinCheck->selected());
    t.pinField->setFocus();
    CheckTouched();
  });
  connect(trio.pinField, &SuperTextField::TextChanged, this, [this] { CheckTouched(); });
}

void TouchscreenEditorPanel::BuildPermissions(QVBoxLayout* layout) {
  PanelTitle::Add(layout, this, QStringLiteral("Main Menu Screen"), QStringLiteral("hardware-lcd-menu"));
  QGridLayout* grid = TouchGrid(layout);
  for (int i = 0; i < 5; ++i) {
    const TouchMenuEntry& entry = kTouchMenuEntries[i];
    const auto permission = Permission(kMenuButtons + i);
    auto* cell = new QHBoxLayout();
    cell->setSpacing(6);
    auto* ring = new VSMenuButtonThumbnail(this);
    ring->setObjectName(QLatin1String(kTouchPermissions[permission].name) + QStringLiteral("Thumbnail"));
    ring->borderColor = QColor::fromRgb(entry.ring);
    ring->setMinimumSize(16, 16);
    ring->setMaximumSize(16, 16);
    cell->addWidget(ring);
    const QString label = QLatin1String(entry.label);
    cell->addWidget(TouchLabel(this, label), 1);
    grid->addLayout(cell, i, 0);
    AddTrio(grid, i, permission, QStringLiteral("Enabled"), QStringLiteral("Require PIN:"), label.chopped(1));
  }
  grid->setColumnStretch(3, 1);
}

void TouchscreenEditorPanel::BuildHeaders(QVBoxLayout* layout) {
  PanelTitle::Add(layout, this, QStringLiteral("Rotating Header Fields"), QStringLiteral("hardware-lcd-header"));
  QGridLayout* grid = TouchGrid(layout);
  for (int i = 0; i < 4; ++i) {
    const TouchHeaderInfo& info = kTouchHeaders[i];
    auto* label = new QLabel(QLatin1String(info.label), this);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* button = new VSHeaderButton(this);
    button->setObjectName(QLatin1String(info.name) + QStringLiteral("Button"));
    button->setMinimumSize(116, 100);
    button->setAccessibleName(QString(QLatin1String(info.label)).replace(u'\n', u' '));
    mHeaders[i].button = button;
    const int row = i / 2;
    const int column = (i % 2) * 2;
    grid->addWidget(label, row, column);
    grid->addWidget(button, row, column + 1);
    connect(button, &VSHeaderButton::UserChanged, this, [this] { CheckTouched(); });
  }
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
}

void TouchscreenEditorPanel::Opening() {
  // The picture arrives after the page took its settings, so the lock type is known by then.
  QPointer<TouchscreenEditorPanel> self(this);
  QTimer::singleShot(1, this, [self] {
    if (self) self->LoadLockImage();
  });
}

void TouchscreenEditorPanel::LoadLockImage() {
  EditorWindow* window = editorWindow();
  if (!window) return;
  QPointer<TouchscreenEditorPanel> self(this);
  window->AsyncAdd(AsyncItem::LoadFile(
      kLockImagePath,
      [self](const QString&, const QByteArray& data, const QVariant&, qint64 result) {
        if (self) self->LockImageLoaded(data, result);
      },
      QVariant()));
}

void TouchscreenEditorPanel::LockImageLoaded(const QByteArray& data, qint64 result) {
  if (result == 404) {
    if (mLockTypeMenu->itemIndex() == kTouchUserImage) mLockTypeMenu->setItemIndex(0);
    return;
  }
  if (result != AsyncItem::kResultSuccess) {
    DebugExtensions::Log(QStringLiteral("Error %1 when trying to load user-image").arg(result));
    return;
  }
  // The well keeps pictures as its own PNG form: the reference takes the same form, so that a
  // picture the user left alone compares equal whatever program wrote the file.
  VSHomeImageWell decoded;
  decoded.setRawData(data);
  mOriginalSplashImage = decoded.rawData();
  if (mLockTypeMenu->itemIndex() == kTouchUserImage) mLockImageWell->setRawData(data);
}

void TouchscreenEditorPanel::ShowDefaultLockImage() {
  mLockImageWell->setP(ResourcePictures::Picture(QStringLiteral("Home_Default")));
}

void TouchscreenEditorPanel::SetBrightness(qint64 percent) {
  percent = std::clamp<qint64>(percent, 0, 100);
  {
    const QSignalBlocker block(mBrightnessSlider);
    mBrightnessSlider->setValue(int(percent));
  }
  if (mBrightnessField->mText() != QString::number(percent)) mBrightnessField->setMText(QString::number(percent));
  if (LivePreview* preview = SettingsPage::Preview(*this))
    preview->SendLCDBacklight(std::clamp<qint64>(BrightnessLevel(), 0, 255));
  CheckTouched();
}

qint64 TouchscreenEditorPanel::BrightnessLevel() const {
  return HardwareValues::LevelToWrite(mOriginalLevel, mBrightnessSlider->value());
}

qint64 TouchscreenEditorPanel::TimerValue(const TimerRow& timer) const {
  const qint64 shown = timer.box->selected() ? HardwareValues::LeadingNumber(timer.field->mText()) : 0;
  // A stored time of none or less shows as off.
  const qint64 shownStored = timer.original > 0 ? HardwareValues::LeadingNumber(QString::number(timer.original)) : 0;
  return SettingsPage::Kept(shown, timer.original, shownStored);
}

qint64 TouchscreenEditorPanel::homeScreen() const { return SettingsPage::MenuValue(*mHomeMenu, mOriginalHomeScreen); }

qint64 TouchscreenEditorPanel::lockScreenType() const {
  return SettingsPage::MenuValue(*mLockTypeMenu, mOriginalLockScreenType);
}

std::optional<QString> TouchscreenEditorPanel::PermUIGet(const Trio& trio) {
  return HardwareValues::PermissionToValue({trio.onOff->selected(), trio.pinCheck->selected(), trio.pinField->mText()});
}

void TouchscreenEditorPanel::PermUISet(const QString& value, const Trio& trio) {
  const HardwareValues::Permission shown = HardwareValues::PermissionFromValue(value);
  trio.onOff->setSelected(shown.on);
  trio.pinCheck->setSelected(shown.requirePIN);
  trio.pinCheck->setEnabled(shown.on);
  SettingsPage::ShowStoredText(*trio.pinField, shown.pin, kPINLength);
  trio.pinField->setEnabled(shown.requirePIN);
}

void TouchscreenEditorPanel::CheckTouched() {
  bool changed = mBrightnessSlider->value() != mOriginalBrightness || homeScreen() != mOriginalHomeScreen ||
                 lockScreenType() != mOriginalLockScreenType;
  for (const TimerRow& timer : mTimers) changed = changed || TimerValue(timer) != timer.original;
  for (const Trio& trio : mTrios) changed = changed || PermUIGet(trio) != trio.original;
  for (const HeaderRow& header : mHeaders) changed = changed || header.button->headerMask() != header.original;
  if (!changed && mLockTypeMenu->itemIndex() == kTouchUserImage)
    changed = mLockImageWell->rawData() != mOriginalSplashImage;
  SettingsPage::SetContainerTouched(*this, changed);
}

void TouchscreenEditorPanel::CopyToFields(const QVariant&, bool) {
  const ShowConfig* tree = SettingsPage::Tree(*this);
  if (!tree) return;
  mOriginalLevel = tree->GetIntValue(kTouchBacklightKey, 255);
  mOriginalBrightness = HardwareValues::ShownPercent(mOriginalLevel);
  mOriginalHomeScreen = tree->GetIntValue(kTouchHomeKey, 0);
  for (int i = 0; i < 3; ++i)
    mTimers[i].original = tree->GetIntValue(QLatin1String(kTouchTimers[i].key), kTouchTimers[i].defaultValue);
  mOriginalLockScreenType = tree->GetIntValue(kTouchLockTypeKey, 0);
  for (int i = 0; i < kPermissionCount; ++i)
    mTrios[i].original = tree->GetStringValue(QLatin1String(kTouchPermissions[i].key), QString());
  for (int i = 0; i < 4; ++i)
    mHeaders[i].original =
        quint32(tree->GetIntValue(QLatin1String(kTouchHeaders[i].key), kTouchHeaders[i].defaultMask));
  PopulateUI();
}

void TouchscreenEditorPanel::PopulateUI() {
  SetBrightness(mOriginalBrightness);
  mHomeMenu->setItemIndex(mOriginalHomeScreen);
  for (const TimerRow& timer : mTimers) {
    const bool on = timer.original > 0;
    timer.box->setSelected(on);
    timer.field->setMText(on ? QString::number(timer.original) : QString());
    timer.field->setEnabled(on);
  }
  mLockTypeMenu->setItemIndex(mOriginalLockScreenType);
  mLockImageGroup->setVisible(mOriginalLockScreenType >= 0);
  if (mOriginalLockScreenType == 0) ShowDefaultLockImage();
  for (int i = 0; i < kPermissionCount; ++i) PermUISet(mTrios.at(i).original, mTrios.at(i));
  for (const HeaderRow& header : mHeaders) header.button->setHeaderMask(header.original);
  CheckTouched();
}

bool TouchscreenEditorPanel::CanApply() {
  for (int i = 0; i < kPermissionCount; ++i) {
    const Trio& trio = mTrios.at(i);
    if (!PermUIGet(trio)) {
      if (!SettingsPage::Refuse(this,
                                QStringLiteral("%1 requires a PIN, but none is typed. Type the PIN's digits, or "
                                               "turn off \"%2\".")
                                    .arg(QLatin1String(kTouchPermissions[i].what), trio.pinCheck->text().chopped(1))))
        return false;
      trio.pinField->setFocus();
      return false;
    }
  }
  if (mLockTypeMenu->itemIndex() == kTouchUserImage && mLockImageWell->p().isNull()) {
    SettingsPage::Refuse(this,
                         QStringLiteral("The lock screen shows a user image, but none is chosen. Click the image well "
                                        "to import a picture of 480 x 128 pixels, or choose \"Default Image\"."));
    return false;
  }
  return true;
}

void TouchscreenEditorPanel::DoApply() {
  // The picture goes ahead of "/show.cfg", which the section queues after this.
  const QByteArray image = mLockImageWell->rawData();
  EditorWindow* window = editorWindow();
  if (!window) return;
  if (mLockTypeMenu->itemIndex() == kTouchUserImage) {
    const std::shared_ptr<PendingStore> pending =
        window->BeginStore(QStringLiteral("The lock screen image could not be stored."));
    window->AsyncAdd(AsyncItem::StoreFile(
        kLockImagePath, image, QVariant(),
        [pending](const QString&, qint64 result, const QVariant&) { pending->Answer(result, false); }));
    return;
  }
  const std::shared_ptr<PendingStore> pending =
      window->BeginStore(QStringLiteral("The lock screen image could not be deleted."));
  pending->setRefusalEnd(QStringLiteral("The old image file stays in the show."));
  window->AsyncAdd(
      AsyncItem::DeleteFile(kLockImagePath, QVariant(), [pending](const QString&, qint64 result, const QVariant&) {
        pending->Answer(ListenerErrors::DeletionResult(result), false);
      }));
}

void TouchscreenEditorPanel::CopyFromFields(const QVariant&) {
  ShowConfig* tree = SettingsPage::Tree(*this);
  DebugExtensions::Assert(tree != nullptr, QStringLiteral("Can't CopyFromFields with a nil config"));
  if (!tree) return;
  tree->SetIntValue(kTouchBacklightKey, BrightnessLevel());
  tree->SetIntValue(kTouchHomeKey, homeScreen());
  for (int i = 0; i < 3; ++i) tree->SetIntValue(QLatin1String(kTouchTimers[i].key), TimerValue(mTimers.at(i)));
  tree->SetIntValue(kTouchLockTypeKey, lockScreenType());
  // CanApply refused a "Require PIN" without digits before this runs.
  for (int i = 0; i < kPermissionCount; ++i)
    tree->SetStringValue(QLatin1String(kTouchPermissions[i].key), PermUIGet(mTrios.at(i)).value_or(QString()), false);
  for (int i = 0; i < 4; ++i)
    tree->SetIntValue(QLatin1String(kTouchHeaders[i].key), qint64(mHeaders.at(i).button->headerMask()));
}

bool TouchscreenEditorPanel::TakeCopiedAsOriginals() {
  mOriginalLevel = BrightnessLevel();
  mOriginalBrightness = mBrightnessSlider->value();
  mOriginalHomeScreen = homeScreen();
  for (TimerRow& timer : mTimers) timer.original = TimerValue(timer);
  mOriginalLockScreenType = lockScreenType();
  for (Trio& trio : mTrios) trio.original = PermUIGet(trio).value_or(QString());
  for (HeaderRow& header : mHeaders) header.original = header.button->headerMask();
  mOriginalSplashImage = mLockImageWell->rawData();
  return true;
}

void TouchscreenEditorPanel::DoRevert() { PopulateUI(); }
