#include <QTest>
#include <functional>
#include <memory>

#include "../device/VestroRequests.h"
#include "ApachePeer.h"
#include "CueResource.h"
#include "EventLoopWait.h"
#include "InputTriggerResources.h"
#include "PageResource.h"
#include "ResourceTransfer.h"
#include "StationResource.h"
#include "TestDeviceFiles.h"
#include "TestRegistry.h"
#include "TextResources.h"
#include "TimerResource.h"
#include "TriggerResource.h"
#include "ZoneResource.h"
#include "controller/Vestro.h"

namespace {
const QString kPrefix = QStringLiteral("shows/demo/");

// Writes every callback down as one line ("ACK path type user", "ERR code path user",
// "DATA user") and keeps the delivered objects.
class Listener : public VSWebDAVListener {
 public:
  explicit Listener(Vestro& device) : mDevice(device) {}
  ~Listener() override { mDevice.DequeueRequestsForListener(this); }

  void FILE_ReceiveACK(const QString& path, qint64 ackType, const QVariant& userData) override {
    events << QStringLiteral("ACK %1 %2 %3").arg(path).arg(ackType).arg(userData.toString());
  }
  void FILE_ReceiveDirectoryItem(const QString& path, const QDateTime&, qint64, bool, const QVariant&) override {
    events << QStringLiteral("ITEM ") + path;
  }
  void FILE_ReceiveError(qint64 code, const QString& path, const QVariant& userData) override {
    events << QStringLiteral("ERR %1 %2 %3").arg(code).arg(path).arg(userData.toString());
  }
  void FILE_ReceiveObjectData(const QVariant& data, const QVariant& userData) override {
    objects << data;
    events << QStringLiteral("DATA ") + userData.toString();
  }

  bool Wait(int count) {
    const bool arrived = EventLoopWait::Until([&] { return events.size() >= count; }, 20000);
    // Nothing may follow: every request of the device has come to its end.
    const bool ended = EventLoopWait::Until([&] { return Answered(mDevice); }, 20000);
    return arrived && ended && events.size() == count;
  }

  QStringList events;
  QList<QVariant> objects;

