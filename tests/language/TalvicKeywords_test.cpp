#include <QTest>

#include "Talvic.h"
#include "TalvicCursor.h"
#include "TestRegistry.h"

namespace {

// The vocabulary as the language defines it: number, display text, and the written forms, where
// the letters in brackets may be left off from the right.
struct Keyword {
  int n;
  const char* display;
  QStringList forms;
};

const QList<Keyword>& Vocabulary() {
  static const QList<Keyword> words{
      {0, "Active", {"ACT[IVE]"}},
      {1, "All", {"ALL"}},
      {2, "And", {"AND"}},
      {4, "Assert", {"AS[SERT]"}},
      {5, "=", {"="}},
      {6, "At", {"A[T]", "@"}},
      {7, "Audio", {"AUDIO"}},
      {9, "Bootloader", {"BOOTLOADER"}},
      {10, "Break", {"BR[EAK]"}},
      {11, "Button", {"B[UTTON]"}},
      {12, "^", {"^"}},
      {13, "Channel", {"C[HANNEL]"}},
      {14, "Clear", {"CL[EAR]"}},
      {15, "Contact", {"CO[NTACT]"}},
      {16, "Control", {"CONTR[OL]", "CTRL", "K"}},
      {17, "Cue", {"CU[E]", "Q"}},
      {18, "Default", {"DEF[AULT]"}},
      {19, "Delete", {"DELETE"}},
      {20, "Device", {"DEV[ICE]"}},
      {21, "Disable", {"DIS[ABLE]"}},
      {22, "Do", {"DO"}},
      {23, "Effect", {"EF[FECT]"}},
      {24, "Empty", {"EMPTY"}},
      {25, "Else", {"ELSE"}},
      {26, "Enable", {"ENA[BLE]"}},
      {27, "Endif", {"ENDIF"}},
      {28, "==", {"=="}},
      {29, "Factory", {"FACTORY"}},
      {30, "Fade", {"FA[DE]"}},
      {31, "Filter", {"FIL[TER]"}},
      {32, "Fixture", {"F[IXTURE]"}},
      {33, "Follow", {"FO[LLOW]"}},
      {34, "Go", {"G[O]"}},
      {35, ">=", {">="}},
      {36, ">", {">"}},
      {37, "Group", {"GR[OUP]", "U"}},
      {38, "If", {"IF"}},
      {39, "Indicator", {"IND[ICATOR]"}},
      {40, "Input", {"IN[PUT]"}},
      {41, "~", {"~"}},
      {42, "Join", {"JOIN"}},
      {43, "Length", {"LEN[GTH]"}},
      {44, "<=", {"<="}},
      {45, "<", {"<"}},
      {47, "Link", {"LIN[K]"}},
      {48, "Live", {"L[IVE]"}},
      {49, "Lock", {"LOCK"}},
      {50, "Load", {"LOAD"}},
      {51, "Log", {"LOG"}},
      {52, "Merge", {"ME[RGE]"}},
      {53, "Macro", {"M[ACRO]"}},
      {54, "-", {"-"}},
      {55, "Module", {"MOD[ULE]"}},
      {56, "Name", {"NA[ME]"}},
      {58, "New", {"NEW"}},
      {59, "Next", {"NEXT", "++"}},
      {60, "!", {"!"}},
      {61, "!=", {"!="}},
      {62, "Offset", {"OFFSET"}},
      {63, "Off", {"OFF"}},
      {64, "On", {"ON"}},
      {65, "Or", {"OR"}},
      {66, "Output", {"O[UTPUT]"}},
      {67, "Page", {"PA[GE]"}},
      {68, "Park", {"PARK"}},
      {69, "%", {"%"}},
      {70, "Playback", {"P[LAYBACK]"}},
      {71, "+", {"+"}},
      {72, ".", {"."}},
      {73, "Preset", {"PR[ESET]"}},
      {74, "Press", {"PRESS"}},
      {75, "Previous", {"PREV[IOUS]", "--"}},
      {76, "Property", {"PRO[PERTY]"}},
      {77, "?", {"?"}},
      {78, "Random", {"RAND[OM]"}},
      {79, "Reboot", {"REBOOT"}},
      {80, "Record", {"R[ECORD]"}},
      {85, "Release", {"REL[EASE]", "Z"}},
      {86, "Remainder", {"REM[AINDER]"}},
      {87, "Reset", {"RESET"}},
      {88, "Return", {"RET[URN]"}},
      {89, "Selected", {"SEL[ECTED]"}},
      {90, "Self", {"SELF"}},
      {91, ";", {";"}},
      {92, "Set", {"SET"}},
      {93, "/", {"/"}},
      {94, "SMPTE", {"SMPTE"}},
      {95, "Stack", {"STACK"}},
      {96, "Start", {"STA[RT]"}},
      {97, "Station", {"STAT[ION]"}},
      {98, "Stop", {"STO[P]"}},
      {99, "Stream", {"STR[EAM]"}},
      {102, "Then", {"THEN"}},
      {103, "Time", {"T[IME]"}},
      {104, "Toggle", {"TOG[GLE]"}},
      {105, "Universe", {"UNIV[ERSE]"}},
      {106, "Unlock", {"UNLOCK"}},
      {107, "Unpark", {"UNPARK"}},
      {108, "Update", {"UP[DATE]"}},
      {111, "Wait", {"W[AIT]"}},
      {112, "*", {"*"}},
      {113, "Write", {"WR[ITE]"}},
      {114, "Zone", {"ZO[NE]"}},
  };
  return words;
}

quint32 Id(int n) { return 0x7FFF0000u + quint32(n); }

// What the head of the text reads as, and what is left.
QPair<quint32, QString> Read(const QString& text) {
  TalvicCursor cursor(text);
  const quint32 id = quint32(cursor.ParseToken());
  return {id, cursor.Rest().toString()};
}

}  // namespace

