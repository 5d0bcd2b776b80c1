// A macro renumbered away from its number while the controller holds its answers, and a record put
// at once into the number it left: a copy of it pasted, or another macro duplicated there. The
// renumbering's deletion of its old file takes nothing of what came after it: once everything is
// answered each file holds what its row shows. And a renumbering whose old file's deletion is not
// answered in time: told as stored, its old file perhaps still there.
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include "AllListEditors.h"
#include "ConnectionTimeOut.h"
#include "EventLoopWait.h"
#include "HeldReply.h"
#include "MacrosEditorPanel.h"
#include "TestRegistry.h"
#include "base/SuperPushButton.h"
#include "editor/ShowEditorWindow.h"
#include "lists/VSResourceListBox.h"
#include "lists/VSResourceListRowData.h"

class MacroRenumberLeftNumberTest : public QObject {
  Q_OBJECT
 private slots:
  void recordPutIntoTheLeftNumberStays_data() {
    QTest::addColumn<QString>("after");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("a copy pasted") << "paste" << QStringList{"1: One", "3: Three", "5: Three"}
                                   << QStringList{"1: One", "3: Three", "5: Three"};
    QTest::newRow("macro 1 duplicated") << "duplicate 1 to 3" << QStringList{"1: One", "3: One", "5: Three"}
                                        << QStringList{"1: One", "3: One", "5: Three"};
  }
  void recordPutIntoTheLeftNumberStays() {
    QFETCH(QString, after);
    QFETCH(QStringList, files);
    QFETCH(QStringList, rows);
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    // What an earlier test copied is not this one's.
    QGuiApplication::clipboard()->clear();
    ListEditorTest::Show show{[] { MacrosEditorPanel::Register(); }, {EditorPanelRegistry::kMacros}};
    show.replyDelay = 1;
    QVERIFY(show.Start({{editor.Path(1), editor.file(1, QStringLiteral("One"))},
                        {editor.Path(3), editor.file(3, QStringLiteral("Three"))}}));
    ListEditorPanel* panel = show.Select(editor.item, QStringLiteral("RESOURCES"), 2);
    QVERIFY(panel);
    VSResourceListBox* list = panel->ObjectList();
    ListEditorTest::Show::SelectRow(panel, 1);
    QVERIFY(EventLoopWait::Until([&] { return editor.nameField(panel)->mText() == QLatin1String("Three"); }, 5000));
    QVERIFY(EditorTest::WaitIdle(show.window));
    if (after == QLatin1String("paste")) QVERIFY(list->EditCopy());

    QVERIFY(show.proxy.Command(QStringLiteral("hold"), QStringLiteral("HOLDING")));
    editor.renumber(panel, 5);
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(show.window->storesPending());
    if (after == QLatin1String("paste"))
      QVERIFY(list->EditPaste());
    else
      panel->Duplicate(1, 3);
    QVERIFY(show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));

    QVERIFY(EditorTest::WaitIdle(show.window));
    QStringList stored;
    for (const qint64 number : {1, 2, 3, 4, 5})
      if (show.Exists(editor.Path(number)))
        stored << QStringLiteral("%1: %2").arg(number).arg(editor.storedName(show.File(editor.Path(number))));
    QCOMPARE(stored, files);
    // The list is read again once the changes are answered.
    QVERIFY(ListEditorTest::Show::Loaded(panel, 3));
    QVERIFY(EditorTest::WaitIdle(show.window));
    QStringList listed;
    for (qint64 row = 0; row < list->RowCount(); ++row) {
      const VSResourceListRowDataPtr data = list->rowData(row);
      listed << QStringLiteral("%1: %2").arg(data->resID()).arg(editor.storedName(data->res()->StringValue()));
    }
    QCOMPARE(listed, rows);
    QCOMPARE(show.presenter.messages(), QStringList{});
  }

  // The controller stored the macro under its new number and deleted the old file, but the
  // deletion's answer did not come in time: what is known (stored) is said as known, and what is
  // not (the old file gone) is not told as a failure.
  void oldFileDeletionNotAnsweredInTime() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    ListEditorTest::Show show{[] { MacrosEditorPanel::Register(); }, {EditorPanelRegistry::kMacros}};
    show.replyDelay = 1;
    QVERIFY(show.Start({{editor.Path(1), editor.file(1, QStringLiteral("One"))},
                        {editor.Path(3), editor.file(3, QStringLiteral("Three"))}}));
    ListEditorPanel* panel = show.Select(editor.item, QStringLiteral("RESOURCES"), 2);
    QVERIFY(panel);
    ListEditorTest::Show::SelectRow(panel, 1);
    QVERIFY(EventLoopWait::Until([&] { return editor.nameField(panel)->mText() == QLatin1String("Three"); }, 5000));
    QVERIFY(EditorTest::WaitIdle(show.window));

    QVERIFY(show.proxy.Command(QStringLiteral("hold DELETE"), QStringLiteral("HOLDING")));
    editor.renumber(panel, 5);
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(ReplyHeldAtProxy(show.proxy, QStringLiteral("DELETE")));
    QVERIFY(EventLoopWait::Until([&] { return !show.Exists(editor.Path(3)); }, 10000));
    QVERIFY(TimeOutRequestsOf(show.vestro.get()));
    QVERIFY(show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(EditorTest::WaitIdle(show.window));

    QCOMPARE(show.presenter.messages(),
             QStringList{QStringLiteral("Macro 5 was stored, but its old file may still be there.")});
    const QString why = show.presenter.explanations().join(u'\n');
    QVERIFY2(why.contains(QLatin1String("The macro itself was stored")), qPrintable(why));
    QVERIFY2(!why.contains(QLatin1String("exists under both")), qPrintable(why));
    QCOMPARE(editor.storedName(show.File(editor.Path(5))), QStringLiteral("Three"));
  }
};

VS_TEST(MacroRenumberLeftNumberTest)
#include "MacroRenumberLeftNumber_test.moc"
