#include "panels/PanelTitle.h"
#include "StationEditorPanel.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include "DebugExtensions.h"
#include "GeneralValues.h"
#include "IndicatorStates.h"
#include "LivePreview.h"
#include "NumberNotations.h"
#include "SettingsPage.h"
#include "ShowConfig.h"
#include "popovers/ColorPropertyButton.h"

namespace {
struct StationIndicatorInfo {
  const char* label;
  const char* defaultText;
  int row;
  int column;
};
// By indicator index: the four user states in the right column, the others in the left.
const StationIndicatorInfo kStationIndicators[StationEditorPanel::kIndicators] = {
    {"User 1", "00FF00", 0, 1},   {"User 2", "FF0000", 1, 1}, {"User 3", "00FFFF01", 2, 1},
    {"User 4", "FF00FF03", 3, 1}, {"On", "FFFFFF", 0, 0},     {"Off", "00003F", 1, 0},
    {"Mixed", "FFFF00", 2, 0},    {"Locked", "3F0000", 3, 0}, {"Recorded", "FF000002", 4, 0},
};
}  // namespace

QString StationEditorPanel::ConfigPath(int indicator) {
  return QStringLiteral("station,") + VestroUIHelpers::GetIndicatorPropertyName(indicator, indicator >= 4);
}

QString StationEditorPanel::DefaultText(int indicator) {
  return QLatin1String(kStationIndicators[indicator].defaultText);
}

StationEditorPanel::StationEditorPanel(QWidget* parent) : VSEditorPanel(parent) {
  resize(500, 323);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 8, 12, 12);
  PanelTitle::Add(layout, this, QStringLiteral("Default Indicator Colors:"),
                         QStringLiteral("general-indicators"));
  auto* grid = new QGridLayout();
  grid->setContentsMargins(24, 4, 0, 0);
  grid->setHorizontalSpacing(16);
  grid->setVerticalSpacing(8);
  for (int i = 0; i < kIndicators; ++i) {
    const StationIndicatorInfo& info = kStationIndicators[i];
    auto* button = new ColorPropertyButton(this);
    button->setObjectName(QStringLiteral("Indicator%1").arg(i));
    button->setAccessibleName(QLatin1String(info.label));
    button->propertyIndices = {0};
    button->propertyNames = {QLatin1String(info.label)};
    button->propertyColors->append(Color{0, 0, 0, 255}.Word());
    button->allowsDefault = false;
    button->useInternalTimer = false;
    button->offColor = QColor(0, 0, 63);
    button->disableFlash = i == kOffIndicator;
    button->setMinimumSize(120, 24);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    grid->addWidget(button, info.row, info.column);
    mButtons[i] = button;
    connect(button, &ColorPropertyButton::UserChanged, this, [this, i] { IndicatorChanged(i); });
  }
  grid->setColumnStretch(2, 1);
  layout->addLayout(grid);
  layout->addStretch(1);
  mTimer.setInterval(kFlashMilliseconds);
  connect(&mTimer, &QTimer::timeout, this, [this] {
    for (ColorPropertyButton* button : mButtons) button->IndicatorUpdateAction();
  });
}

StationEditorPanel::~StationEditorPanel() { ActivatePanel(false); }

void StationEditorPanel::ActivatePanel(bool active) {
  if (active)
    mTimer.start();
  else
    mTimer.stop();
}

quint32 StationEditorPanel::IndicatorColor(int indicator) const {
  const ColorPropertyButton* button = mButtons.at(indicator);
  return button->propertyColors->isEmpty() ? 0 : button->propertyColors->first();
}

void StationEditorPanel::SetIndicatorColor(int indicator, quint32 colour) {
  ColorPropertyButton* button = mButtons.at(indicator);
  if (button->propertyColors->isEmpty())
    button->propertyColors->append(colour);
  else
    (*button->propertyColors)[0] = colour;
  button->update();
}

void StationEditorPanel::UpdateOffColors() {
  const Color off = Color::FromWord(IndicatorColor(kOffIndicator));
  const QColor dark(off.red, off.green, off.blue);
  if (mButtons.at(0)->offColor == dark) return;
  for (ColorPropertyButton* button : mButtons) {
    button->offColor = dark;
    button->update();
  }
}

void StationEditorPanel::SendPreview(int indicator, quint32 colour) {
  if (LivePreview* preview = SettingsPage::Preview(*this))
    preview->SendStationColor(-1, -1, VestroUIHelpers::GetIndicatorPropertyName(indicator, false),
                              Color::FromWord(colour));
}

void StationEditorPanel::IndicatorChanged(int indicator) {
  const quint32 colour = IndicatorColor(indicator);
  if (colour != mLastColor.at(indicator)) {
    mLastColor[indicator] = colour;
    SendPreview(indicator, colour);
  }
  SettingsPage::SetContainerTouched(*this, mLastColor != mOriginalColor);
  UpdateOffColors();
}

void StationEditorPanel::CopyToFields(const QVariant&, bool) {
  const ShowConfig* tree = SettingsPage::Tree(*this);
  if (!tree) return;
  for (int i = 0; i < kIndicators; ++i) {
    mStoredText[i] = tree->GetStringValue(ConfigPath(i), DefaultText(i));
    // Text that is no colour shows as the state's default.
    const Color colour =
        StringConversions::StringToColor(mStoredText.at(i)).value_or(*StringConversions::StringToColor(DefaultText(i)));
    mOriginalColor[i] = colour.Word();
    mLastColor[i] = colour.Word();
    SetIndicatorColor(i, colour.Word());
  }
  UpdateOffColors();
}

void StationEditorPanel::CopyFromFields(const QVariant&) {
  ShowConfig* tree = SettingsPage::Tree(*this);
  DebugExtensions::Assert(tree != nullptr, QStringLiteral("Can't CopyFromFields with a nil config"));
  if (!tree) return;
  for (int i = 0; i < kIndicators; ++i) {
    mStoredText[i] = GeneralValues::ColourToWrite(mStoredText.at(i), Color::FromWord(IndicatorColor(i)));
    tree->SetStringValue(ConfigPath(i), mStoredText.at(i), false);
  }
}

bool StationEditorPanel::TakeCopiedAsOriginals() {
  for (int i = 0; i < kIndicators; ++i) {
    mOriginalColor[i] = IndicatorColor(i);
    mLastColor[i] = mOriginalColor.at(i);
  }
  return true;
}

void StationEditorPanel::DoRevert() {
  for (int i = 0; i < kIndicators; ++i) {
    if (mLastColor.at(i) == mOriginalColor.at(i)) continue;
    SetIndicatorColor(i, mOriginalColor.at(i));
    mLastColor[i] = mOriginalColor.at(i);
    SendPreview(i, mOriginalColor.at(i));
  }
  UpdateOffColors();
}
