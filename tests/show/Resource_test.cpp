#include <QScopeGuard>
#include <QTest>

#include "CueResource.h"
#include "DebugExtensions.h"
#include "EditorWindow.h"
#include "RecordImage.h"
#include "RecordingPresenter.h"
#include "Resource.h"
#include "RuntimeException.h"
#include "ShowTestDoubles.h"
#include "TestRegistry.h"
#include "TimerResource.h"
#include "TriggerResource.h"
#include "ZoneResource.h"

namespace {
// A record kind that carries its name as its whole file image, to watch the base class work.
class NamedResource : public Resource {
 public:
  explicit NamedResource(qint64 number = -1) : Resource(number) {}
  QString FileExtension() const override { return QStringLiteral(".macro"); }
  std::shared_ptr<Resource> NewInstance() const override { return std::make_shared<NamedResource>(); }
  QByteArray content;

 protected:
  QByteArray EncodeImage() const override { return content; }
  void DecodeImage(const QByteArray& image) override {
    content = image;
    valid = true;
  }
};

// A record kind that forgot its extension and its factory.
class IncompleteRecord : public Resource {
 public:
  using Resource::Resource;
};

}  // namespace

class ResourceTest : public QObject {
  Q_OBJECT
 private slots:
  void fileNameAndPath_data() {
    QTest::addColumn<qint64>("number");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("path");
    QTest::newRow("numbered") << qint64(7) << QString() << QString() << "7.macro"
                              << "7.macro";
    QTest::newRow("named") << qint64(7) << "Stage" << QString() << "Stage.macro"
                           << "Stage.macro";
    QTest::newRow("in a folder") << qint64(12) << QString() << "macros/"
                                 << "12.macro"
                                 << "macros/12.macro";
    QTest::newRow("factory number") << qint64(-1) << QString() << "m/"
                                    << "-1.macro"
                                    << "m/-1.macro";
  }

  void fileNameAndPath() {
    QFETCH(qint64, number);
    QFETCH(QString, name);
    QFETCH(QString, directory);
    NamedResource record(number);
    record.resName = name;
    record.directory = directory;
    QTEST(record.FileName(), "fileName");
    QTEST(record.Path(), "path");
    QCOMPARE(record.IDString(), QString::number(number));
  }

  void missingOverridesAssertAndAnswerNothing() {
    RecordingPresenter presenter(DialogPresenter::Button::Action);  // "Yes": carry on
    IncompleteRecord record(3);
    QCOMPARE(record.FileExtension(), QString());
    QCOMPARE(record.FileName(), QStringLiteral("3"));
    QVERIFY(!record.NewInstance());
    QVERIFY(!record.Clone());
    QVERIFY(presenter.explanations().contains(QStringLiteral("Resource subclasses must implement FileExtension()")));
    QVERIFY(presenter.explanations().contains(QStringLiteral("Resource subclasses must implement NewInstance()")));
  }

  // Where "No" raises (debugging builds by default; set here, so every build checks it).
  void missingOverrideRaisesWhenRefused() {
    const bool raisedBefore = DebugExtensions::SetRaisesOnNo(true);
    const auto restore = qScopeGuard([raisedBefore] { DebugExtensions::SetRaisesOnNo(raisedBefore); });
    RecordingPresenter presenter(DialogPresenter::Button::Cancel);  // "No"
    IncompleteRecord record;
    QVERIFY_THROWS_EXCEPTION(RuntimeException, record.NewInstance());
  }

  void baseRecordHasNoImage() {
    IncompleteRecord record(5);
    QCOMPARE(record.StringValue(), QByteArray());
    record.SetStringValue("anything");
    QVERIFY(!record.valid);
    QCOMPARE(record.resID, 5);
    QCOMPARE(record.newResID, -1);
    QVERIFY(!record.Range());
    QVERIFY(!record.StoreRange());
    QVERIFY(!record.PartiallyLoaded());
    QVERIFY(!record.IsEmpty());
  }

