// The discovery reply reader against the forms nobody lists: what a library might take for
// structure in front of the marker, many fields and many empty ones, one field of megabytes (a
// remote controller's reply is an HTTP body of up to 32 MB), fields at, one past and far past the
// bounds, and every sign and length of number in each number field. A reply is split as discovery
// splits it and taken into a device of every class that reads replies; each row must not crash,
// stay within its time and memory, and tell why where it refuses.
#include <QTest>
#include <limits>

#include "JsonForms.h"
#include "NumberShapes.h"
#include "ScopedLog.h"
#include "TestRegistry.h"
#include "catalogue/Device.h"
#include "catalogue/Node.h"
#include "catalogue/Touchscreen.h"
#include "controller/Vestro.h"
#include "discovery/DeviceManager.h"

namespace {
constexpr qint64 kReplyFormMB = 1024 * 1024;
// A reply reader keeps at most kMaximumReplyFields fields of kLongestReplyField bytes.
constexpr qint64 kMostReplyBytes = 4 * kReplyFormMB;
constexpr qint64 kMostReplyProcessorMs = 1000;

// A controller's reply: 21 fields of the loopback address and firmware too old for the live
// channel, so that no device reaches out to any host.
QList<QByteArray> ReplyFormFields() {
  return {"S123",         "127.0.0.1", "4.0.0", "Stage",     "255.0.0.0", "127.0.0.1", "0",
          "8256",         "",          "12:00", "N",         "shows/a",   "2",         "2",
          "127.0.0.2",    "255.0.0.0", "1",     "AA:BB:CC", "DD:EE:FF",  "3",         "17"};
}

QByteArray ReplyForm(const QList<QByteArray>& fields) {
  QByteArray reply = "#PING";
  for (const QByteArray& field : fields) reply += '|' + field;
  return reply;
}

// The reply with one field replaced.
QByteArray ReplyFormWith(qsizetype index, const QByteArray& value) {
  QList<QByteArray> fields = ReplyFormFields();
  while (fields.size() <= index) fields << QByteArray();
  fields[index] = value;
  return ReplyForm(fields);
}

// What the readers made of one reply.
struct ReplyFormReading {
  std::optional<QStringList> fields;
  qint64 model = 0;
  qint64 phyCount = 0;
  qint64 interfaceCount = 0;
  qint64 stationID = 0;
  quint8 netOptions = 0;
  quint8 formatFlags = 0;
  // The longest text a device kept.
  qsizetype longestText = 0;
};

// Splits the reply as discovery does and takes it into a plain device, a controller, a station
// and a node.
ReplyFormReading ReadReplyForm(const QByteArray& payload) {
  ReplyFormReading reading;
  reading.fields = DeviceManager::SplitReply(payload);
  if (!reading.fields) return reading;
  const QStringList& fields = *reading.fields;
  const qint64 interface = DeviceManager::InterfaceNumber(fields, QStringLiteral("127.0.0.2"));
  Device device;
  Vestro controller;
  Touchscreen station;
  Node node;
  for (Device* each : std::initializer_list<Device*>{&device, &controller, &station, &node}) {
    each->UpdateFromPingString(fields, QStringLiteral("key"), interface);
    for (const QString* text : {&each->serialNumber, &each->deviceName, &each->firmware, &each->time,
                                &each->macAddressA, &each->macAddressB, &each->ipAddressB}) {
      reading.longestText = std::max(reading.longestText, text->size());
    }
  }
  reading.longestText = std::max(reading.longestText, controller.activeShowPath().size());
  reading.longestText = std::max(reading.longestText, station.targetIP.size());
  reading.model = device.model;
  reading.phyCount = controller.phyCount;
  reading.interfaceCount = controller.interfaceCount;
  reading.stationID = station.stationID;
  reading.netOptions = controller.netOptions;
  reading.formatFlags = controller.formatFlags;
  return reading;
}
}  // namespace

class DiscoveryReplyFormsTest : public QObject {
  Q_OBJECT

