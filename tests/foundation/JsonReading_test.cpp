#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <algorithm>
#include <limits>

#include "JsonReading.h"
#include "ProcessorTime.h"
#include "ScopedLog.h"
#include "TestRegistry.h"

namespace {
// `depth` lists, one inside the other, around `core`.
QByteArray Nested(int depth, const QByteArray& open = "[", const QByteArray& close = "]",
                  const QByteArray& core = QByteArray()) {
  return open.repeated(depth) + core + close.repeated(depth);
}

// Keys out of order and a closing bracket inside a text.
const char kOrdered[] = "{\"b\":[1,{\"c\":\"]\"}],\"a\":true}";

QByteArray NestedObjects(int depth) {
  QByteArray text;
  for (int i = 0; i < depth; ++i) text += "{\"a\":";
  return text + "1" + QByteArray("}").repeated(depth);
}

// The processor time ParseOrdered takes over the text, in milliseconds, the less of two runs; -1
// when it refuses it.
qint64 JsonReadingOrderedMs(const QByteArray& text) {
  qint64 least = std::numeric_limits<qint64>::max();
  for (int run = 0; run < 2; ++run) {
    bool refused = false;
    least = std::min(least, ProcessorTime::ThreadMsOf([&] { refused = JsonReading::ParseOrdered(text).is_discarded(); }));
    if (refused) return -1;
  }
  return least;
}

// `objects` objects of `members` members each, keys of one width ("k0000" …), in a list.
QByteArray JsonReadingObjects(int objects, int members) {
  QByteArray object = "{";
  for (int i = 0; i < members; ++i)
    object += (i ? ",\"k" : "\"k") + QByteArray::number(i).rightJustified(4, '0') + "\":" + QByteArray::number(i % 10);
  object += "}";
  QByteArray text = "[" + object;
  for (int i = 1; i < objects; ++i) text += "," + object;
  return text + "]";
}
}  // namespace

class JsonReadingTest : public QObject {
  Q_OBJECT

