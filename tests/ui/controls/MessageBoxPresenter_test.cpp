#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "DrawnControlTestSupport.h"
#include "MessageBoxPresenter.h"
#include "TestRegistry.h"

class MessageBoxPresenterTest : public QObject {
  Q_OBJECT
 private slots:
  void buildsTheAssertionDialog() {
    MessageDialog d;
    d.icon = MessageDialog::Icon::Caution;
    d.message = QStringLiteral("Assertion Failed");
    d.explanation = QStringLiteral("why");
    d.actionCaption = QStringLiteral("Yes");
    d.cancelVisible = true;
    d.cancelCaption = QStringLiteral("No");
    std::unique_ptr<QMessageBox> box(MessageBoxPresenter::Build(d));
    QCOMPARE(box->icon(), QMessageBox::Warning);
    QCOMPARE(box->text(), QStringLiteral("Assertion Failed"));
    QCOMPARE(box->informativeText(), QStringLiteral("why"));
    QCOMPARE(box->buttons().size(), 2);
    QCOMPARE(box->defaultButton()->text(), QStringLiteral("Yes"));
  }

  void picture_data() { DrawnControlTest::AppearanceRows(); }
  void picture() {
    QFETCH(bool, dark);
    DrawnControlTest::ScopedAppearance appearance(dark);
    MessageDialog d;
    d.icon = MessageDialog::Icon::Caution;
    d.message = QStringLiteral("The show could not be saved.");
    d.explanation = QStringLiteral("The controller \"Main Stage\" did not answer in time.");
    d.actionCaption = QStringLiteral("Try Again");
    d.cancelVisible = true;
    d.cancelCaption = QStringLiteral("Cancel");
    std::unique_ptr<QMessageBox> box(MessageBoxPresenter::Build(d));
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    DrawnControlTest::Keep(DrawnControlTest::Grab(*box), "MessageBox-" + DesktopAppearance::Name(dark));
  }

  void returnsThePressedButton_data() {
    QTest::addColumn<QString>("press");
    QTest::addColumn<int>("expected");
    QTest::newRow("action") << "Go" << int(DialogPresenter::Button::Action);
    QTest::newRow("cancel") << "Stop" << int(DialogPresenter::Button::Cancel);
    QTest::newRow("alternate") << "Other" << int(DialogPresenter::Button::Alternate);
  }

  void returnsThePressedButton() {
    QFETCH(QString, press);
    QFETCH(int, expected);
    MessageDialog d;
    d.actionCaption = QStringLiteral("Go");
    d.cancelVisible = true;
    d.cancelCaption = QStringLiteral("Stop");
    d.alternateVisible = true;
    d.alternateCaption = QStringLiteral("Other");
    QTimer::singleShot(0, [press] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QVERIFY(box);
      for (QAbstractButton* b : box->buttons())
        if (b->text() == press) b->click();
    });
    MessageBoxPresenter presenter;
    QCOMPARE(int(presenter.ShowModal(d)), expected);
  }
};

VS_TEST(MessageBoxPresenterTest)
#include "MessageBoxPresenter_test.moc"
