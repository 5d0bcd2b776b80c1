// The record number field of the list editors, typed key by key against Apache and the fake
// controller: while the user types the field keeps what was typed; when editing ends it shows the
// number taken; Apply stores the record under the number the field shows, and a text no record
// can be numbered by is marked and stores nothing, nor any number in its place.
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

#include "../triggers/TriggersEditorTestSupport.h"
#include "MIDIPropertiesPanel.h"
#include "MacroPropertiesPanel.h"
#include "MacrosEditorPanel.h"
#include "RecordingPresenter.h"
#include "TestRegistry.h"
#include "TextResources.h"
#include "base/RecordNumberField.h"
#include "base/SuperPushButton.h"

using TriggersEditorTest::Editor;
using TriggersEditorTest::EditorOf;

namespace {
// The macros and the trigger editors in one show.
struct NumberShow : ListEditorTest::Show {
  NumberShow()
      : ListEditorTest::Show(
            [] {
              MacrosEditorPanel::Register();
              DMXTriggersEditorPanel::Register();
              MIDIEditorPanel::Register();
              SerialEditorPanel::Register();
              ControlsEditorPanel::Register();
            },
            {EditorPanelRegistry::kMacros, EditorPanelRegistry::kDMXTriggers, EditorPanelRegistry::kMIDI,
             EditorPanelRegistry::kSerial, EditorPanelRegistry::kControls}) {}
};

struct NumberEditor {
  Editor editor;
  QString section;
  bool anyText = false;  // the field takes any text and reads the number it begins with
};

QList<NumberEditor> NumberEditors() {
  const QList<Editor> triggers = TriggersEditorTest::Editors();
  const auto trigger = [&triggers](const QString& item) {
    for (const Editor& editor : triggers)
      if (editor.item == item) return editor;
    return Editor{};
  };
  return {{EditorOf<MacroResource>(QStringLiteral("Macros"), QStringLiteral("macros/"), QStringLiteral("Macro"),
                                   QStringLiteral("LOAD MACROS")),
           QStringLiteral("RESOURCES"), false},
          {trigger(QStringLiteral("DMX")), QStringLiteral("TRIGGERS"), false},
          {trigger(QStringLiteral("MIDI")), QStringLiteral("TRIGGERS"), true},
          {trigger(QStringLiteral("Serial")), QStringLiteral("TRIGGERS"), true},
          {trigger(QStringLiteral("Shared Controls")), QStringLiteral("TRIGGERS"), false}};
}

RecordNumberField* NumberFieldOf(ListEditorPanel* panel) {
  if (auto* control = panel->findChild<TriggerPropertiesPanel*>()) return control->NumberField();
  return panel->findChild<RecordHeaderPanel*>()->NumberField();
}

// Types over the field's whole text, key by key, as a user does: the old text goes first.
void TypeOver(RecordNumberField* field, const QString& text) {
  field->setFocus();
  field->selectAll();
  QTest::keyClick(field, Qt::Key_Backspace);
  QTest::keyClicks(field, text);
}

// A show with the records numbered `numbers` ("Door", "Fader", ...) in the editor's folder, its
// section shown and the first record selected.
struct Opened {
  NumberShow show;
  ListEditorPanel* panel = nullptr;
  RecordNumberField* field = nullptr;
  bool Open(const NumberEditor& kind, const QList<qint64>& numbers) {
    const QStringList names = {QStringLiteral("Door"), QStringLiteral("Fader")};
    QList<std::pair<QString, QByteArray>> files;
    for (qsizetype i = 0; i < numbers.size(); ++i)
      files.append({kind.editor.Path(numbers.at(i)), kind.editor.file(numbers.at(i), names.value(i))});
    if (!show.Start(files)) return false;
    panel = show.Select(kind.editor.item, kind.section, int(numbers.size()));
    if (!panel || !QTest::qWaitForWindowActive(show.window)) return false;
    ListEditorTest::Show::SelectRow(panel, 0);
    if (!QTest::qWaitFor([&] { return kind.editor.nameField(panel)->mText() == names.first(); })) return false;
    field = NumberFieldOf(panel);
    return field && field->isEnabled();
  }
};
}  // namespace
Q_DECLARE_METATYPE(NumberEditor)

