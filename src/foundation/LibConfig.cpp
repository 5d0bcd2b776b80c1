#include "LibConfig.h"

#include <QByteArrayView>
#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <limits>
#include <optional>

#include "DebugExtensions.h"
#include "ShowValueNotations.h"

namespace LibConfig {

namespace {

// Hostile text could otherwise nest deep enough to exhaust the stack of the recursive reader.
constexpr int kMaxDepth = 256;
// A path setter never grows a list beyond this, so one wild index cannot exhaust memory.
constexpr qint64 kMaxListSize = qint64(1) << 20;

enum class Tok {
  End,
  Word,
  Quoted,
  UnclosedQuote,
  Comment,
  Equals,
  Semicolon,
  Comma,
  OpenBrace,
  OpenParen,
  CloseBrace,
  CloseParen
};

struct Token {
  Tok kind;
  qsizetype begin;
  qsizetype end;
};

constexpr std::array<bool, 256> kWordChar = [] {
  std::array<bool, 256> table{};
  for (int c = 'A'; c <= 'Z'; ++c) table[c] = table[c + ('a' - 'A')] = true;
  for (int c = '0'; c <= '9'; ++c) table[c] = true;
  table['_'] = table['.'] = table['-'] = true;
  return table;
}();

bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

// One forward pass over the bytes; every call resumes where the last token ended. Bytes that
// start no token (white space, ":", "[", a lone "/", bytes outside ASCII, ...) are skipped.
class Scanner {
 public:
  Scanner(const char* data, qsizetype size) : mData(data), mSize(size) {}

  Token Next() {
    while (mPos < mSize) {
      const qsizetype start = mPos;
      const unsigned char c = static_cast<unsigned char>(mData[mPos]);
      switch (c) {
        case '#':
          return Take(Tok::Comment, start, LineEnd(start));
        case '"':
          return Quoted(start);
        case '/':
          if (start + 1 < mSize && mData[start + 1] == '/') return Take(Tok::Comment, start, LineEnd(start));
          if (start + 1 < mSize && mData[start + 1] == '*') {
            // A block comment holds no "*" at all; "/* a * b */" is not one.
            const void* star = memchr(mData + start + 2, '*', mSize - start - 2);
            if (star) {
              const qsizetype at = static_cast<const char*>(star) - mData;
              if (at + 1 < mSize && mData[at + 1] == '/') return Take(Tok::Comment, start, at + 2);
            }
          }
          break;
        case '=':
          return Take(Tok::Equals, start, start + 1);
        case ';':
          return Take(Tok::Semicolon, start, start + 1);
        case ',':
          return Take(Tok::Comma, start, start + 1);
        case '{':
          return Take(Tok::OpenBrace, start, start + 1);
        case '(':
          return Take(Tok::OpenParen, start, start + 1);
        case '}':
          return Take(Tok::CloseBrace, start, start + 1);
        case ')':
          return Take(Tok::CloseParen, start, start + 1);
        default:
          if (kWordChar[c]) {
            qsizetype end = start + 1;
            while (end < mSize && kWordChar[static_cast<unsigned char>(mData[end])]) ++end;
            return Take(Tok::Word, start, end);
          }
          break;
      }
      ++mPos;
    }
    return {Tok::End, mSize, mSize};
  }

 private:
  Token Take(Tok kind, qsizetype begin, qsizetype end) {
    mPos = end;
    return {kind, begin, end};
  }

  qsizetype LineEnd(qsizetype from) const {
    while (from < mSize && !IsLineEnd(mData[from])) ++from;
    return from;
  }

  // Quoted text ends at its first double quote that no backslash escapes, on the same line.
  Token Quoted(qsizetype start) {
    qsizetype p = start + 1;
    while (p < mSize && !IsLineEnd(mData[p])) {
      if (mData[p] == '"') return Take(Tok::Quoted, start, p + 1);
      if (mData[p] == '\\') {
        if (p + 1 >= mSize || IsLineEnd(mData[p + 1])) break;
        ++p;
      }
      ++p;
    }
    return Take(Tok::UnclosedQuote, start, LineEnd(p));
  }