  void cloneCopiesIdentityAndImage() {
    NamedResource source(9);
    source.directory = QStringLiteral("macros/");
    source.resType = 2;
    source.resName = QStringLiteral("Stage");
    source.resModified = QDateTime(QDate(2024, 3, 15), QTime(10, 30), Qt::UTC);
    source.content = QByteArray("body\0with zero", 14);
    source.newResID = 11;
    source.externalChanges = true;
    source.visited = true;

    const std::shared_ptr<Resource> copy = source.Clone();
    QVERIFY(copy);
    auto* named = dynamic_cast<NamedResource*>(copy.get());
    QVERIFY(named);
    QCOMPARE(named->content, source.content);
    QCOMPARE(copy->directory, source.directory);
    QCOMPARE(copy->resID, 9);
    QCOMPARE(copy->resType, 2);
    QCOMPARE(copy->resName, source.resName);
    QCOMPARE(copy->resModified, source.resModified);
    QCOMPARE(copy->newResID, -1);
    QVERIFY(!copy->externalChanges);
    QVERIFY(!copy->visited);
    QVERIFY(!copy->mOriginal);

    // The copy is independent of its source.
    named->content = "changed";
    QCOMPARE(source.content, QByteArray("body\0with zero", 14));
  }

  void equality_data() {
    QTest::addColumn<int>("change");
    QTest::addColumn<bool>("equal");
    QTest::newRow("clone") << 0 << true;
    QTest::newRow("image differs") << 1 << false;
    QTest::newRow("pending renumbering") << 2 << false;
    QTest::newRow("external changes") << 3 << false;
    QTest::newRow("kind differs") << 4 << false;
    QTest::newRow("number differs") << 5 << false;
    QTest::newRow("only the folder differs") << 6 << true;
  }

  void equality() {
    QFETCH(int, change);
    NamedResource source(4);
    source.content = "Intro";
    const std::shared_ptr<Resource> copy = source.Clone();
    switch (change) {
      case 1:
        source.content = "intro";
        break;
      case 2:
        source.newResID = 8;
        break;
      case 3:
        source.externalChanges = true;
        break;
      case 4:
        source.resType = 1;
        break;
      case 5:
        source.resID = 5;
        break;
      case 6:
        source.directory = QStringLiteral("elsewhere/");
        break;
    }
    QTEST(source.IsEqualTo(copy.get()), "equal");
    QTEST(copy->IsEqualTo(&source), "equal");
    QVERIFY(!source.IsEqualTo(nullptr));
  }

  void touchedWithoutSnapshot() {
    NamedResource record(1);
    QVERIFY(record.Touched());
    record.directory = QStringLiteral("a/");
    record.Revert();  // nothing to go back to
    QCOMPARE(record.directory, QStringLiteral("a/"));
  }

  void touchedAgainstSnapshot_data() {
    QTest::addColumn<int>("change");
    QTest::addColumn<bool>("touched");
    QTest::newRow("unchanged") << 0 << false;
    QTest::newRow("number") << 1 << true;
    QTest::newRow("modification time") << 2 << true;
    QTest::newRow("name") << 3 << true;
    QTest::newRow("name in other case") << 4 << false;
    QTest::newRow("kind") << 5 << true;
    QTest::newRow("content only") << 6 << false;
  }

  void touchedAgainstSnapshot() {
    QFETCH(int, change);
    NamedResource record(3);
    record.resName = QStringLiteral("Stage");
    record.resModified = QDateTime(QDate(2024, 1, 2), QTime(3, 4), Qt::UTC);
    record.mOriginal = record.Clone();
    switch (change) {
      case 1:
        record.resID = 4;
        break;
      case 2:
        record.resModified = record.resModified.addSecs(1);
        break;
      case 3:
        record.resName = QStringLiteral("Stage 2");
        break;
      case 4:
        record.resName = QStringLiteral("STAGE");
        break;
      case 5:
        record.resType = 1;
        break;
      case 6:
        record.content = "new";
        break;
    }
    QTEST(record.Touched(), "touched");
  }

  void revertRestoresIdentity() {
    NamedResource record(3);
    record.directory = QStringLiteral("macros/");
    record.resName = QStringLiteral("Stage");
    record.mOriginal = record.Clone();
    record.directory = QStringLiteral("other/");
    record.resID = 30;
    record.resName = QStringLiteral("Moved");
    record.resModified = QDateTime::currentDateTimeUtc();
    record.Revert();
    QCOMPARE(record.directory, QStringLiteral("macros/"));
    QCOMPARE(record.resID, 3);
    QCOMPARE(record.resName, QStringLiteral("Stage"));
    QVERIFY(!record.resModified.isValid());
    QVERIFY(!record.Touched());
  }

