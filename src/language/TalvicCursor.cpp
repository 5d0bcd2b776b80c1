#include "TalvicCursor.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

int HexDigit(QChar c) {
  if (IsDigit(c)) return c.unicode() - u'0';
  if (c >= u'a' && c <= u'f') return c.unicode() - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
  return -1;
}

bool IsQuote(QChar c) { return c == u'"' || c == u'\'' || c == u'`' || c == u'['; }

// Digits with at most one "." in between, correctly rounded; beyond the range of a double a
// value with whole digits is infinite and one without them 0.
double DecimalValue(std::string digits) {
  if (!digits.empty() && digits.back() == '.') digits.pop_back();
  if (digits.empty()) return 0;
  if (digits.front() == '.') digits.insert(digits.begin(), '0');
  double value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  Q_UNUSED(end)
  if (error == std::errc::result_out_of_range) {
    const std::string whole = digits.substr(0, digits.find('.'));
    return whole.find_first_not_of('0') == std::string::npos ? 0 : std::numeric_limits<double>::infinity();
  }
  return value;
}

}  // namespace

void TalvicCursor::TrimEnd() {
  while (mEnd > mPosition && IsBlank(mText[mEnd - 1])) --mEnd;
}

void TalvicCursor::SkipBlanks() {
  while (mPosition < mEnd && IsBlank(mText[mPosition])) ++mPosition;
}

bool TalvicCursor::ParseLineComment(QString& comment) {
  if (!Rest().startsWith(u"//")) return false;
  qsizetype stop = mPosition + 2;
  while (stop < mEnd && mText[stop] != u'\r' && mText[stop] != u'\n') ++stop;
  comment = mText.sliced(mPosition, stop - mPosition).toString();
  mPosition = stop;
  return true;
}

bool TalvicCursor::ParseBlockComment(QString& comment) {
  if (!Rest().startsWith(u"/*")) return false;
  const qsizetype close = Rest().sliced(2).indexOf(u"*/");
  const qsizetype stop = close < 0 ? mEnd : mPosition + 2 + close + 2;
  comment = mText.sliced(mPosition, stop - mPosition).toString();
  mPosition = stop;
  return true;
}

bool TalvicCursor::ParseNewline() {
  if (!Next(u'\r') && !Next(u'\n')) return false;
  ++mPosition;
  return true;
}

bool TalvicCursor::ParseString(QString& value, QString& quote, bool& unterminated) {
  if (AtEnd() || !IsQuote(mText[mPosition])) return false;
  const QChar open = mText[mPosition];
  quote = QString(open);
  value.clear();
  unterminated = false;
  qsizetype at = mPosition + 1;
  if (open == u'[') {
    qint64 depth = 0;
    for (; at < mEnd; ++at) {
      const QChar c = mText[at];
      if (c == u']') {
        if (depth == 0) {
          mPosition = at + 1;
          return true;
        }
        --depth;
      } else if (c == u'[') {
        ++depth;
      }
      value += c;
    }
  } else {
    for (; at < mEnd; ++at) {
      const QChar c = mText[at];
      if (c == open) {
        mPosition = at + 1;
        return true;
      }
      value += c;
      // The escape stays in the value, which keeps the text as written.
      if (c == u'\\' && at + 1 < mEnd) value += mText[++at];
    }
  }
  mPosition = mEnd;
  unterminated = true;
  return true;
}

bool TalvicCursor::ParseImpliedString(QString& value, QString& quote, bool& unterminated) {
  if (!AtEnd() && IsQuote(mText[mPosition])) return ParseString(value, quote, unterminated);
  qsizetype stop = mPosition;
  while (stop < mEnd && !IsBlank(mText[stop])) ++stop;
  if (stop == mPosition) return false;
  value = mText.sliced(mPosition, stop - mPosition).toString();
  quote.clear();
  unterminated = false;
  mPosition = stop;
  return true;
}

bool TalvicCursor::ParseArray(QStringList& values) {
  if (!Next(u'{')) return false;
  const qsizetype start = mPosition;
  ++mPosition;
  QStringList read;
  for (;;) {
    SkipBlanks();
    if (AtEnd()) break;
    if (Next(u'}')) {
      ++mPosition;
      values = read;
      return true;
    }
    double number = 0;
    TalvicToken::ValueType notation = TalvicToken::Plain;
    QString text, quote;
    bool unterminated = false;
    if (ParseNumber(number, notation))
      read.append(TalvicToken::NumberText(number, notation));
    else if (ParseString(text, quote, unterminated) && quote == u'\'')
      read.append(u'\'' + text + u'\'');
    else
      break;
    SkipBlanks();
    if (Next(u',')) ++mPosition;
  }
  mPosition = start;
  return false;
}

