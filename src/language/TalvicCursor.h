#pragma once
// The readers of command-language text: each looks at the text from the cursor on, and on success
// moves the cursor past what it read; on failure the cursor stays where it was. Letters compare
// without regard to case. The text is never copied or cut: a reader of a long script costs only
// what it reads.
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QtGlobal>

#include "ShowValueNotations.h"
#include "Talvic.h"
#include "TalvicToken.h"

class TalvicCursor {
 public:
  // Reads `text`; the view must outlive the cursor.
  explicit TalvicCursor(QStringView text) : mText(text), mEnd(text.size()) {}

  qsizetype position() const { return mPosition; }
  bool AtEnd() const { return mPosition >= mEnd; }
  // What is left to read.
  QStringView Rest() const { return mText.sliced(mPosition, mEnd - mPosition); }
  // Drops spaces and tabs at the end of the text, so readers that run to the end stop before them.
  void TrimEnd();
  // Passes over spaces and tabs.
  void SkipBlanks();
  void Skip(qsizetype count) { mPosition = qMin(mPosition + count, mEnd); }

  // "//" up to, not including, the next CR or LF; the text keeps its "//".
  bool ParseLineComment(QString& comment);
  // "/*" up to and including "*/", or to the end of the text; block comments do not nest.
  bool ParseBlockComment(QString& comment);
  // One CR or LF.
  bool ParseNewline();

  // A string in double quotes, single quotes, back quotes or square brackets; quote is its
  // opening character. In quotes a backslash keeps itself and the character after it; brackets
  // nest. A string the text ends inside succeeds with unterminated set.
  bool ParseString(QString& value, QString& quote, bool& unterminated);
  // A quoted string, or else the characters up to the next space or tab (a line end does not end
  // the word) with an empty quote.
  bool ParseImpliedString(QString& value, QString& quote, bool& unterminated);
  // "{" elements "}": numbers and single-quoted strings, each as written, commas optional.
  bool ParseArray(QStringList& values);
  // The letters FL, with no word boundary.
  bool ParseFL();
  // A number: "#" decimal, "$" hexadecimal, FL (100 percent), or decimal with "." fractions and an
  // optional "%". No sign. A second "." starts another fraction that is added ("1.2.3" is 1.5).
  bool ParseNumber(double& value, TalvicToken::ValueType& valueType);
  // Decimal digits, or "*" as the id of the keyword "*"; a value beyond 64 bits stays at the largest.
  bool ParseWholeNumber(qint64& value);
  // Up to four whole numbers joined by ".".
  bool ParseDottedDecimal(Talvic::DottedDecimal& result);
  // [delay-]time[/[delay-]time], each value a number in any notation.
  bool ParseFadeTimes(ResourceExtensions::FadeTimes& result);

  // Whether the text goes on with `required` and then as much of `optional` as matches; no word
  // boundary is needed.
  bool IsToken(QStringView required, QStringView optional);
  // The first keyword form, in the language's fixed order of trial, that the text goes on with;
  // NoToken when none does.
  Talvic::Token ParseToken();

 private:
  bool Next(QChar c) const { return mPosition < mEnd && mText[mPosition] == c; }
  // How many characters from `at` on spell the start of `upper` (upper-case ASCII), ignoring the
  // case of ASCII letters only: no other script's letters fold onto the language's.
  qsizetype MatchingLetters(qsizetype at, QStringView upper) const;

  QStringView mText;
  qsizetype mPosition = 0;
  qsizetype mEnd;
};
