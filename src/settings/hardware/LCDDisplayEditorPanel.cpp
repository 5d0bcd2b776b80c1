#include "panels/PanelTitle.h"
#include "LCDDisplayEditorPanel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>

#include "DebugExtensions.h"
#include "HardwareValues.h"
#include "LCDView.h"
#include "LivePreview.h"
#include "SettingsPage.h"
#include "ShowConfig.h"
#include "base/SuperPopupMenu.h"
#include "base/SuperTextField.h"
#include "controller/Vestro.h"
#include "live/LiveRecords.h"

namespace {
const char* const kCornerKeys[] = {"lcd,top-left", "lcd,top-right", "lcd,bottom-left", "lcd,bottom-right"};
const char* const kCornerLabels[] = {"Top Left:", "Top Right:", "Bottom Left:", "Bottom Right:"};
const char* const kCornerNames[] = {"PopupMenuTL", "PopupMenuTR", "PopupMenuBL", "PopupMenuBR"};
const QString kBacklightKey = QStringLiteral("lcd,backlight");

struct Field {
  qint64 code;  // -1: a separator
  const char* menuText;
  const char* sample;
};
const Field kFields[] = {
    {0, "None", ""},
    {-1, nullptr, nullptr},
    {1, "Device Name", "Vestro 2"},
    {10, "User String", "?"},
    {16, "Show Name", "Show Name"},
    {15, "Show Directory", "Show Directory"},
    {11, "IP Address", "IP: xx.xx.xx.xx"},
    {12, "Timecode", "TC: xx:xx:xx.x"},
    {13, "IO Status", "IO Status"},
    {14, "CPU Load", "CPU Load"},
    {-1, nullptr, nullptr},
    {2, "Long Date + 12-Hour Time", "MMM DD, YYYY HH:MM:SS PM"},
    {3, "Short Date + 12-Hour Time", "MM/DD/YY HH:MM:SS PM"},
    {4, "Long Date + 24-Hour Time", "MMM DD, YYYY HH:MM:SS"},
    {5, "Short Date + 24-Hour Time", "MM/DD/YY HH:MM:SS"},
    {6, "Long Date Only", "MMM DD, YYYY"},
    {7, "Short Date Only", "MM/DD/YY"},
    {8, "12-Hour Time Only", "HH:MM:SS PM"},
    {9, "24-Hour Time Only", "HH:MM:SS"},
};
}  // namespace

QString LCDDisplayEditorPanel::FieldList() {
  QStringList lines;
  for (const Field& field : kFields)
    lines << (field.code < 0 ? QStringLiteral("-")
                             : QStringLiteral("%1|%2").arg(field.code).arg(QLatin1String(field.menuText)));
  return lines.join(u'\r');
}

QString LCDDisplayEditorPanel::SampleText(qint64 code) {
  for (const Field& field : kFields)
    if (field.code >= 0 && field.code == code) return QLatin1String(field.sample);
  return QStringLiteral("?");
}

