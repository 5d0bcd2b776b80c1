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

#include "AllListEditors.h"
#include "EventLoopWait.h"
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
// Every list editor with a number field: all but timecode events, numbered by their time.
QList<ListEditorTest::ListEditor> NumberEditors() {
  QList<ListEditorTest::ListEditor> editors;
  for (const ListEditorTest::ListEditor& editor : ListEditorTest::ListEditors())
    if (editor.editor.item != QStringLiteral("Timecode")) editors.append(editor);
  return editors;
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
  // One key for each character; a character beyond Latin-1 (another script's digits, the minus
  // sign) comes as the text of its key, as a keyboard of that script sends it.
  for (const QChar c : text) {
    if (c.unicode() < 0x80)
      QTest::keyClick(field, c.toLatin1());
    else
      QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
}

// A show with the records numbered `numbers` ("Door", "Fader", ...) in the editor's folder, its
// section shown and the first record selected.
struct Opened {
  ListEditorTest::AllEditors show;
  ListEditorPanel* panel = nullptr;
  RecordNumberField* field = nullptr;
  bool Open(const ListEditorTest::ListEditor& kind, const QList<qint64>& numbers) {
    const QStringList names = {QStringLiteral("Door"), QStringLiteral("Fader")};
    QList<std::pair<QString, QByteArray>> files;
    for (qsizetype i = 0; i < numbers.size(); ++i)
      files.append({kind.editor.Path(numbers.at(i)), kind.editor.file(numbers.at(i), names.value(i))});
    if (!show.Start(files)) return false;
    panel = show.Select(kind.editor.item, kind.section, int(numbers.size()));
    if (!panel || !EventLoopWait::WindowActive(show.window)) return false;
    ListEditorTest::Show::SelectRow(panel, 0);
    if (!EventLoopWait::Until([&] { return kind.editor.nameField(panel)->mText() == names.first(); })) return false;
    field = NumberFieldOf(panel);
    return field && field->isEnabled();
  }
};
}  // namespace

class RecordNumberFieldTest : public QObject {
  Q_OBJECT
 private slots:
  void typedNumberIsStored_data();
  void typedNumberIsStored();
  void pastedNegativeLeavesNothingPending_data();
  void pastedNegativeLeavesNothingPending();
  void roomForNineDigits_data();
  void roomForNineDigits();
  void freedWhileItsRefusalIsUp();
};

void RecordNumberFieldTest::typedNumberIsStored_data() {
  QTest::addColumn<ListEditorTest::ListEditor>("kind");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("afterwards");  // the field once the focus has left it
  QTest::addColumn<qint64>("stored");       // the number Apply stores the record under; -1: refused
  for (const ListEditorTest::ListEditor& kind : NumberEditors()) {
    const auto row = [&kind](const char* name) { return (kind.editor.item + QStringLiteral(": ") + name).toUtf8(); };
    // One reading in every editor: the digits 0 to 9 alone, eight at most; anything else is
    // refused as typed, never read as some other number.
    QTest::newRow(row("leading zeros").constData()) << kind << "007" << "7" << qint64(7);
    QTest::newRow(row("its own number").constData()) << kind << "05" << "5" << qint64(5);
    QTest::newRow(row("the largest").constData()) << kind << "99999999" << "99999999" << qint64(99999999);
    QTest::newRow(row("one past").constData()) << kind << "100000000" << "100000000" << qint64(-1);
    QTest::newRow(row("emptied").constData()) << kind << "" << "" << qint64(-1);
    QTest::newRow(row("letters").constData()) << kind << "abc" << "abc" << qint64(-1);
    QTest::newRow(row("fraction").constData()) << kind << "13.8" << "13.8" << qint64(-1);
    QTest::newRow(row("minus").constData()) << kind << "-4" << "-4" << qint64(-1);
    QTest::newRow(row("minus sign U+2212").constData())
        << kind << QStringLiteral("\u22124") << QStringLiteral("\u22124") << qint64(-1);
    QTest::newRow(row("Arabic-Indic digits").constData())
        << kind << QStringLiteral("\u0661\u0662") << QStringLiteral("\u0661\u0662") << qint64(-1);
    QTest::newRow(row("full-width digits").constData())
        << kind << QStringLiteral("\uFF11\uFF12") << QStringLiteral("\uFF11\uFF12") << qint64(-1);
  }
}

// Record 5 "Door" is given the typed number and applied.
void RecordNumberFieldTest::typedNumberIsStored() {
  QFETCH(ListEditorTest::ListEditor, kind);
  QFETCH(QString, typed);
  QFETCH(QString, afterwards);
  QFETCH(qint64, stored);
  Opened opened;
  QVERIFY(opened.Open(kind, {5}));
  ListEditorPanel* panel = opened.panel;
  RecordNumberField* field = opened.field;
  const std::shared_ptr<Resource> record = panel->shownRecord();
  TypeOver(field, typed);
  // The field keeps what was typed, key by key.
  QCOMPARE(field->text(), typed);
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
    // The same refusal in every editor, naming its kind of record.
    QCOMPARE(opened.show.presenter.messages(),
             QStringList(QStringLiteral("\u201C%1\u201D cannot be a %2 number.").arg(typed, panel->kind().resourceName)));
    QVERIFY(field->hasFocus());
    QVERIFY(panel->touched());
    QCOMPARE(field->text(), typed);
    QVERIFY(EditorTest::WaitIdle(opened.show.window));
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

void RecordNumberFieldTest::pastedNegativeLeavesNothingPending_data() {
  QTest::addColumn<ListEditorTest::ListEditor>("kind");
  for (const ListEditorTest::ListEditor& kind : NumberEditors()) QTest::newRow(qPrintable(kind.editor.item)) << kind;
}

// Records 5 and 9. 77 typed for record 5, then "-4" pasted over it: nothing stays pending, Apply says why it
// cannot store, and neither 77 nor anything else is stored.
void RecordNumberFieldTest::pastedNegativeLeavesNothingPending() {
  QFETCH(ListEditorTest::ListEditor, kind);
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
  QVERIFY(EditorTest::WaitIdle(opened.show.window));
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
  QVERIFY(EventLoopWait::WindowExposed(&window));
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
  QVERIFY(EventLoopWait::WindowExposed(window.get()));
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
