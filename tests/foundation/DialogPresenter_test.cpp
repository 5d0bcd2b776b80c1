#include <QTest>
#include <memory>

#include "DialogPresenter.h"
#include "RecordingPresenter.h"
#include "ScopedInstall.h"
#include "TestRegistry.h"

class DialogPresenterTest : public QObject {
  Q_OBJECT
 private slots:
  void askShowsTheDialogAndGivesTheAnswer_data() {
    QTest::addColumn<DialogPresenter::Button>("answer");
    QTest::newRow("action") << DialogPresenter::Button::Action;
    QTest::newRow("cancel") << DialogPresenter::Button::Cancel;
    QTest::newRow("alternate") << DialogPresenter::Button::Alternate;
  }

  void askShowsTheDialogAndGivesTheAnswer() {
    QFETCH(DialogPresenter::Button, answer);
    RecordingPresenter presenter(answer);
    MessageDialog dialog;
    dialog.icon = MessageDialog::Icon::Stop;
    dialog.message = QStringLiteral("Do you want to delete Cue 4?");
    dialog.actionCaption = QStringLiteral("Delete");
    dialog.cancelVisible = true;
    QCOMPARE(DialogPresenter::Ask(dialog), answer);
    QCOMPARE(presenter.shown.size(), qsizetype(1));
    QCOMPARE(presenter.shown.front().icon, MessageDialog::Icon::Stop);
    QCOMPARE(presenter.shown.front().message, dialog.message);
    QCOMPARE(presenter.shown.front().actionCaption, dialog.actionCaption);
    QVERIFY(presenter.shown.front().cancelVisible);
  }

  // A question that cannot be put must not pass for a yes: deletes and replacements stay undone.
  void askWithoutPresenterIsCancel() {
    const ScopedInstall<DialogPresenter> none(nullptr);
    MessageDialog dialog;
    dialog.message = QStringLiteral("Replace?");
    QCOMPARE(DialogPresenter::Ask(dialog), DialogPresenter::Button::Cancel);
  }

  // A question about a page gives its answer while the page exists; a page freed while the
  // question is up gets none, whatever was pressed, so no delete or store follows for it.
  void askAboutAnswersOnlyWhileTheSubjectExists_data() {
    QTest::addColumn<DialogPresenter::Button>("answer");
    QTest::addColumn<bool>("freed");
    QTest::newRow("kept, action") << DialogPresenter::Button::Action << false;
    QTest::newRow("kept, cancel") << DialogPresenter::Button::Cancel << false;
    QTest::newRow("freed, action") << DialogPresenter::Button::Action << true;
    QTest::newRow("freed, alternate") << DialogPresenter::Button::Alternate << true;
  }

  void askAboutAnswersOnlyWhileTheSubjectExists() {
    QFETCH(DialogPresenter::Button, answer);
    QFETCH(bool, freed);
    RecordingPresenter presenter(answer);
    auto page = std::make_unique<QObject>();
    if (freed) presenter.during = [&page] { page.reset(); };
    MessageDialog dialog;
    dialog.message = QStringLiteral("Clear the log?");
    const std::optional<DialogPresenter::Button> given = DialogPresenter::AskAbout(page.get(), dialog);
    QCOMPARE(presenter.shown.size(), qsizetype(1));
    QCOMPARE(given.has_value(), !freed);
    if (!freed) QCOMPARE(*given, answer);
    QVERIFY(given != DialogPresenter::Button::Action || !freed);
  }

  // Any other modal step (a chooser, a menu) is asked about its subject the same way.
  void modalStepAnswersOnlyWhileTheSubjectExists() {
    auto page = std::make_unique<QObject>();
    const std::optional<QString> kept = ModalAnswer::About(page.get(), [] { return QStringLiteral("chosen"); });
    QVERIFY(kept);
    QCOMPARE(*kept, QStringLiteral("chosen"));
    QVERIFY(!ModalAnswer::About(page.get(), [&page] {
      page.reset();
      return QStringLiteral("chosen");
    }));
    QVERIFY(!ModalAnswer::About(nullptr, [] { return 1; }));
    // A call that answers nothing tells whether its subject is still there after it.
    auto another = std::make_unique<QObject>();
    QVERIFY(ModalAnswer::About(another.get(), [] {}));
    QVERIFY(!ModalAnswer::About(another.get(), [&another] { another.reset(); }));
  }
};

VS_TEST(DialogPresenterTest)
#include "DialogPresenter_test.moc"