LCDDisplayEditorPanel::LCDDisplayEditorPanel(QWidget* parent) : VSEditorPanel(parent) {
  resize(561, 403);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 8, 12, 12);
  layout->setSpacing(8);
  PanelTitle::Add(layout, this, QStringLiteral("LCD Display Settings"), QString());

  auto* body = new QVBoxLayout();
  body->setContentsMargins(24, 0, 0, 0);
  mSampleLabel = new QLabel(QStringLiteral("Sample Display:"), this);
  mSampleLabel->setObjectName(QStringLiteral("LCDSampleLabel"));
  body->addWidget(mSampleLabel);
  mSample = new LCDView(this);
  mSample->setObjectName(QStringLiteral("LCDSample"));
  mSample->size = 2;
  mSample->setMinimumHeight(57);
  mSample->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  body->addWidget(mSample);
  body->addSpacing(12);

  auto* grid = new QGridLayout();
  grid->setHorizontalSpacing(14);
  grid->setVerticalSpacing(2);
  const QString list = FieldList();
  for (int i = 0; i < 4; ++i) {
    auto* label = new QLabel(QLatin1String(kCornerLabels[i]), this);
    auto* menu = new SuperPopupMenu(this);
    menu->setObjectName(QLatin1String(kCornerNames[i]));
    menu->BuildMenu(list);
    menu->setMinimumWidth(160);
    menu->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    menu->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    label->setBuddy(menu);
    mCorners[i] = menu;
    const int row = (i / 2) * 2;
    grid->addWidget(label, row, i % 2);
    grid->addWidget(menu, row + 1, i % 2);
    if (i < 2) grid->setRowMinimumHeight(row + 1, 20);
    connect(menu, &SuperPopupMenu::UserChanged, this, [this, i] { CornerChanged(i + 1); });
  }
  grid->setRowMinimumHeight(2, 30);
  grid->setAlignment(Qt::AlignTop);
  body->addLayout(grid);
  body->addSpacing(16);

  auto* brightness = new QHBoxLayout();
  auto* brightnessLabel = new QLabel(QStringLiteral("Display Brightness:"), this);
  brightness->addWidget(brightnessLabel);
  mSlider = new QSlider(Qt::Horizontal, this);
  mSlider->setObjectName(QStringLiteral("BrightnessSlider"));
  mSlider->setRange(0, 100);
  mSlider->setSingleStep(1);
  mSlider->setPageStep(20);
  brightnessLabel->setBuddy(mSlider);
  brightness->addWidget(mSlider, 1);
  mField = new SuperTextField(this);
  mField->setObjectName(QStringLiteral("BrightnessField"));
  mField->setMinimumWidth(48);
  mField->setMaximumWidth(64);
  mField->setAccessibleName(QStringLiteral("Display Brightness"));
  brightness->addWidget(mField);
  body->addLayout(brightness);
  layout->addLayout(body);
  layout->addStretch(1);

  connect(mSlider, &QSlider::valueChanged, this, [this](int value) { SetBrightness(value); });
  connect(mField, &SuperTextField::TextChanged, this,
          [this] { SetBrightness(HardwareValues::LeadingNumber(mField->mText())); });
}

void LCDDisplayEditorPanel::resizeEvent(QResizeEvent* event) {
  VSEditorPanel::resizeEvent(event);
  // The large characters need 40 cells of 12 pixels; a narrower page shows the small ones.
  const qint64 scale = mSample->width() >= 40 * 12 + 8 ? 2 : 1;
  if (scale != mSample->size) {
    mSample->size = scale;
    mSample->update();
  }
}

LCDDisplayEditorPanel::~LCDDisplayEditorPanel() { ActivatePanel(false); }

void LCDDisplayEditorPanel::ActivatePanel(bool active) {
  if (!vestro() || active == mSubscribed) return;
  mSubscribed = active;
  if (active)
    vestro()->WebSocketObserverAdd(this, editorWindow(), {LiveRecords::kFPIN});
  else
    vestro()->WebSocketObserverRemove(this, {LiveRecords::kFPIN});
}

void LCDDisplayEditorPanel::UpdateLCDField(int corner, qint64 code) {
  if (mLive) return;
  const QString text = SampleText(code);
  switch (corner) {
    case 1:
      mSample->setTextTL(text);
      break;
    case 2:
      mSample->setTextTR(text);
      break;
    case 3:
      mSample->setTextBL(text);
      break;
    case 4:
      mSample->setTextBR(text);
      break;
    default:
      break;
  }
}

qint64 LCDDisplayEditorPanel::CornerCode(int corner) const {
  const SuperPopupMenu* menu = CornerMenu(corner);
  const qint64 code = menu->itemIndex();
  // The blank separator row stands for the stored -1; an unknown stored code stays as stored.
  if (code == SuperPopupMenu::kSeparatorTag || code == SuperPopupMenu::kUndefinedTag || menu->currentIndex() < 0)
    return mOriginalCorners.at(corner - 1);
  return code;
}