 private:
  Vestro& mDevice;
};

QByteArray Pattern(qsizetype size, int seed) {
  QByteArray bytes(size, Qt::Uninitialized);
  for (qsizetype i = 0; i < size; ++i) bytes[i] = char((i * 7 + seed) & 0xFF);
  return bytes;
}

// Sets a record's fields, after checking it is of the kind `Kind`.
using Filler = std::function<bool(Resource&)>;
template <typename Kind>
Filler Fill(std::function<void(Kind&)> fill) {
  return [fill](Resource& record) {
    auto* kind = dynamic_cast<Kind*>(&record);
    if (kind) fill(*kind);
    return kind != nullptr;
  };
}

// One sample record of every kind, with fields away from their defaults.
struct Sample {
  const char* tag;
  QString path;  // relative to the show folder; also what the record's Path() must give
  qint64 number;
  Filler fill;
};

const QList<Sample>& Samples() {
  static const QList<Sample> samples = {
      {"cue", "cues/1/1.50.cue", 150, Fill<CueResource>([](CueResource& r) {
         r.name = "Opening";
         r.mask = QByteArray(r.channels / 8, '\0');
         r.mask[0] = char(0xC0);
         r.levels = QByteArray(r.channels, '\0');
         r.levels[0] = char(200);
         r.levels[1] = char(17);
         r.fadeUpTime = 2.5f;
         r.linkCue = 300;
         r.rules = QStringList{"rule one", "rule two"};
         r.note = "house lights";
       })},
      {"preset", "presets/12.preset", 12, Fill<CueResource>([](CueResource& r) {
         r.type = CueResource::kPreset;
         r.name = "Warm";
         r.mask = QByteArray(r.channels / 8, '\0');
         r.mask[1] = char(0x01);
         r.levels = QByteArray(r.channels, '\0');
         r.levels[15] = char(128);
       })},
      {"stream cue", "cues/2/3.00.cue", 300, Fill<CueResource>([](CueResource& r) {
         r.type = CueResource::kStreamCue;
         r.name = "Chase";
         r.mask = QByteArray(r.channels / 8, '\xFF');
         r.streamData = Pattern(9000, 3);
         r.streamDuration = 40;
         r.streamMode = CueResource::kLoop;
       })},
      {"zone", "presets/3/0.zone", 0, Fill<ZoneResource>([](ZoneResource& r) {
         r.mask[0] = char(0x80);
         r.mask[2047] = char(0x01);
         r.playbackIndex = 3;
       })},
      {"timer", "timers/4.timer", 4, Fill<TimerResource>([](TimerResource& r) {
         r.name = "Dusk";
         r.timerType = 1;
         r.time = -900;
         r.fn = {3, 0};
         r.param1 = {QStringLiteral("7"), QStringLiteral("lobby")};
         r.note = "every evening";
       })},
      {"button", "stations/1/2.button", 2, Fill<TriggerResource>([](TriggerResource& r) {
         r.name = "Stage";
         r.fn = 1;
         r.target = 3;
         r.keycapStr = "ST";
         r.note = "front door";
       })},
      {"contact", "stations/1/5.contact", 5, Fill<TriggerResource>([](TriggerResource& r) {
         r.name = "Door";
         r.fn = 2;
         r.zone = "Hall";
       })},
      {"control", "controls/9.control", 9, Fill<TriggerResource>([](TriggerResource& r) {
         r.name = "Master";
         r.fn = 4;
         r.value = 180;
       })},
      {"station", "stations/1/station.cfg", 1, Fill<StationResource>([](StationResource& r) {
         r.setStation(1);
         r.setName("Lobby panel");
         r.setDriverID(1);
         r.setButtons(6);
       })},
      {"page", "stations/4/p2/0.page", 2, Fill<PageResource>([](PageResource& r) {
         r.name = "Scenes";
         r.pin = "1234";
         r.rules = QStringList{"Scene A"};
       })},
      {"macro", "macros/6.macro", 6, Fill<MacroResource>([](MacroResource& r) {
         r.name = "All off";
         r.action = "Release all";
         r.enabled = true;
       })},
      {"script", "scripts/7.script", 7, Fill<ScriptResource>([](ScriptResource& r) {
         r.name = "Startup";
         r.action = "Cue 1 Go";
       })},
      {"rule", "rules/8.rule", 8, Fill<RuleResource>([](RuleResource& r) {
         r.name = "Night";
         r.ruleStr = "time > 20:00";
       })},
      {"group", "groups/5.group", 5, Fill<GroupResource>([](GroupResource& r) {
         r.name = "Wash";
         r.setMask(QByteArray::fromHex("f00f"));
       })},
      {"output", "stations/1/3.output", 3, Fill<OutputResource>([](OutputResource& r) { r.name = "Relay"; })},
      {"port", "stations/1/1.port", 1, Fill<PortResource>([](PortResource& r) { r.name = "RS-232"; })},
      {"dmx trigger", "inputs/dmx/2.dmxtrig", 2, Fill<DMXTrigResource>([](DMXTrigResource& r) {
         r.name = "Console";
         r.rules = QStringList{"Console up"};
       })},
      {"midi", "inputs/midi/3.midi", 3, Fill<MIDIResource>([](MIDIResource& r) {
         r.name = "Note 60";
         r.action = "Cue 2 Go";
       })},
      {"serial", "inputs/serial/4.serial", 4, Fill<SerialResource>([](SerialResource& r) {
         r.name = "Projector";
         r.search = "PWR ON";
         r.action = "Cue 3 Go";
       })},
      {"timecode", "inputs/timecode/01023040.tcevent", 1023040, Fill<TimecodeResource>([](TimecodeResource& r) {
         r.name = "Act 2";
         r.action = "Cue 4 Go";
       })},
  };
  return samples;
}

// A record of the kind the path names, numbered as given, as a list makes it before loading.
std::shared_ptr<Resource> Blank(const QString& path, qint64 number) {
  std::shared_ptr<Resource> record = Resource::FromPath(path);
  if (record) record->resID = number;
  return record;
}
}  // namespace

