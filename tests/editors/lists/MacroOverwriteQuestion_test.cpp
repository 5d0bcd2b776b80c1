// The question before a macro is renumbered over another runs an event loop of its own, in which a
// listing may change the rows: a macro the controller made meanwhile listed above them. What the
// renumbering replaces is the macro of the number applied, found once the user has answered.
#include <QTest>
#include <utility>

#include "AllListEditors.h"
#include "EventLoopWait.h"
#include "MacrosEditorPanel.h"
#include "TestRegistry.h"
#include "base/SuperPushButton.h"
#include "editor/ShowEditorWindow.h"
#include "lists/VSResourceListBox.h"
#include "lists/VSResourceListRowData.h"

class MacroOverwriteQuestionTest : public QObject {
  Q_OBJECT
 private slots:
  void rowsListedWhileTheQuestionIsUp() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    ListEditorTest::Show show{[] { MacrosEditorPanel::Register(); }, {EditorPanelRegistry::kMacros}};
    QVERIFY(show.Start({{editor.Path(2), editor.file(2, QStringLiteral("Two"))},
                        {editor.Path(3), editor.file(3, QStringLiteral("Three"))}}));
    ListEditorPanel* panel = show.Select(editor.item, QStringLiteral("RESOURCES"), 2);
    QVERIFY(panel);
    VSResourceListBox* list = panel->ObjectList();
    ListEditorTest::Show::SelectRow(panel, 0);
    QVERIFY(EventLoopWait::Until([&] { return editor.nameField(panel)->mText() == QLatin1String("Two"); }, 5000));
    QVERIFY(EditorTest::WaitIdle(show.window));
    editor.renumber(panel, 3);
    // While the question is up, macro 1 comes to the controller and the list is read again.
    bool listed = false;
    show.presenter.during = [&] {
      if (std::exchange(listed, true)) return;
      QVERIFY(show.apache.WriteFile(show.kShow + editor.Path(1), editor.file(1, QStringLiteral("One"))));
      panel->RefreshList();
      QVERIFY(ListEditorTest::Show::Loaded(panel, 3));
    };
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QCOMPARE(show.presenter.messages(),
             QStringList{"Are you sure you want to change the number of Macro 2 to Macro 3 which will overwrite the "
                         "existing Macro 3?"});
    QVERIFY(EditorTest::WaitIdle(show.window));
    QVERIFY(ListEditorTest::Show::Loaded(panel, 2));
    QVERIFY(listed);
    QStringList rows;
    for (qint64 row = 0; row < list->RowCount(); ++row) {
      const VSResourceListRowDataPtr data = list->rowData(row);
      rows << QStringLiteral("%1: %2").arg(data->resID()).arg(editor.storedName(data->res()->StringValue()));
    }
    QCOMPARE(rows, (QStringList{"1: One", "3: Two"}));
    QStringList stored;
    for (const qint64 number : {1, 2, 3})
      if (show.Exists(editor.Path(number)))
        stored << QStringLiteral("%1: %2").arg(number).arg(editor.storedName(show.File(editor.Path(number))));
    QCOMPARE(stored, (QStringList{"1: One", "3: Two"}));
  }
};

VS_TEST(MacroOverwriteQuestionTest)
#include "MacroOverwriteQuestion_test.moc"
