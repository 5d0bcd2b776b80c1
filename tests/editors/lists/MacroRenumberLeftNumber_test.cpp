// A macro renumbered away from its number while the controller holds its answers, and a record put
// at once into the number it left: a copy of it pasted, or another macro duplicated there. The
// renumbering's deletion of its old file takes nothing of what came after it: once everything is
// answered each file holds what its row shows. And a renumbering whose old file's deletion is not
// answered in time, or whose old file could not be read: told as stored, its old file perhaps
// still there.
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
#include "base/SuperSpriteButton.h"
#include "editor/ShowEditorWindow.h"
#include "lists/VSResourceListBox.h"
#include "lists/VSResourceListRowData.h"

class MacroRenumberLeftNumberTest : public QObject {
  Q_OBJECT

  // The controller, behind the relay, holds macros 1 "One" and 3 "Three", listed on the macros
  // page; none when the page did not open.
  static ListEditorPanel* OpenOnOneAndThree(ListEditorTest::Show& show, const TriggersEditorTest::Editor& editor) {
    show.replyDelay = 1;
    if (!show.Start({{editor.Path(1), editor.file(1, QStringLiteral("One"))},
                     {editor.Path(3), editor.file(3, QStringLiteral("Three"))}}))
      return nullptr;
    return show.Select(editor.item, QStringLiteral("RESOURCES"), 2);
  }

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
    ListEditorPanel* panel = OpenOnOneAndThree(show, editor);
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
    ListEditorPanel* panel = OpenOnOneAndThree(show, editor);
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

  // A new macro whose store was made but not answered in time, renumbered before any listing has
  // read the file it may have made: the store reads that file before it deletes it, as it may hold
  // another's record. That read refused, or not answered in time, the file stays, and the user
  // reads which of the two happened.
  void oldFileLeftUnreadIsToldAsWhatHappened_data() {
    QTest::addColumn<QString>("read");  // what the relay does to the old file's read: refuse or hold it
    QTest::addColumn<QString>("told");
    QTest::addColumn<QString>("why");
    QTest::newRow("refused") << "refuse"
                             << "Macro 7 was stored, but its old file could not be read, so it was left where it is."
                             << "The macro may now exist under both numbers.";
    QTest::newRow("not answered") << "hold"
                                  << "Macro 7 was stored, but the read of its old file was not answered in time, so "
                                     "the old file was left where it is."
                                  << "What the old file holds is not known: it may hold the macro as sent before, or "
                                     "another's, or there may be none. The macro may "
                                     "now exist under both numbers.";
  }
  void oldFileLeftUnreadIsToldAsWhatHappened() {
    QFETCH(QString, read);
    QFETCH(QString, told);
    QFETCH(QString, why);
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    ListEditorTest::Show show{[] { MacrosEditorPanel::Register(); }, {EditorPanelRegistry::kMacros}};
    ListEditorPanel* panel = OpenOnOneAndThree(show, editor);
    QVERIFY(panel);
    QVERIFY(EditorTest::WaitIdle(show.window));
    QTest::mouseClick(panel->NewButton(), Qt::LeftButton);
    QCOMPARE(panel->newResource(), qint64(4));

    // Every reply held from here on: the listing that follows the time-out waits too.
    QVERIFY(show.proxy.Command(QStringLiteral("hold"), QStringLiteral("HOLDING")));
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(EventLoopWait::Until([&] { return show.Exists(editor.Path(4)); }, 10000));
    QVERIFY(TimeOutRequestsOf(show.vestro.get()));
    QTRY_COMPARE(show.presenter.messages(), QStringList{QStringLiteral("Macro 4 may not have been stored.")});
    const qsizetype before = show.presenter.shown.size();

    const QString oldFile = QStringLiteral("GET /sdcard/") + show.kShow + editor.Path(4) + u' ';
    if (read == u"refuse") QVERIFY(show.proxy.Command(QStringLiteral("refuse ") + oldFile, QStringLiteral("REFUSING")));
    editor.renumber(panel, 7);
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(show.proxy.Command(QStringLiteral("release PUT"), QStringLiteral("RELEASED")));
    QVERIFY(ReplyHeldAtProxy(show.proxy, oldFile));
    if (read == u"refuse")
      QVERIFY(show.proxy.Command(QStringLiteral("release ") + oldFile, QStringLiteral("RELEASED")));
    else
      QVERIFY(TimeOutRequestsOf(show.vestro.get()));
    QVERIFY(EditorTest::WaitIdle(show.window));
    QVERIFY(show.proxy.Command(QStringLiteral("allow ") + oldFile, QStringLiteral("ALLOWED")));
    QVERIFY(show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(ListEditorTest::Show::Loaded(panel, 4));

    QStringList messages;
    QStringList explanations;
    for (const MessageDialog& dialog : show.presenter.shown.mid(before)) {
      messages << dialog.message;
      explanations << dialog.explanation;
    }
    QCOMPARE(messages, QStringList{told});
    QCOMPARE(explanations, QStringList{why});
    // Left unread, the old file stays: here it holds what the unanswered store sent.
    QCOMPARE(editor.storedName(show.File(editor.Path(4))), QStringLiteral("Untitled Macro"));
    QCOMPARE(editor.storedName(show.File(editor.Path(7))), QStringLiteral("Untitled Macro"));
  }
};

VS_TEST(MacroRenumberLeftNumberTest)
#include "MacroRenumberLeftNumber_test.moc"
