#pragma once
// One command of a read text: its first token and what the parameter grammar of its command word
// took for it, with hint tokens where a parameter is missing and warning marks on tokens that do
// not fit where they stand. The grammar never rejects anything: a wrong token is kept and marked,
// a missing one gets a hint, an unknown command word takes no parameters.
#include <QList>
#include <QString>
#include <QtGlobal>
#include <memory>

#include "Talvic.h"
#include "TalvicToken.h"

class TalvicCommand {
 public:
  using Tokens = QList<std::shared_ptr<TalvicToken>>;

  // What one reading of a text carries from one command to the next; a new reading starts from
  // a fresh state, so no text depends on what was read before it.
  struct ParseState {
    // The last object word (Button, Contact, Control, Indicator, Module, Output, Channel, Effect,
    // Fixture): hints name that object. 0 before the first.
    quint32 mLastObject = 0;
    // The command before was a lone value (or a "+" that took its operand).
    bool mPreviousScalar = false;
  };

  // An empty command, for drawing code to be tried on commands put together by hand.
  TalvicCommand() = default;
  // Builds the command that starts at tokens[index] and leaves index on the last token it took
  // (one or two past the end when the text ended where a parameter was expected). A token that is
  // no keyword is a command of its own; a keyword takes the parameters its grammar accepts.
  TalvicCommand(const Tokens& tokens, qsizetype& index, ParseState& state);

  // The command word (the token of the text itself), then copies of the parameters taken and
  // the hints, in order.
  Tokens params;
  // The command is a lone value.
  bool isScalar = false;

  // The noun of an object word followed by suffix ("channel number"); empty, without the suffix,
  // for 0; "unknown" and the suffix for any other id.
  static QString NounName(quint32 objectId, const QString& suffix);

 private:
  class ParamSlots;

  void AddParamsForCommand(Talvic::Token word, const Tokens& tokens, qsizetype& index, ParseState& state);
  void AddRecordParams(bool record, const Tokens& tokens, qsizetype& index);
  // Marks the first keyword `id` in params from `fromIndex` on; after Channel, Playback, Stack,
  // Time and Zone also the entry that follows it, where there is one.
  void InvalidateToken(Talvic::Token id, qsizetype fromIndex);
  void AppendHint(const QString& hint);
};
