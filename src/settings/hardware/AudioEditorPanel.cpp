#include "panels/PanelTitle.h"
#include "AudioEditorPanel.h"

#include <QHBoxLayout>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>

#include "DebugExtensions.h"
#include "LivePreview.h"
#include "SettingsPage.h"
#include "ShowConfig.h"
#include "base/SuperTextField.h"

namespace {
const QString kVolumeKey = QStringLiteral("audio,volume");
constexpr qint64 kDefaultVolume = 90;
}  // namespace

AudioEditorPanel::AudioEditorPanel(QWidget* parent) : VSEditorPanel(parent) {
  resize(500, 92);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 8, 12, 12);
  PanelTitle::Add(layout, this, QStringLiteral("Audio Output Volume:"), QStringLiteral("hardware-audio"));
  auto* row = new QHBoxLayout();
  row->setContentsMargins(24, 0, 0, 0);
  mSlider = new QSlider(Qt::Horizontal, this);
  mSlider->setObjectName(QStringLiteral("VolumeSlider"));
  mSlider->setRange(0, 100);
  mSlider->setSingleStep(1);
  mSlider->setPageStep(20);
  mSlider->setAccessibleName(QStringLiteral("Volume"));
  row->addWidget(mSlider, 1);
  mField = new SuperTextField(this);
  mField->setObjectName(QStringLiteral("VolumeField"));
  mField->allowNumbersOnly = true;
  mField->pinDuringEntry = true;
  mField->pinMin = 0;
  mField->pinMax = 100;
  mField->selectAllOnFocus = true;
  mField->setMinimumWidth(48);
  mField->setMaximumWidth(64);
  mField->setAccessibleName(QStringLiteral("Volume"));
  row->addWidget(mField);
  layout->addLayout(row);
  layout->addStretch(1);
  connect(mSlider, &QSlider::valueChanged, this, [this](int value) { SetVolume(value); });
  connect(mField, &SuperTextField::TextChanged, this, [this] { SetVolume(mField->numericValue()); });
}

void AudioEditorPanel::SetVolume(qint64 volume) {
  volume = std::clamp<qint64>(volume, 0, 100);
  {
    const QSignalBlocker block(mSlider);
    mSlider->setValue(int(volume));
  }
  if (mField->mText() != QString::number(volume)) mField->setMText(QString::number(volume));
  if (LivePreview* preview = SettingsPage::Preview(*this)) preview->SendAudioVolume(volume);
  SettingsPage::SetContainerTouched(*this, volumeToStore() != mOriginalVolume);
}

qint64 AudioEditorPanel::volumeToStore() const {
  return SettingsPage::Kept(mSlider->value(), mOriginalVolume, std::clamp<qint64>(mOriginalVolume, 0, 100));
}

void AudioEditorPanel::CopyToFields(const QVariant&, bool) {
  const ShowConfig* tree = SettingsPage::Tree(*this);
  if (!tree) return;
  mOriginalVolume = tree->GetIntValue(kVolumeKey, kDefaultVolume);
  SetVolume(mOriginalVolume);
}

void AudioEditorPanel::CopyFromFields(const QVariant&) {
  ShowConfig* tree = SettingsPage::Tree(*this);
  DebugExtensions::Assert(tree != nullptr, QStringLiteral("Can't CopyFromFields with a nil config"));
  if (tree) tree->SetIntValue(kVolumeKey, volumeToStore());
}

bool AudioEditorPanel::TakeCopiedAsOriginals() {
  mOriginalVolume = volumeToStore();
  return true;
}

void AudioEditorPanel::DoRevert() { SetVolume(mOriginalVolume); }
