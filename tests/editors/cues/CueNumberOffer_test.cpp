// New Cue on a stack whose listing failed: the rows are no whole listing of the folder, so the
// panel offers no number as free (one past the rows may be a cue file the controller holds), says
// why, and the list says in words why it stands empty.
#include <QTest>

#include "CueEditorTestSupport.h"
#include "TestRegistry.h"
#include "transport/ListenerErrors.h"

using namespace CueEditorTest;

class CueNumberOfferTest : public QObject {
  Q_OBJECT
 private slots:
  void noNumberOfferedPastAFailedListing() {
    Show show;
    show.apache.Refuse("PROPFIND", QStringLiteral("shows/Demo/cues/Main/"));
    QVERIFY(show.Start({{"cues/Main/1.00.cue", CueFile(100, "One")}}));
    CuesEditorPanel* panel = show.Select("Main", "Cues", 0);
    QVERIFY(panel);
    VSResourceListBox* list = panel->ObjectList();
    QTRY_VERIFY_WITH_TIMEOUT(!list->listingInProgress() && !list->listingProblem().isEmpty(), 10000);
    const QString problem = QStringLiteral("The folder \"cues/Main/\" could not be listed: %1.")
                                .arg(ListenerErrors::Reason(ListenerErrors::kForbidden));
    QCOMPARE(list->listingProblem(), problem);
    QCOMPARE(list->emptyText(), problem);
    panel->DoNewCue();
    QCOMPARE(show.presenter.messages(), QStringList{"No number is known to be free for a new cue."});
    QCOMPARE(show.presenter.explanations(), QStringList{problem});
    QCOMPARE(panel->newResource(), qint64(-1));
    QCOMPARE(list->RowCount(), qint64(0));
    QVERIFY(!panel->touched());
    QCOMPARE(Decoded(show.File("cues/Main/1.00.cue"))->name, QStringLiteral("One"));
  }
};

VS_TEST(CueNumberOfferTest)
#include "CueNumberOffer_test.moc"
