#include "TimecodeSettingsPanel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "DebugExtensions.h"
#include "LivePreview.h"
#include "SettingsPage.h"
#include "ShowConfig.h"
#include "base/SuperCheckbox.h"
#include "base/SuperPopupMenu.h"
#include "base/SuperTextField.h"

namespace {
const QString kSkipEnableKey = QStringLiteral("smpte,skipEnable");
const QString kSkipSecondsKey = QStringLiteral("smpte,skipSeconds");
const QString kInputSourceKey = QStringLiteral("smpte,inputSource");
constexpr qint64 kMaxSkipSeconds = 86400;
}  // namespace

TimecodeSettingsPanel::TimecodeSettingsPanel(QWidget* parent) : VSEditorPanel(parent) {
  resize(403, 323);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 8, 12, 12);
  layout->setSpacing(8);
  auto bold = [this](const QString& text) {
    auto* label = new QLabel(text, this);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
  };
  layout->addWidget(bold(QStringLiteral("Playback Behavior:")));
  auto* skipRow = new QHBoxLayout();
  skipRow->setContentsMargins(24, 0, 0, 0);
  mSkip = new SuperCheckbox(this);
  mSkip->setText(QStringLiteral("Skip events if time jumps forward"));
  mSkip->setObjectName(QStringLiteral("PlaybackSkipCheckbox"));
  skipRow->addWidget(mSkip);
  skipRow->addStretch(1);
  layout->addLayout(skipRow);
  // The seconds under the check box's text, so that the page fits a narrow window.
  auto* secondsRow = new QHBoxLayout();
  secondsRow->setContentsMargins(48, 0, 0, 0);
  mSeconds = new SuperTextField(this);
  mSeconds->setObjectName(QStringLiteral("PlaybackSkipField"));
  mSeconds->setMinimumWidth(50);
  mSeconds->setMaximumWidth(70);
  mSeconds->setAccessibleName(QStringLiteral("Seconds"));
  secondsRow->addWidget(mSeconds);
  secondsRow->addWidget(new QLabel(QStringLiteral("seconds"), this));
  secondsRow->addStretch(1);
  layout->addLayout(secondsRow);
  layout->addSpacing(8);
  layout->addWidget(bold(QStringLiteral("SMPTE Input:")));
  auto* sourceRow = new QHBoxLayout();
  sourceRow->setContentsMargins(24, 0, 0, 0);
  auto* sourceLabel = new QLabel(QStringLiteral("Source:"), this);
  sourceRow->addWidget(sourceLabel);
  mSource = new SuperPopupMenu(this);
  mSource->setObjectName(QStringLiteral("InputSourceMenu"));
  mSource->BuildMenu(QStringLiteral("0|Internal\r1|Audio Input"));
  mSource->setMinimumWidth(120);
  sourceLabel->setBuddy(mSource);
  sourceRow->addWidget(mSource);
  sourceRow->addStretch(1);
  layout->addLayout(sourceRow);
  layout->addStretch(1);

  connect(mSkip, &SuperCheckbox::UserChanged, this,
          [this] { SetPlaybackSkip(mSkip->selected() ? 1 : 0, mSeconds->numericValue(), true); });
  connect(mSeconds, &SuperTextField::TextChanged, this,
          [this] { SetPlaybackSkip(mSkip->selected() ? 1 : 0, mSeconds->numericValue(), true); });
  connect(mSource, &SuperPopupMenu::UserChanged, this, [this] { SetInputSource(mSource->itemIndex(), true); });
}

void TimecodeSettingsPanel::SetPlaybackSkip(qint64 enable, qint64 seconds, bool send) {
  enable = std::clamp<qint64>(enable, 0, 1);
  seconds = std::clamp<qint64>(seconds, 0, kMaxSkipSeconds);
  mSkip->setSelected(enable != 0);
  mSeconds->setEnabled(enable != 0);
  if (mSeconds->mText() != QString::number(seconds)) mSeconds->setMText(QString::number(seconds));
  if (send && vestro())
    LivePreview::For(*vestro()).SendCommand(QStringLiteral("smpte skip"),
                                            QStringLiteral("\"smpte.skipSeconds\" = %1").arg(enable ? seconds : 0));
  UpdateTouched();
}

void TimecodeSettingsPanel::SetInputSource(qint64 source, bool send) {
  source = std::clamp<qint64>(source, 0, 1);
  mSource->setItemIndex(source);
  if (send && vestro())
    LivePreview::For(*vestro()).SendCommand(QStringLiteral("smpte in"), QStringLiteral("SMPTE IN %1").arg(source));
  UpdateTouched();
}

qint64 TimecodeSettingsPanel::skipEnable() const {
  return SettingsPage::Kept(mSkip->selected() ? 1 : 0, mOriginalSkipEnable,
                            std::clamp<qint64>(mOriginalSkipEnable, 0, 1));
}

qint64 TimecodeSettingsPanel::skipSeconds() const {
  return SettingsPage::Kept(mSeconds->numericValue(), mOriginalSkipSeconds,
                            std::clamp<qint64>(mOriginalSkipSeconds, 0, kMaxSkipSeconds));
}

qint64 TimecodeSettingsPanel::inputSource() const {
  return SettingsPage::Kept(mSource->itemIndex(), mOriginalInputSource, std::clamp<qint64>(mOriginalInputSource, 0, 1));
}

void TimecodeSettingsPanel::UpdateTouched() {
  const bool changed = skipEnable() != mOriginalSkipEnable || skipSeconds() != mOriginalSkipSeconds ||
                       inputSource() != mOriginalInputSource;
  SettingsPage::SetContainerTouched(*this, changed);
}

void TimecodeSettingsPanel::CopyToFields(const QVariant&, bool) {
  const ShowConfig* tree = SettingsPage::Tree(*this);
  if (!tree) return;
  mOriginalSkipEnable = tree->GetIntValue(kSkipEnableKey, 1);
  mOriginalSkipSeconds = tree->GetIntValue(kSkipSecondsKey, 300);
  SetPlaybackSkip(mOriginalSkipEnable, mOriginalSkipSeconds, false);
  mOriginalInputSource = tree->GetIntValue(kInputSourceKey, 0);
  SetInputSource(mOriginalInputSource, false);
}

void TimecodeSettingsPanel::CopyFromFields(const QVariant&) {
  ShowConfig* tree = SettingsPage::Tree(*this);
  DebugExtensions::Assert(tree != nullptr, QStringLiteral("Can't CopyFromFields with a nil config"));
  if (!tree) return;
  tree->SetIntValue(kSkipEnableKey, skipEnable());
  tree->SetIntValue(kSkipSecondsKey, skipSeconds());
  tree->SetIntValue(kInputSourceKey, inputSource());
}

bool TimecodeSettingsPanel::TakeCopiedAsOriginals() {
  // Each read before any original moves: the three are read against the originals they came from.
  const qint64 enable = skipEnable(), seconds = skipSeconds(), source = inputSource();
  mOriginalSkipEnable = enable;
  mOriginalSkipSeconds = seconds;
  mOriginalInputSource = source;
  return true;
}

void TimecodeSettingsPanel::DoRevert() {
  SetPlaybackSkip(mOriginalSkipEnable, mOriginalSkipSeconds, true);
  SetInputSource(mOriginalInputSource, true);
}