 private slots:
  // Every reader is given the same text and must agree: taken up to the bound, refused with a
  // reason past it, whatever the kind of container and whatever brackets texts hold.
  void nesting_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("refused");
    const int bound = JsonReading::kDeepestNesting;
    QTest::newRow("lists at the bound") << Nested(bound) << false;
    QTest::newRow("lists one past") << Nested(bound + 1) << true;
    QTest::newRow("objects at the bound") << NestedObjects(bound) << false;
    QTest::newRow("objects one past") << NestedObjects(bound + 1) << true;
    QTest::newRow("mixed one past") << QByteArray("{\"a\":") + Nested(bound, "[", "]") + "}" << true;
    QTest::newRow("100,000 lists") << Nested(100000) << true;
    QTest::newRow("100,000 unclosed") << QByteArray("[").repeated(100000) << true;
    QTest::newRow("brackets in a text") << QByteArray("[\"") + QByteArray("[{").repeated(5000) + "\"]" << false;
    QTest::newRow("escaped quote keeps the text open")
        << QByteArray("[\"\\\"") + QByteArray("[").repeated(bound + 1) + "\"]" << false;
    QTest::newRow("escaped backslash closes the text") << QByteArray("[\"\\\\\"") + Nested(bound) + "]" << true;
    QTest::newRow("siblings do not add up")
        << QByteArray("[") + Nested(bound - 1).repeated(1000).replace("][", "],[") + "]" << false;
  }
  void nesting() {
    QFETCH(QByteArray, text);
    QFETCH(bool, refused);
    QCOMPARE(!JsonReading::ShapeError(text).isEmpty(), refused);

    QString error;
    const nlohmann::json parsed = JsonReading::Parse(text, &error);
    QCOMPARE(!error.isEmpty(), refused || parsed.is_discarded());
    if (refused) {
      QVERIFY(parsed.is_discarded());
      QVERIFY2(error.contains(QString::number(JsonReading::kDeepestNesting)), qPrintable(error));
    }
    QString orderedError;
    const nlohmann::ordered_json ordered = JsonReading::ParseOrdered(text, &orderedError);
    QCOMPARE(ordered.is_discarded(), parsed.is_discarded());
    QCOMPARE(orderedError, error);
    QString documentError;
    const QJsonDocument document = JsonReading::ParseDocument(text, &documentError);
    if (refused) {
      QVERIFY(document.isNull());
      QCOMPARE(documentError, error);
    }
  }

  // Objects are counted by their own members, whatever lies inside them or around, in every
  // container and every reader; lists are not counted.
  void members_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("refused");
    const qsizetype bound = JsonReading::kMostMembers;
    const auto members = [](qsizetype count, const QByteArray& key = QByteArray()) {
      QByteArray text;
      for (qsizetype i = 0; i < count; ++i)
        text += (i ? ",\"" : "\"") + (key.isEmpty() ? "k" + QByteArray::number(i) : key) + "\":[1,2]";
      return text;
    };
    QTest::newRow("at the bound") << "{" + members(bound) + "}" << false;
    QTest::newRow("one past") << "{" + members(bound + 1) + "}" << true;
    QTest::newRow("300,000") << "{" + members(300000) + "}" << true;
    QTest::newRow("duplicate keys one past") << "{" + members(bound + 1, "a") + "}" << true;
    QTest::newRow("inner object one past") << "[1,{\"x\":{" + members(bound + 1) + "}}]" << true;
    QTest::newRow("inner objects at the bound side by side")
        << "{\"a\":{" + members(bound) + "},\"b\":{" + members(bound) + "}}" << false;
    QTest::newRow("members of inner objects are theirs")
        << "{\"a\":{" + members(bound - 1) + "}," + members(bound - 1) + "}" << false;
    QTest::newRow("commas in texts and keys")
        << "{\"a,b,c\":\"" + QByteArray(",").repeated(5000) + "\",\"x\\\",,\":1}" << false;
    QTest::newRow("a list of 300,000") << "[" + QByteArray("0,").repeated(300000) + "0]" << false;
  }
  void members() {
    QFETCH(QByteArray, text);
    QFETCH(bool, refused);
    const QString reason = JsonReading::ShapeError(text);
    QCOMPARE(!reason.isEmpty(), refused);
    if (refused)
      QCOMPARE(reason, QStringLiteral("It holds an object of more than %1 members.").arg(JsonReading::kMostMembers));
    QString error;
    QCOMPARE(JsonReading::Parse(text, &error).is_discarded(), refused);
    QCOMPARE(error, reason);
    QCOMPARE(JsonReading::ParseOrdered(text, &error).is_discarded(), refused);
    QCOMPARE(error, reason);
    QCOMPARE(JsonReading::ParseDocument(text, &error).isNull(), refused);
    QCOMPARE(error, reason);
  }

  // The ordered tree is ordered_json's own, members in the text's order; a key given again keeps
  // its first place and takes its last value, also past the members a key is searched among.
  void orderedTreeIsOrderedJsonsOwn_data() {
    QTest::addColumn<QByteArray>("text");
    QByteArray wide = "{";
    for (int i = 0; i < 40; ++i) wide += "\"k" + QByteArray::number(i % 25) + "\":" + QByteArray::number(i) + ",";
    wide += "\"last\":{\"z\":1,\"a\":[{\"b\":2,\"b\":3}]}}";
    QTest::newRow("order and a closing bracket in a text") << QByteArray(kOrdered);
    QTest::newRow("a key given again") << QByteArray(R"({"b":1,"a":2,"b":3})");
    QTest::newRow("keys given again past the searched ones") << wide;
    QTest::newRow("every kind of value")
        << QByteArray(R"([null,true,false,-1,18446744073709551615,1.5e300,"t\u00e9\n",{},[],{"":0}])");
    QTest::newRow("a number alone") << QByteArray("42");
  }
  void orderedTreeIsOrderedJsonsOwn() {
    QFETCH(QByteArray, text);
    QString error;
    const nlohmann::ordered_json read = JsonReading::ParseOrdered(text, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(read.dump(), nlohmann::ordered_json::parse(text.toStdString()).dump());
  }

  // Reading objects each as wide as the bound costs the processor what reading as many members in narrow
  // objects does: no member is searched for among those read before (ordered_json's own parser
  // searches, and took six times as long on these wide objects as on the narrow ones).
  void wideObjectsReadAsQuicklyAsNarrowOnes() {
    const qint64 wide = JsonReadingOrderedMs(JsonReadingObjects(100, 1000));
    const qint64 narrow = JsonReadingOrderedMs(JsonReadingObjects(10000, 10));
    QVERIFY(wide >= 0 && narrow >= 0);
    QVERIFY2(wide <= 2 * narrow + 20, qPrintable(QStringLiteral("%1 ms against %2 ms").arg(wide).arg(narrow)));
  }

  // A file's object, or the reason it holds none, logged with the file's name unless it is empty.
  void readObjectSaysWhy_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("reason");
    QTest::newRow("an object") << QByteArray(R"({"a":1})") << QString();
    QTest::newRow("empty") << QByteArray() << "It is missing or empty.";
    QTest::newRow("a list") << QByteArray("[1]") << "It holds no JSON object.";
    QTest::newRow("no JSON") << QByteArray("{") << "It is not valid JSON.";
    QTest::newRow("too deep") << Nested(JsonReading::kDeepestNesting + 1, "{\"a\":", "}", "1")
                              << "It nests deeper than 64 levels of lists and objects.";
  }
  void readObjectSaysWhy() {
    QFETCH(QByteArray, text);
    QFETCH(QString, reason);
    ScopedLog log;
    QString error = QStringLiteral("stale");
    const nlohmann::ordered_json object = JsonReading::ReadObject(text, QStringLiteral("shows/x.json"), &error);
    QCOMPARE(error, reason);
    QCOMPARE(object.is_object(), reason.isEmpty());
    QCOMPARE(object.is_null(), !reason.isEmpty());
    QCOMPARE(log.lines, reason.isEmpty() || text.isEmpty()
                            ? QStringList()
                            : QStringList{QStringLiteral("shows/x.json is not read. ") + reason});
  }

  void validTextIsParsed() {
    QString error = QStringLiteral("stale");
    const nlohmann::ordered_json ordered = JsonReading::ParseOrdered(kOrdered, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(ordered.dump(), std::string(kOrdered));
    const QJsonDocument document = JsonReading::ParseDocument("{\"a\":[1,2]}", &error);
    QVERIFY(error.isEmpty());
    QCOMPARE(document.object().value(QStringLiteral("a")).toArray().size(), 2);
  }

  void brokenTextSaysSo_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("unclosed") << QByteArray("{\"a\":");
    QTest::newRow("stray closers") << QByteArray("]]]]}");
    QTest::newRow("trailing") << QByteArray("{} x");
  }
  void brokenTextSaysSo() {
    QFETCH(QByteArray, text);
    QString error;
    QVERIFY(JsonReading::Parse(text, &error).is_discarded());
    QVERIFY(!error.isEmpty());
    QVERIFY(JsonReading::ParseOrdered(text, &error).is_discarded());
    QVERIFY(!error.isEmpty());
    QVERIFY(JsonReading::ParseDocument(text, &error).isNull());
    QVERIFY2(error.startsWith(QStringLiteral("It is not valid JSON: ")), qPrintable(error));
  }
};

VS_TEST(JsonReadingTest)
#include "JsonReading_test.moc"
