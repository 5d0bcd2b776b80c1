// The number field of the record editors' shared header: the number a typed or pasted text gives,
// what the field then shows, and the texts that give no record number.
#include <QTest>

#include "../triggers/TriggersEditorTestSupport.h"
#include "DMXTriggersPropertiesPanel.h"
#include "MIDIPropertiesPanel.h"
#include "MacroPropertiesPanel.h"
#include "SerialPropertiesPanel.h"
#include "TestRegistry.h"
#include "TextResources.h"

using TriggersEditorTest::EmptyRecord;

namespace {
// A header panel of one kind showing its record numbered 5.
struct NumberedPanel {
  std::unique_ptr<RecordHeaderPanel> panel;
  std::shared_ptr<Resource> record;
};

template <typename Panel, typename Record>
NumberedPanel Make() {
  NumberedPanel made{std::make_unique<Panel>(), EmptyRecord<Record>(5)};
  made.record->valid = true;
  made.panel->CopyToFields(made.record, false);
  return made;
}

NumberedPanel MakeOf(const QString& kind) {
  if (kind == QStringLiteral("Macro")) return Make<MacroPropertiesPanel, MacroResource>();
  if (kind == QStringLiteral("DMX")) return Make<DMXTriggersPropertiesPanel, DMXTrigResource>();
  if (kind == QStringLiteral("MIDI")) return Make<MIDIPropertiesPanel, MIDIResource>();
  return Make<SerialPropertiesPanel, SerialResource>();
}
}  // namespace

class RecordNumberFieldTest : public QObject {
  Q_OBJECT
 private slots:
  void textGivesTheNumber_data();
  void textGivesTheNumber();
};

void RecordNumberFieldTest::textGivesTheNumber_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("text");
  QTest::addColumn<qint64>("newResID");  // -1: no new number
  QTest::addColumn<QString>("shown");
  for (const char* kind : {"Macro", "DMX", "MIDI", "Serial"}) {
    const auto row = [kind](const char* name) { return QStringLiteral("%1: %2").arg(kind, name).toUtf8(); };
    QTest::newRow(row("emptied").constData()) << kind << "" << qint64(0) << "0";
    QTest::newRow(row("leading zeros").constData()) << kind << "007" << qint64(7) << "7";
    QTest::newRow(row("its own number").constData()) << kind << "05" << qint64(-1) << "5";
    QTest::newRow(row("above the largest").constData()) << kind << "123456789" << qint64(-1) << "123456789";
  }
  // The MIDI and serial fields take any text and read the number it begins with.
  for (const char* kind : {"MIDI", "Serial"}) {
    const auto row = [kind](const char* name) { return QStringLiteral("%1: %2").arg(kind, name).toUtf8(); };
    QTest::newRow(row("fraction").constData()) << kind << "13.8" << qint64(13) << "13";
    QTest::newRow(row("letters after").constData()) << kind << "13ab" << qint64(13) << "13";
    QTest::newRow(row("letters only").constData()) << kind << "ab" << qint64(0) << "0";
    // No record has a negative number: the text is left as typed and nothing changes.
    QTest::newRow(row("negative").constData()) << kind << "-4" << qint64(-1) << "-4";
  }
}

void RecordNumberFieldTest::textGivesTheNumber() {
  QFETCH(QString, kind);
  QFETCH(QString, text);
  QFETCH(qint64, newResID);
  QFETCH(QString, shown);
  NumberedPanel made = MakeOf(kind);
  made.panel->NumberField()->setText(text);
  QCOMPARE(made.record->newResID, newResID);
  QCOMPARE(made.record->resID, 5);
  QCOMPARE(made.panel->NumberField()->text(), shown);
}

VS_TEST(RecordNumberFieldTest)
#include "RecordNumberField_test.moc"
