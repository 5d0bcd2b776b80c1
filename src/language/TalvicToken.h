#pragma once
// One token of a command-language text: a keyword, a number, a quoted or bare string, a brace
// array, fade times, a dotted number, a nested script or a comment; also the parameter hints the
// grammar inserts. Tokens are made complete by one constructor; afterwards only the warning mark
// changes, and it only ever turns on.
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <memory>

#include "ShowValueNotations.h"
#include "Talvic.h"

class TalvicToken {
 public:
  enum TokenType : qint64 {
    Keyword = 0,
    Number = 1,
    String = 2,
    Array = 3,
    FadeTime = 4,
    DottedDecimal = 5,
    NestedScript = 6,
    Newline = 7,
    LineComment = 8,
    BlockComment = 9,
  };
  // How a number was written: bare, with "%" (or FL, 100 %), after "#", or hexadecimal after "$".
  enum ValueType : qint64 { Plain = 0, Percent = 1, Raw = 2, Hex = 3 };

  explicit TalvicToken(std::shared_ptr<const Talvic> script);
  explicit TalvicToken(const Talvic::DottedDecimal& dotted);
  // Copies every field and the warning mark; the array and the nested script are shared.
  TalvicToken(const TalvicToken& other) = default;
  TalvicToken& operator=(const TalvicToken& other) = default;
  TalvicToken(double value, ValueType valueType);
  explicit TalvicToken(const ResourceExtensions::FadeTimes& times);
  explicit TalvicToken(const QStringList& values);
  // A comment: BlockCommentKind or LineCommentKind. Any other id is logged and leaves the kind
  // as it was (Keyword with id 0).
  TalvicToken(const QString& text, Talvic::Token kind);
  // A string: delimiter is its opening quote, empty for a bare word, "#" for a parameter hint.
  TalvicToken(const QString& text, const QString& delimiter);
  // LineEndKind gives a line end; every other id a keyword.
  explicit TalvicToken(Talvic::Token id);

  TokenType type = Keyword;
  quint32 keyword = 0;  // the id of a keyword token; 0 for every other kind
  double value = 0;
  ValueType valueType = Plain;
  QString str;
  QString strType;
  QStringList arrayValues;
  Talvic::DottedDecimal dottedDecimal;
  ResourceExtensions::FadeTimes fadeTimes;
  std::shared_ptr<const Talvic> nestedScript;
  qint64 line = 0;  // 1-based line within its own text

  Talvic::Token id() const { return Talvic::Token(keyword); }
  void setId(Talvic::Token id) { keyword = quint32(id); }

  bool valueWarning() const { return mValueWarning; }
  // Only ever adds a mark: a finding once made stays visible.
  void setValueWarning(bool on) { mValueWarning = mValueWarning || on; }

  // A single- or back-quoted string names a variable, which may stand for any value.
  bool IsVariable() const;
  bool IsNestedScript() const { return type == NestedScript; }
  bool IsNumber() const;
  // Quoted or bracketed, or a nested script; neither a bare word nor a hint.
  bool IsString() const;
  // Any string, a bare word and a hint included, or a nested script.
  bool IsImpliedString() const;
  bool IsArray() const;
  bool IsFadeTime() const;
  bool IsDottedDecimal() const;
  // A parameter hint inserted by the grammar.
  bool IsHint() const { return type == String && strType == u'#'; }

  // True for a variable or a nested script; otherwise for a number whose value lies in
  // [minimum, maximum]. Percentages, and plain numbers where `expected` is Percent, are compared
  // on the 0 to 255 level scale.
  bool InRange(double minimum, double maximum, ValueType expected) const;

  // The token as it is shown: reads back to the same token (a hint shows as "#text#"; a nested
  // script has no text of its own and is drawn from its commands).
  QString ToStr() const;

  // A number's text in its notation: "12", "0.5", "50%", "#255", "$1F".
  static QString NumberText(double value, ValueType valueType);

 private:
  bool mValueWarning = false;
};
