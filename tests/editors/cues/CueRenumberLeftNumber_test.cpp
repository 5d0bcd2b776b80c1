// A cue renumbered away from its number while the controller holds its answers, and a record put
// at once into the number it left: pasted after a cut elsewhere, pasted from a copy, or another
// cue duplicated there. The renumbering's deletion of its old file takes nothing of what came
// after it: once everything is answered each file holds what its row shows.
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include "CueEditorTestSupport.h"
#include "CuePropertiesPanel.h"
#include "EventLoopWait.h"
#include "TestRegistry.h"
#include "base/SuperPushButton.h"
#include "base/SuperTextField.h"

using namespace CueEditorTest;

namespace {
// "path: name" of every cue file of the show, or "path: unreadable".
QStringList Files(const Show& show, const QStringList& paths) {
  QStringList files;
  for (const QString& path : paths) {
    if (!show.Exists(path)) continue;
    const std::shared_ptr<CueResource> cue = Decoded(show.File(path));
    files << path + QStringLiteral(": ") + (cue ? cue->name : QStringLiteral("unreadable"));
  }
  return files;
}
}  // namespace

class CueRenumberLeftNumberTest : public QObject {
  Q_OBJECT
 private slots:
  void recordPutIntoTheLeftNumberStays_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("cut elsewhere, pasted")
        << "cut Other 1"
        << "paste" << QStringList{"cues/Main/1.00.cue: Elsewhere", "cues/Main/2.00.cue: Two", "cues/Main/5.00.cue: One"}
        << QStringList{"1: Elsewhere", "2: Two", "5: One"};
    QTest::newRow("a copy pasted") << "copy Main 1"
                                   << "paste"
                                   << QStringList{"cues/Main/1.00.cue: One", "cues/Main/2.00.cue: Two",
                                                  "cues/Main/5.00.cue: One", "cues/Other/1.00.cue: Elsewhere"}
                                   << QStringList{"1: One", "2: Two", "5: One"};
    QTest::newRow("cue 2 duplicated") << ""
                                      << "duplicate 2 to 1"
                                      << QStringList{"cues/Main/1.00.cue: Two", "cues/Main/2.00.cue: Two",
                                                     "cues/Main/5.00.cue: One", "cues/Other/1.00.cue: Elsewhere"}
                                      << QStringList{"1: Two", "2: Two", "5: One"};
  }
  void recordPutIntoTheLeftNumberStays() {
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QStringList, files);
    QFETCH(QStringList, rows);
    // What an earlier test copied is not this one's.
    QGuiApplication::clipboard()->clear();
    Show show;
    show.replyDelay = 1;
    QVERIFY(show.Start({{"cues/Main/1.00.cue", CueFile(100, "One")},
                        {"cues/Main/2.00.cue", CueFile(200, "Two")},
                        {"cues/Other/1.00.cue", CueFile(100, "Elsewhere")}}));
    if (before == QLatin1String("cut Other 1")) {
      CuesEditorPanel* other = show.Select("Other", "Cues", 1);
      QVERIFY(other);
      Show::SelectRow(other, 0);
      QVERIFY(EventLoopWait::Until([&] { return other->cue() && other->cue()->name == QLatin1String("Elsewhere"); }));
      QVERIFY(other->ObjectList()->EditCut());
      QVERIFY(EditorTest::WaitIdle(show.window));
      QVERIFY(!show.Exists("cues/Other/1.00.cue"));
    }
    CuesEditorPanel* panel = show.Select("Main", "Cues", 2);
    QVERIFY(panel);
    Show::SelectRow(panel, 0);
    QVERIFY(EventLoopWait::Until([&] { return panel->cue() && panel->cue()->resID == 100; }));
    if (before == QLatin1String("copy Main 1")) QVERIFY(panel->ObjectList()->EditCopy());

    QVERIFY(show.proxy.Command(QStringLiteral("hold"), QStringLiteral("HOLDING")));
    SuperTextField* number = panel->PropertiesPanel()->NumberField();
    number->setFocus();
    number->selectAll();
    QTest::keyClicks(number, QStringLiteral("5"));
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(show.window->storesPending());
    if (after == QLatin1String("paste"))
      QVERIFY(panel->ObjectList()->EditPaste());
    else
      panel->Duplicate(200, 100);
    QVERIFY(show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));

    QVERIFY(EditorTest::WaitIdle(show.window));
    QCOMPARE(Files(show, {"cues/Main/1.00.cue", "cues/Main/2.00.cue", "cues/Main/5.00.cue", "cues/Other/1.00.cue"}),
             files);
    // The list is read again once the changes are answered.
    QVERIFY(
        EventLoopWait::Until([&] { return !panel->ObjectList()->listingInProgress() && Show::AllLoaded(panel, 3); }));
    QVERIFY(EditorTest::WaitIdle(show.window));
    QCOMPARE(Rows(panel), rows);
    QCOMPARE(show.presenter.messages(), QStringList{});
  }
};

VS_TEST(CueRenumberLeftNumberTest)
#include "CueRenumberLeftNumber_test.moc"
