#include <QTest>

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
};

VS_TEST(DialogPresenterTest)
#include "DialogPresenter_test.moc"
