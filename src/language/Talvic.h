#pragma once
// A text of the controller's command language read for display: its tokens in order, the rest
// that could not be read, and the commands those tokens make. The program never runs the
// language; it reads it to draw it with hints and to mark words that do not belong. Reading never
// fails: what cannot be read is kept as text.
//
// Every text is read on its own: nothing carries over from one Talvic to the next, so objects may
// be built on any thread. A parenthesised part becomes a nested-script token holding a Talvic of
// its own, read as part of the same text.
#include <QList>
#include <QString>
#include <QtGlobal>
#include <memory>

class TalvicCommand;
class TalvicCursor;
class TalvicToken;

class Talvic {
 public:
  // Keyword ids: 0x7FFF0000 + n for keyword n, FL and "no keyword" apart. Three ids name token
  // kinds and have no keyword text (block comment, line comment, line end).
  enum class Token : quint32 {
    Active = 0x7FFF0000,
    All = 0x7FFF0001,
    And = 0x7FFF0002,
    Assert = 0x7FFF0004,
    Assign = 0x7FFF0005,  // "="
    At = 0x7FFF0006,
    Audio = 0x7FFF0007,
    BlockCommentKind = 0x7FFF0008,
    Bootloader = 0x7FFF0009,
    Break = 0x7FFF000A,
    Button = 0x7FFF000B,
    Caret = 0x7FFF000C,  // "^"
    Channel = 0x7FFF000D,
    Clear = 0x7FFF000E,
    Contact = 0x7FFF000F,
    Control = 0x7FFF0010,
    Cue = 0x7FFF0011,
    Default = 0x7FFF0012,
    Delete = 0x7FFF0013,
    Device = 0x7FFF0014,
    Disable = 0x7FFF0015,
    Do = 0x7FFF0016,
    Effect = 0x7FFF0017,
    Empty = 0x7FFF0018,
    Else = 0x7FFF0019,
    Enable = 0x7FFF001A,
    Endif = 0x7FFF001B,
    Equal = 0x7FFF001C,  // "=="
    Factory = 0x7FFF001D,
    Fade = 0x7FFF001E,
    Filter = 0x7FFF001F,
    Fixture = 0x7FFF0020,
    Follow = 0x7FFF0021,
    Go = 0x7FFF0022,
    GreaterOrEqual = 0x7FFF0023,
    Greater = 0x7FFF0024,
    Group = 0x7FFF0025,
    If = 0x7FFF0026,
    Indicator = 0x7FFF0027,
    Input = 0x7FFF0028,
    Tilde = 0x7FFF0029,  // "~"
    Join = 0x7FFF002A,
    Length = 0x7FFF002B,
    LessOrEqual = 0x7FFF002C,
    Less = 0x7FFF002D,
    LineCommentKind = 0x7FFF002E,
    Link = 0x7FFF002F,
    Live = 0x7FFF0030,
    Lock = 0x7FFF0031,
    Load = 0x7FFF0032,
    Log = 0x7FFF0033,
    Merge = 0x7FFF0034,
    Macro = 0x7FFF0035,
    Minus = 0x7FFF0036,
    Module = 0x7FFF0037,
    Name = 0x7FFF0038,
    LineEndKind = 0x7FFF0039,
    New = 0x7FFF003A,
    Next = 0x7FFF003B,
    Not = 0x7FFF003C,  // "!"
    NotEqual = 0x7FFF003D,
    Offset = 0x7FFF003E,
    Off = 0x7FFF003F,
    On = 0x7FFF0040,
    Or = 0x7FFF0041,
    Output = 0x7FFF0042,
    Page = 0x7FFF0043,
    Park = 0x7FFF0044,
    Percent = 0x7FFF0045,
    Playback = 0x7FFF0046,
    Plus = 0x7FFF0047,
    Point = 0x7FFF0048,  // "."
    Preset = 0x7FFF0049,
    Press = 0x7FFF004A,
    Previous = 0x7FFF004B,
    Property = 0x7FFF004C,
    Question = 0x7FFF004D,  // "?"
    Random = 0x7FFF004E,
    Reboot = 0x7FFF004F,
    Record = 0x7FFF0050,
    Release = 0x7FFF0055,
    Remainder = 0x7FFF0056,
    Reset = 0x7FFF0057,
    Return = 0x7FFF0058,
    Selected = 0x7FFF0059,
    Self = 0x7FFF005A,
    Semicolon = 0x7FFF005B,
    Set = 0x7FFF005C,
    Slash = 0x7FFF005D,
    SMPTE = 0x7FFF005E,
    Stack = 0x7FFF005F,
    Start = 0x7FFF0060,
    Station = 0x7FFF0061,
    Stop = 0x7FFF0062,
    Stream = 0x7FFF0063,
    Then = 0x7FFF0066,
    Time = 0x7FFF0067,
    Toggle = 0x7FFF0068,
    Universe = 0x7FFF0069,
    Unlock = 0x7FFF006A,
    Unpark = 0x7FFF006B,
    Update = 0x7FFF006C,
    Wait = 0x7FFF006F,
    Star = 0x7FFF0070,  // "*"
    Write = 0x7FFF0071,
    Zone = 0x7FFF0072,
    FL = 0x7FFF1000,
    NoToken = 0x7FFFFFFE,
  };

  // A dotted number such as a button address: up to four whole parts, -1 where absent. A part
  // written "*" holds the id of the keyword "*".
  struct DottedDecimal {
    qint64 part1 = -1;
    qint64 part2 = -1;
    qint64 part3 = -1;
    qint64 part4 = -1;
    friend bool operator==(const DottedDecimal&, const DottedDecimal&) = default;
  };

  // Parenthesised parts nest at most this deep. A deeper part is one flagged nested-script token
  // whose script keeps the inside as unread text, so a hostile text cannot exhaust the stack.
  static constexpr int kMaxNesting = 64;

  // Reads the whole text at once; tokens and unparsedStr are final afterwards.
  explicit Talvic(const QString& text);

  // The tokens in text order; line ends are not kept.
  QList<std::shared_ptr<TalvicToken>> tokens;
  // The text from the first place no token could be read, trimmed of spaces and tabs; empty when
  // everything was read.
  QString unparsedStr;

  // The tokens cut into commands, each with its parameters, hints and flags. Every call builds
  // the list anew from `tokens`; it marks misplaced command words in `tokens` and changes nothing
  // else, so equal texts give equal commands.
  QList<TalvicCommand> GetCommands() const;

  // The display text of an id: the keyword ("Channel", "==", "FL"), or "{unknown token N}".
  static QString KeywordForID(quint32 id);
  static QString KeywordForID(Token id) { return KeywordForID(quint32(id)); }

 private:
  struct Parse;
  enum class Step { Token, LineEnd, Stop };

  // A nested script: the text from begin to end of the parse, `depth` parentheses deep.
  Talvic(Parse& parse, qsizetype begin, qsizetype end, int depth);
  void Tokenize(Parse& parse, qsizetype begin, qsizetype end, int depth);
  // Reads one token at the cursor, whose text starts at `offset` in the parse's text.
  Step GetNextToken(Parse& parse, TalvicCursor& cursor, qsizetype offset, int depth,
                    std::shared_ptr<TalvicToken>& token);

  // Per object: while non-zero, the next token is read as an implied string.
  qint64 mImpliedStrings = 0;
};