  const char* mData;
  qsizetype mSize;
  qsizetype mPos = 0;
};

bool IsClosing(Tok kind) { return kind == Tok::CloseBrace || kind == Tok::CloseParen; }
Tok ClosingOf(Tok open) { return open == Tok::OpenBrace ? Tok::CloseBrace : Tok::CloseParen; }

// True when `bytes` is exactly one word or one quoted text: the only raw values and names that
// are written back as they are read.
bool IsSingleToken(const QByteArray& bytes) {
  Scanner scanner(bytes.constData(), bytes.size());
  const Token token = scanner.Next();
  return (token.kind == Tok::Word || token.kind == Tok::Quoted) && token.begin == 0 && token.end == bytes.size();
}

void AppendSpaces(QByteArray& out, qint64 level) {
  if (level > 0) out.append(level * 4, ' ');
}

// A decimal number: optional sign, digits, optional fraction (at least one digit); with
// `allowExponent` also an exponent. Returns where it ends, or `from` when there is none.
qsizetype NumberEnd(QByteArrayView text, qsizetype from, bool allowExponent, bool* hasExponent) {
  const qsizetype size = text.size();
  auto isDigit = [&](qsizetype i) { return i < size && text[i] >= '0' && text[i] <= '9'; };
  qsizetype p = from;
  if (p < size && (text[p] == '-' || text[p] == '+')) ++p;
  bool digits = false;
  while (isDigit(p)) ++p, digits = true;
  if (p < size && text[p] == '.') {
    ++p;
    while (isDigit(p)) ++p, digits = true;
  }
  if (!digits) return from;
  if (allowExponent && p < size && (text[p] == 'e' || text[p] == 'E')) {
    qsizetype q = p + 1;
    if (q < size && (text[q] == '-' || text[q] == '+')) ++q;
    if (isDigit(q)) {
      while (isDigit(q)) ++q;
      p = q;
      if (hasExponent) *hasExponent = true;
    }
  }
  return p;
}

// The integer part of the decimal number in [from, end), saturated to 64 bits.
qint64 IntegerPart(QByteArrayView text, qsizetype from, qsizetype end) {
  bool negative = false;
  if (from < end && (text[from] == '-' || text[from] == '+')) negative = text[from++] == '-';
  quint64 magnitude = 0;
  const quint64 limit = negative ? quint64(std::numeric_limits<qint64>::max()) + 1 : std::numeric_limits<qint64>::max();
  for (; from < end && text[from] >= '0' && text[from] <= '9'; ++from) {
    const unsigned digit = text[from] - '0';
    magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
  }
  return negative ? qint64(0 - magnitude) : qint64(magnitude);
}

// A path element that is a decimal number, as the index it stands for; nothing otherwise.
std::optional<qint64> PathIndex(QStringView element) {
  const QByteArray text = element.toLatin1();
  const qsizetype end = NumberEnd(text, 0, false, nullptr);
  if (end == 0 || end != text.size()) return std::nullopt;
  return IntegerPart(text, 0, end);
}

bool NameMatches(const QByteArray& name, QStringView element) {
  return QAnyStringView::compare(QUtf8StringView(name), element, Qt::CaseInsensitive) == 0;
}

// Splits a path at its first comma: the head, and the rest (null when there is no comma).
struct PathStep {
  explicit PathStep(const QString& path) {
    const qsizetype comma = path.indexOf(u',');
    if (comma < 0) {
      head = path;
    } else {
      head = QStringView(path).left(comma);
      rest = path.mid(comma + 1);
      last = false;
    }
  }
  QStringView head;
  QString rest;
  bool last = true;
};

QByteArray Describe(const QByteArray& text, const Token& token) {
  switch (token.kind) {
    case Tok::End:
      return "the end of the text";
    case Tok::OpenBrace:
    case Tok::OpenParen:
      return '"' + text.mid(token.begin, 1) + "\" block";
    default: {
      QByteArray shown = text.mid(token.begin, std::min<qsizetype>(token.end - token.begin, 40));
      if (shown.size() < token.end - token.begin) shown += "...";
      return '"' + shown + '"';
    }
  }
}

}  // namespace

// Reads a whole text in one pass; nested blocks are read where they stand, so the work is linear
// in the size of the text whatever the nesting.
class Parser {
 public:
  explicit Parser(const QByteArray& text) : mText(text), mScanner(text.constData(), text.size()) {}