class RecordNumberFieldTest : public QObject {
  Q_OBJECT
 private slots:
  void typedNumberIsStored_data();
  void typedNumberIsStored();
  void refusedKeyKeepsTheNumberShown_data();
  void refusedKeyKeepsTheNumberShown();
  void pastedNegativeLeavesNothingPending_data();
  void pastedNegativeLeavesNothingPending();
  void roomForNineDigits_data();
  void roomForNineDigits();
  void freedWhileItsRefusalIsUp();
};

void RecordNumberFieldTest::typedNumberIsStored_data() {
  QTest::addColumn<NumberEditor>("kind");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("whileTyping");  // the field before editing ends
  QTest::addColumn<QString>("afterwards");   // the field once the focus has left it
  QTest::addColumn<qint64>("stored");        // the number Apply stores the record under; -1: refused
  for (const NumberEditor& kind : NumberEditors()) {
    const auto row = [&kind](const char* name) { return (kind.editor.item + QStringLiteral(": ") + name).toUtf8(); };
    QTest::newRow(row("emptied").constData()) << kind << "" << "" << "0" << qint64(0);
    QTest::newRow(row("leading zeros").constData()) << kind << "007" << "007" << "7" << qint64(7);
    QTest::newRow(row("its own number").constData()) << kind << "05" << "05" << "5" << qint64(5);
    QTest::newRow(row("eight digits").constData()) << kind << "12345678" << "12345678" << "12345678" << qint64(12345678);
    QTest::newRow(row("nine digits").constData()) << kind << "123456789" << "123456789" << "123456789" << qint64(-1);
    if (kind.anyText) {
      // Any text may be typed; the number it begins with is taken, and shown once editing ends.
      QTest::newRow(row("fraction").constData()) << kind << "13.8" << "13.8" << "13" << qint64(13);
      QTest::newRow(row("letters after").constData()) << kind << "13ab" << "13ab" << "13" << qint64(13);
      QTest::newRow(row("letters only").constData()) << kind << "ab" << "ab" << "0" << qint64(0);
      QTest::newRow(row("negative").constData()) << kind << "-4" << "-4" << "-4" << qint64(-1);
    } else {
      // Digits only: the refused keys leave the digits typed around them.
      QTest::newRow(row("fraction").constData()) << kind << "13.8" << "138" << "138" << qint64(138);
      QTest::newRow(row("negative").constData()) << kind << "-4" << "4" << "4" << qint64(4);
    }
  }
}

// Record 5 "Door" is given the typed number and applied.
void RecordNumberFieldTest::typedNumberIsStored() {
  QFETCH(NumberEditor, kind);
  QFETCH(QString, typed);
  QFETCH(QString, whileTyping);
  QFETCH(QString, afterwards);
  QFETCH(qint64, stored);
  Opened opened;
  QVERIFY(opened.Open(kind, {5}));
  ListEditorPanel* panel = opened.panel;
  RecordNumberField* field = opened.field;
  const std::shared_ptr<Resource> record = panel->shownRecord();
  TypeOver(field, typed);
  QCOMPARE(field->text(), whileTyping);
  QCOMPARE(field->refused(), stored < 0);
  // A refused number leaves no other pending behind it.
  QCOMPARE(record->newResID, stored < 0 || stored == 5 ? -1 : stored);
  QCOMPARE(panel->touched(), stored != 5);
  QTest::keyClick(field, Qt::Key_Tab);
  QVERIFY(!field->hasFocus());
  QCOMPARE(field->text(), afterwards);
  // Red on the field, and a tool tip that says why.
  QCOMPARE(field->palette().color(QPalette::Text).hsvHue() == 0, stored < 0);
  QCOMPARE(field->toolTip().isEmpty(), stored >= 0);

  panel->ApplyButton_Pressed();
  const Editor& editor = kind.editor;
  if (stored < 0) {
    QCOMPARE(opened.show.presenter.messages(),
             QStringList(QStringLiteral("\u201C%1\u201D cannot be a %2 number.").arg(typed, panel->kind().resourceName)));
    QVERIFY(field->hasFocus());
    QVERIFY(panel->touched());
    QCOMPARE(field->text(), typed);
    QTest::qWait(300);
    QCOMPARE(ListEditorTest::Show::Numbers(panel), QList<qint64>({5}));
    QCOMPARE(editor.storedName(opened.show.File(editor.Path(5))), QStringLiteral("Door"));
    QVERIFY(!opened.show.Exists(editor.Path(12345678)));
    return;
  }
  QVERIFY(opened.show.presenter.shown.isEmpty());
  QTRY_COMPARE(editor.storedName(opened.show.File(editor.Path(stored))), QStringLiteral("Door"));
  QTRY_COMPARE(opened.show.Exists(editor.Path(5)), stored == 5);
  QVERIFY(ListEditorTest::Show::Loaded(panel, 1));
  QCOMPARE(ListEditorTest::Show::Numbers(panel), QList<qint64>({stored}));
  QCOMPARE(field->text(), QString::number(stored));
}