class TalvicKeywordsTest : public QObject {
  Q_OBJECT
 private slots:
  // Every written form of every keyword: the shortest, each longer one up to the full word, in
  // upper, lower and mixed case; the whole form is taken and nothing else.
  void everyFormOfEveryKeyword_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint32>("id");
    for (const Keyword& word : Vocabulary()) {
      for (const QString& form : word.forms) {
        const qsizetype bracket = form.indexOf(u'[');
        const QString required = bracket < 0 ? form : form.left(bracket);
        const QString optional = bracket < 0 ? QString() : form.mid(bracket + 1).chopped(1);
        for (qsizetype extra = 0; extra <= optional.size(); ++extra) {
          const QString spelled = required + optional.left(extra);
          QString mixed = spelled.toLower();
          mixed[0] = mixed[0].toUpper();
          for (const QString& variant : {spelled, spelled.toLower(), mixed})
            QTest::addRow("%s as %s", word.display, qPrintable(variant)) << variant << Id(word.n);
        }
      }
    }
  }
  void everyFormOfEveryKeyword() {
    QFETCH(QString, text);
    QFETCH(quint32, id);
    QCOMPARE(Read(text), qMakePair(id, QString()));
    // No word boundary: what follows stays for the next token.
    QCOMPARE(Read(text + QStringLiteral("{")), qMakePair(id, QStringLiteral("{")));
  }

  void displayTexts() {
    for (const Keyword& word : Vocabulary()) {
      QCOMPARE(Talvic::KeywordForID(Id(word.n)), QString::fromLatin1(word.display));
      QCOMPARE(Talvic::KeywordForID(Talvic::Token(Id(word.n))), QString::fromLatin1(word.display));
    }
    QCOMPARE(Talvic::KeywordForID(Talvic::Token::FL), QStringLiteral("FL"));
  }

  void idsWithoutText_data() {
    QTest::addColumn<quint32>("id");
    for (const int n : {3, 8, 46, 57, 81, 82, 83, 84, 100, 101, 109, 110, 115}) QTest::addRow("%d", n) << Id(n);
    QTest::newRow("no keyword") << quint32(0x7FFFFFFE);
    QTest::newRow("zero") << quint32(0);
  }
  void idsWithoutText() {
    QFETCH(quint32, id);
    QCOMPARE(Talvic::KeywordForID(id), QStringLiteral("{unknown token %1}").arg(id));
  }

  // Where forms overlap, the fixed order of trial decides.
  void overlaps_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint32>("id");
    QTest::addColumn<QString>("rest");
    QTest::newRow("Con is Contact") << "Con" << Id(15) << "";
    QTest::newRow("Contr is Control") << "Contr" << Id(16) << "";
    QTest::newRow("Sta is Start") << "Sta" << Id(96) << "";
    QTest::newRow("Star is Start") << "Star" << Id(96) << "";
    QTest::newRow("Stat is Station") << "Stat" << Id(97) << "";
    QTest::newRow("Sto is Stop") << "Sto" << Id(98) << "";
    QTest::newRow("Action leaves on") << "Action" << Id(0) << "on";
    QTest::newRow("Cueing leaves ing") << "Cueing" << Id(17) << "ing";
    QTest::newRow("Offset before Off") << "OFFSET" << Id(62) << "";
    QTest::newRow("Offs is Off") << "Offs" << Id(63) << "s";
    QTest::newRow("Presets is Preset") << "Presets" << Id(73) << "s";
    QTest::newRow("Pressed is Press") << "Pressed" << Id(74) << "ed";
    QTest::newRow("Selfish is Self") << "Selfish" << Id(90) << "ish";
    QTest::newRow("Settle is Set") << "Settle" << Id(92) << "tle";
    QTest::newRow("!== is != then =") << "!==" << Id(61) << "=";
    QTest::newRow("=== is == then =") << "===" << Id(28) << "=";
    QTest::newRow("+++ is ++ then +") << "+++" << Id(59) << "+";
    QTest::newRow("--- is -- then -") << "---" << Id(75) << "-";
    QTest::newRow("<> is < then >") << "<>" << Id(45) << ">";
    QTest::newRow("Del is no keyword") << "Del" << 0x7FFFFFFEu << "Del";
    QTest::newRow("brace") << "{1}" << 0x7FFFFFFEu << "{1}";
    QTest::newRow("H") << "Hello" << 0x7FFFFFFEu << "Hello";
    QTest::newRow("V") << "Vx" << 0x7FFFFFFEu << "Vx";
    QTest::newRow("X") << "X" << 0x7FFFFFFEu << "X";
    QTest::newRow("Y") << "Yes" << 0x7FFFFFFEu << "Yes";
    QTest::newRow("blank first") << " Cue" << 0x7FFFFFFEu << " Cue";
    QTest::newRow("empty") << "" << 0x7FFFFFFEu << "";
    // Only the ASCII letters fold: no other script's letter reads as one of the language's.
    QTest::newRow("dotless i") << QString::fromUtf8("ıf") << 0x7FFFFFFEu << QString::fromUtf8("ıf");
    QTest::newRow("kelvin sign") << QString::fromUtf8("\u212A") << 0x7FFFFFFEu << QString::fromUtf8("\u212A");
    QTest::newRow("long s") << QString::fromUtf8("ſet") << 0x7FFFFFFEu << QString::fromUtf8("ſet");
  }
  void overlaps() {
    QFETCH(QString, text);
    QFETCH(quint32, id);
    QFETCH(QString, rest);
    QCOMPARE(Read(text), qMakePair(id, rest));
  }
};

VS_TEST(TalvicKeywordsTest)
#include "TalvicKeywords_test.moc"
