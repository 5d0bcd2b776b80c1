// A record of another kind on the clipboard (a macro copied, pasted into the Shared Controls) is
// refused on every list page, pressed as the user presses it (Ctrl+V on the list): the user is
// told what the clipboard holds is not the page's kind, nothing is stored and the list stays as
// it was. A record of the page's own kind still pastes.
#include <QTest>

#include "AllListEditors.h"
#include "EventLoopWait.h"
#include "TestRegistry.h"
#include "lists/ResourceBundle.h"
#include "lists/VSResourceListBox.h"

using ListEditorTest::AllEditors;
using ListEditorTest::ListEditor;
using TriggersEditorTest::EmptyRecord;

namespace {
// A record of another kind than the page's: a rule for the macros, else a macro.
std::shared_ptr<Resource> OtherKind(const ListEditor& list, qint64 id) {
  if (list.editor.item == QLatin1String("Macros")) {
    auto rule = EmptyRecord<RuleResource>(id);
    rule->name = QStringLiteral("Copied");
    return rule;
  }
  auto macro = EmptyRecord<MacroResource>(id);
  macro->name = QStringLiteral("Copied");
  return macro;
}

void Copy(const std::shared_ptr<Resource>& record) {
  ResourceBundle bundle;
  bundle.AddResource(record, record->resID, record->resType);
  bundle.CopyToClipboard();
}
}  // namespace

class PasteOfAnotherKindTest : public QObject {
  Q_OBJECT
 private slots:
  void refused_data();
  void refused();
};

void PasteOfAnotherKindTest::refused_data() {
  ListEditorTest::EveryListBothWays();
}

void PasteOfAnotherKindTest::refused() {
  QFETCH(ListEditor, list);
  QFETCH(bool, offline);
  const TriggersEditorTest::Editor& editor = list.editor;
  AllEditors show;
  show.offline = offline;
  QVERIFY(show.Start({{editor.Path(3), editor.file(3, QStringLiteral("Door"))}}));
  ListEditorPanel* panel = show.Select(editor.item, list.section, 1);
  QVERIFY(panel);
  VSResourceListBox* objects = panel->ObjectList();
  ListEditorTest::Show::SelectRow(panel, 0);
  QTRY_COMPARE(editor.nameField(panel)->mText(), QStringLiteral("Door"));
  QVERIFY(EditorTest::WaitIdle(show.window));

  // Numbered 7, a number the page's folder does not hold: a paste would add a row and a file.
  Copy(OtherKind(list, 7));
  objects->setFocus();
  QTest::keyClick(objects, Qt::Key_V, Qt::ControlModifier);
  QVERIFY(EditorTest::WaitIdle(show.window));
  QCOMPARE(show.presenter.shown.size(), 1);
  const QString word = objects->pasteName.isEmpty() ? objects->resourceName : objects->pasteName;
  QCOMPARE(show.presenter.shown.at(0).message, QStringLiteral("The clipboard holds no %1.").arg(word));
  QCOMPARE(show.presenter.shown.at(0).explanation,
           QStringLiteral("What was copied is of another kind: nothing was pasted."));
  QVERIFY(!show.Exists(editor.Path(7)));
  QVERIFY(!show.window->storesPending());
  QCOMPARE(ListEditorTest::Show::Numbers(panel), QList<qint64>({3}));
  QCOMPARE(editor.nameField(panel)->mText(), QStringLiteral("Door"));
  QVERIFY(!panel->touched());

  // The page's own kind still pastes, from the same keys.
  QVERIFY(objects->EditCopy());
  show.presenter.answer = DialogPresenter::Button::Alternate;  // "Paste as New"
  objects->setFocus();
  QTest::keyClick(objects, Qt::Key_V, Qt::ControlModifier);
  QVERIFY(EditorTest::WaitIdle(show.window));
  QVERIFY(ListEditorTest::Show::Loaded(panel, 2));
  const QList<qint64> numbers = ListEditorTest::Show::Numbers(panel);
  QCOMPARE(numbers.size(), 2);
  const qint64 copy = numbers.at(0) == 3 ? numbers.at(1) : numbers.at(0);
  QVERIFY(copy != 3);
  QCOMPARE(editor.storedName(show.File(editor.Path(copy))), QStringLiteral("Door"));
}

VS_TEST(PasteOfAnotherKindTest)
#include "PasteOfAnotherKind_test.moc"