void RecordNumberFieldTest::refusedKeyKeepsTheNumberShown_data() {
  QTest::addColumn<NumberEditor>("kind");
  for (const NumberEditor& kind : NumberEditors())
    if (!kind.anyText) QTest::newRow(qPrintable(kind.editor.item)) << kind;
}

// Records 5 "Door" and 9 "Fader". A letter typed after the number the program wrote in is
// refused and leaves that number, whatever was typed into the field before, for another record.
void RecordNumberFieldTest::refusedKeyKeepsTheNumberShown() {
  QFETCH(NumberEditor, kind);
  Opened opened;
  QVERIFY(opened.Open(kind, {5, 9}));
  ListEditorPanel* panel = opened.panel;
  RecordNumberField* field = opened.field;
  field->setFocus();
  field->end(false);
  QTest::keyClicks(field, QStringLiteral("x"));
  QCOMPARE(field->text(), QStringLiteral("5"));
  QCOMPARE(panel->shownRecord()->newResID, -1);
  QVERIFY(!panel->touched());

  // A number typed for the other record and left unapplied, then back to the first.
  ListEditorTest::Show::SelectRow(panel, 1);
  QTRY_COMPARE(kind.editor.nameField(panel)->mText(), QStringLiteral("Fader"));
  TypeOver(field, QStringLiteral("138"));
  panel->RevertButton_Pressed();
  QCOMPARE(field->text(), QStringLiteral("9"));
  ListEditorTest::Show::SelectRow(panel, 0);
  QTRY_COMPARE(kind.editor.nameField(panel)->mText(), QStringLiteral("Door"));
  field->setFocus();
  field->end(false);
  QTest::keyClicks(field, QStringLiteral("-"));
  QCOMPARE(field->text(), QStringLiteral("5"));
  QCOMPARE(panel->shownRecord()->newResID, -1);
  QVERIFY(!panel->touched());
  QVERIFY(!panel->ApplyButton()->isEnabled());
}

void RecordNumberFieldTest::pastedNegativeLeavesNothingPending_data() {
  QTest::addColumn<NumberEditor>("kind");
  for (const NumberEditor& kind : NumberEditors())
    if (kind.anyText) QTest::newRow(qPrintable(kind.editor.item)) << kind;
}