bool TalvicCursor::ParseFL() {
  if (MatchingLetters(mPosition, u"FL") != 2) return false;
  mPosition += 2;
  return true;
}

bool TalvicCursor::ParseNumber(double& value, TalvicToken::ValueType& valueType) {
  const qsizetype start = mPosition;
  value = 0;
  valueType = TalvicToken::Plain;
  if (Next(u'#')) {
    valueType = TalvicToken::Raw;
    ++mPosition;
  } else if (Next(u'$')) {
    valueType = TalvicToken::Hex;
    ++mPosition;
  } else if (ParseFL()) {
    valueType = TalvicToken::Percent;
    value = 100;
    return true;
  }

  bool read = false;
  if (valueType == TalvicToken::Hex) {
    for (int digit; mPosition < mEnd && (digit = HexDigit(mText[mPosition])) >= 0; ++mPosition) {
      value = value * 16 + digit;
      read = true;
    }
  } else {
    // The first "." starts the fraction; each later one starts a further fraction that adds.
    std::string first;
    std::string later;
    double laterSum = 0;
    int dots = 0;
    for (; mPosition < mEnd; ++mPosition) {
      const QChar c = mText[mPosition];
      if (IsDigit(c)) {
        (dots < 2 ? first : later) += char(c.unicode());
      } else if (c == u'.') {
        if (dots == 0) first += '.';
        if (dots >= 2) laterSum += DecimalValue('.' + later);
        later.clear();
        ++dots;
      } else {
        break;
      }
      read = true;
    }
    if (dots >= 2) laterSum += DecimalValue('.' + later);
    value = DecimalValue(first) + laterSum;
    if (read && Next(u'%')) {
      ++mPosition;
      valueType = TalvicToken::Percent;
    }
  }
  // A "#" or "$" without digits is left for the later readers, so it shows in the unread rest.
  if (!read) mPosition = start;
  return read;
}

bool TalvicCursor::ParseWholeNumber(qint64& value) {
  value = 0;
  if (Next(u'*')) {
    value = qint64(Talvic::Token::Star);
    ++mPosition;
    return true;
  }
  const qsizetype start = mPosition;
  constexpr qint64 kLargest = std::numeric_limits<qint64>::max();
  for (; mPosition < mEnd && IsDigit(mText[mPosition]); ++mPosition) {
    const int digit = mText[mPosition].unicode() - u'0';
    value = value > (kLargest - digit) / 10 ? kLargest : value * 10 + digit;
  }
  return mPosition > start;
}

bool TalvicCursor::ParseDottedDecimal(Talvic::DottedDecimal& result) {
  Talvic::DottedDecimal dotted;
  if (!ParseWholeNumber(dotted.part1)) return false;
  for (qint64* part : {&dotted.part2, &dotted.part3, &dotted.part4}) {
    if (!Next(u'.')) break;
    ++mPosition;
    if (!ParseWholeNumber(*part)) {
      // The "." stays for the next token, and the part stays absent.
      --mPosition;
      *part = -1;
      break;
    }
  }
  result = dotted;
  return true;
}

bool TalvicCursor::ParseFadeTimes(ResourceExtensions::FadeTimes& result) {
  double value = 0;
  TalvicToken::ValueType notation = TalvicToken::Plain;
  if (!ParseNumber(value, notation)) return false;
  ResourceExtensions::FadeTimes times;
  times.upTime = times.downTime = float(value);
  // A separator must be followed by a number; otherwise it is left for the next token.
  const auto separated = [&](QChar separator) {
    if (!Next(separator)) return false;
    ++mPosition;
    if (ParseNumber(value, notation)) return true;
    --mPosition;
    return false;
  };
  if (separated(u'-')) {
    times.upDelay = times.upTime;
    times.downDelay = times.downTime;
    times.upTime = times.downTime = float(value);
  }
  if (separated(u'/')) {
    times.downTime = float(value);
    times.downDelay = 0;
  }
  if (separated(u'-')) {
    times.downDelay = times.downTime;
    times.downTime = float(value);
  }
  result = times;
  return true;
}
