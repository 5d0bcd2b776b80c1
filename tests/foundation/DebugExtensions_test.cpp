#include <QTest>

#include "DebugExtensions.h"
#include "DialogPresenter.h"
#include "RuntimeException.h"
#include "ScopedLog.h"
#include "TestRegistry.h"

namespace {
// Answers every dialog with one button and remembers what it was shown.
class AnsweringPresenter : public DialogPresenter {
 public:
  explicit AnsweringPresenter(Button answer) : mAnswer(answer) {}
  Button ShowModal(const MessageDialog& dialog) override {
    shown.push_back(dialog);
    return mAnswer;
  }
  std::vector<MessageDialog> shown;

 private:
  Button mAnswer;
};

struct ScopedPresenter {
  explicit ScopedPresenter(DialogPresenter* p) : previous(DialogPresenter::Install(p)) {}
  ~ScopedPresenter() { DialogPresenter::Install(previous); }
  DialogPresenter* previous;
};

}  // namespace

class DebugExtensionsTest : public QObject {
  Q_OBJECT
 private slots:
  void holdingAssertionDoesNothing() {
    AnsweringPresenter presenter(DialogPresenter::Button::Cancel);
    ScopedPresenter scope(&presenter);
    ScopedLog log;
    DebugExtensions::Assert(true, QStringLiteral("anything"));
    QVERIFY(presenter.shown.empty());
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
    AnsweringPresenter presenter(DialogPresenter::Button::Cancel);
    ScopedPresenter scope(&presenter);
    ScopedLog log;
    try {
      DebugExtensions::Assert(false, message);
      QFAIL("answering No must raise");
    } catch (const RuntimeException& e) {
      QCOMPARE(e.ErrorNumber(), -1);
      QCOMPARE(e.Message(), message);
    }
    QCOMPARE(log.lines, QStringList{logLine});
    QCOMPARE(presenter.shown.size(), size_t(1));
    const MessageDialog& d = presenter.shown.front();
    QCOMPARE(d.icon, MessageDialog::Icon::Caution);
    QCOMPARE(d.message, QStringLiteral("Assertion Failed"));
    QCOMPARE(d.explanation, message);
    QCOMPARE(d.actionCaption, QStringLiteral("Yes"));
    QVERIFY(d.cancelVisible);
    QCOMPARE(d.cancelCaption, QStringLiteral("No"));
    QVERIFY(!d.alternateVisible);
  }

  void answeringYesCarriesOn() {
    AnsweringPresenter presenter(DialogPresenter::Button::Action);
    ScopedPresenter scope(&presenter);
    DebugExtensions::Assert(QStringLiteral("unreachable"));
    QCOMPARE(presenter.shown.size(), size_t(1));
    QCOMPARE(presenter.shown.front().explanation, QStringLiteral("unreachable"));
  }

  void noPresenterIsAnError() {
    ScopedPresenter scope(nullptr);
    QVERIFY_THROWS_EXCEPTION(RuntimeException, DebugExtensions::Assert(false, QStringLiteral("x")));
  }
};

VS_TEST(DebugExtensionsTest)
#include "DebugExtensions_test.moc"