// Records stored and read back through a controller whose file channel is Apache with mod_dav.
class ResourceApacheTest : public QObject {
  Q_OBJECT

  std::unique_ptr<ApachePeer> mPeer;
  Vestro mDevice;

  // Stores the record and answers the listener's events.
  QStringList Store(const Resource& record, int expectedEvents) {
    Listener listener(mDevice);
    if (!TestDeviceFiles(mDevice).RequestStoreResource(kPrefix, ResourceTransfer::RecordImageOf(record), &listener,
                                                       1)) {
      return {"refused"};
    }
    listener.Wait(expectedEvents);
    return listener.events;
  }

  // Loads the file at `path` into `record` as a list does (only the record's range of it).
  bool Load(const QString& path, const std::shared_ptr<Resource>& record) {
    Listener listener(mDevice);
    ResourceReader reader(record);
    if (!TestDeviceFiles(mDevice).RequestLoadResource(kPrefix, path, &reader, ResourceTransfer::LoadRangeOf(*record),
                                                      &listener, 2))
      return false;
    if (!listener.Wait(1) || listener.events.first() != "DATA 2") return false;
    // The read target itself comes back, so the listener can find the record.
    auto* delivered = dynamic_cast<ResourceReader*>(listener.objects.first().value<VSWebDAVRecord*>());
    return delivered == &reader && delivered->record() == record;
  }

  bool MakeFolderOf(const QString& path) { return mPeer->MakeFolder(kPrefix + path.left(path.lastIndexOf(u'/'))); }

  // A stream cue with `streamSize` bytes of stream, stored whole at cues/3/1.00.cue.
  std::shared_ptr<CueResource> StoredStreamCue(qsizetype streamSize) {
    auto cue = std::make_shared<CueResource>(100);
    cue->directory = "cues/3/";
    cue->type = CueResource::kStreamCue;
    cue->name = "Recorded";
    cue->mask = QByteArray(cue->channels / 8, '\0');
    cue->streamData = Pattern(streamSize, 11);
    if (!MakeFolderOf(cue->Path()) || Store(*cue, 1) != QStringList{"ACK cues/3/1.00.cue 4 1"}) return nullptr;
    return cue;
  }

 private slots:
  void initTestCase() {
    mPeer = std::make_unique<ApachePeer>();
    QVERIFY2(mPeer->Start(), qPrintable(mPeer->errorText()));
    mDevice.setIPAddress(mPeer->address());
    mDevice.httpAuthCache = QString::fromLatin1((mPeer->userName() + u':' + mPeer->password()).toUtf8().toBase64());
  }
  void cleanupTestCase() { mPeer.reset(); }