  // Reads a group body up to the closing bracket `close` (Tok::End for a whole text).
  bool Group(Config& node, Tok close, qsizetype openedAt, int depth) {
    for (;;) {
      Token token = Next(close);
      if (token.kind == Tok::End) return Finished(close, openedAt);
      if (IsClosing(token.kind)) return true;
      if (token.kind == Tok::Comment) continue;
      if (token.kind != Tok::Word && token.kind != Tok::Quoted)
        return Fail(token, "expected a name, found " + Describe(mText, token));
      const QByteArray name = TextOf(token);

      token = Next(close);
      if (token.kind != Tok::Equals)
        return Fail(token, "expected \"=\" after \"" + name + "\", found " + Describe(mText, token));

      token = Next(close);
      Value value;
      switch (token.kind) {
        case Tok::Word:
        case Tok::Quoted:
          value = Value(TextOf(token));
          break;
        case Tok::OpenBrace:
        case Tok::OpenParen: {
          ConfigRef child = Block(token, depth);
          if (!child) return false;
          value = Value(std::move(child));
          break;
        }
        default:
          return Fail(token, "expected a value for \"" + name + "\", found " + Describe(mText, token));
      }

      token = Next(close);
      if (token.kind != Tok::Semicolon)
        return Fail(token, "expected \";\" after the value of \"" + name + "\", found " + Describe(mText, token));
      node._names.append(name);
      node._values.append(std::move(value));
    }
  }

  // Reads a list body up to `close`. Commas between elements may be left out; a comma where an
  // element is expected stands for an empty node.
  bool List(Config& node, Tok close, qsizetype openedAt, int depth) {
    bool elementExpected = true;
    for (;;) {
      const Token token = Next(close);
      switch (token.kind) {
        case Tok::End:
          return Finished(close, openedAt);
        case Tok::CloseBrace:
        case Tok::CloseParen:
          return true;
        case Tok::OpenBrace:
        case Tok::OpenParen: {
          ConfigRef child = Block(token, depth);
          if (!child) return false;
          node._list.append(Value(std::move(child)));
          elementExpected = false;
          break;
        }
        case Tok::Comma:
          if (elementExpected) node._list.append(Value(std::make_shared<Config>()));
          elementExpected = true;
          break;
        default:
          node._list.append(Value(TextOf(token)));
          elementExpected = false;
          break;
      }
    }
  }

  const QString& Error() const { return mError; }

 private:
  // The next token that matters inside a body closed by `close`: closing brackets of the other
  // kind (and every closing bracket at the top) are skipped like any byte that starts no token.
  // Quoted text left open is an error wherever it stands.
  Token Next(Tok close) {
    for (;;) {
      const Token token = mScanner.Next();
      if (IsClosing(token.kind) && token.kind != close) continue;
      if (token.kind == Tok::UnclosedQuote) {
        Fail(token, "quoted text is not closed on its line");
        return {Tok::End, token.begin, token.begin};
      }
      return token;
    }
  }

  ConfigRef Block(const Token& open, int depth) {
    if (depth + 1 > kMaxDepth) {
      Fail(open, "groups and lists nest deeper than " + QByteArray::number(kMaxDepth) + " levels");
      return nullptr;
    }
    auto child = std::make_shared<Config>();
    const bool ok = open.kind == Tok::OpenBrace ? Group(*child, Tok::CloseBrace, open.begin, depth + 1)
                                                : List(*child, Tok::CloseParen, open.begin, depth + 1);
    return ok ? child : nullptr;
  }

  QByteArray TextOf(const Token& token) const { return mText.mid(token.begin, token.end - token.begin); }

