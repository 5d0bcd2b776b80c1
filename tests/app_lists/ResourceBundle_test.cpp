// The clipboard bundle of show records: its text form byte for byte, records of every class read
// back (MIDI and serial triggers included), hostile byte counts, the class test, and the round
// trip through the clipboard.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>

#include "CueResource.h"
#include "InputTriggerResources.h"
#include "TestRegistry.h"
#include "TextResources.h"
#include "lists/ResourceBundle.h"


class ResourceBundleTest : public QObject {
  Q_OBJECT

 private slots:
  // Every class the bundle writes comes back as that class with its number, type and image.
  void everyClassReadsBack_data() {
    QTest::addColumn<QString>("className");
    for (const char* name : {"CueResource", "DMXTrigResource", "GroupResource", "MacroResource", "OutputResource",
                             "PageResource", "PortResource", "RuleResource", "StationResource", "TimecodeResource",
                             "TimerResource", "TriggerResource", "ZoneResource", "ScriptResource", "MIDIResource",
                             "SerialResource"})
      QTest::newRow(name) << QString(name);
  }
  void everyClassReadsBack() {
    QFETCH(QString, className);
    std::shared_ptr<Resource> record = ResourceBundle::RecordOfClass(className);
    QVERIFY(record);
    QCOMPARE(ResourceBundle::ClassNameOf(*record), className);
    const QByteArray image = record->StringValue();
    ResourceBundle bundle;
    bundle.AddResource(record, 7, 2);
    const QByteArray text = bundle.StringValue();
    QCOMPARE(text, className.toLatin1() + ",7,2," + QByteArray::number(image.size()) + ',' + image);
    ResourceBundle read;
    QVERIFY(read.SetStringValue(text));
    QCOMPARE(read.res.size(), 1);
    QCOMPARE(ResourceBundle::ClassNameOf(*read.res.first()), className);
    QCOMPARE(read.resID.first(), qint64(7));
    QCOMPARE(read.resType.first(), qint64(2));
    QCOMPARE(read.res.first()->StringValue(), image);
  }

  // The layout of the example: a group listed as 5 whose image is 40 bytes takes 61 bytes, and
  // a payload full of commas and NUL bytes does not confuse the reader.
  void payloadsWithCommasSurvive() {
    std::shared_ptr<Resource> cue = ResourceBundle::RecordOfClass("CueResource");
    std::shared_ptr<Resource> macro = ResourceBundle::RecordOfClass("MacroResource");
    ResourceBundle bundle;
    bundle.AddResource(cue, 150, 0);
    bundle.AddResource(macro, -1, 0);
    const QByteArray text = bundle.StringValue();
    QVERIFY(cue->StringValue().contains('\0'));
    ResourceBundle read;
    QVERIFY(read.SetStringValue(text));
    QCOMPARE(read.resID, QList<qint64>({150, -1}));
    QVERIFY(ResourceBundle::HasClass(text, "macroresource"));
    QVERIFY(!ResourceBundle::HasClass(text, ""));
    QVERIFY(!ResourceBundle::HasClass(text, "GroupResource"));
    // A class name in other letter case reads as the same class.
    QVERIFY(read.SetStringValue(text.toLower().left(12) + text.mid(12)));
    QCOMPARE(read.res.size(), 2);
  }

  void malformedTexts_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("entries");
    QTest::addColumn<bool>("whole");
    QTest::newRow("empty") << QByteArray() << 0 << true;
    QTest::newRow("no comma") << QByteArray("GroupResource") << 0 << false;
    QTest::newRow("negative count") << QByteArray("MacroResource,1,0,-13,MacroResource,1,0,-13,") << 0 << false;
    QTest::newRow("count beyond the text") << QByteArray("MacroResource,1,0,99,abc") << 0 << false;
    QTest::newRow("huge count") << QByteArray("MacroResource,1,0,99999999999999999999,abc") << 0 << false;
    QTest::newRow("unknown class stops") << QByteArray("MacroResource,1,0,0,Nothing,2,0,0,MacroResource,3,0,0,") << 1
                                         << false;
    QTest::newRow("two entries") << QByteArray("MacroResource,1,0,0,MacroResource,2,0,0,") << 2 << true;
  }
  void malformedTexts() {
    QFETCH(QByteArray, text);
    ResourceBundle bundle;
    QTEST(bundle.SetStringValue(text), "whole");
    QTEST(int(bundle.res.size()), "entries");
    QCOMPARE(ResourceBundle::HasClass(text, "MacroResource"), text.startsWith("MacroResource,1,0,0"));
  }

  // Copy in one place, paste in another: the clipboard carries the bundle, its class is seen,
  // and an empty bundle leaves the clipboard as it was.
  void throughTheClipboard() {
    QApplication::clipboard()->setText("plain");
    ResourceBundle().CopyToClipboard();
    QVERIFY(!ResourceBundle::IsBundleAvailable());
    QVERIFY(!ResourceBundle::GetFromClipboard());
    ResourceBundle bundle;
    bundle.AddResource(ResourceBundle::RecordOfClass("MIDIResource"), 4, 0);
    bundle.CopyToClipboard();
    QVERIFY(ResourceBundle::IsBundleAvailable());
    QVERIFY(ResourceBundle::IsClassAvailable("MIDIResource"));
    QVERIFY(!ResourceBundle::IsClassAvailable("CueResource"));
    const std::optional<ResourceBundle> pasted = ResourceBundle::GetFromClipboard();
    QVERIFY(pasted);
    QCOMPARE(pasted->resID, QList<qint64>({4}));
    QVERIFY(dynamic_cast<MIDIResource*>(pasted->res.first().get()));
  }
};

VS_TEST(ResourceBundleTest)
#include "ResourceBundle_test.moc"