  void storeAndLoad_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < Samples().size(); ++i) QTest::newRow(Samples()[i].tag) << i;
  }
  // The stored file is the record's image byte for byte, and loading it gives an equal record.
  void storeAndLoad() {
    QFETCH(int, index);
    const Sample& sample = Samples()[index];
    const std::shared_ptr<Resource> original = Blank(sample.path, sample.number);
    QVERIFY(original);
    QVERIFY(sample.fill(*original));
    QCOMPARE(original->Path(), sample.path);
    // The sample must differ from an empty record, or equality after the load would prove nothing.
    QVERIFY(!Blank(sample.path, sample.number)->IsEqualTo(original.get()));
    const QByteArray image = original->StringValue();
    QVERIFY(!image.isEmpty());

    QVERIFY(MakeFolderOf(sample.path));
    QCOMPARE(Store(*original, 1), QStringList{QStringLiteral("ACK %1 4 1").arg(sample.path)});
    QCOMPARE(mPeer->ReadFile(kPrefix + sample.path), image);

    const std::shared_ptr<Resource> loaded = Blank(sample.path, sample.number);
    QVERIFY(Load(sample.path, loaded));
    QCOMPARE(loaded->StringValue(), image);
    QVERIFY(loaded->IsEqualTo(original.get()));
    QVERIFY(!loaded->PartiallyLoaded());
  }

  // A stream cue loaded from a longer file (its stream cut at the load range), then stored: with
  // its stream re-recorded shorter the whole file is replaced; with only its name changed just the
  // loaded part is written and the rest of the stream stays.
  void storeLoadedStreamCue_data() {
    QTest::addColumn<qsizetype>("newStream");  // -1: stream kept as loaded
    QTest::addColumn<bool>("tailKept");
    QTest::newRow("shrunk stream") << qsizetype(5000) << false;
    QTest::newRow("renamed, stream kept") << qsizetype(-1) << true;
  }
  void storeLoadedStreamCue() {
    QFETCH(qsizetype, newStream);
    QFETCH(bool, tailKept);
    const std::shared_ptr<CueResource> first = StoredStreamCue(60000);
    QVERIFY(first);
    const QByteArray before = mPeer->ReadFile(kPrefix + first->Path());
    QCOMPARE(before.size(), qsizetype(CueResource::kStreamOffset + 60000));

    auto cue = std::make_shared<CueResource>(100);
    cue->directory = "cues/3/";
    QVERIFY(Load(cue->Path(), cue));
    QVERIFY(cue->PartiallyLoaded());
    cue->name = "Recorded again";
    if (newStream >= 0) cue->streamData = Pattern(newStream, 29);
    const QByteArray image = cue->StringValue();

    QCOMPARE(Store(*cue, 1), QStringList{"ACK cues/3/1.00.cue 4 1"});
    const QByteArray stored = mPeer->ReadFile(kPrefix + cue->Path());
    QCOMPARE(stored, tailKept ? image + before.mid(image.size()) : image);
  }

  // A number typed and not applied (newResID) is no part of a store: the record is written in
  // place, under the number it has, and no other file is touched. Its editor applies a new number
  // by storing a copy that bears it (AsyncItem::StoreRecord).
  void pendingNumberStaysOutOfTheStore_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<qint64>("pendingNumber");
    QTest::addColumn<QString>("otherPath");
    QTest::newRow("group") << "groups/5.group" << qint64(9) << "groups/9.group";
    QTest::newRow("cue") << "cues/1/1.50.cue" << qint64(275) << "cues/1/2.75.cue";
    // The name of a preset comes from its content, not only its number.
    QTest::newRow("preset") << "presets/12.preset" << qint64(40) << "presets/40.preset";
  }
  void pendingNumberStaysOutOfTheStore() {
    QFETCH(QString, path);
    QFETCH(qint64, pendingNumber);
    QFETCH(QString, otherPath);
    const Sample* sample = nullptr;
    for (const Sample& s : Samples()) {
      if (s.path == path) sample = &s;
    }
    QVERIFY(sample);
    const std::shared_ptr<Resource> record = Blank(path, sample->number);
    QVERIFY(sample->fill(*record));
    QVERIFY(MakeFolderOf(path));
    QVERIFY(mPeer->WriteFile(kPrefix + path, "old file"));
    QVERIFY(mPeer->WriteFile(kPrefix + otherPath, "other record"));

    record->newResID = pendingNumber;
    QCOMPARE(ResourceTransfer::RecordImageOf(*record).path, path);
    QCOMPARE(Store(*record, 1), QStringList{"ACK " + path + " 4 1"});
    QCOMPARE(mPeer->ReadFile(kPrefix + path), record->StringValue());
    QCOMPARE(mPeer->ReadFile(kPrefix + otherPath), QByteArray("other record"));
  }
};
VS_TEST(ResourceApacheTest)

#include "ResourceApache_test.moc"