void LCDDisplayEditorPanel::CornerChanged(int corner) {
  const qint64 code = CornerCode(corner);
  if (LivePreview* preview = SettingsPage::Preview(*this)) preview->SendLCDField(corner, code);
  UpdateLCDField(corner, code);
  CheckTouched();
}

void LCDDisplayEditorPanel::SetBrightness(qint64 percent) {
  percent = std::clamp<qint64>(percent, 0, 100);
  {
    const QSignalBlocker block(mSlider);
    mSlider->setValue(int(percent));
  }
  if (mField->mText() != QString::number(percent)) mField->setMText(QString::number(percent));
  const qint64 level = HardwareValues::LevelToWrite(mOriginalLevel, percent);
  mSample->setBacklight(std::clamp<qint64>(level, 0, 255));
  if (LivePreview* preview = SettingsPage::Preview(*this)) preview->SendLCDBacklight(std::clamp<qint64>(level, 0, 255));
  CheckTouched();
}

void LCDDisplayEditorPanel::CheckTouched() {
  bool changed = mSlider->value() != mOriginalBrightness;
  for (int corner = 1; corner <= 4 && !changed; ++corner)
    changed = CornerCode(corner) != mOriginalCorners.at(corner - 1);
  SettingsPage::SetContainerTouched(*this, changed);
}

void LCDDisplayEditorPanel::CopyToFields(const QVariant&, bool) {
  const ShowConfig* tree = SettingsPage::Tree(*this);
  if (!tree) return;
  for (int i = 0; i < 4; ++i) mOriginalCorners[i] = tree->GetIntValue(QLatin1String(kCornerKeys[i]), -1);
  mOriginalLevel = tree->GetIntValue(kBacklightKey, 255);
  mOriginalBrightness = HardwareValues::ShownPercent(mOriginalLevel);
  for (int corner = 1; corner <= 4; ++corner) {
    SuperPopupMenu* menu = CornerMenu(corner);
    menu->specialSeparatorID = -1;
    menu->setItemIndex(mOriginalCorners.at(corner - 1));
    UpdateLCDField(corner, mOriginalCorners.at(corner - 1));
  }
  SetBrightness(mOriginalBrightness);
}

void LCDDisplayEditorPanel::CopyFromFields(const QVariant&) {
  ShowConfig* tree = SettingsPage::Tree(*this);
  DebugExtensions::Assert(tree != nullptr, QStringLiteral("Can't CopyFromFields with a nil config"));
  if (!tree) return;
  for (int corner = 1; corner <= 4; ++corner)
    tree->SetIntValue(QLatin1String(kCornerKeys[corner - 1]), CornerCode(corner));
  tree->SetIntValue(kBacklightKey, HardwareValues::LevelToWrite(mOriginalLevel, mSlider->value()));
}

bool LCDDisplayEditorPanel::TakeCopiedAsOriginals() {
  for (int corner = 1; corner <= 4; ++corner) mOriginalCorners[corner - 1] = CornerCode(corner);
  mOriginalLevel = HardwareValues::LevelToWrite(mOriginalLevel, mSlider->value());
  mOriginalBrightness = mSlider->value();
  return true;
}

void LCDDisplayEditorPanel::DoRevert() {
  LivePreview* preview = SettingsPage::Preview(*this);
  if (!preview) return;
  for (int corner = 1; corner <= 4; ++corner)
    if (CornerCode(corner) != mOriginalCorners.at(corner - 1))
      preview->SendLCDField(corner, mOriginalCorners.at(corner - 1));
  if (mSlider->value() != mOriginalBrightness) preview->SendLCDBacklight(std::clamp<qint64>(mOriginalLevel, 0, 255));
}

void LCDDisplayEditorPanel::WebSocketMessage(quint32 id, const QByteArray& data) {
  if (id != LiveRecords::kFPIN || data.size() < LiveRecords::FrontPanelInfo::kSize) return;
  const LiveRecords::FrontPanelInfo record(data);
  if (!mLive) {
    mLive = true;
    mSampleLabel->setText(QStringLiteral("Live Display:"));
  }
  mSample->setText(QString::fromLatin1(record.lcdData()));
}
