#include <QTest>

#include "PageResource.h"
#include "RecordBytes.h"
#include "TestRegistry.h"

using RecordBytes::Texts;

class PageResourceTest : public QObject {
  Q_OBJECT
 private slots:
  void newRecord() {
    PageResource page;
    QCOMPARE(page.resID, -1);
    const QByteArray expected = RecordBytes::Header(32, "4731") + QByteArray(1, '\0');
    QCOMPARE(expected.size(), 33);
    QCOMPARE(page.StringValue(), expected);

    PageResource decoded;
    decoded.pin = QStringLiteral("99");
    decoded.rules = {QStringLiteral("r")};
    decoded.SetStringValue(expected);
    QVERIFY(decoded.valid);
    QVERIFY(decoded.name.isEmpty());
    QVERIFY(decoded.pin.isEmpty());
    QVERIFY(decoded.zone.isEmpty());
    QVERIFY(decoded.rules.isEmpty());
  }

  void images_data() {
    QTest::addColumn<QString>("pin");
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QStringList>("rules");
    QTest::addColumn<QByteArray>("image");
    QTest::newRow("pin 1234") << "1234"
                              << "" << QStringList()
                              << RecordBytes::Header(32, "4731 000000000000 31323334") + Texts({"P"});
    QTest::newRow("eight-byte pin") << "12345678"
                                    << "" << QStringList()
                                    << RecordBytes::Header(32, "4731 000000000000 3132333435363738") + Texts({"P"});
    QTest::newRow("rules and zone") << ""
                                    << "Stage" << QStringList{"A", "B"}
                                    << RecordBytes::Put(RecordBytes::Header(32, "4731"), 30, "0202") +
                                           Texts({"P", "A", "B", "Stage"});
    QTest::newRow("rules without zone") << ""
                                        << "" << QStringList{"A", "B"}
                                        << RecordBytes::Put(RecordBytes::Header(32, "4731"), 30, "0002") +
                                               Texts({"P", "A", "B"});
    QTest::newRow("multi-byte pin") << QString::fromUtf8("\xC3\xA9\xC3\xA9") << "" << QStringList()
                                    << RecordBytes::Header(32, "4731 000000000000 C3A9C3A9") + Texts({"P"});
  }

  void images() {
    QFETCH(QString, pin);
    QFETCH(QString, zone);
    QFETCH(QStringList, rules);
    QFETCH(QByteArray, image);
    PageResource page;
    page.name = QStringLiteral("P");
    page.pin = pin;
    page.zone = zone;
    page.rules = rules;
    QCOMPARE(page.StringValue(), image);

    PageResource decoded;
    decoded.SetStringValue(image);
    QVERIFY(decoded.valid);
    QCOMPARE(decoded.pin, pin);
    QCOMPARE(decoded.zone, zone);
    QCOMPARE(decoded.rules, rules);
    QCOMPARE(decoded.name, QStringLiteral("P"));
    QCOMPARE(decoded.StringValue(), image);
  }

  void zoneOnlyWhenFlagged() {
    PageResource page;
    page.zone = QStringLiteral("old");
    page.SetStringValue(RecordBytes::Put(RecordBytes::Header(32, "4731"), 31, "01") + Texts({"n", "r", "extra"}));
    QCOMPARE(page.rules, QStringList{QStringLiteral("r")});
    QVERIFY(page.zone.isEmpty());
  }

  void wrongKindChangesNothing_data() {
    QTest::addColumn<QByteArray>("image");
    QTest::newRow("version 2") << RecordBytes::Header(32, "4732") + Texts({"x"});
    QTest::newRow("trigger") << RecordBytes::Header(64, "5432") + Texts({"x"});
    QTest::newRow("empty") << QByteArray();
  }

  void wrongKindChangesNothing() {
    QFETCH(QByteArray, image);
    PageResource page;
    page.valid = true;
    page.name = QStringLiteral("keep");
    page.pin = QStringLiteral("1");
    page.rules = {QStringLiteral("r")};
    const QByteArray before = page.StringValue();
    page.SetStringValue(image);
    QVERIFY(!page.valid);
    QCOMPARE(page.StringValue(), before);
  }

  void shortImages_data() {
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<QString>("pin");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("ruleCount");
    const QByteArray full = RecordBytes::Put(RecordBytes::Header(32, "4731 000000000000 3132"), 30, "0203");
    QTest::newRow("kind only") << QByteArray("G1") << ""
                               << "" << 0;
    QTest::newRow("inside the pin") << full.left(9) << "1"
                                    << "" << 0;
    QTest::newRow("header only") << full << "12"
                                 << "" << 3;
    QTest::newRow("name without zero") << full + "nam"
                                       << "12"
                                       << "" << 3;
    QTest::newRow("rules cut short") << full + Texts({"n", "a"}) << "12"
                                     << "n" << 3;
  }

  void shortImages() {
    QFETCH(QByteArray, image);
    QFETCH(QString, pin);
    QFETCH(QString, name);
    QFETCH(int, ruleCount);
    PageResource page;
    page.SetStringValue(image);
    QVERIFY(page.valid);
    QCOMPARE(page.pin, pin);
    QCOMPARE(page.name, name);
    QCOMPARE(page.rules.size(), ruleCount);
  }

  // Bytes that are not UTF-8 read as replacement characters; the PIN keeps only what fits its field
  // again, so the record can always be written back.
  void malformedPinStaysStorable() {
    PageResource page;
    page.SetStringValue(RecordBytes::Header(32, "4731 000000000000 FFFEFDFCFBFAF9F8"));
    QVERIFY(page.pin.toUtf8().size() <= PageResource::kMaxPinBytes);
    const QByteArray image = page.StringValue();
    PageResource again;
    again.SetStringValue(image);
    QCOMPARE(again.StringValue(), image);
  }

  void unstorablePagesRaise_data() {
    QTest::addColumn<QString>("pin");
    QTest::addColumn<int>("ruleCount");
    QTest::newRow("nine-byte pin") << "123456789" << 0;
    QTest::newRow("multi-byte pin too long") << QString::fromUtf8("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9") << 0;
    QTest::newRow("zero in pin") << QStringLiteral("1") + QChar(0) << 0;
    QTest::newRow("256 rules") << "" << 256;
  }

  void unstorablePagesRaise() {
    QFETCH(QString, pin);
    QFETCH(int, ruleCount);
    PageResource page;
    page.pin = pin;
    for (int i = 0; i < ruleCount; ++i) page.rules << QString();
    QVERIFY_THROWS_EXCEPTION(RecordLimitException, page.StringValue());
  }

  void fileName() {
    PageResource page;
    page.resID = 5;
    QCOMPARE(page.FileName(), QStringLiteral("0.page"));
    page.resName = QStringLiteral("Stage");
    page.directory = QStringLiteral("stations/3/p5/");
    QCOMPARE(page.Path(), QStringLiteral("stations/3/p5/0.page"));
    QVERIFY(dynamic_cast<PageResource*>(page.NewInstance().get()));
  }
};

VS_TEST(PageResourceTest)
#include "PageResource_test.moc"
