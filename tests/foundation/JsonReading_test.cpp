#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include "JsonReading.h"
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
    QCOMPARE(!JsonReading::NestingError(text).isEmpty(), refused);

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
    QVERIFY(!error.isEmpty());
  }
};

VS_TEST(JsonReadingTest)
#include "JsonReading_test.moc"
