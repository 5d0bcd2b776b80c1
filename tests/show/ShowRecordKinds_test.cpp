#include <QRandomGenerator>
#include <QTest>

#include "InputTriggerResources.h"
#include "PageResource.h"
#include "RecordBytes.h"
#include "ShowRecordKinds.h"
#include "StationResource.h"
#include "TestRegistry.h"
#include "TextResources.h"
#include "TimerResource.h"
#include "TriggerResource.h"

namespace {
// The class of a record, told by the kinds these tests know.
QString ClassOf(const Resource* record) {
  if (!record) return QStringLiteral("none");
  if (dynamic_cast<const TriggerResource*>(record)) return QStringLiteral("TriggerResource");
  if (dynamic_cast<const StationResource*>(record)) return QStringLiteral("StationResource");
  if (dynamic_cast<const PageResource*>(record)) return QStringLiteral("PageResource");
  if (dynamic_cast<const MacroResource*>(record)) return QStringLiteral("MacroResource");
  if (dynamic_cast<const ScriptResource*>(record)) return QStringLiteral("ScriptResource");
  if (dynamic_cast<const RuleResource*>(record)) return QStringLiteral("RuleResource");
  if (dynamic_cast<const GroupResource*>(record)) return QStringLiteral("GroupResource");
  if (dynamic_cast<const OutputResource*>(record)) return QStringLiteral("OutputResource");
  if (dynamic_cast<const PortResource*>(record)) return QStringLiteral("PortResource");
  if (dynamic_cast<const DMXTrigResource*>(record)) return QStringLiteral("DMXTrigResource");
  if (dynamic_cast<const MIDIResource*>(record)) return QStringLiteral("MIDIResource");
  if (dynamic_cast<const SerialResource*>(record)) return QStringLiteral("SerialResource");
  if (dynamic_cast<const TimecodeResource*>(record)) return QStringLiteral("TimecodeResource");
  return QStringLiteral("other");
}

// One file of every binary kind, with the letter that begins it.
struct BinaryKind {
  const char* fileName;
  char letter;
};
const BinaryKind kBinaryKinds[] = {{"1.button", 'T'}, {"1.contact", 'T'}, {"1.control", 'T'}, {"0.page", 'G'},
                                   {"1.macro", 'M'},  {"1.script", 'S'},  {"1.rule", 'R'},    {"1.group", 'G'},
                                   {"1.output", 'O'}, {"1.port", 'P'},    {"1.dmxtrig", 'D'}, {"1.midi", 'I'},
                                   {"1.serial", 'E'}, {"1.tcevent", 'L'}};
}  // namespace

class ShowRecordKindsTest : public QObject {
  Q_OBJECT
 private slots:
  void fromClassName_data() {
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("made");
    for (const char* name :
         {"TriggerResource", "StationResource", "PageResource", "MacroResource", "ScriptResource", "RuleResource",
          "GroupResource", "OutputResource", "PortResource", "DMXTrigResource", "TimecodeResource"}) {
      QTest::newRow(name) << name << name;
    }
    QTest::newRow("letter case") << "pageRESOURCE"
                                 << "PageResource";
    QTest::newRow("MIDI") << "MIDIResource"
                          << "none";
    QTest::newRow("serial") << "SerialResource"
                            << "none";
    QTest::newRow("timer is not made here") << "TimerResource"
                                            << "none";
    QTest::newRow("empty") << ""
                           << "none";
    QTest::newRow("prefix") << "Page"
                            << "none";
  }

  void fromClassName() {
    QFETCH(QString, className);
    QFETCH(QString, made);
    const std::shared_ptr<Resource> record = ShowRecordKinds::FromClassName(className);
    QCOMPARE(ClassOf(record.get()), made);
    if (record) QCOMPARE(record->resID, -1);
  }

