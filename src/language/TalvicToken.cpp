#include "TalvicToken.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "DebugExtensions.h"

namespace {

// The shortest plain decimal text that reads back to the value: no exponent, since the language
// has none, and no decimal point for whole values.
QString DecimalText(double value) {
  if (!std::isfinite(value)) return QString::number(value);
  char buffer[400];  // the shortest fixed forms run to about 330 characters (DBL_MAX, DBL_TRUE_MIN)
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (error != std::errc()) return QString::number(value, 'g', 17);
  return QString::fromLatin1(buffer, end - buffer);
}

// Upper-case hexadecimal digits of the whole part, exact for every finite value.
QString HexText(double value) {
  if (!std::isfinite(value)) return QString::number(value);
  double whole = std::floor(std::fabs(value));
  if (whole < 18446744073709551616.0) return QString::number(quint64(whole), 16).toUpper();
  QString digits;
  while (whole >= 1) {
    const int digit = int(std::fmod(whole, 16));  // exact: whole is an integer
    digits.prepend(QChar(digit < 10 ? u'0' + digit : u'A' + digit - 10));
    whole = std::floor(whole / 16);
  }
  return digits;
}

QString DottedPart(qint64 part) {
  return part == qint64(Talvic::Token::Star) ? QStringLiteral("*") : QString::number(part);
}

bool IsQuote(const QString& delimiter) {
  return delimiter == u'"' || delimiter == u'\'' || delimiter == u'`' || delimiter == u'[';
}

}  // namespace

TalvicToken::TalvicToken(std::shared_ptr<const Talvic> script) : type(NestedScript), nestedScript(std::move(script)) {}

TalvicToken::TalvicToken(const Talvic::DottedDecimal& dotted) : type(DottedDecimal), dottedDecimal(dotted) {}

TalvicToken::TalvicToken(double value, ValueType valueType) : type(Number), value(value), valueType(valueType) {}

TalvicToken::TalvicToken(const ResourceExtensions::FadeTimes& times) : type(FadeTime), fadeTimes(times) {}

TalvicToken::TalvicToken(const QStringList& values) : type(Array), arrayValues(values) {}

TalvicToken::TalvicToken(const QString& text, Talvic::Token kind) : str(text) {
  if (kind == Talvic::Token::BlockCommentKind)
    type = BlockComment;
  else if (kind == Talvic::Token::LineCommentKind)
    type = LineComment;
  else
    DebugExtensions::Log(QStringLiteral("Unknown String Token Type"));
}

TalvicToken::TalvicToken(const QString& text, const QString& delimiter) : type(String), str(text), strType(delimiter) {}

TalvicToken::TalvicToken(Talvic::Token id) {
  if (id == Talvic::Token::LineEndKind)
    type = Newline;
  else
    keyword = quint32(id);
}

bool TalvicToken::IsVariable() const { return type == String && (strType == u'\'' || strType == u'`'); }

bool TalvicToken::IsNumber() const { return type == Number || IsVariable() || IsNestedScript(); }

bool TalvicToken::IsString() const { return (type == String && IsQuote(strType)) || IsNestedScript(); }

bool TalvicToken::IsImpliedString() const { return type == String || IsNestedScript(); }

bool TalvicToken::IsArray() const { return type == Array || IsVariable(); }

bool TalvicToken::IsFadeTime() const { return type == FadeTime || IsVariable(); }

bool TalvicToken::IsDottedDecimal() const { return type == DottedDecimal || IsVariable(); }

bool TalvicToken::InRange(double minimum, double maximum, ValueType expected) const {
  if (IsVariable() || IsNestedScript()) return true;
  if (type != Number) return false;
  const bool asLevel = valueType == Percent || (valueType == Plain && expected == Percent);
  const double compared = asLevel ? value * 255 / 100 : value;
  return minimum <= compared && compared <= maximum;
}

QString TalvicToken::NumberText(double value, ValueType valueType) {
  switch (valueType) {
    case Raw:
      return u'#' + DecimalText(value);
    case Hex:
      return u'$' + HexText(value);
    case Percent:
      return DecimalText(value) + u'%';
    case Plain:
      break;
  }
  return DecimalText(value);
}

QString TalvicToken::ToStr() const {
  switch (type) {
    case Keyword:
      return Talvic::KeywordForID(keyword);
    case Number:
      return NumberText(value, valueType);
    case String:
      return strType + str + (strType == u'[' ? QStringLiteral("]") : strType);
    case Array:
      return u'{' + arrayValues.join(u',') + u'}';
    case FadeTime:
      return StringConversions::FadeTimeString(fadeTimes);
    case DottedDecimal: {
      QString text = DottedPart(dottedDecimal.part1);
      for (const qint64 part : {dottedDecimal.part2, dottedDecimal.part3, dottedDecimal.part4}) {
        if (part == -1) break;
        text += u'.' + DottedPart(part);
      }
      return text;
    }
    case NestedScript:
      return QStringLiteral("(Can't ToStr Nested Script Directly)");
    case Newline:
      return QStringLiteral("\n");
    case LineComment:
    case BlockComment:
      return str;
  }
  return QString();
}