  void loadRemembersDelegate() {
    NamedResource record;
    Resource* told = nullptr;
    record.Load([&told](Resource& loaded) { told = &loaded; });
    QVERIFY(record.mResourceLoadedDelegate);
    QVERIFY(!told);  // the base loads nothing by itself
    record.mResourceLoadedDelegate(record);
    QCOMPARE(told, &record);
  }

  void editorWindowConstructor() {
    NullEditorWindow window;
    IncompleteRecord record(window);
    QCOMPARE(record.mEditorWindow, &window);
    QCOMPARE(record.resID, 0);
  }

  void fromClassName_data() {
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("extension");
    QTest::newRow("cue") << "CueResource"
                         << ".cue";
    QTest::newRow("cue, other case") << "cueresource"
                                     << ".cue";
    QTest::newRow("timer") << "TimerResource"
                           << ".timer";
    QTest::newRow("zone") << "ZONERESOURCE"
                          << ".zone";
    QTest::newRow("script") << "ScriptResource"
                            << ".script";
    QTest::newRow("DMX trigger") << "DMXTrigResource"
                                 << ".dmxtrig";
    QTest::newRow("group") << "GroupResource"
                           << ".group";
    QTest::newRow("macro") << "MacroResource"
                           << ".macro";
    QTest::newRow("output") << "OutputResource"
                            << ".output";
    QTest::newRow("page") << "PageResource"
                          << ".page";
    QTest::newRow("port") << "PortResource"
                          << ".port";
    QTest::newRow("rule") << "RuleResource"
                          << ".rule";
    QTest::newRow("station") << "StationResource"
                             << ".cfg";
    QTest::newRow("timecode") << "TimecodeResource"
                              << ".tcevent";
    QTest::newRow("trigger") << "triggerresource"
                             << ".button";
  }

  void fromClassName() {
    QFETCH(QString, className);
    const std::shared_ptr<Resource> record = Resource::FromClassName(className);
    QVERIFY(record);
    QCOMPARE(record->resID, -1);
    QTEST(record->FileExtension(), "extension");
  }

  void fromClassNameMakesTheNamedClass() {
    QVERIFY(std::dynamic_pointer_cast<CueResource>(Resource::FromClassName(QStringLiteral("CueResource"))));
    QVERIFY(std::dynamic_pointer_cast<TimerResource>(Resource::FromClassName(QStringLiteral("TimerResource"))));
    QVERIFY(std::dynamic_pointer_cast<ZoneResource>(Resource::FromClassName(QStringLiteral("ZoneResource"))));
  }

  void fromClassNameRefusesOthers_data() {
    QTest::addColumn<QString>("className");
    QTest::newRow("MIDI") << "MIDIResource";
    QTest::newRow("abstract trigger kind") << "InputTriggerResource";
    QTest::newRow("serial") << "SerialResource";
    QTest::newRow("base") << "Resource";
    QTest::newRow("empty") << "";
    QTest::newRow("prefix") << "CueResourceX";
  }

  void fromClassNameRefusesOthers() {
    QFETCH(QString, className);
    QVERIFY(!Resource::FromClassName(className));
  }

