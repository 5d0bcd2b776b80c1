#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "DebugExtensions.h"
#include "HelpExtensions.h"
#include "RuntimeException.h"
#include "ScopedLog.h"
#include "TestRegistry.h"
#include "TestSupport.h"

namespace {
const QString kErrorLine = QStringLiteral("Error in reading Help Text file");

QVariantMap AsVariantMap(const QHash<QString, QString>& database) {
  QVariantMap map;
  for (auto it = database.cbegin(); it != database.cend(); ++it) map.insert(it.key(), it.value());
  return map;
}

QString Link(const QString& address, const QString& label) {
  return QStringLiteral("<li><a href=https://%1 target=_blank>%2</a></li>").arg(address, label);
}
}  // namespace

class HelpExtensionsTest : public QObject {
  Q_OBJECT

  QTemporaryDir mResources;

  bool WriteTable(const QByteArray& bytes) {
    QFile file(mResources.path() + QStringLiteral("/Help Text.tsv"));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
  }

 private slots:
  void cleanup() { QFile::remove(mResources.path() + QStringLiteral("/Help Text.tsv")); }

  void readsTheTable_data() {
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QVariantMap>("expected");
    QTest::addColumn<int>("errorLines");
    const QByteArray header = "Key\tText\tLink 1\tLink 2\n";

    QTest::newRow("header only") << QByteArray("Key\tText") << QVariantMap() << 1;
    QTest::newRow("header and line end") << header << QVariantMap() << 1;
    QTest::newRow("empty file") << QByteArray() << QVariantMap() << 1;
    QTest::newRow("header never stored") << QByteArray("cues\tHeader\ncue-name\tName\n")
                                         << QVariantMap{{"cue-name", "Name "}} << 0;
    QTest::newRow("text without links") << header + "K\tT" << QVariantMap{{"K", "T "}} << 0;
    QTest::newRow("two links") << header + "K\tT\ta.com/x:First\tb.org:Second\n"
                               << QVariantMap{{"K",
                                               "T <ul>" + Link("a.com/x", "First") + Link("b.org", "Second") + "</ul>"}}
                               << 0;
    QTest::newRow("empty link cell ends the links")
        << header + "K\tT\ta.com:First\t\tb.org:Second\n"
        << QVariantMap{{"K", "T <ul>" + Link("a.com", "First") + "</ul>"}} << 0;
    QTest::newRow("quoted empty link cell ends the links") << header + "K\tT\t\"\"\tb.org:Second\n"
                                                           << QVariantMap{{"K", "T "}} << 0;
    QTest::newRow("link without colon") << header + "K\tT\ta.com/page\n"
                                        << QVariantMap{{"K", "T <ul>" + Link("a.com/page", "") + "</ul>"}} << 0;
    QTest::newRow("third part dropped") << header + "K\tT\ta.com:Label:extra\n"
                                        << QVariantMap{{"K", "T <ul>" + Link("a.com", "Label") + "</ul>"}} << 0;
    QTest::newRow("example link") << header + "rules\tRules.\tlocalhost//example/:Add an example\n"
                                  << QVariantMap{{"rules", "Rules. <ul>" +
                                                               Link("localhost//example/", "Add an example") + "</ul>"}}
                                  << 0;
    QTest::newRow("later row wins") << header + "K\tfirst\nK\tsecond\n" << QVariantMap{{"K", "second "}} << 0;
    QTest::newRow("quoted text") << header + "K\t\"Press \"\"Go\"\" now\"\n"
                                 << QVariantMap{{"K", "Press \"Go\" now "}} << 0;
    QTest::newRow("lone quote") << header + "K\t\"\n" << QVariantMap{{"K", " "}} << 0;
    QTest::newRow("quoted link") << header + "K\tT\t\"a.com:Say \"\"hi\"\"\"\n"
                                 << QVariantMap{{"K", "T <ul>" + Link("a.com", "Say \"hi\"") + "</ul>"}} << 0;
    QTest::newRow("tab inside a cell shifts the rest")
        << header + "K\tone\ttwo\n"
        << QVariantMap{{"K", "one <ul>" + Link("two", "") + "</ul>"}} << 0;
    QTest::newRow("empty line in the middle") << header + "A\tx\n\nB\ty\n"
                                              << QVariantMap{{"A", "x "}, {"B", "y "}} << 1;
    QTest::newRow("line without a tab") << header + "A\tx\nnot a row\nB\ty" << QVariantMap{{"A", "x "}, {"B", "y "}}
                                        << 1;
    QTest::newRow("key kept as written") << header + " K \tT\n" << QVariantMap{{" K ", "T "}} << 0;
    QTest::newRow("CRLF line ends") << QByteArray("h\tx\r\nA\tx\r\nB\ty\r\n") << QVariantMap{{"A", "x "}, {"B", "y "}}
                                    << 0;
    QTest::newRow("CR line ends") << QByteArray("h\tx\rA\tx\rB\ty\r") << QVariantMap{{"A", "x "}, {"B", "y "}} << 0;
    QTest::newRow("beyond ASCII as references")
        << header + "K\tcaf\xc3\xa9 \xf0\x9f\x98\x80\tex.com:\xc3\x9c\n"
        << QVariantMap{{"K", "caf&#233; &#128512; <ul>" + Link("ex.com", "&#220;") + "</ul>"}} << 0;
    QTest::newRow("markup passes") << header + "K\tSends <code>LOAD CONFIG</code>.\n"
                                   << QVariantMap{{"K", "Sends <code>LOAD CONFIG</code>. "}} << 0;
    QTest::newRow("invalid UTF-8 does not stop reading") << header + "K\t\xff\xfe\nL\tok\n"
                                                         << QVariantMap{{"K", "&#65533;&#65533; "}, {"L", "ok "}} << 0;
  }