  // The end of the text ends a body well only at the top, and only when no error cut it short.
  bool Finished(Tok close, qsizetype openedAt) {
    if (!mError.isEmpty()) return false;
    if (close == Tok::End) return true;
    return Fail({Tok::End, openedAt, openedAt},
                "\"" + mText.mid(openedAt, 1) + "\" is not closed before the end of the text");
  }

  bool Fail(const Token& at, const QByteArray& message) {
    if (mError.isEmpty()) {
      const qsizetype line = mText.left(at.begin).count('\n') + 1;
      mError = QStringLiteral("Line %1: %2").arg(line).arg(QString::fromUtf8(message));
    }
    return false;
  }

  const QByteArray& mText;
  Scanner mScanner;
  QString mError;
};

QByteArray GetNextToken(QByteArray& text) {
  Scanner scanner(text.constData(), text.size());
  Token token = scanner.Next();
  while (IsClosing(token.kind)) token = scanner.Next();  // no block is open here
  if (token.kind == Tok::End) {
    text.clear();
    return {};
  }
  qsizetype end = token.end;
  if (token.kind == Tok::OpenBrace || token.kind == Tok::OpenParen) {
    // The block runs to its matching bracket, nesting both kinds as the reader does.
    QVarLengthArray<Tok, 32> open{ClosingOf(token.kind)};
    end = text.size();
    for (Token inner = scanner.Next(); inner.kind != Tok::End; inner = scanner.Next()) {
      if (inner.kind == Tok::OpenBrace || inner.kind == Tok::OpenParen) {
        open.append(ClosingOf(inner.kind));
      } else if (inner.kind == open.last()) {
        open.removeLast();
        if (open.isEmpty()) {
          end = inner.end;
          break;
        }
      }
    }
  }
  QByteArray result = text.mid(token.begin, end - token.begin);
  text.remove(0, end);
  return result;
}

std::optional<qint64> IntegerValue(QByteArrayView text) {
  bool wide = false;
  for (int suffix = 0; suffix < 2 && text.endsWith('L'); ++suffix) {
    text.chop(1);
    wide = true;
  }
  const int bits = wide ? 64 : 32;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    quint64 value = 0;
    for (const char c : text.sliced(2)) {
      const int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
      // A digit more would push set bits out of the setting.
      if (digit < 0 || value >> (bits - 4) != 0) return std::nullopt;
      value = value << 4 | quint64(digit);
    }
    return wide ? qint64(value) : qint64(qint32(quint32(value)));
  }
  qsizetype at = 0;
  const bool negative = !text.isEmpty() && text[0] == '-';
  if (!text.isEmpty() && (text[0] == '-' || text[0] == '+')) ++at;
  if (at == text.size()) return std::nullopt;
  // The magnitude the setting holds: one more below zero than above.
  const quint64 most = (quint64(1) << (bits - 1)) - (negative ? 0 : 1);
  quint64 magnitude = 0;
  for (const char c : text.sliced(at)) {
    if (c < '0' || c > '9') return std::nullopt;
    const unsigned digit = unsigned(c - '0');
    if (magnitude > (most - digit) / 10) return std::nullopt;
    magnitude = magnitude * 10 + digit;
  }
  return negative ? qint64(0 - magnitude) : qint64(magnitude);
}

QByteArray Indent(const QByteArray& text, qint64 level) {
  QByteArray out;
  AppendSpaces(out, level);
  return out + text;
}

// ---- Reading -------------------------------------------------------------------------------

bool Config::Parse(const QByteArray& text, bool asList) {
  const qsizetype names = _names.size();
  const qsizetype elements = _list.size();
  Parser parser(text);
  const bool ok = asList ? parser.List(*this, Tok::End, 0, 0) : parser.Group(*this, Tok::End, 0, 0);
  mParseError = parser.Error();
  if (!ok) {
    // A tree read only in part must never be taken for the file.
    _names.resize(names);
    _values.resize(names);
    _list.resize(elements);
  }
  return ok;
}

bool Config::AddDataToConfig(const QByteArray& text) { return Parse(text, false); }