  void fromPath_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("extension");
    QTest::newRow("cue") << "cuestacks/Main/cues/1.50.cue"
                         << "cuestacks/Main/cues/"
                         << ".cue";
    QTest::newRow("preset") << "presets/Stage/12.preset"
                            << "presets/Stage/"
                            << ".cue";
    QTest::newRow("zone") << "presets/Stage/0.zone"
                          << "presets/Stage/"
                          << ".zone";
    QTest::newRow("timer") << "timers/3.timer"
                           << "timers/"
                           << ".timer";
    QTest::newRow("timer, upper case") << "3.TIMER"
                                       << ""
                                       << ".timer";
    QTest::newRow("button") << "stations/1/12.button"
                            << "stations/1/"
                            << ".button";
    QTest::newRow("contact") << "stations/1/2.contact"
                             << "stations/1/"
                             << ".contact";
    QTest::newRow("control") << "controls/5.control"
                             << "controls/"
                             << ".control";
    QTest::newRow("station") << "stations/1/station.cfg"
                             << "stations/1/"
                             << ".cfg";
    QTest::newRow("page") << "stations/1/pages/2/0.page"
                          << "stations/1/pages/2/"
                          << ".page";
    QTest::newRow("group") << "groups/3.group"
                           << "groups/"
                           << ".group";
    QTest::newRow("macro") << "macros/1.macro"
                           << "macros/"
                           << ".macro";
    QTest::newRow("script") << "scripts/1.script"
                            << "scripts/"
                            << ".script";
    QTest::newRow("rule") << "rules/1.rule"
                          << "rules/"
                          << ".rule";
    QTest::newRow("output") << "outputs/1.output"
                            << "outputs/"
                            << ".output";
    QTest::newRow("port") << "ports/1.port"
                          << "ports/"
                          << ".port";
    QTest::newRow("DMX trigger") << "dmx/1.dmxtrig"
                                 << "dmx/"
                                 << ".dmxtrig";
    QTest::newRow("MIDI trigger") << "midi/1.midi"
                                  << "midi/"
                                  << ".midi";
    QTest::newRow("serial trigger") << "serial/1.serial"
                                    << "serial/"
                                    << ".serial";
    QTest::newRow("timecode trigger") << "tc/00000001.tcevent"
                                      << "tc/"
                                      << ".tcevent";
  }

  void fromPath() {
    QFETCH(QString, path);
    const std::shared_ptr<Resource> record = Resource::FromPath(path);
    QVERIFY(record);
    QCOMPARE(record->resID, -1);
    QTEST(record->directory, "directory");
    QTEST(record->FileExtension(), "extension");
  }

  // Timers and triggers share the kind letter "T" and version "2": the file name decides which
  // record reads a file, so a button file is never read as a timer nor a timer as a button.
  void sharedKindLetterIsToldApartByTheFileName() {
    TimerResource timer;
    timer.name = QStringLiteral("Dusk");
    const QByteArray timerImage = timer.StringValue();
    TriggerResource button(4);
    button.resType = TriggerResource::kButton;
    const QByteArray buttonImage = button.StringValue();
    QCOMPARE(timerImage.left(2), buttonImage.left(2));

    const std::shared_ptr<Resource> asTimer = Resource::FromPath(QStringLiteral("timers/4.timer"));
    asTimer->SetStringValue(timerImage);
    const auto readTimer = std::dynamic_pointer_cast<TimerResource>(asTimer);
    QVERIFY(readTimer);
    QVERIFY(readTimer->valid);
    QCOMPARE(readTimer->name, QStringLiteral("Dusk"));

    const std::shared_ptr<Resource> asButton = Resource::FromPath(QStringLiteral("stations/1/4.button"));
    asButton->SetStringValue(buttonImage);
    QVERIFY(std::dynamic_pointer_cast<TriggerResource>(asButton));
    QVERIFY(!std::dynamic_pointer_cast<TimerResource>(asButton));
    QCOMPARE(asButton->resType, TriggerResource::kButton);
    QCOMPARE(asButton->StringValue(), buttonImage);
  }

  void fromPathRefusesOthers_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("no extension") << "timers/3";
    QTest::newRow("unknown") << "show.cfg";
    QTest::newRow("folder") << "timers/";
    QTest::newRow("empty") << "";
  }

  void fromPathRefusesOthers() {
    QFETCH(QString, path);
    QVERIFY(!Resource::FromPath(path));
  }
};
VS_TEST(ResourceTest)

class RecordImageTest : public QObject {
  Q_OBJECT
 private slots:
  void headerFromShortImageReadsZero() {
    const RecordImage::Header header = RecordImage::Header::FromImage(QByteArray("C1\x05", 3), 8);
    QCOMPARE(header.Size(), 8);
    QCOMPARE(header.Bytes(), QByteArray("C1\x05\0\0\0\0\0", 8));
    QVERIFY(header.HasKind('C', {'1'}));
    QVERIFY(!header.HasKind('C', {'2'}));
    QVERIFY(!header.HasKind('T', {'1', '2'}));
    QCOMPARE(header.Get<quint32>(4), 0u);
  }

