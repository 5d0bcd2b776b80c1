// Every list editor against Apache and the fake controller, which refuses the stores of record 3:
// the refusal of its edits is told once, the edits kept on the page and held by the window. Left
// for another row just as the refused store carried them, however the record came back onto the
// page (still shown after its Apply, chosen again as the refusal came after the user had gone on,
// or shown by the leave question's Show Changes), they are not sent again and nothing more is
// told; the user's own Apply of them sends them again and is answered.
#include <QPointer>
#include <QTest>
#include <algorithm>

#include "AllListEditors.h"
#include "EventLoopWait.h"
#include "TestRegistry.h"
#include "base/SuperPushButton.h"
#include "base/SuperTextField.h"
#include "editor/ShowEditorWindow.h"

using ListEditorTest::AllEditors;
using ListEditorTest::ListEditor;
using ListEditorTest::ListEditors;
using TriggersEditorTest::Editor;

namespace {
// The row listing the record numbered `number`.
qint64 KeptRefusalRowOf(ListEditorPanel* panel, qint64 number) {
  return ListEditorTest::Show::Numbers(panel).indexOf(number);
}

// The refusals of stores told so far (a leave's question about kept edits names one too: it asks).
qsizetype KeptRefusalsTold(const AllEditors& show) {
  return std::count_if(show.presenter.shown.cbegin(), show.presenter.shown.cend(), [](const MessageDialog& dialog) {
    return !dialog.cancelVisible && dialog.message.endsWith(QLatin1String(" could not be stored."));
  });
}

// Every store asked for so far has been answered, and what its answer told is told.
bool KeptRefusalAnswered(const AllEditors& show) {
  return EditorTest::QueueIdle(show.window) &&
         EventLoopWait::Until([&show] { return !show.window->storesPending(); }, 10000);
}
}  // namespace

class KeptRefusalToldOnceTest : public QObject {
  Q_OBJECT
 private slots:
  void leftAsRefusedIsNotStoredAgain_data() {
    QTest::addColumn<ListEditor>("list");
    QTest::addColumn<QString>("back");
    for (const ListEditor& list : ListEditors())
      for (const char* back : {"still shown", "chosen again", "shown by Show Changes"})
        QTest::addRow("%s, %s", qPrintable(list.editor.item), back) << list << QString::fromLatin1(back);
  }
  void leftAsRefusedIsNotStoredAgain() {
    QFETCH(ListEditor, list);
    QFETCH(QString, back);
    const Editor& editor = list.editor;
    AllEditors show;
    const bool held = back == QLatin1String("chosen again");
    // The refusal comes after the user has gone on to another row: its reply is held meanwhile.
    if (held) show.replyDelay = 1;
    show.RefuseStores(editor.Path(3));
    QVERIFY(show.Start({{editor.Path(1), editor.file(1, QStringLiteral("One"))},
                        {editor.Path(3), editor.file(3, QStringLiteral("Door"))}}));
    ListEditorPanel* panel = show.Select(editor.item, list.section, 2);
    QVERIFY(panel);
    SuperTextField* name = editor.nameField(panel);
    ListEditorTest::Show::SelectRow(panel, KeptRefusalRowOf(panel, 3));
    QTRY_COMPARE(name->mText(), QStringLiteral("Door"));
    ListEditorTest::Retype(name, QStringLiteral("Alpha"));
    QTest::keyClick(name, Qt::Key_Tab);
    if (held) QVERIFY(show.proxy.Command(QStringLiteral("hold"), QStringLiteral("HOLDING")));
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    if (held) {
      ListEditorTest::Show::SelectRow(panel, KeptRefusalRowOf(panel, 1));
      QTRY_COMPARE(name->mText(), QStringLiteral("One"));
      QVERIFY(show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    }
    QVERIFY(KeptRefusalAnswered(show));
    QCOMPARE(KeptRefusalsTold(show), 1);
    // Back on the page with its edits, as the refusal left them.
    QCOMPARE(name->mText(), QStringLiteral("Alpha"));
    QVERIFY(panel->ApplyButton()->isEnabled());

    if (back == QLatin1String("shown by Show Changes")) {
      ListEditorTest::Show::SelectRow(panel, KeptRefusalRowOf(panel, 1));
      QTRY_COMPARE(name->mText(), QStringLiteral("One"));
      QVERIFY(KeptRefusalAnswered(show));
      // Close asks about the kept edits; Show Changes shows them.
      QPointer<ShowEditorWindow> window(show.window);
      bool cancelled = false;
      const QMetaObject::Connection watch =
          QObject::connect(window, &ShowEditorWindow::CloseCancelled, window, [&cancelled] { cancelled = true; });
      show.presenter.answer = DialogPresenter::Button::Action;
      window->CloseWindow();
      QVERIFY(EventLoopWait::Until([&] { return cancelled || window.isNull(); }, 10000));
      QObject::disconnect(watch);
      QVERIFY(window);
      QCOMPARE(show.presenter.shown.constLast().actionCaption, QStringLiteral("Show Changes"));
      QTRY_COMPARE(name->mText(), QStringLiteral("Alpha"));
      QCOMPARE(ListEditorTest::Show::Numbers(panel).at(panel->ObjectList()->selectedRow()), 3);
    }

    // Another row chosen: the edits stay kept, unsent, and the refusal is not told again.
    ListEditorTest::Show::SelectRow(panel, KeptRefusalRowOf(panel, 1));
    QTRY_COMPARE(name->mText(), QStringLiteral("One"));
    QVERIFY(KeptRefusalAnswered(show));
    QCOMPARE(KeptRefusalsTold(show), 1);
    QCOMPARE(show.window->keptStores().size(), 1);
    QCOMPARE(editor.storedName(show.File(editor.Path(3))), QStringLiteral("Door"));

    // The user's Apply of the same edits sends them again, and its refusal is the answer.
    ListEditorTest::Show::SelectRow(panel, KeptRefusalRowOf(panel, 3));
    QTRY_COMPARE(name->mText(), QStringLiteral("Alpha"));
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(KeptRefusalAnswered(show));
    QCOMPARE(KeptRefusalsTold(show), 2);
    QCOMPARE(show.window->keptStores().size(), 1);
    QCOMPARE(name->mText(), QStringLiteral("Alpha"));
  }
};

VS_TEST(KeptRefusalToldOnceTest)
#include "KeptRefusalToldOnce_test.moc"