bool Config::AddListToConfig(const QByteArray& text) { return Parse(text, true); }

bool Config::IsComment(const QByteArray& token) {
  return token.startsWith('#') || token.startsWith("//") || token.startsWith("/*");
}

// ---- Writing -------------------------------------------------------------------------------

void Config::AppendText(QByteArray& out, qint64 level) const {
  if (IsList()) {
    for (qsizetype i = 0; i < _list.size(); ++i) {
      AppendSpaces(out, level);
      AppendValue(out, _list[i], level);
      // A hash or line comment would swallow a comma on its line; commas between list elements
      // are optional, so a comment element goes without.
      const bool comment = _list[i].IsText() && IsComment(_list[i].Text());
      out.append(i + 1 < _list.size() && !comment ? ",\n" : "\n");
    }
    return;
  }
  for (qsizetype i = 0; i < _names.size(); ++i) {
    AppendSpaces(out, level);
    out.append(_names[i]).append(" = ");
    AppendValue(out, _values[i], level);
    out.append(";\n");
  }
}

void Config::AppendValue(QByteArray& out, const Value& value, qint64 level) {
  if (value.IsText()) {
    out.append(value.Text());
    return;
  }
  // The text has no form of its own for an unset list slot: it is written as an empty node,
  // which is what it reads back as, at its own place in the list.
  const Config* node = value.IsNode() ? value.Node().get() : nullptr;
  const bool list = node && node->IsList();
  out.append(list ? "(\n" : "{\n");
  if (node) node->AppendText(out, level + 1);
  AppendSpaces(out, level);
  out.append(list ? ')' : '}');
}

QByteArray Config::VariantStringValue(const Value& value, qint64 level) {
  QByteArray out;
  AppendValue(out, value, level);
  return out;
}

QByteArray Config::StringValue(qint64 level) const {
  QByteArray out;
  AppendText(out, level);
  return out;
}

// ---- Copying and comparing ----------------------------------------------------------------

void Config::CopyFrom(const Config& other) {
  if (&other == this) return;
  auto copied = [](const Value& value) {
    if (!value.IsNode()) return value;
    auto node = std::make_shared<Config>();
    node->CopyFrom(*value.Node());
    return Value(std::move(node));
  };
  _names = other._names;
  _values.clear();
  _values.reserve(other._values.size());
  for (const Value& value : other._values) _values.append(copied(value));
  _list.clear();
  _list.reserve(other._list.size());
  for (const Value& element : other._list) _list.append(copied(element));
}

bool Config::SameText(const Value& a, const Value& b) {
  if (a.IsText() || b.IsText()) return a.IsText() && b.IsText() && a.Text() == b.Text();
  // An unset slot is written as an empty group, as an empty node is.
  static const Config kEmpty;
  const Config& nodeA = a.IsNode() ? *a.Node() : kEmpty;
  const Config& nodeB = b.IsNode() ? *b.Node() : kEmpty;
  return nodeA.WritesSameTextAs(nodeB);
}

bool Config::WritesSameTextAs(const Config& other) const {
  if (&other == this) return true;
  // A list writes its elements only; any other node its entries.
  if (IsList() != other.IsList()) return false;
  const QList<Value>& mine = IsList() ? _list : _values;
  const QList<Value>& theirs = IsList() ? other._list : other._values;
  if (mine.size() != theirs.size()) return false;
  if (!IsList() && _names != other._names) return false;
  for (qsizetype i = 0; i < mine.size(); ++i)
    if (!SameText(mine[i], theirs[i])) return false;
  return true;
}

void LogUnreadable(const QString& fileName, const QString& error) {
  // The line only: the reason may quote the file's text, and "/show.cfg" keeps PINs and
  // passwords in clear. The caller shows the whole reason to the user.
  const QString line = error.startsWith(QLatin1String("Line ")) ? error.section(u':', 0, 0) : QString();
  DebugExtensions::Log(line.isEmpty() ? QStringLiteral("Could not read %1").arg(fileName)
                                      : QStringLiteral("Could not read %1: %2").arg(fileName, line));
}