  void headerTakesOnlyItsSize() {
    const RecordImage::Header header = RecordImage::Header::FromImage(QByteArray("ABCDEFGH"), 4);
    QCOMPARE(header.Bytes(), QByteArray("ABCD"));
  }

  void fieldsByteOrder_data() {
    QTest::addColumn<bool>("bigEndian");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("little") << false
                            << QByteArray::fromHex(
                                   "0000"
                                   "3412"
                                   "78563412");
    QTest::newRow("big") << true
                         << QByteArray::fromHex(
                                "0000"
                                "1234"
                                "12345678");
  }

  void fieldsByteOrder() {
    QFETCH(bool, bigEndian);
    QFETCH(QByteArray, bytes);
    const RecordImage::Endian order = bigEndian ? RecordImage::Endian::Big : RecordImage::Endian::Little;
    RecordImage::Header header(8);
    header.Put<quint16>(2, 0x1234, order);
    header.Put<quint32>(4, 0x12345678, order);
    QCOMPARE(header.Bytes(), bytes);
    const RecordImage::Header read = RecordImage::Header::FromImage(bytes, 8);
    QCOMPARE(read.Get<quint16>(2, order), quint16(0x1234));
    QCOMPARE(read.Get<quint32>(4, order), quint32(0x12345678));
  }

  void floatsAreLittleEndianSingles() {
    RecordImage::Header header(4);
    header.PutFloat(0, 1.5f);
    QCOMPARE(header.Bytes(), QByteArray::fromHex("0000c03f"));
    QCOMPARE(header.GetFloat(0), 1.5f);
  }

  void fieldOutsideHeaderIsRefused_data() {
    QTest::addColumn<int>("offset");
    QTest::newRow("past the end") << 6;
    QTest::newRow("negative") << -1;
    QTest::newRow("far away") << 1000;
  }

  void fieldOutsideHeaderIsRefused() {
    QFETCH(int, offset);
    RecordImage::Header header(8);
    QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, header.Get<quint32>(offset));
    QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, header.Put<quint32>(offset, 1));
    QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, header.Block(offset, 4));
  }

  void tailTexts() {
    const QByteArray image("HHab\0\0c\xC3\xA9\0tail", 14);
    RecordImage::TailReader tail(image, 2);
    QCOMPARE(tail.NextText(), QStringLiteral("ab"));
    QCOMPARE(tail.NextText(), QString());
    QCOMPARE(tail.NextText(), QStringLiteral("c\u00e9"));
    QCOMPARE(tail.Offset(), 10);
    // No zero byte left: empty, one byte on.
    QCOMPARE(tail.NextText(), QString());
    QCOMPARE(tail.Offset(), 11);
  }

  void tailPastTheEnd() {
    const QByteArray image("ab", 2);
    RecordImage::TailReader tail(image, 5);
    QCOMPARE(tail.NextText(), QString());
    QCOMPARE(tail.NextBlock(4), QByteArray());
    qint16 value = 7;
    QVERIFY(!tail.NextInt16(value));
  }

  void tailBlocksAreCutAtTheEnd() {
    const QByteArray image("0123456789");
    RecordImage::TailReader tail(image, 4);
    QCOMPARE(tail.NextBlock(3), QByteArray("456"));
    QCOMPARE(tail.NextBlock(10), QByteArray("789"));
    QCOMPARE(tail.Offset(), 17);
    QCOMPARE(tail.NextBlock(1), QByteArray());
  }

  void tailNumbers() {
    const QByteArray image = QByteArray::fromHex("8403ffff07");
    RecordImage::TailReader tail(image, 0);
    qint16 value = 0;
    QVERIFY(tail.NextInt16(value));
    QCOMPARE(value, qint16(900));
    QVERIFY(tail.NextInt16(value));
    QCOMPARE(value, qint16(-1));
    QVERIFY(!tail.NextInt16(value));  // one byte left
    QCOMPARE(tail.Offset(), 4);
  }

  void appendText() {
    QByteArray image("H");
    RecordImage::AppendText(image, QStringLiteral("\u00e9"));
    RecordImage::AppendText(image, QString());
    QCOMPARE(image, QByteArray("H\xC3\xA9\0\0", 5));
  }
};
VS_TEST(RecordImageTest)

#include "Resource_test.moc"
