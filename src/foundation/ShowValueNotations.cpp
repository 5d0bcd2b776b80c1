#include "ShowValueNotations.h"

#include <QLocale>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>

#include "DebugExtensions.h"
#include "RuntimeException.h"

namespace ResourceExtensions {
namespace {
constexpr int kFieldBytes = 4;
constexpr int kImageBytes = 4 * kFieldBytes;

std::array<float*, 4> Fields(FadeTimes& t) { return {&t.upTime, &t.upDelay, &t.downTime, &t.downDelay}; }
std::array<float, 4> Fields(const FadeTimes& t) { return {t.upTime, t.upDelay, t.downTime, t.downDelay}; }
}  // namespace

QByteArray FadeTimes::StringValue(bool littleEndian) const {
  QByteArray bytes(kImageBytes, Qt::Uninitialized);
  char* out = bytes.data();
  for (float field : Fields(*this)) {
    const auto bits = std::bit_cast<quint32>(field);
    if (littleEndian) {
      qToLittleEndian(bits, out);
    } else {
      qToBigEndian(bits, out);
    }
    out += kFieldBytes;
  }
  return bytes;
}

void FadeTimes::SetStringValue(bool littleEndian, const QByteArray& bytes) {
  if (bytes.size() < kImageBytes) {
    throw OutOfBoundsException(
        QStringLiteral("A fade-time image needs %1 bytes, got %2").arg(kImageBytes).arg(bytes.size()));
  }
  const char* in = bytes.constData();
  for (float* field : Fields(*this)) {
    const quint32 bits = littleEndian ? qFromLittleEndian<quint32>(in) : qFromBigEndian<quint32>(in);
    *field = std::bit_cast<float>(bits);
    in += kFieldBytes;
  }
}

void FadeTimes::EndianSwap() {
  for (float* field : Fields(*this)) *field = std::bit_cast<float>(qbswap(std::bit_cast<quint32>(*field)));
}

bool FadeTimesEqual(const FadeTimes& a, const FadeTimes& b) {
  return a.upTime == b.upTime && a.upDelay == b.upDelay && a.downTime == b.downTime && a.downDelay == b.downDelay;
}
}  // namespace ResourceExtensions

