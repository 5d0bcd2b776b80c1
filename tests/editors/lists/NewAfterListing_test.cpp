// "+" pressed while the list is being listed waits for the listing (it may show the number New
// would offer taken). Typing on the record shown meanwhile does not swallow the pressed New: when
// the listing comes, the record shown is left as a choice of another record leaves it, its typed
// name stored, and the new record is made and shown, on every list page, online and offline.
#include <QTest>

#include "AllListEditors.h"
#include "EventLoopWait.h"
#include "HeldPool.h"
#include "TestRegistry.h"
#include "base/SuperSpriteButton.h"
#include "controller/OfflineFileService.h"
#include "lists/VSResourceListBox.h"

using ListEditorTest::AllEditors;
using ListEditorTest::ListEditor;
using ListEditorTest::Retype;

class NewAfterListingTest : public QObject {
  Q_OBJECT
 private slots:
  void typedMeanwhile_data();
  void typedMeanwhile();
};

void NewAfterListingTest::typedMeanwhile_data() {
  ListEditorTest::EveryListBothWays();
}

void NewAfterListingTest::typedMeanwhile() {
  QFETCH(ListEditor, list);
  QFETCH(bool, offline);
  const TriggersEditorTest::Editor& editor = list.editor;
  AllEditors show;
  show.offline = offline;
  show.replyDelay = offline ? 0 : 1;
  QVERIFY(show.Start({{editor.Path(3), editor.file(3, QStringLiteral("Door"))}}));
  ListEditorPanel* panel = show.Select(editor.item, list.section, 1);
  QVERIFY(panel);
  ListEditorTest::Show::SelectRow(panel, 0);
  SuperTextField* name = editor.nameField(panel);
  QTRY_COMPARE(name->mText(), QStringLiteral("Door"));
  QVERIFY(EditorTest::WaitIdle(show.window));

  // A listing held on its way: by the relay online, by the listing workers offline.
  HeldPool listers(OfflineFileService::Listers());
  if (offline)
    listers.Hold();
  else
    QVERIFY(show.proxy.Command(QStringLiteral("hold"), QStringLiteral("HOLDING")));
  panel->RefreshList();
  QVERIFY(panel->ObjectList()->listingInProgress());
  QTest::mouseClick(panel->NewButton(), Qt::LeftButton);
  QCOMPARE(panel->newResource(), qint64(-1));
  Retype(name, QStringLiteral("Typed"));
  QCOMPARE(name->mText(), QStringLiteral("Typed"));
  QVERIFY(panel->touched());
  if (offline)
    listers.Release();
  else
    QVERIFY(show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));

  // The New is made once the listing has come, and shown; the name typed on record 3 is stored.
  QVERIFY(EventLoopWait::Until([&] { return panel->newResource() == 4; }, 15000));
  QVERIFY(EditorTest::WaitIdle(show.window));
  QCOMPARE(panel->newResource(), qint64(4));
  QCOMPARE(panel->ObjectList()->rowData(panel->SelectedRow())->resID(), qint64(4));
  QCOMPARE(panel->shownRecord(), panel->ObjectList()->rowData(panel->SelectedRow())->res());
  QVERIFY(name->mText() != QLatin1String("Typed"));
  QCOMPARE(editor.storedName(show.File(editor.Path(3))), QStringLiteral("Typed"));
  QVERIFY(!show.Exists(editor.Path(4)));
  QVERIFY(show.presenter.shown.isEmpty());
  // What is typed now names the new record.
  Retype(name, QStringLiteral("Fresh"));
  QCOMPARE(name->mText(), QStringLiteral("Fresh"));
  QCOMPARE(editor.storedName(show.File(editor.Path(3))), QStringLiteral("Typed"));
}

VS_TEST(NewAfterListingTest)
#include "NewAfterListing_test.moc"
