#include <QTest>

#include "Installable.h"
#include "RecordingPresenter.h"
#include "TestRegistry.h"

namespace {
class Sink : public Installable<Sink> {};
class Source : public Installable<Source> {};
}  // namespace

class InstallableTest : public QObject {
  Q_OBJECT
 private slots:
  void installHandsBackThePrevious() {
    Sink first, second;
    QCOMPARE(Sink::Install(&first), nullptr);
    QCOMPARE(Sink::Current(), &first);
    QCOMPARE(Sink::Install(&second), &first);
    QCOMPARE(Sink::Current(), &second);
    QCOMPARE(Sink::Install(nullptr), &second);
    QCOMPARE(Sink::Current(), nullptr);
  }

  // Each interface has its own slot: installing one leaves the others as they were.
  void interfacesAreIndependent() {
    Sink sink;
    Source source;
    Sink::Install(&sink);
    QCOMPARE(Source::Current(), nullptr);
    Source::Install(&source);
    QCOMPARE(Sink::Current(), &sink);
    QCOMPARE(Source::Current(), &source);
    Sink::Install(nullptr);
    Source::Install(nullptr);
  }

  // The dialog presenter is one of them: a presenter installed for a scope is the current one
  // there, and the one found before is current again after.
  void presenterIsReachedThroughCurrent() {
    DialogPresenter* before = DialogPresenter::Current();
    {
      RecordingPresenter presenter(DialogPresenter::Button::Cancel);
      QCOMPARE(DialogPresenter::Current(), &presenter);
      QCOMPARE(DialogPresenter::Current()->ShowModal(MessageDialog{}), DialogPresenter::Button::Cancel);
    }
    QCOMPARE(DialogPresenter::Current(), before);
  }
};
VS_TEST(InstallableTest)

#include "Installable_test.moc"