namespace StringConversions {
namespace {
bool IsAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

}  // namespace

QString SingleString(float value) {
  if (value == 0) return QStringLiteral("0");  // -0 as well
  const double v = value;
  if (!std::isfinite(v)) return QString::number(v);
  // "-d.dddddde+XX": the seven significant digits, rounded, and the exponent after rounding.
  const QString scientific = QString::number(v, 'e', 6);
  const qsizetype e = scientific.indexOf(u'e');
  const int exponent = scientific.mid(e + 1).toInt();
  if (exponent >= 7 || exponent < -6) return QString::number(v, 'g', 7);
  const bool negative = scientific.startsWith(u'-');
  QString digits = scientific.mid(negative ? 1 : 0, e - (negative ? 1 : 0)).remove(u'.');
  while (digits.size() > 1 && digits.endsWith(u'0')) digits.chop(1);

  QString whole, fraction;
  if (exponent >= 0) {
    whole = digits.left(exponent + 1).leftJustified(exponent + 1, u'0');
    fraction = digits.mid(exponent + 1);
  } else {
    whole = QStringLiteral("0");
    fraction = QString(-exponent - 1, u'0') + digits;
  }
  QString text = negative ? QStringLiteral("-") : QString();
  text += whole;
  if (!fraction.isEmpty()) text += u'.' + fraction;
  return text;
}

namespace {
QString FadeValueText(float value) { return SingleString(value); }

// "delay-time", or the time alone when there is no delay.
QString FadePartText(float delay, float time) {
  if (delay == 0) return FadeValueText(time);
  return FadeValueText(delay) + u'-' + FadeValueText(time);
}

float SingleNumber(QStringView text) { return static_cast<float>(LeadingNumber(text)); }

// A part "delay-time" or "time"; pieces after the second are ignored.
void ReadFadePart(QStringView part, float& delay, float& time) {
  const QList<QStringView> pieces = part.split(u'-');
  if (pieces.size() == 1) {
    delay = 0;
    time = SingleNumber(pieces[0]);
  } else {
    delay = SingleNumber(pieces[0]);
    time = SingleNumber(pieces[1]);
  }
}

QString PercentText(int level) {
  switch (level) {
    case 1:  // would round to 0, which is kept for a channel that is off
      return QStringLiteral("1");
    case 254:  // would round to 100, which is kept for full
      return QStringLiteral("99");
    case 255:
      return QStringLiteral("FL");
    default:
      return QString::number((level * 200 + 255) / 510);  // level * 100 / 255, rounded
  }
}

// Where a number's digits start: after blanks and an optional sign, which sets `negative`.
qsizetype NumberStart(QStringView text, bool& negative) {
  const qsizetype n = text.size();
  qsizetype i = 0;
  while (i < n && text[i].isSpace()) ++i;
  negative = i < n && text[i] == u'-';
  if (i < n && (text[i] == u'-' || text[i] == u'+')) ++i;
  return i;
}
}  // namespace

double LeadingNumber(QStringView text) {
  const qsizetype n = text.size();
  bool negative = false;
  qsizetype i = NumberStart(text, negative);
  const qsizetype start = i;
  bool significantWhole = false;  // a non-zero digit before the mark: the value is at least 1
  qsizetype digits = 0;
  for (; i < n && IsAsciiDigit(text[i]); ++i, ++digits) significantWhole |= text[i] != u'0';
  if (i < n && text[i] == u'.') {
    for (++i; i < n && IsAsciiDigit(text[i]); ++i) ++digits;
  }
  if (digits == 0) return 0;

  const QByteArray number = text.sliced(start, i - start).toLatin1();
  double value = 0;
  const auto result =
      std::from_chars(number.constData(), number.constData() + number.size(), value, std::chars_format::fixed);
  if (result.ec == std::errc::result_out_of_range) value = significantWhole ? HUGE_VAL : 0.0;
  return negative ? -value : value;
}

qint64 LeadingInteger(QStringView text) {
  const qsizetype n = text.size();
  bool negative = false;
  qsizetype i = NumberStart(text, negative);
  // Accumulated as a negative number, whose range holds the lowest value too.
  qint64 value = 0;
  constexpr qint64 kLowest = std::numeric_limits<qint64>::min();
  for (; i < n && IsAsciiDigit(text[i]); ++i) {
    const int digit = text[i].unicode() - u'0';
    if (value < (kLowest + digit) / 10) return negative ? kLowest : std::numeric_limits<qint64>::max();
    value = value * 10 - digit;
  }
  if (negative) return value;
  return value == kLowest ? std::numeric_limits<qint64>::max() : -value;
}

qint64 LeadingScaled(QStringView text, double scale) {
  if (scale == 1) return LeadingInteger(text);
  // Rounded to hundredths of the unit first, so that a decimal fraction that binary cannot hold
  // does not lose its last step.
  return BoundedInteger(std::round(LeadingNumber(text) * scale * 100) / 100);
}

qint64 BoundedInteger(double value) {
  if (std::isnan(value)) return 0;
  // 2^63 is the first double beyond the range; every double below it converts.
  constexpr double kBeyond = 9223372036854775808.0;
  if (value >= kBeyond) return std::numeric_limits<qint64>::max();
  if (value <= -kBeyond) return std::numeric_limits<qint64>::min();
  return qint64(value);
}

std::optional<qint64> WholeNumber(QStringView text, qint64 least, qint64 most, bool withSign) {
  qsizetype i = 0;
  const bool negative = withSign && !text.isEmpty() && text[0] == u'-';
  if (withSign && !text.isEmpty() && (text[0] == u'-' || text[0] == u'+')) ++i;
  if (i == text.size()) return std::nullopt;
  for (qsizetype k = i; k < text.size(); ++k)
    if (!IsAsciiDigit(text[k])) return std::nullopt;
  // LeadingInteger holds a longer number at the 64-bit limits, which lie outside any range that
  // does not reach them; one that does is checked by its digits.
  const qint64 value = LeadingInteger(text);
  if (value < least || value > most) return std::nullopt;
  if (value == std::numeric_limits<qint64>::max() || value == std::numeric_limits<qint64>::min()) {
    qsizetype first = i;
    while (first + 1 < text.size() && text[first] == u'0') ++first;
    if (text.size() - first > 19) return std::nullopt;
    const QStringView digits = text.sliced(first);
    if (digits != (negative ? u"9223372036854775808" : u"9223372036854775807")) return std::nullopt;
  }
  return value;
}

int BoundedInt(double value) {
  return int(std::clamp<qint64>(BoundedInteger(value), std::numeric_limits<int>::min(),
                                std::numeric_limits<int>::max()));
}

QString FadeTimeString(const ResourceExtensions::FadeTimes& times) {
  QString text = FadePartText(times.upDelay, times.upTime);
  if (times.upTime != times.downTime || times.upDelay != times.downDelay) {
    text += u'/' + FadePartText(times.downDelay, times.downTime);
  }
  return text;
}

ResourceExtensions::FadeTimes FadeTimesFromString(QStringView text) {
  ResourceExtensions::FadeTimes times;
  const QList<QStringView> parts = text.split(u'/');
  ReadFadePart(parts[0], times.upDelay, times.upTime);
  if (parts.size() == 1) {
    times.downDelay = times.upDelay;
    times.downTime = times.upTime;
  } else {
    ReadFadePart(parts[1], times.downDelay, times.downTime);
  }
  return times;
}

QString CueNumberFromID(qint32 id) {
  if (id == -1) return QStringLiteral("-");
  if (id == -2) return QStringLiteral("Active Channels");
  if (id < 0) return QStringLiteral("Unknown");
  // Whole arithmetic on the id: exact, and "." whatever the locale.
  const qint32 whole = id / 100;
  const qint32 hundredths = id % 100;
  if (hundredths == 0) return QString::number(whole);
  QString text = whole != 0 ? QString::number(whole) : QString();  // cue 0.5 reads ".5"
  text += u'.';
  text += hundredths % 10 == 0 ? QString::number(hundredths / 10)
                               : QStringLiteral("%1").arg(hundredths, 2, 10, QLatin1Char('0'));
  return text;
}

QString ValueToPercent(quint8 level) {
  static const std::array<QString, 256> table = [] {
    std::array<QString, 256> texts;
    for (int level = 0; level < 256; ++level) texts[level] = PercentText(level);
    return texts;
  }();
  return table[level];
}

QString FloatString(double value, qint64 decimals, bool fixed) {
  const QLocale locale;
  if (decimals < 0 || decimals > 5) {
    DebugExtensions::Log(QStringLiteral("FloatStr: Format not defined"));
    QLocale plain = locale;
    plain.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return plain.toString(value, 'g', QLocale::FloatingPointShortest);
  }
  QString text = QString::number(value, 'f', static_cast<int>(decimals));
  if (!fixed && text.contains(u'.')) {
    while (text.endsWith(u'0')) text.chop(1);
    if (text.endsWith(u'.')) text.chop(1);
  }
  // A small negative value rounded to zero is written without its sign.
  if (text.startsWith(u'-') &&
      std::all_of(text.cbegin() + 1, text.cend(), [](QChar c) { return c == u'0' || c == u'.'; })) {
    text.remove(0, 1);
  }
  text.replace(u'.', locale.decimalPoint());
  return text;
}
}  // namespace StringConversions