 private slots:
  // fields: how many the reply gives (-1: none, it is not taken); reason: what the log says.
  void forms_data() {
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<qsizetype>("fields");
    QTest::addColumn<QString>("reason");
    constexpr qsizetype kMost = DeviceManager::kMaximumReplyFields;
    constexpr qsizetype kLongest = DeviceManager::kLongestReplyField;
    const auto tooLong = [](qsizetype field, qsizetype bytes) {
      return QStringLiteral("field %1 holds %2 bytes (more than %3) is not taken").arg(field).arg(bytes).arg(kLongest);
    };
    const QByteArray reply = ReplyForm(ReplyFormFields());

    // Prefixes another reader takes for structure are no discovery reply; neither is the request.
    QTest::newRow("plain reply") << reply << qsizetype(21) << QString();
    QTest::newRow("marker in small letters") << "#ping" + reply.mid(5) << qsizetype(21) << QString();
    QTest::newRow("the request") << QByteArray("#PING#") << qsizetype(-1) << QString();
    QTest::newRow("marker alone") << QByteArray("#PING") << qsizetype(0) << QString();
    QTest::newRow("empty") << QByteArray() << qsizetype(-1) << QString();
    QTest::newRow("byte order mark") << "\xEF\xBB\xBF" + reply << qsizetype(-1) << QString();
    QTest::newRow("blank before the marker") << " " + reply << qsizetype(-1) << QString();
    QTest::newRow("zero byte in the marker") << QByteArray("#PI\0NG|S1", 9) << qsizetype(-1) << QString();
    QTest::newRow("line end after the marker") << "#PING\r\n" + reply.mid(5) << qsizetype(-1) << QString();
    QTest::newRow("longer marker") << "#PINGS" + reply.mid(5) << qsizetype(-1) << QString();
    QTest::newRow("HTTP head") << "HTTP/1.1 200 OK\r\n\r\n" + reply << qsizetype(-1) << QString();
    QTest::newRow("JSON") << QByteArray("{\"#PING\":\"|S1|127.0.0.1\"}") << qsizetype(-1) << QString();
    QTest::newRow("XML") << "<?xml version=\"1.0\"?>" + reply << qsizetype(-1) << QString();
    QTest::newRow("marker past a zero byte") << QByteArray("\0", 1) + reply << qsizetype(-1) << QString();
    QTest::newRow("zero bytes in the fields") << ReplyFormWith(3, QByteArray("St\0ge", 5)) << qsizetype(21) << QString();
    QTest::newRow("not UTF-8") << ReplyFormWith(3, QByteArray(kLongest, '\xFF')) << qsizetype(21) << QString();

    // Wide: many fields, many empty ones, a datagram's worth and a remote body's worth.
    QList<QByteArray> atBound;
    for (qsizetype i = 0; i < kMost; ++i) atBound << QByteArray::number(i);
    QTest::newRow("fields at the bound") << ReplyForm(atBound) << kMost << QString();
    QTest::newRow("fields one past") << ReplyForm(atBound + QList<QByteArray>{"x"}) << kMost << QString();
    QTest::newRow("fields far past") << "#PING" + QByteArray("|1234").repeated(13000) << kMost << QString();
    QTest::newRow("empty fields far past") << "#PING" + QByteArray(65000, '|') << kMost << QString();
    QTest::newRow("empty fields of a remote body") << "#PING" + QByteArray(32 * kReplyFormMB, '|') << kMost << QString();

    // Long: one field at, one past and far past its bound, first, last kept and beyond those.
    QTest::newRow("name at the bound") << ReplyFormWith(3, QByteArray(kLongest, 'n')) << qsizetype(21) << QString();
    QTest::newRow("name one past") << ReplyFormWith(3, QByteArray(kLongest + 1, 'n')) << qsizetype(-1)
                                   << tooLong(3, kLongest + 1);
    QTest::newRow("name far past, a datagram's worth")
        << ReplyFormWith(3, QByteArray(65000, 'n')) << qsizetype(-1) << tooLong(3, 65000);
    QTest::newRow("name of a remote body's worth")
        << ReplyFormWith(3, QByteArray(32 * kReplyFormMB, 'n')) << qsizetype(-1) << tooLong(3, 32 * kReplyFormMB);
    QTest::newRow("two-byte characters at the bound")
        << ReplyFormWith(3, QByteArray("\xC3\xA9").repeated(kLongest / 2)) << qsizetype(21) << QString();
    QTest::newRow("two-byte characters one past")
        << ReplyFormWith(3, QByteArray("\xC3\xA9").repeated(kLongest / 2) + "e") << qsizetype(-1)
        << tooLong(3, kLongest + 1);
    QTest::newRow("first field far past") << ReplyFormWith(0, QByteArray(2 * kReplyFormMB, 's')) << qsizetype(-1)
                                          << tooLong(0, 2 * kReplyFormMB);
    QTest::newRow("the last kept field one past")
        << ReplyFormWith(kMost - 1, QByteArray(kLongest + 1, 'z')) << qsizetype(-1) << tooLong(kMost - 1, kLongest + 1);
    QTest::newRow("a field beyond those kept, far past")
        << ReplyFormWith(kMost, QByteArray(32 * kReplyFormMB, 'z')) << kMost << QString();
    QTest::newRow("the last field unended, far past")
        << "#PING|S1|127.0.0.1|" + QByteArray(32 * kReplyFormMB, 'z') << qsizetype(-1) << tooLong(2, 32 * kReplyFormMB);
  }