// ---- Paths ---------------------------------------------------------------------------------

Value Config::GetValue(const QString& path, bool asHeld) const {
  const PathStep step(path);
  if (IsList()) {
    const std::optional<qint64> index = PathIndex(step.head);
    if (!index || *index < 0 || *index >= _list.size()) return {};
    const Value& element = _list[*index];
    if (!step.last) return element.IsNode() ? element.Node()->GetValue(step.rest, asHeld) : Value();
    if (asHeld) return element;
    return Value(element.IsNode() ? VariantStringValue(element, 0) : element.Text());
  }
  for (qsizetype i = 0; i < _names.size(); ++i) {
    if (!NameMatches(_names[i], step.head)) continue;
    if (step.last) return _values[i];
    // An entry of the same name that holds text does not end the search for a node.
    if (_values[i].IsNode()) return _values[i].Node()->GetValue(step.rest, asHeld);
  }
  return {};
}

ConfigRef Config::GetConfigValue(const QString& path) const {
  const Value value = GetValue(path, true);
  return value.IsNode() ? value.Node() : nullptr;
}

namespace {
// The text a typed getter reads, or nothing when the path holds no text (an unset list element
// reads as empty text and counts as nothing too).
std::optional<QByteArray> TextAt(const Config& config, const QString& path) {
  const Value value = config.GetValue(path, false);
  if (!value.IsText() || value.Text().isEmpty()) return std::nullopt;
  return value.Text();
}

QByteArray Unescape(const QByteArray& quoted) {
  const QByteArray inner = quoted.size() >= 2 ? quoted.mid(1, quoted.size() - 2) : QByteArray();
  QByteArray out;
  out.reserve(inner.size());
  for (qsizetype i = 0; i < inner.size(); ++i) {
    const char c = inner[i];
    if (c == '\\' && i + 1 < inner.size()) {
      const char next = inner[i + 1];
      if (next == '\\' || next == '"') {
        out.append(next);
        ++i;
        continue;
      }
      if (next == 't') {
        out.append('\t');
        ++i;
        continue;
      }
      const QByteArray code = inner.mid(i + 1, 3);
      if (code == "x0A" || code == "x0D") {
        out.append(code == "x0A" ? '\n' : '\r');
        i += 3;
        continue;
      }
    }
    out.append(c);
  }
  return out;
}

QByteArray Escape(const QByteArray& text) {
  QByteArray out;
  out.reserve(text.size() + 2);
  out.append('"');
  for (const char c : text) {
    switch (c) {
      case '\\':
        out.append("\\\\");
        break;
      case '\n':
        out.append("\\x0A");
        break;
      case '\r':
        out.append("\\x0D");
        break;
      case '"':
        out.append("\\\"");
        break;
      case '\t':
        out.append("\\t");
        break;
      default:
        out.append(c);
    }
  }
  out.append('"');
  return out;
}
}  // namespace

QString Config::GetStringValue(const QString& path, const QString& defaultValue) const {
  const std::optional<QByteArray> text = TextAt(*this, path);
  if (!text) return defaultValue;
  if (text->startsWith('"')) return QString::fromUtf8(Unescape(*text));
  return QString::fromUtf8(*text);
}

double Config::GetDoubleValue(const QString& path, double defaultValue) const {
  const std::optional<QByteArray> text = TextAt(*this, path);
  if (!text) return defaultValue;
  const qsizetype end = NumberEnd(*text, 0, true, nullptr);
  return end == 0 ? 0.0 : text->left(end).toDouble();
}

qint64 Config::GetIntValue(const QString& path, qint64 defaultValue) const {
  const std::optional<QByteArray> text = TextAt(*this, path);
  if (!text) return defaultValue;
  bool exponent = false;
  const qsizetype end = NumberEnd(*text, 0, true, &exponent);
  if (end == 0) return 0;
  if (!exponent) return IntegerPart(*text, 0, end);
  return StringConversions::BoundedInteger(text->left(end).toDouble());
}

