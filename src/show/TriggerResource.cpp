#include "TriggerResource.h"

#include "RecordActions.h"
#include "RecordTexts.h"

namespace {
// Header offsets.
constexpr int kTriggerFn = 2;
constexpr int kTriggerTarget = 3;
constexpr int kTriggerParam = 4;
constexpr int kRecordedColor = 8;
constexpr int kTriggerValue = 12;
constexpr int kUserColors = 16;  // states 0..3, then states 4..7 at 32
constexpr int kTriggerFadeUp = 48;
constexpr int kTriggerFadeDown = 52;
constexpr int kRecordHoldTime = 58;
constexpr int kTriggerOptionFlags = 59;
constexpr int kTriggerPlaybackIndex = 60;
constexpr int kIndicatorMode = 61;
constexpr int kTriggerTextFlags = 62;
constexpr int kTriggerRuleCount = 63;

// Text flags.
constexpr quint8 kHasRules = 1;
constexpr quint8 kTriggerHasZone = 2;

// A file with this function code lists only the name, the rules and the zone after its header.
constexpr quint8 kShortLayout = 0;
constexpr int kClosingZeros = 4;

int ColorOffset(int state) { return state == IndicatorStates::kRecorded ? kRecordedColor : kUserColors + 4 * state; }

const char* const kExtensions[] = {".button", ".contact", ".control"};
}  // namespace

TriggerResource::TriggerResource(qint64 number) : Resource(number), param1(QStringLiteral("0")) {
  colors.fill(IndicatorStates::kCleared);
}

std::optional<qint64> TriggerResource::KindOfExtension(QString extension) {
  if (!extension.startsWith(QLatin1Char('.'))) extension.prepend(QLatin1Char('.'));
  for (qint64 kind = kButton; kind <= kControl; ++kind) {
    if (extension.compare(QLatin1String(kExtensions[kind]), Qt::CaseInsensitive) == 0) return kind;
  }
  return std::nullopt;
}

QString TriggerResource::FileExtension() const {
  return resType >= kButton && resType <= kControl ? QLatin1String(kExtensions[resType]) : QString();
}

bool TriggerResource::IsEmpty() const {
  for (const Color& colour : colors) {
    if (colour != IndicatorStates::kCleared) return false;
  }
  return name.isEmpty() && rules.isEmpty() && fn == RecordActions::kNone && target == 0 &&
         param1 == QLatin1String("0") && value == 0 && optionFlags == 0 && keycapStr.isEmpty() && note.isEmpty() &&
         indicatorMode == 0;
}

std::shared_ptr<Resource> TriggerResource::NewInstance() const { return std::make_shared<TriggerResource>(-1); }

QString TriggerResource::TargetName() const {
  static const char* const kNames[] = {"Channel", "Group", "Submaster", "Cue", "Preset", "Variable"};
  return target < std::size(kNames) ? QLatin1String(kNames[target]) : QStringLiteral("?");
}

bool TriggerResource::UsesFadeTime() const { return RecordActions::UsesFadeTime(fn, target); }
bool TriggerResource::UsesParam1() const { return RecordActions::UsesParam1(fn); }
bool TriggerResource::UsesPlaybackIndex() const { return RecordActions::UsesPlaybackIndex(fn, target); }

bool TriggerResource::UsesPushHoldAdjust() const {
  return UsesPushHoldRecord() && target != RecordActions::kCue && target != RecordActions::kVariable;
}

bool TriggerResource::UsesPushHoldRecord() const { return fn == 1 || fn == 3; }
bool TriggerResource::UsesTarget() const { return RecordActions::UsesTarget(fn); }
bool TriggerResource::UsesValue() const { return RecordActions::UsesValue(fn, target); }

QByteArray TriggerResource::EncodeImage() const {
  RecordImage::Header header = RecordTexts::NewHeader(kHeaderSize, 'T', '2');
  header.Put<quint8>(kTriggerFn, fn == kShortLayout ? quint8(RecordActions::kNone) : fn);
  header.Put<quint8>(kTriggerTarget, target);
  const std::optional<qint32> headerParam = RecordActions::HeaderParameter(param1);
  header.Put<qint32>(kTriggerParam, headerParam.value_or(RecordActions::kParamInText));
  header.Put<qint32>(kTriggerValue, qint32(value));
  for (int state = 0; state < IndicatorStates::kCount; ++state) {
    header.Put<quint32>(ColorOffset(state), IndicatorStates::PackColor(colors[state]));
  }
  header.PutFloat(kTriggerFadeUp, fadeUpTime);
  header.PutFloat(kTriggerFadeDown, fadeDownTime);
  header.Put<quint8>(kRecordHoldTime, recordHoldTime);
  header.Put<quint8>(kTriggerOptionFlags, quint8(optionFlags));
  header.Put<quint8>(kTriggerPlaybackIndex, playbackIndex);
  header.Put<quint8>(kIndicatorMode, indicatorMode);
  header.Put<quint8>(kTriggerTextFlags, zone.isEmpty() ? kHasRules : kHasRules | kTriggerHasZone);
  header.Put<quint8>(kTriggerRuleCount, RecordTexts::RuleCount(rules));

  QByteArray image = header.Bytes();
  RecordTexts::Append(image, {name, headerParam ? QString() : param1, zone, keycapStr, note});
  RecordTexts::Append(image, rules);
  image.append(kClosingZeros, '\0');
  return image;
}

void TriggerResource::DecodeImage(const QByteArray& image) {
  const std::optional<RecordImage::Header> header = RecordTexts::OpenHeader(*this, image, kHeaderSize, 'T', {'1', '2'});
  if (!header) return;
  fn = header->Get<quint8>(kTriggerFn);
  target = header->Get<quint8>(kTriggerTarget);
  const qint32 headerParam = header->Get<qint32>(kTriggerParam);
  param1 = QString::number(headerParam);
  value = header->Get<qint32>(kTriggerValue);
  fadeUpTime = header->GetFloat(kTriggerFadeUp);
  fadeDownTime = header->GetFloat(kTriggerFadeDown);
  recordHoldTime = header->Get<quint8>(kRecordHoldTime);
  optionFlags = header->Get<quint8>(kTriggerOptionFlags);
  playbackIndex = header->Get<quint8>(kTriggerPlaybackIndex);
  indicatorMode = header->Get<quint8>(kIndicatorMode);

  // Version 1 files carry no colours.
  colors.fill(IndicatorStates::kCleared);
  if (header->Version() == '2') {
    for (int state = 0; state < IndicatorStates::kCount; ++state) {
      const quint32 packed = header->Get<quint32>(ColorOffset(state));
      if (state == IndicatorStates::kRecorded && packed == 0) continue;
      colors[state] = IndicatorStates::UnpackColor(packed);
    }
  }

  const quint8 textFlags = header->Get<quint8>(kTriggerTextFlags);
  const quint8 ruleCount = header->Get<quint8>(kTriggerRuleCount);
  RecordImage::TailReader reader(image, kHeaderSize);
  name = reader.NextText();
  if (fn != kShortLayout) {
    const QString paramText = reader.NextText();
    if (headerParam == RecordActions::kParamInText) param1 = paramText;
    RecordTexts::ReadInto(reader, {&zone, &keycapStr, &note});
    rules = RecordTexts::Read(reader, ruleCount);
    return;
  }
  if (textFlags & kHasRules) {
    rules = RecordTexts::Read(reader, ruleCount);
    zone = (textFlags & kTriggerHasZone) ? reader.NextText() : QString();
    keycapStr.clear();
  }
  fn = RecordActions::kNone;
}