// Records 5 and 9. 77 typed for record 5, then "-4" pasted over it: nothing stays pending, Apply says why it
// cannot store, and neither 77 nor anything else is stored.
void RecordNumberFieldTest::pastedNegativeLeavesNothingPending() {
  QFETCH(NumberEditor, kind);
  Opened opened;
  QVERIFY(opened.Open(kind, {5, 9}));
  ListEditorPanel* panel = opened.panel;
  RecordNumberField* field = opened.field;
  TypeOver(field, QStringLiteral("77"));
  QCOMPARE(panel->shownRecord()->newResID, 77);
  QApplication::clipboard()->setText(QStringLiteral("-4"));
  field->selectAll();
  QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(field->text(), QStringLiteral("-4"));
  QVERIFY(field->refused());
  QCOMPARE(panel->shownRecord()->newResID, -1);
  QVERIFY(panel->touched());
  panel->ApplyButton_Pressed();
  QCOMPARE(opened.show.presenter.shown.size(), 1);
  // Leaving the record stores nothing either: the user is told and stays on it.
  ListEditorTest::Show::SelectRow(panel, 1);
  QCOMPARE(opened.show.presenter.shown.size(), 2);
  QCOMPARE(panel->SelectedRow(), 0);
  QTest::qWait(300);
  QVERIFY(!opened.show.Exists(kind.editor.Path(77)));
  QCOMPARE(kind.editor.storedName(opened.show.File(kind.editor.Path(5))), QStringLiteral("Door"));
  // Revert takes the stored number back, unmarked.
  panel->RevertButton_Pressed();
  QCOMPARE(field->text(), QStringLiteral("5"));
  QVERIFY(!field->refused());
  QVERIFY(!panel->touched());
}

void RecordNumberFieldTest::roomForNineDigits_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<int>("points");
  for (const char* kind : {"Macro", "MIDI", "Shared Control"})
    for (const int points : {10, 12}) QTest::addRow("%s, %d pt", kind, points) << kind << points;
}

// Nine digits typed into the number field of a properties panel are all in view (none scrolled
// away) in either font size.
void RecordNumberFieldTest::roomForNineDigits() {
  QFETCH(QString, kind);
  QFETCH(int, points);
  QWidget window;
  QFont font = window.font();
  font.setPointSize(points);
  window.setFont(font);
  auto* layout = new QVBoxLayout(&window);
  RecordNumberField* field = nullptr;
  if (kind == QStringLiteral("Shared Control")) {
    auto* panel = new TriggerPropertiesPanel(nullptr, nullptr, QString());
    panel->allowButtonRenumber = true;
    panel->CopyToFields(TriggersEditorTest::EmptyRecord<TriggerResource>(5), false);
    layout->addWidget(panel);
    field = panel->NumberField();
  } else {
    RecordHeaderPanel* panel = kind == QStringLiteral("Macro") ? static_cast<RecordHeaderPanel*>(new MacroPropertiesPanel)
                                                               : new MIDIPropertiesPanel;
    const std::shared_ptr<Resource> record =
        kind == QStringLiteral("Macro") ? std::shared_ptr<Resource>(TriggersEditorTest::EmptyRecord<MacroResource>(5))
                                        : std::shared_ptr<Resource>(TriggersEditorTest::EmptyRecord<MIDIResource>(5));
    record->valid = true;
    panel->CopyToFields(record, false);
    layout->addWidget(panel);
    field = panel->NumberField();
  }
  window.resize(800, 600);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  TypeOver(field, QStringLiteral("123456789"));
  const auto caret = [field] { return field->inputMethodQuery(Qt::ImCursorRectangle).toRect(); };
  const QRect end = caret();
  field->setCursorPosition(0);
  // The carets at the text's two ends lie inside the field, as far apart as the text is wide.
  QVERIFY(end.center().x() < field->contentsRect().right());
  QVERIFY2(qAbs(end.left() - caret().left() - field->fontMetrics().horizontalAdvance(field->text())) <= 1,
           qPrintable(QStringLiteral("field %1 wide").arg(field->width())));
}

// The refusal's message may outlive the field (its window closes while the message is up): the
// field is not touched once it has gone.
void RecordNumberFieldTest::freedWhileItsRefusalIsUp() {
  RecordingPresenter presenter;
  auto window = std::make_unique<QWidget>();
  auto* field = new RecordNumberField(window.get());
  window->show();
  QVERIFY(QTest::qWaitForWindowExposed(window.get()));
  field->setFocus();
  QTest::keyClicks(field, QStringLiteral("123456789"));
  QVERIFY(field->refused());
  presenter.during = [&window] { window.reset(); };
  QVERIFY(field->TellRefusal(QStringLiteral("Macro")));
  QVERIFY(!window);
  QCOMPARE(presenter.messages(), QStringList(QStringLiteral("\u201C123456789\u201D cannot be a Macro number.")));
}

VS_TEST(RecordNumberFieldTest)
#include "RecordNumberField_test.moc"