StringConversions::FieldNumber Config::GetFieldNumber(const QString& path, qint64 least, qint64 most,
                                                      std::optional<qint64> absent) const {
  const std::optional<QByteArray> text = TextAt(*this, path);
  if (!text) {
    if (absent) return {std::clamp(*absent, least, most), std::nullopt};
    return {least, QString()};
  }
  const std::optional<qint64> number = IntegerValue(*text);
  if (number && *number >= least && *number <= most) return {*number, std::nullopt};
  return {std::clamp(number.value_or(GetIntValue(path, least)), least, most), QString::fromUtf8(*text)};
}

bool Config::GetBoolValue(const QString& path, bool defaultValue) const {
  const std::optional<QByteArray> text = TextAt(*this, path);
  if (!text) return defaultValue;
  return text->compare("true", Qt::CaseInsensitive) == 0;
}

bool Config::SetValue(const QString& path, const Value& value) {
  // Only values the reader gives back unchanged are stored: a raw text must be one word or one
  // quoted text, or the written file would not read again.
  if (value.IsUnset() || (value.IsText() && !IsSingleToken(value.Text()))) return false;
  const PathStep step(path);
  const std::optional<qint64> index = PathIndex(step.head);
  const bool asList = IsList() || (_names.isEmpty() && index);
  if (asList && (!index || *index < 0 || *index >= kMaxListSize)) return false;

  auto appendEntry = [&](const Value& entryValue) {
    if (!IsSingleToken(step.head.toUtf8())) return false;
    _names.append(step.head.toUtf8());
    _values.append(entryValue);
    return true;
  };

  if (!step.last) {
    if (asList) {
      if (IsList()) {
        while (_list.size() <= *index) _list.append(Value(std::make_shared<Config>()));
      } else {
        _list.resize(*index + 1);
        _list[*index] = Value(std::make_shared<Config>());
      }
      const Value& element = _list[*index];
      return element.IsNode() && element.Node()->SetValue(step.rest, value);
    }
    for (qsizetype i = 0; i < _names.size(); ++i) {
      if (NameMatches(_names[i], step.head))
        return _values[i].IsNode() && _values[i].Node()->SetValue(step.rest, value);
    }
    auto child = std::make_shared<Config>();
    if (!appendEntry(Value(child))) return false;
    return child->SetValue(step.rest, value);
  }

  if (asList) {
    if (*index >= _list.size()) _list.resize(*index + 1);
    _list[*index] = value;
    return true;
  }
  for (qsizetype i = 0; i < _names.size(); ++i) {
    if (NameMatches(_names[i], step.head)) {
      _values[i] = value;
      return true;
    }
  }
  return appendEntry(value);
}

bool Config::RemoveValue(const QString& path) {
  const PathStep step(path);
  if (IsList()) {
    const std::optional<qint64> index = PathIndex(step.head);
    if (!index || *index < 0 || *index >= _list.size()) return false;
    if (!step.last) return _list[*index].IsNode() && _list[*index].Node()->RemoveValue(step.rest);
    _list.removeAt(*index);
    return true;
  }
  for (qsizetype i = 0; i < _names.size(); ++i) {
    if (!NameMatches(_names[i], step.head)) continue;
    if (!step.last) return _values[i].IsNode() && _values[i].Node()->RemoveValue(step.rest);
    _names.removeAt(i);
    _values.removeAt(i);
    return true;
  }
  return false;
}

bool Config::SetStringValue(const QString& path, const QString& text, bool removeIfEmpty) {
  if (removeIfEmpty && text.isEmpty()) return RemoveValue(path);
  return SetValue(path, Value(Escape(text.toUtf8())));
}

bool Config::SetIntValue(const QString& path, qint64 value) { return SetValue(path, Value(QByteArray::number(value))); }

bool Config::SetDoubleValue(const QString& path, double value) {
  // An exponent goes without "+", which the reader would not take as part of the word.
  return SetValue(path, Value(QByteArray::number(value, 'g', 7).replace('+', "")));
}

bool Config::SetBoolValue(const QString& path, bool value) {
  return SetValue(path, Value(QByteArray(value ? "true" : "false")));
}

}  // namespace LibConfig