  void forms() {
    QFETCH(QByteArray, payload);
    QFETCH(qsizetype, fields);
    QFETCH(QString, reason);
    ScopedLog log;
    ReplyFormReading reading;
    const JsonForms::Cost cost = JsonForms::Measure([&] { reading = ReadReplyForm(payload); });
    payload.clear();
    QCOMPARE(reading.fields ? reading.fields->size() : qsizetype(-1), fields);
    if (reason.isEmpty()) {
      QVERIFY2(log.lines.isEmpty(), qPrintable(log.all()));
    } else {
      QVERIFY2(log.all().contains(reason), qPrintable(log.all()));
    }
    if (reading.fields) {
      for (const QString& field : *reading.fields) QVERIFY(field.size() <= DeviceManager::kLongestReplyField);
    }
    QVERIFY(reading.longestText <= DeviceManager::kLongestReplyField);
    QVERIFY2(cost.processorMs < kMostReplyProcessorMs, qPrintable(QString::number(cost.processorMs)));
    QVERIFY2(cost.bytes < kMostReplyBytes, qPrintable(QString::number(cost.bytes)));
  }

  // Every sign and length of number in every number field, read exactly as its leading whole
  // number and held at the 64-bit limits: discovery recognises a reply by the number the device
  // stores. The byte fields keep the low 8 bits of it.
  void numberFields_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qint64>("value");
    constexpr qint64 kHighest = std::numeric_limits<qint64>::max();
    constexpr qint64 kLowest = std::numeric_limits<qint64>::min();
    constexpr qint64 kMost = 0xFFFF;
    // The leading whole number of the texts that are no plain number (a configuration file's other
    // forms are no reply's: "0x" reads as 0, a suffix ends the number); none for the rest.
    const QHash<QByteArray, qint64> leading = {
        {"5e18", 5}, {"1e308", 1}, {"64-bit", kMost}, {"lower-case suffix", kMost}, {"leading +", kMost}};
    for (const NumberShapes::Shape& shape : NumberShapes::Shapes(0, kMost)) {
      const qint64 value = shape.digits ? shape.value : leading.value(shape.name);
      QTest::newRow(shape.name.constData()) << shape.text << value;
    }
    QTest::newRow("2^53 + 1, exact") << QByteArray("9007199254740993") << qint64(9007199254740993);
    QTest::newRow("one past the 64-bit limit") << QByteArray("9223372036854775808") << kHighest;
    QTest::newRow("one below the 64-bit limit") << QByteArray("-9223372036854775809") << kLowest;
    QTest::newRow("far past the 64-bit limit") << QByteArray(400, '9') << kHighest;
    QTest::newRow("fraction") << QByteArray("12.99") << qint64(12);
    QTest::newRow("minus zero") << QByteArray("-0") << qint64(0);
    QTest::newRow("two signs") << QByteArray("+-5") << qint64(0);
  }

  void numberFields() {
    QFETCH(QByteArray, text);
    QFETCH(qint64, value);
    QCOMPARE(ReadReplyForm(ReplyFormWith(Device::kFieldModel, text)).model, value);
    QCOMPARE(ReadReplyForm(ReplyFormWith(Vestro::kFieldPhyCount, text)).phyCount, value);
    QCOMPARE(ReadReplyForm(ReplyFormWith(Vestro::kFieldInterfaceCount, text)).interfaceCount, value);
    QCOMPARE(ReadReplyForm(ReplyFormWith(Touchscreen::kFieldStationID, text)).stationID, value);
    QCOMPARE(ReadReplyForm(ReplyFormWith(Vestro::kFieldNetOptions, text)).netOptions, quint8(value));
    QCOMPARE(ReadReplyForm(ReplyFormWith(Vestro::kFieldFormatFlags, text)).formatFlags, quint8(value));
  }
};
VS_TEST(DiscoveryReplyFormsTest)

#include "DiscoveryReplyForms_test.moc"
