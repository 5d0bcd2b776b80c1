#include <QTest>

#include "DialogPresenter.h"
#include "Installable.h"
#include "TestRegistry.h"

namespace {
class Sink : public Installable<Sink> {};
class Source : public Installable<Source> {};

class SilentPresenter : public DialogPresenter {
 public:
  Button ShowModal(const MessageDialog&) override { return Button::Cancel; }
};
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

  void presenterIsReachedThroughCurrent() {
    SilentPresenter presenter;
    DialogPresenter* previous = DialogPresenter::Install(&presenter);
    QCOMPARE(DialogPresenter::Current()->ShowModal(MessageDialog{}), DialogPresenter::Button::Cancel);
    QCOMPARE(DialogPresenter::Install(previous), &presenter);
  }
};
VS_TEST(InstallableTest)

#include "Installable_test.moc"
