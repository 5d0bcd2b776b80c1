#include "Talvic.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "TalvicCommand.h"
#include "TalvicCursor.h"
#include "TalvicToken.h"

using T = Talvic::Token;

// What one reading of one text shares between the text and its nested scripts.
struct Talvic::Parse {
  explicit Parse(const QString& text);

  // The position of the ")" that closes the "(" at `open`; -1 when none does.
  qsizetype CloseOf(qsizetype open) const;

  QString text;
  // Every matched pair of parentheses, by position of the "(". Quotes and comments do not hide a
  // parenthesis. Found once, so that reading nested scripts stays linear in the text.
  std::vector<std::pair<qsizetype, qsizetype>> pairs;
  // The last keyword read makes numbers fade times (Fade, Time) or dotted numbers (Button,
  // Contact, Indicator, Output) until the next keyword; a nested script sees what the text before
  // it left, and the text after it what the nested script left.
  bool nextNumberIsFadeTime = false;
  bool nextNumberIsDottedDecimal = false;
};

Talvic::Parse::Parse(const QString& text) : text(text) {
  std::vector<qsizetype> open;
  for (qsizetype at = 0; at < text.size(); ++at) {
    if (text[at] == u'(') {
      open.push_back(at);
    } else if (text[at] == u')' && !open.empty()) {
      pairs.emplace_back(open.back(), at);
      open.pop_back();
    }
  }
  std::sort(pairs.begin(), pairs.end());
}

qsizetype Talvic::Parse::CloseOf(qsizetype open) const {
  const auto found = std::lower_bound(pairs.begin(), pairs.end(), std::pair<qsizetype, qsizetype>(open, -1));
  return found != pairs.end() && found->first == open ? found->second : -1;
}

namespace {

bool IsAnyOf(T id, std::initializer_list<T> ids) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// Counts lines up to a position: a CR LF pair, a lone CR and a lone LF each end one line,
// wherever they stand (also inside comments and strings).
class LineCounter {
 public:
  explicit LineCounter(QStringView text) : mText(text) {}
  qint64 LineAt(qsizetype position) {
    for (; mCounted < position; ++mCounted) {
      const QChar c = mText[mCounted];
      const bool pairedCR = c == u'\r' && mCounted + 1 < mText.size() && mText[mCounted + 1] == u'\n';
      if (c == u'\n' || (c == u'\r' && !pairedCR)) ++mLine;
    }
    return mLine;
  }

 private:
  QStringView mText;
  qsizetype mCounted = 0;
  qint64 mLine = 1;
};

}  // namespace

Talvic::Talvic(const QString& text) {
  Parse parse(text);
  Tokenize(parse, 0, text.size(), 0);
}

Talvic::Talvic(Parse& parse, qsizetype begin, qsizetype end, int depth) { Tokenize(parse, begin, end, depth); }

void Talvic::Tokenize(Parse& parse, qsizetype begin, qsizetype end, int depth) {
  const QStringView text = QStringView(parse.text).sliced(begin, end - begin);
  TalvicCursor cursor(text);
  cursor.TrimEnd();
  LineCounter lines(text);
  for (;;) {
    cursor.SkipBlanks();
    if (cursor.AtEnd()) break;
    const qsizetype start = cursor.position();
    std::shared_ptr<TalvicToken> token;
    const Step step = GetNextToken(parse, cursor, begin, depth, token);
    if (step == Step::Stop) break;
    if (step == Step::LineEnd) continue;
    token->line = lines.LineAt(start);
    tokens.append(std::move(token));
  }
  unparsedStr = cursor.Rest().toString();
}

Talvic::Step Talvic::GetNextToken(Parse& parse, TalvicCursor& cursor, qsizetype offset, int depth,
                                  std::shared_ptr<TalvicToken>& token) {
  QString text;
  if (cursor.ParseLineComment(text)) {
    mImpliedStrings = 0;
    token = std::make_shared<TalvicToken>(text, T::LineCommentKind);
    return Step::Token;
  }
  if (cursor.ParseBlockComment(text)) {
    mImpliedStrings = 0;
    token = std::make_shared<TalvicToken>(text, T::BlockCommentKind);
    return Step::Token;
  }
  if (cursor.ParseNewline()) {
    mImpliedStrings = 0;
    return Step::LineEnd;
  }

  // A "(" without its ")" is no nested script; the later readers see it.
  const qsizetype open = offset + cursor.position();
  const qsizetype close = cursor.Rest().startsWith(u'(') ? parse.CloseOf(open) : -1;
  if (close >= 0) {
    std::shared_ptr<Talvic> inner;
    if (depth < kMaxNesting) {
      inner.reset(new Talvic(parse, open + 1, close, depth + 1));
    } else {
      inner.reset(new Talvic(parse, open + 1, open + 1, depth + 1));
      TalvicCursor inside(QStringView(parse.text).sliced(open + 1, close - open - 1));
      inside.TrimEnd();
      inside.SkipBlanks();
      inner->unparsedStr = inside.Rest().toString();
    }
    token = std::make_shared<TalvicToken>(std::shared_ptr<const Talvic>(std::move(inner)));
    token->setValueWarning(depth >= kMaxNesting);
    cursor.Skip(close + 1 - open);
    mImpliedStrings = 0;
    return Step::Token;
  }

  QString quote;
  bool unterminated = false;
  bool isString = false;
  if (mImpliedStrings != 0) {
    --mImpliedStrings;
    isString = cursor.ParseImpliedString(text, quote, unterminated);
  } else {
    isString = cursor.ParseString(text, quote, unterminated);
  }
  if (isString) {
    token = std::make_shared<TalvicToken>(text, quote);
    token->setValueWarning(unterminated);
    return Step::Token;
  }

  QStringList values;
  if (cursor.ParseArray(values)) {
    token = std::make_shared<TalvicToken>(values);
    return Step::Token;
  }
  if (cursor.ParseFL()) {
    token = std::make_shared<TalvicToken>(T::FL);
    return Step::Token;
  }

  if (parse.nextNumberIsFadeTime) {
    ResourceExtensions::FadeTimes times;
    if (cursor.ParseFadeTimes(times)) token = std::make_shared<TalvicToken>(times);
  } else if (parse.nextNumberIsDottedDecimal) {
    DottedDecimal dotted;
    if (cursor.ParseDottedDecimal(dotted)) token = std::make_shared<TalvicToken>(dotted);
  } else {
    double value = 0;
    TalvicToken::ValueType valueType = TalvicToken::Plain;
    if (cursor.ParseNumber(value, valueType)) token = std::make_shared<TalvicToken>(value, valueType);
  }
  if (token) return Step::Token;

  const T id = cursor.ParseToken();
  parse.nextNumberIsFadeTime = IsAnyOf(id, {T::Fade, T::Time});
  parse.nextNumberIsDottedDecimal = IsAnyOf(id, {T::Button, T::Contact, T::Indicator, T::Output});
  // After these words the next token is a name or address even without quotes; a Set after a
  // leading Playback sets a value instead.
  if (IsAnyOf(id, {T::Delete, T::Load, T::New, T::Write}) ||
      (id == T::Set && (tokens.isEmpty() || tokens.first()->id() != T::Playback)))
    mImpliedStrings = 1;
  if (id == T::NoToken) return Step::Stop;
  token = std::make_shared<TalvicToken>(id);
  return Step::Token;
}

QList<TalvicCommand> Talvic::GetCommands() const {
  TalvicCommand::ParseState state;
  QList<TalvicCommand> commands;
  for (qsizetype index = 0; index < tokens.size(); ++index) commands.append(TalvicCommand(tokens, index, state));
  return commands;
}
