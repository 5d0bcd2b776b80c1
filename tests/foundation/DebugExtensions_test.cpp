#include <QTest>

#include "DebugExtensions.h"
#include "RecordingPresenter.h"
#include "RuntimeException.h"
#include "ScopedInstall.h"
#include "ScopedLog.h"
#include "TestRegistry.h"

namespace {
// Sets whether "No" raises for one scope.
struct ScopedRaising {
  explicit ScopedRaising(bool raises) : previous(DebugExtensions::SetRaisesOnNo(raises)) {}
  ~ScopedRaising() { DebugExtensions::SetRaisesOnNo(previous); }
  bool previous;
};
}  // namespace

class DebugExtensionsTest : public QObject {
  Q_OBJECT
 private slots:
  void holdingAssertionDoesNothing() {
    RecordingPresenter presenter(DialogPresenter::Button::Cancel);
    ScopedLog log;
    DebugExtensions::Assert(true, QStringLiteral("anything"));
    QVERIFY(presenter.shown.isEmpty());
    QVERIFY(log.lines.isEmpty());
  }

  void failedAssertion_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("logLine");
    QTest::newRow("empty") << QString() << QStringLiteral("Assertion Failed");
    QTest::newRow("text") << QStringLiteral("bad cue") << QStringLiteral("Assertion Failed: bad cue");
  }

  void failedAssertion() {
    QFETCH(QString, message);
    QFETCH(QString, logLine);
    RecordingPresenter presenter(DialogPresenter::Button::Cancel);
    ScopedLog log;
    ScopedRaising raising(true);
    try {
      DebugExtensions::Assert(false, message);
      QFAIL("answering No must raise");
    } catch (const RuntimeException& e) {
      QCOMPARE(e.ErrorNumber(), -1);
      QCOMPARE(e.Message(), message);
    }
    QCOMPARE(log.lines, QStringList{logLine});
    QCOMPARE(presenter.shown.size(), qsizetype(1));
    const MessageDialog& d = presenter.shown.front();
    QCOMPARE(d.icon, MessageDialog::Icon::Caution);
    QCOMPARE(d.message, QStringLiteral("Assertion Failed"));
    QCOMPARE(d.explanation, message);
    QCOMPARE(d.actionCaption, QStringLiteral("Yes"));
    QVERIFY(d.cancelVisible);
    QCOMPARE(d.cancelCaption, QStringLiteral("No"));
    QVERIFY(!d.alternateVisible);
  }

  // A released program answers "No" by going on: the dialog is shown and the line logged, but
  // nothing is raised.
  void answeringNoInARelease() {
    RecordingPresenter presenter(DialogPresenter::Button::Cancel);
    ScopedLog log;
    ScopedRaising raising(false);
    DebugExtensions::Assert(false, QStringLiteral("mismatch"));
    QCOMPARE(presenter.shown.size(), qsizetype(1));
    QCOMPARE(log.lines, QStringList{QStringLiteral("Assertion Failed: mismatch")});
  }

  // Debugging builds raise on "No", released ones do not.
  void buildDecidesWhetherNoRaises() {
#ifdef NDEBUG
    QVERIFY(!DebugExtensions::RaisesOnNo());
#else
    QVERIFY(DebugExtensions::RaisesOnNo());
#endif
  }

  void answeringYesCarriesOn() {
    RecordingPresenter presenter(DialogPresenter::Button::Action);
    DebugExtensions::Assert(QStringLiteral("unreachable"));
    QCOMPARE(presenter.shown.size(), qsizetype(1));
    QCOMPARE(presenter.shown.front().explanation, QStringLiteral("unreachable"));
  }

  void noPresenterIsAnError() {
    const ScopedInstall<DialogPresenter> none(nullptr);
    QVERIFY_THROWS_EXCEPTION(RuntimeException, DebugExtensions::Assert(false, QStringLiteral("x")));
  }
};

VS_TEST(DebugExtensionsTest)
#include "DebugExtensions_test.moc"
