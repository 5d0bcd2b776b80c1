#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include "DebugExtensions.h"
#include "EventLoopWait.h"
#include "PreferencesModule.h"
#include "ScopedLog.h"
#include "TestRegistry.h"

using PreferencesModule::Prefs;

namespace {
const QString kApp = QStringLiteral("Vestro Studio 2");

QByteArray ReadPrefsFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QByteArray("<unreadable>");
  return file.readAll();
}

bool WritePrefsFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QJsonObject ParseObject(const QByteArray& text) { return QJsonDocument::fromJson(text).object(); }

}  // namespace

class PreferencesModuleTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> mConfig;
  QByteArray mOldConfigHome;

  QString Folder() const { return mConfig->path() + QLatin1Char('/') + kApp; }
  QString PrefFile() const { return Folder() + QLatin1Char('/') + kApp + QStringLiteral(".pref"); }

  // A store loaded from a file holding the given text.
  std::unique_ptr<Prefs> LoadedFrom(const QByteArray& text, bool* loaded = nullptr) {
    QDir().mkpath(Folder());
    if (!WritePrefsFile(PrefFile(), text)) return nullptr;
    auto prefs = std::make_unique<Prefs>(kApp);
    const bool result = prefs->Load();
    if (loaded) *loaded = result;
    return prefs;
  }

 private slots:
  void init() {
    mConfig = std::make_unique<QTemporaryDir>();
    QVERIFY(mConfig->isValid());
    mOldConfigHome = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", mConfig->path().toLocal8Bit());
  }

  void cleanup() {
    if (mOldConfigHome.isNull())
      qunsetenv("XDG_CONFIG_HOME");
    else
      qputenv("XDG_CONFIG_HOME", mOldConfigHome);
    mConfig.reset();
  }

  void firstStartCreatesFolderThenFile() {
    Prefs prefs(kApp);
    QVERIFY(!prefs.Load());
    QVERIFY(QFileInfo(Folder()).isDir());
    QVERIFY(!QFile::exists(PrefFile()));
    QCOMPARE(prefs.IntegerValue(QStringLiteral("width"), 640), 640);
    QCOMPARE(prefs.StringValue(QStringLiteral("name"), QStringLiteral("none")), QStringLiteral("none"));
    QCOMPARE(prefs.BooleanValue(QStringLiteral("flag"), true), true);
    QVERIFY(prefs.StringArrayValue(QStringLiteral("list")).isEmpty());

    prefs.SetIntegerValue(QStringLiteral("width"), 800);
    QVERIFY(prefs.Save());
    Prefs again(kApp);
    QVERIFY(again.Load());
    QCOMPARE(again.IntegerValue(QStringLiteral("width"), 0), 800);
  }

  void blankFileIsAnEmptyStore_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("zero bytes") << QByteArray();
    QTest::newRow("white space") << QByteArray(" \n\t\r\n ");
  }

  void blankFileIsAnEmptyStore() {
    QFETCH(QByteArray, text);
    bool loaded = false;
    auto prefs = LoadedFrom(text, &loaded);
    QVERIFY(prefs);
    QVERIFY(loaded);
    QVERIFY_THROWS_EXCEPTION(PreferencesModule::PreferenceNotFoundException, prefs->Get(QStringLiteral("a")));
    QVERIFY(prefs->Save());
    QCOMPARE(ParseObject(ReadPrefsFile(PrefFile())), QJsonObject());
  }

  void loadReplacesTheStore() {
    QDir().mkpath(Folder());
    QVERIFY(WritePrefsFile(PrefFile(), "  {\"kept\": \"yes\"}  \n"));
    Prefs prefs(kApp);
    prefs.SetStringValue(QStringLiteral("before"), QStringLiteral("x"));
    QVERIFY(prefs.Load());
    QCOMPARE(prefs.StringValue(QStringLiteral("kept"), QString()), QStringLiteral("yes"));
    QVERIFY_THROWS_EXCEPTION(PreferencesModule::PreferenceNotFoundException, prefs.Get(QStringLiteral("before")));
  }

  // Each setter tells the listener of a change; setting what a key already holds tells nothing.
  void changesAreTold() {
    Prefs prefs(kApp);
    prefs.Load();
    int told = 0;
    prefs.SetChangeListener([&told] { ++told; });
    prefs.SetStringValue(QStringLiteral("name"), QStringLiteral("Ann"));
    prefs.SetIntegerValue(QStringLiteral("width"), 700);
    prefs.SetBooleanValue(QStringLiteral("auto"), true);
    prefs.StringArrayAppend(QStringLiteral("projects"), QStringLiteral("/home/ann/Gala.vs2"));
    prefs.JSONArrayAppend(QStringLiteral("remotes"), QJsonObject{{QStringLiteral("host"), QStringLiteral("10.0.0.5")}});
    prefs[QStringLiteral("entry")] = QStringLiteral("x");
    QCOMPARE(told, 6);
    prefs.SetStringValue(QStringLiteral("name"), QStringLiteral("Ann"));
    prefs.SetIntegerValue(QStringLiteral("width"), 700);
    QCOMPARE(told, 6);
    prefs.SetChangeListener({});
    prefs.SetIntegerValue(QStringLiteral("width"), 800);
    QCOMPARE(told, 6);
  }

  void savedFileEncodesEachKind() {
    Prefs prefs(kApp);
    prefs.Load();
    const QJsonObject item{{QStringLiteral("host"), QStringLiteral("10.0.0.5")}, {QStringLiteral("port"), 80}};
    prefs.SetStringValue(QStringLiteral("text"), QStringLiteral("Grüße"));
    prefs.SetIntegerValue(QStringLiteral("big"), Q_INT64_C(9007199254740993));
    prefs.SetIntegerValue(QStringLiteral("negative"), -5);
    prefs.SetBooleanValue(QStringLiteral("yes"), true);
    prefs.SetBooleanValue(QStringLiteral("no"), false);
    prefs.SetStringArrayValue(QStringLiteral("texts"), {QStringLiteral("b"), QStringLiteral("a")});
    prefs.SetStringArrayValue(QStringLiteral("noTexts"), {});
    prefs.SetJSONArrayValue(QStringLiteral("items"), {item, QJsonArray{1, 2}});
    prefs.SetJSONArrayValue(QStringLiteral("noItems"), {});
    prefs.Set(QStringLiteral("real"), 2.5);
    prefs[QStringLiteral("looked")] = QStringLiteral("up");
    QVERIFY(prefs.Save());

    const QByteArray text = ReadPrefsFile(PrefFile());
    // The expanded form, one member a line, with integers written exactly.
    QVERIFY(text.count('\n') > 10);
    QVERIFY(text.contains("\"big\": 9007199254740993"));
    QVERIFY(text.contains("\"yes\": 1"));
    QVERIFY(text.contains("\"no\": 0"));
    QVERIFY(!text.contains("true"));
    QVERIFY(!text.contains("false"));
    const QJsonObject expected{
        {QStringLiteral("text"), QStringLiteral("Grüße")},
        {QStringLiteral("big"), Q_INT64_C(9007199254740993)},
        {QStringLiteral("negative"), -5},
        {QStringLiteral("yes"), 1},
        {QStringLiteral("no"), 0},
        {QStringLiteral("texts"), QJsonArray{QStringLiteral("b"), QStringLiteral("a")}},
        {QStringLiteral("noTexts"), QJsonObject()},
        {QStringLiteral("items"), QJsonArray{item, QJsonArray{1, 2}}},
        {QStringLiteral("noItems"), QJsonObject()},
        {QStringLiteral("real"), 2.5},
        {QStringLiteral("looked"), QStringLiteral("up")},
    };
    QCOMPARE(ParseObject(text), expected);

    Prefs again(kApp);
    QVERIFY(again.Load());
    QCOMPARE(again.IntegerValue(QStringLiteral("big"), 0), Q_INT64_C(9007199254740993));
    QCOMPARE(again.StringValue(QStringLiteral("text"), QString()), QStringLiteral("Grüße"));
    QCOMPARE(again.StringArrayValue(QStringLiteral("texts")), QStringList({QStringLiteral("b"), QStringLiteral("a")}));
    QCOMPARE(again.JSONArrayValue(QStringLiteral("items")), QList<QJsonValue>({item, QJsonArray{1, 2}}));
    QVERIFY(again.JSONArrayValue(QStringLiteral("noItems")).isEmpty());
    QCOMPARE(QJsonValue(again[QStringLiteral("looked")]), QJsonValue(QStringLiteral("up")));
  }

  void booleanReadsStoredIntegers_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("expected");
    QTest::newRow("0") << QByteArray("0") << false;
    QTest::newRow("1") << QByteArray("1") << true;
    QTest::newRow("7") << QByteArray("7") << true;
    QTest::newRow("-1") << QByteArray("-1") << true;
    QTest::newRow("literal true") << QByteArray("true") << true;
    QTest::newRow("literal false") << QByteArray("false") << false;
  }

  void booleanReadsStoredIntegers() {
    QFETCH(QByteArray, stored);
    QFETCH(bool, expected);
    auto prefs = LoadedFrom("{\"k\": " + stored + "}");
    QVERIFY(prefs);
    QCOMPARE(prefs->BooleanValue(QStringLiteral("k"), !expected), expected);
  }

  void booleanIsWrittenAsInteger() {
    Prefs prefs(kApp);
    prefs.SetBooleanValue(QStringLiteral("k"), true);
    QCOMPARE(prefs.IntegerValue(QStringLiteral("k"), 0), 1);
    QCOMPARE(prefs.Get(QStringLiteral("k")), QJsonValue(1));
    prefs.SetBooleanValue(QStringLiteral("k"), false);
    QCOMPARE(prefs.Get(QStringLiteral("k")), QJsonValue(0));
    QCOMPARE(prefs.BooleanValue(QStringLiteral("k"), true), false);
  }

  // Values another kind of setter wrote: conversions must stay defined for anything a hand-edited
  // file holds.
  void integerConversions_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("largest") << QByteArray("9223372036854775807") << std::numeric_limits<qint64>::max();
    QTest::newRow("smallest") << QByteArray("-9223372036854775808") << std::numeric_limits<qint64>::min();
    QTest::newRow("fraction truncates") << QByteArray("2.9") << qint64(2);
    QTest::newRow("negative fraction") << QByteArray("-2.9") << qint64(-2);
    QTest::newRow("huge double") << QByteArray("1e300") << std::numeric_limits<qint64>::max();
    QTest::newRow("huge negative") << QByteArray("-1e300") << std::numeric_limits<qint64>::min();
    QTest::newRow("number text") << QByteArray("\" 42 \"") << qint64(42);
    QTest::newRow("other text") << QByteArray("\"abc\"") << qint64(0);
    QTest::newRow("null") << QByteArray("null") << qint64(0);
  }

  void integerConversions() {
    QFETCH(QByteArray, stored);
    QFETCH(qint64, expected);
    auto prefs = LoadedFrom("{\"k\": " + stored + "}");
    QVERIFY(prefs);
    QCOMPARE(prefs->IntegerValue(QStringLiteral("k"), -7), expected);
  }

  void emptyListIsWrittenAsObject() {
    Prefs prefs(kApp);
    prefs.SetStringArrayValue(QStringLiteral("recent"), {});
    QCOMPARE(prefs.Get(QStringLiteral("recent")), QJsonValue(QJsonObject()));
    QVERIFY(prefs.StringArrayValue(QStringLiteral("recent")).isEmpty());
    prefs.StringArrayAppend(QStringLiteral("recent"), QStringLiteral("t"));
    QCOMPARE(prefs.Get(QStringLiteral("recent")), QJsonValue(QJsonArray{QStringLiteral("t")}));
  }

  void appendAddsAtTheEnd() {
    Prefs prefs(kApp);
    prefs.StringArrayAppend(QStringLiteral("texts"), QStringLiteral("one"));
    QCOMPARE(prefs.StringArrayValue(QStringLiteral("texts")), QStringList{QStringLiteral("one")});
    prefs.StringArrayAppend(QStringLiteral("texts"), QStringLiteral("two"));
    QCOMPARE(prefs.StringArrayValue(QStringLiteral("texts")),
             QStringList({QStringLiteral("one"), QStringLiteral("two")}));

    const QJsonObject first{{QStringLiteral("n"), 1}}, second{{QStringLiteral("n"), 2}};
    prefs.JSONArrayAppend(QStringLiteral("items"), first);
    QCOMPARE(prefs.JSONArrayValue(QStringLiteral("items")), QList<QJsonValue>{first});
    prefs.JSONArrayAppend(QStringLiteral("items"), second);
    QCOMPARE(prefs.JSONArrayValue(QStringLiteral("items")), QList<QJsonValue>({first, second}));
  }

  void missingKeyRaises() {
    Prefs prefs(kApp);
    try {
      prefs.Get(QStringLiteral("abc"));
      QFAIL("a missing key must raise");
    } catch (const PreferencesModule::PreferenceNotFoundException& e) {
      QCOMPARE(e.Message(), QStringLiteral("Preference value 'abc' does not exist."));
      QCOMPARE(e.ErrorNumber(), 0);
    }
    const Prefs& constPrefs = prefs;
    QVERIFY_THROWS_EXCEPTION(PreferencesModule::PreferenceNotFoundException, constPrefs[QStringLiteral("abc")]);
    QVERIFY_THROWS_EXCEPTION(PreferencesModule::PreferenceNotFoundException,
                             static_cast<QJsonValue>(prefs[QStringLiteral("abc")]));
  }

  void gettersNeverStoreTheirDefault() {
    Prefs prefs(kApp);
    QCOMPARE(prefs.IntegerValue(QStringLiteral("k"), 5), 5);
    QCOMPARE(prefs.StringValue(QStringLiteral("k"), QStringLiteral("d")), QStringLiteral("d"));
    QCOMPARE(prefs.BooleanValue(QStringLiteral("k"), true), true);
    QVERIFY(prefs.StringArrayValue(QStringLiteral("k")).isEmpty());
    QVERIFY(prefs.JSONArrayValue(QStringLiteral("k")).isEmpty());
    QVERIFY_THROWS_EXCEPTION(PreferencesModule::PreferenceNotFoundException, prefs.Get(QStringLiteral("k")));
  }

  void settersReplaceAnyKind() {
    Prefs prefs(kApp);
    prefs.SetStringArrayValue(QStringLiteral("k"), {QStringLiteral("a")});
    prefs.SetIntegerValue(QStringLiteral("k"), 3);
    QCOMPARE(prefs.Get(QStringLiteral("k")), QJsonValue(3));
    prefs.SetStringValue(QStringLiteral("k"), QStringLiteral("s"));
    QCOMPARE(prefs.Get(QStringLiteral("k")), QJsonValue(QStringLiteral("s")));
    prefs.Set(QStringLiteral("k"), QJsonArray{true});
    QCOMPARE(prefs.Get(QStringLiteral("k")), QJsonValue(QJsonArray{true}));
  }

  void listOfWrongKindIsATypeError_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("asTexts");
    QTest::newRow("text as text list") << QByteArray("\"abc\"") << true;
    QTest::newRow("number as JSON list") << QByteArray("5") << false;
    QTest::newRow("numbers inside JSON list") << QByteArray("[{}, 1]") << false;
    QTest::newRow("objects inside text list") << QByteArray("[\"a\", {}]") << true;
  }

  void listOfWrongKindIsATypeError() {
    QFETCH(QByteArray, stored);
    QFETCH(bool, asTexts);
    auto prefs = LoadedFrom("{\"k\": " + stored + "}");
    QVERIFY(prefs);
    const QString key = QStringLiteral("k");
    if (asTexts) {
      QVERIFY_THROWS_EXCEPTION(PreferencesModule::PreferenceTypeException, prefs->StringArrayValue(key));
      QVERIFY_THROWS_EXCEPTION(PreferencesModule::PreferenceTypeException,
                               prefs->StringArrayAppend(key, QStringLiteral("x")));
    } else {
      QVERIFY_THROWS_EXCEPTION(PreferencesModule::PreferenceTypeException, prefs->JSONArrayValue(key));
      QVERIFY_THROWS_EXCEPTION(PreferencesModule::PreferenceTypeException, prefs->JSONArrayAppend(key, QJsonObject()));
    }
    // The failed append left the stored value alone.
    QCOMPARE(prefs->Get(key), QJsonDocument::fromJson("{\"k\": " + stored + "}").object().value(key));
  }

  void jsonListTakesOnlyContainers() {
    Prefs prefs(kApp);
    QVERIFY_THROWS_EXCEPTION(PreferencesModule::PreferenceTypeException,
                             prefs.SetJSONArrayValue(QStringLiteral("k"), {QJsonObject(), QJsonValue(3)}));
    QVERIFY_THROWS_EXCEPTION(PreferencesModule::PreferenceTypeException,
                             prefs.JSONArrayAppend(QStringLiteral("k"), QStringLiteral("text")));
    QVERIFY_THROWS_EXCEPTION(PreferencesModule::PreferenceNotFoundException, prefs.Get(QStringLiteral("k")));
  }

  void saveBeforeLoadWritesNothing() {
    Prefs prefs(kApp);
    prefs.SetIntegerValue(QStringLiteral("k"), 1);
    QVERIFY(!prefs.Save());
    QVERIFY(!QFile::exists(Folder()));
  }

  void saveFailsWhenTheFolderHasGone() {
    Prefs prefs(kApp);
    prefs.Load();
    QVERIFY(QDir(Folder()).removeRecursively());
    QVERIFY(!prefs.Save());
  }

  // Writes asked for in the background reach the file whole and in order. A Save waits for the one
  // under way and takes the place of those not yet made: the file holds its text when it returns.
  void backgroundSavesKeepTheirOrder() {
    std::unique_ptr<Prefs> prefs = LoadedFrom("{}");
    QVERIFY(prefs);
    const auto stored = [this] { return ParseObject(ReadPrefsFile(PrefFile())).value(QStringLiteral("n")).toInt(-1); };
    for (int i = 0; i < 200; ++i) {
      prefs->SetIntegerValue(QStringLiteral("n"), i);
      if (i % 7 == 6) {
        QVERIFY(prefs->Save());
        QCOMPARE(stored(), i);
      } else {
        prefs->SaveInBackground();
      }
    }
    // The last one asked for is the last one made.
    QVERIFY(EventLoopWait::Until([&] { return stored() == 199; }, 10000));
  }

  void saveReplacesTheWholeFile() {
    QDir().mkpath(Folder());
    QVERIFY(WritePrefsFile(PrefFile(), "{\"a\": 1, \"b\": 2}"));
    Prefs prefs(kApp);
    QVERIFY(prefs.Load());
    prefs.SetIntegerValue(QStringLiteral("a"), 5);
    QVERIFY(prefs.Save());
    QCOMPARE(ParseObject(ReadPrefsFile(PrefFile())), QJsonObject({{QStringLiteral("a"), 5}, {QStringLiteral("b"), 2}}));
    // Nothing of the temporary file is left beside it.
    QCOMPARE(QDir(Folder()).entryList(QDir::Files), QStringList{kApp + QStringLiteral(".pref")});
  }

  void malformedFileIsKeptAside_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("cut short") << QByteArray("{\"a\": 1,");
    QTest::newRow("not JSON") << QByteArray("width=800\n");
    QTest::newRow("array") << QByteArray("[1, 2]");
    QTest::newRow("scalar") << QByteArray("42");
    QTest::newRow("trailing text") << QByteArray("{\"a\": 1} x");
    QTest::newRow("invalid UTF-8") << QByteArray("{\"a\": \"\xff\xfe\"}");
  }

  void malformedFileIsKeptAside() {
    QFETCH(QByteArray, text);
    QDir().mkpath(Folder());
    QVERIFY(WritePrefsFile(PrefFile(), text));
    Prefs prefs(kApp);
    prefs.SetStringValue(QStringLiteral("meanwhile"), QStringLiteral("kept"));
    ScopedLog log;
    QVERIFY(!prefs.Load());
    QCOMPARE(prefs.StringValue(QStringLiteral("meanwhile"), QString()), QStringLiteral("kept"));

    const QString aside = PrefFile() + QStringLiteral(".unreadable");
    QCOMPARE(prefs.UnreadableFileMovedTo(), aside);
    QCOMPARE(ReadPrefsFile(aside), text);
    QCOMPARE(log.lines.size(), 1);
    QVERIFY(log.lines.first().contains(aside));

    QVERIFY(prefs.Save());
    QCOMPARE(ReadPrefsFile(aside), text);
    QCOMPARE(ParseObject(ReadPrefsFile(PrefFile())),
             QJsonObject({{QStringLiteral("meanwhile"), QStringLiteral("kept")}}));
  }

  void earlierUnreadableFileIsNotReplaced() {
    QDir().mkpath(Folder());
    const QString aside = PrefFile() + QStringLiteral(".unreadable");
    QVERIFY(WritePrefsFile(aside, "first"));
    QVERIFY(WritePrefsFile(PrefFile(), "second"));
    Prefs prefs(kApp);
    QVERIFY(!prefs.Load());
    QCOMPARE(prefs.UnreadableFileMovedTo(), aside + QStringLiteral(".1"));
    QCOMPARE(ReadPrefsFile(aside), QByteArray("first"));
    QCOMPARE(ReadPrefsFile(aside + QStringLiteral(".1")), QByteArray("second"));
  }

  void unreadableFileThatCannotMoveIsNeverSaved() {
    QDir().mkpath(Folder());
    // Every name the file could be moved to is taken.
    const QString aside = PrefFile() + QStringLiteral(".unreadable");
    QVERIFY(WritePrefsFile(aside, "old"));
    for (int n = 1; n <= 100; ++n) QVERIFY(WritePrefsFile(aside + QLatin1Char('.') + QString::number(n), "old"));
    QVERIFY(WritePrefsFile(PrefFile(), "{broken"));
    Prefs prefs(kApp);
    ScopedLog log;
    QVERIFY(!prefs.Load());
    QVERIFY(prefs.UnreadableFileMovedTo().isEmpty());
    QCOMPARE(log.lines.size(), 1);
    prefs.SetIntegerValue(QStringLiteral("k"), 1);
    QVERIFY(!prefs.Save());
    QCOMPARE(ReadPrefsFile(PrefFile()), QByteArray("{broken"));
  }

  void fileThatCannotBeOpenedRaisesAndIsNeverSaved() {
    // A folder where the file belongs cannot be opened as a file, whoever runs the test.
    QVERIFY(QDir().mkpath(PrefFile()));
    Prefs prefs(kApp);
    QVERIFY_THROWS_EXCEPTION(PreferencesModule::PreferenceFileException, prefs.Load());
    QVERIFY(!prefs.Save());
    QVERIFY(QFileInfo(PrefFile()).isDir());
  }

  void initializeInstallsAFreshStore() {
    PreferencesModule::Initialize(kApp);
    Prefs* first = PreferencesModule::Preferences();
    QVERIFY(first);
    first->SetIntegerValue(QStringLiteral("k"), 1);
    QVERIFY(!first->Save());
    PreferencesModule::Initialize(kApp);
    QVERIFY(PreferencesModule::Preferences());
    QCOMPARE(PreferencesModule::Preferences()->IntegerValue(QStringLiteral("k"), 0), 0);
  }
};

VS_TEST(PreferencesModuleTest)
#include "PreferencesModule_test.moc"