  void readsTheTable() {
    QFETCH(QByteArray, table);
    QFETCH(QVariantMap, expected);
    QFETCH(int, errorLines);
    QVERIFY(WriteTable(table));
    ScopedLog log;
    HelpExtensions::HelpTextDatabaseInit(mResources.path());
    QCOMPARE(AsVariantMap(HelpExtensions::HelpTextDatabase()), expected);
    QCOMPARE(log.lines, QStringList(errorLines, kErrorLine));
  }

  void missingTableLeavesAnEmptyDatabase_data() {
    QTest::addColumn<bool>("noFolder");
    QTest::newRow("no table") << false;
    QTest::newRow("no folder") << true;
  }

  void missingTableLeavesAnEmptyDatabase() {
    QFETCH(bool, noFolder);
    QVERIFY(WriteTable("h\tx\nA\tx\n"));
    HelpExtensions::HelpTextDatabaseInit(mResources.path());
    QVERIFY(HelpExtensions::HelpTextDatabase().contains(QStringLiteral("A")));
    cleanup();
    ScopedLog log;
    HelpExtensions::HelpTextDatabaseInit(noFolder ? QString() : mResources.path());
    QVERIFY(HelpExtensions::HelpTextDatabase().isEmpty());
    QVERIFY(log.lines.isEmpty());
  }

  void unreadableTableRaises() {
    const QString table = mResources.path() + QStringLiteral("/Help Text.tsv");
    QVERIFY(QDir().mkpath(table));
    QVERIFY_THROWS_EXCEPTION(RuntimeException, HelpExtensions::HelpTextDatabaseInit(mResources.path()));
    QVERIFY(HelpExtensions::HelpTextDatabase().isEmpty());
    QVERIFY(QDir(table).removeRecursively());
  }

  // The table the program ships: every row reads, no key is given twice, and the list editors'
  // titles carry the link that creates an example item.
  void shippedTableReadsWhole() {
    QFile file(TestSupport::ResourcesDir() + QStringLiteral("/Help Text.tsv"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(1);
    ScopedLog log;
    HelpExtensions::HelpTextDatabaseInit();
    QVERIFY2(log.lines.isEmpty(), qPrintable(log.lines.join(QLatin1Char('\n'))));
    QCOMPARE(HelpExtensions::HelpTextDatabase().size(), lines.size());
    static const QRegularExpression exampleLink(QStringLiteral("<a href=https://[^ ]*//example/ "));
    for (const char* key : {"rules", "timers"})
      QVERIFY2(HelpExtensions::HelpTextDatabase().value(QLatin1String(key)).contains(exampleLink), key);
  }
};

VS_TEST(HelpExtensionsTest)
#include "HelpExtensions_test.moc"