  void fromFileName_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("made");
    QTest::addColumn<qint64>("resType");
    QTest::newRow("button") << "stations/2/12.button"
                            << "TriggerResource" << qint64(0);
    QTest::newRow("contact") << "12.contact"
                             << "TriggerResource" << qint64(1);
    QTest::newRow("control") << "controls/4.CONTROL"
                             << "TriggerResource" << qint64(2);
    QTest::newRow("station") << "stations/2/station.cfg"
                             << "StationResource" << qint64(0);
    QTest::newRow("station letter case") << "Station.CFG"
                                         << "StationResource" << qint64(0);
    QTest::newRow("other configuration") << "show.cfg"
                                         << "none" << qint64(0);
    QTest::newRow("page") << "stations/2/p3/0.page"
                          << "PageResource" << qint64(0);
    QTest::newRow("group") << "groups/3.group"
                           << "GroupResource" << qint64(0);
    QTest::newRow("macro") << "5.macro"
                           << "MacroResource" << qint64(0);
    QTest::newRow("script") << "5.script"
                            << "ScriptResource" << qint64(0);
    QTest::newRow("rule") << "5.rule"
                          << "RuleResource" << qint64(0);
    QTest::newRow("output") << "5.output"
                            << "OutputResource" << qint64(0);
    QTest::newRow("port") << "5.port"
                          << "PortResource" << qint64(0);
    QTest::newRow("dmx") << "5.dmxtrig"
                         << "DMXTrigResource" << qint64(0);
    QTest::newRow("midi") << "5.midi"
                          << "MIDIResource" << qint64(0);
    QTest::newRow("serial") << "5.serial"
                            << "SerialResource" << qint64(0);
    QTest::newRow("timecode") << "01020304.tcevent"
                              << "TimecodeResource" << qint64(0);
    QTest::newRow("timer is not made here") << "5.timer"
                                            << "none" << qint64(0);
    QTest::newRow("no extension") << "button"
                                  << "none" << qint64(0);
    QTest::newRow("folder named like a kind") << "x.button/5"
                                              << "none" << qint64(0);
    QTest::newRow("empty") << ""
                           << "none" << qint64(0);
  }

  void fromFileName() {
    QFETCH(QString, fileName);
    QFETCH(QString, made);
    QFETCH(qint64, resType);
    const std::shared_ptr<Resource> record = ShowRecordKinds::FromFileName(fileName);
    QCOMPARE(ClassOf(record.get()), made);
    if (!record) return;
    QCOMPARE(record->resID, -1);
    QCOMPARE(record->resType, resType);
    QVERIFY(record->directory.isEmpty());
  }

  // Pages and groups begin with the same two bytes: each file is read as the kind its name says.
  void kindComesFromTheName() {
    const QByteArray image = RecordBytes::Header(32, "4731 0200 01 000000 31323334") + RecordBytes::Texts({"n"});
    const std::shared_ptr<Resource> page = ShowRecordKinds::FromFileName(QStringLiteral("0.page"));
    page->SetStringValue(image);
    QVERIFY(page->valid);
    QCOMPARE(static_cast<PageResource&>(*page).pin, QStringLiteral("1234"));
    const std::shared_ptr<Resource> group = ShowRecordKinds::FromFileName(QStringLiteral("1.group"));
    group->SetStringValue(image);
    QVERIFY(group->valid);
    QCOMPARE(static_cast<GroupResource&>(*group).maskBytes(), quint16(2));
    QCOMPARE(static_cast<GroupResource&>(*group).groupType, quint8(1));

    // A contact keeps its kind through a clone, and with it its file name.
    const std::shared_ptr<Resource> contact = ShowRecordKinds::FromFileName(QStringLiteral("7.contact"));
    contact->resID = 7;
    QCOMPARE(contact->Clone()->FileName(), QStringLiteral("7.contact"));
  }

  // Timers and triggers share "T" "2": the record factory decides by the file's extension, so the
  // same bytes are a trigger in a ".button" file and are never handed to a timer.
  void factoryTellsTimersFromTriggers() {
    TriggerResource source(12);
    source.name = QStringLiteral("Go");
    source.fn = 3;
    const QByteArray image = source.StringValue();

    const std::shared_ptr<Resource> button = Resource::FromPath(QStringLiteral("stations/2/12.button"));
    QCOMPARE(ClassOf(button.get()), QStringLiteral("TriggerResource"));
    QCOMPARE(button->directory, QStringLiteral("stations/2/"));
    button->SetStringValue(image);
    QVERIFY(button->valid);
    QCOMPARE(button->StringValue(), image);

    const std::shared_ptr<Resource> control = Resource::FromPath(QStringLiteral("controls/3.control"));
    QCOMPARE(control->resType, qint64(TriggerResource::kControl));

    const std::shared_ptr<Resource> timer = Resource::FromPath(QStringLiteral("timers/12.timer"));
    QVERIFY(dynamic_cast<TimerResource*>(timer.get()));

    QCOMPARE(ClassOf(Resource::FromClassName(QStringLiteral("macroresource")).get()), QStringLiteral("MacroResource"));
    QCOMPARE(ClassOf(Resource::FromPath(QStringLiteral("stations/1/station.cfg")).get()),
             QStringLiteral("StationResource"));
  }

  // None of these kinds names a range, so a store always writes the whole file: a record that got
  // shorter than its file leaves no stale tail behind.
  void shrunkRecordsAreStoredWhole_data() {
    QTest::addColumn<QString>("fileName");
    for (const BinaryKind& kind : kBinaryKinds) QTest::newRow(kind.fileName) << kind.fileName;
    QTest::newRow("station") << "station.cfg";
  }

  void shrunkRecordsAreStoredWhole() {
    QFETCH(QString, fileName);
    const std::shared_ptr<Resource> record = ShowRecordKinds::FromFileName(fileName);
    const std::shared_ptr<Resource> source = record->NewInstance();
    source->resType = record->resType;
    QByteArray longer = source->StringValue();
    longer += QByteArray(4096, 'x') + '\0';
    record->SetStringValue(longer);
    QCOMPARE(record->LoadedImageLength(), longer.size());
    QVERIFY(record->StringValue().size() < longer.size());
    QVERIFY(!record->Range());
    QVERIFY(!record->StoreRange());
  }

  // Arbitrary bytes behind a kind's own letter and version never crash a decoder, and whatever
  // they decode to is written and read back to the same image.
  void arbitraryImagesRoundTrip_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("image");
    QRandomGenerator random(20240611);
    for (const BinaryKind& kind : kBinaryKinds) {
      for (int length : {2, 17, 40, 70, 300}) {
        QByteArray image(length, '\0');
        for (char& byte : image) byte = char(random.bounded(256));
        // Mostly zero bytes, so that texts end and counts stay small now and then.
        for (int i = 2; i < length; i += 3) image[i] = '\0';
        image[0] = kind.letter;
        image[1] = kind.letter == 'T' ? '2' : '1';
        QTest::addRow("%s %d", kind.fileName, length) << kind.fileName << image;
      }
    }
  }

  void arbitraryImagesRoundTrip() {
    QFETCH(QString, fileName);
    QFETCH(QByteArray, image);
    const std::shared_ptr<Resource> record = ShowRecordKinds::FromFileName(fileName);
    record->SetStringValue(image);
    QVERIFY(record->valid);
    const QByteArray encoded = record->StringValue();
    const std::shared_ptr<Resource> again = record->NewInstance();
    again->resType = record->resType;
    again->SetStringValue(encoded);
    QVERIFY(again->valid);
    QCOMPARE(again->StringValue(), encoded);
  }
};

VS_TEST(ShowRecordKindsTest)
#include "ShowRecordKinds_test.moc"
