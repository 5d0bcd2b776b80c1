#pragma once
// The parsed form of a command-language line as its readers see it: a script grouped into
// commands, each an ordered list of tokens. Only what the line drawing reads is declared here;
// the parser and the command grammar fill these objects.
#include <QList>
#include <QString>
#include <memory>

class Talvic;

class TalvicToken {
 public:
  // Token kinds, stored as the 64-bit `type`.
  enum Kind : qint64 {
    Keyword = 0,
    Number = 1,
    TypedString = 2,  // parameter hints are typed strings quoted with "#"
    Array = 3,
    FadeTimes = 4,
    DottedDecimal = 5,
    NestedScript = 6,
    LineBreak = 7,
    LineComment = 8,
    BlockComment = 9,
  };

  virtual ~TalvicToken() = default;

  qint64 type = Keyword;
  // The parsed script of a nested-script token; none for every other kind.
  std::shared_ptr<Talvic> nestedScript;

  bool IsNestedScript() const { return type == NestedScript; }
  // The token's display text as written.
  virtual QString ToStr() const = 0;

  bool valueWarning() const { return mValueWarning; }
  // The grammar only ever flags a token; clearing a flag it set would hide its finding.
  void setValueWarning(bool on) { mValueWarning = mValueWarning || on; }

 private:
  bool mValueWarning = false;
};

class TalvicCommand {
 public:
  virtual ~TalvicCommand() = default;
  // The tokens as written, with the hint tokens the parameter grammar inserted.
  QList<std::shared_ptr<TalvicToken>> params;
};

class Talvic {
 public:
  virtual ~Talvic() = default;
  // The script's tokens grouped, in order, into commands; empty for an empty script.
  virtual QList<std::shared_ptr<TalvicCommand>> GetCommands() = 0;
};
