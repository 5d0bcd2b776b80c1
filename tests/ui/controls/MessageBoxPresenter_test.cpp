#include <QHash>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "DrawnControlTestSupport.h"
#include "EventLoopWait.h"
#include "MarkupProbe.h"
#include "MessageBoxPresenter.h"
#include "PropertyPanelParts.h"
#include "ScopedInstall.h"
#include "TestRegistry.h"

namespace {
// A caution with an explanation, answered with the action or the cancel button.
MessageDialog Caution(const QString& message, const QString& explanation, const QString& action,
                      const QString& cancel) {
  MessageDialog d;
  d.icon = MessageDialog::Icon::Caution;
  d.message = message;
  d.explanation = explanation;
  d.actionCaption = action;
  d.cancelVisible = true;
  d.cancelCaption = cancel;
  return d;
}

// Asks one question about `owner` and says whether its action was chosen.
using AskQuestion = std::function<bool(const QObject*)>;
}  // namespace
Q_DECLARE_METATYPE(AskQuestion)

class MessageBoxPresenterTest : public QObject {
  Q_OBJECT
 private slots:
  void buildsTheAssertionDialog() {
    const MessageDialog d =
        Caution(QStringLiteral("Assertion Failed"), QStringLiteral("why"), QStringLiteral("Yes"), QStringLiteral("No"));
    std::unique_ptr<QMessageBox> box(MessageBoxPresenter::Build(d));
    QCOMPARE(box->icon(), QMessageBox::Warning);
    QCOMPARE(box->text(), QStringLiteral("Assertion Failed"));
    QCOMPARE(box->informativeText(), QStringLiteral("why"));
    QCOMPARE(box->buttons().size(), 2);
    QCOMPARE(box->defaultButton()->text(), QStringLiteral("Yes"));
    // Without a title of its own it is titled after the program.
    QCOMPARE(box->windowTitle(), QGuiApplication::applicationDisplayName());
  }

  // A message opens over the window it belongs to, with the title it is given.
  void titleAndWindow() {
    QWidget window;
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(EventLoopWait::WindowActive(&window));
    MessageDialog d = Caution(QStringLiteral("Are you sure?"), QString(), QStringLiteral("Delete"), QString());
    d.title = QStringLiteral("Confirm Delete");
    std::unique_ptr<QMessageBox> box(MessageBoxPresenter::Build(d));
    QCOMPARE(box->windowTitle(), QStringLiteral("Confirm Delete"));
    QCOMPARE(box->parentWidget(), &window);
  }

  // A message asked about a page opens over that page's window, not over the window that happens
  // to be active (a quit from the navigator refused in an editor): "this window" is the one meant.
  // About a window that is not shown, or about nothing of a window, it opens over the active one.
  void opensOverTheWindowItIsAbout_data() {
    QTest::addColumn<QString>("about");
    QTest::addColumn<QString>("over");
    QTest::newRow("a page of another window") << "page"
                                              << "editor";
    QTest::newRow("an object a page owns") << "owned"
                                           << "editor";
    QTest::newRow("a window not shown") << "hidden"
                                        << "navigator";
    QTest::newRow("no window's") << "free"
                                 << "navigator";
    QTest::newRow("nothing") << "nothing"
                             << "navigator";
  }
  void opensOverTheWindowItIsAbout() {
    QFETCH(QString, about);
    QFETCH(QString, over);
    QWidget navigator;
    QWidget editor;
    auto* page = new QWidget(&editor);
    auto* owned = new QObject(page);
    QWidget hidden;
    auto* hiddenPage = new QWidget(&hidden);
    QObject free;
    editor.show();
    navigator.show();
    QApplication::setActiveWindow(&navigator);
    QVERIFY(EventLoopWait::WindowActive(&navigator));
    const QHash<QString, const QObject*> subjects = {
        {"page", page}, {"owned", owned}, {"hidden", hiddenPage}, {"free", &free}, {"nothing", nullptr}};
    // Asked through the presenter, as every page asks: the question carries its subject.
    struct Keeping : DialogPresenter {
      Button ShowModal(const MessageDialog& dialog) override {
        asked = dialog;
        return Button::Cancel;
      }
      MessageDialog asked;
    } keeping;
    ScopedInstall<DialogPresenter> installed(&keeping);
    QObject asker;
    (void)DialogPresenter::AskAbout(&asker,
                                    Caution(QStringLiteral("Quit?"), QString(), QStringLiteral("OK"), QString()));
    QCOMPARE(keeping.asked.about.data(), &asker);
    MessageDialog d = Caution(QStringLiteral("Macro 3 could not be stored."),
                              QStringLiteral("Vestro Studio did not quit, and this window stays open."),
                              QStringLiteral("OK"), QString());
    d.about = subjects.value(about);
    std::unique_ptr<QMessageBox> box(MessageBoxPresenter::Build(d));
    QCOMPARE(box->parentWidget(), over == "editor" ? &editor : &navigator);
  }

  // A name from a controller or a show file in any of the dialog's texts shows as its characters,
  // and the dialog reads no file it names.
  void hostileTextsShowLiterally_data() { MarkupProbe::AddHostileRows(true); }
  void hostileTextsShowLiterally() {
    QFETCH(QString, hostile);
    MarkupProbe::Folder folder;
    QVERIFY(folder.ready());
    const QString message = QStringLiteral("The zone \"%1\" exists already.").arg(hostile);
    const QString explanation = hostile + QStringLiteral("\nanswered with error 405.");
    MessageDialog d = Caution(message, explanation, QStringLiteral("OK"), QStringLiteral("Cancel"));
    d.title = hostile;
    std::unique_ptr<QMessageBox> box(MessageBoxPresenter::Build(d));
    const MarkupProbe::ShownLabels shown = MarkupProbe::OfLabels(*box);
    QVERIFY(shown.asked.isEmpty());
    QCOMPARE(shown.texts.size(), 2);
    QVERIFY2(shown.texts.contains(message), qPrintable(shown.texts.join(u'|')));
    QVERIFY2(shown.texts.contains(explanation), qPrintable(shown.texts.join(u'|')));
    QCOMPARE(box->windowTitle(), hostile);
    box->show();
    QVERIFY(EventLoopWait::WindowExposed(box.get()));
    QVERIFY(box->height() < MarkupProbe::kPictureSide);
    DrawnControlTest::Keep(
        DrawnControlTest::Grab(*box),
        QStringLiteral("MessageBox-hostile-") + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
  }

  void picture_data() { DrawnControlTest::AppearanceRows(); }
  void picture() {
    QFETCH(bool, dark);
    DrawnControlTest::ScopedAppearance appearance(dark);
    std::unique_ptr<QMessageBox> box(
        MessageBoxPresenter::Build(Caution(QStringLiteral("The show could not be saved."),
                                           QStringLiteral("The controller \"Main Stage\" did not answer in time."),
                                           QStringLiteral("Try Again"), QStringLiteral("Cancel"))));
    box->show();
    QVERIFY(EventLoopWait::WindowExposed(box.get()));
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

  // Return gives the default answer: the action, unless the question destroys something and
  // asks for Cancel as its default.
  void returnGivesTheDefaultAnswer_data() {
    QTest::addColumn<bool>("cancelDefault");
    QTest::addColumn<int>("expected");
    QTest::newRow("action default") << false << int(DialogPresenter::Button::Action);
    QTest::newRow("cancel default") << true << int(DialogPresenter::Button::Cancel);
  }

  void returnGivesTheDefaultAnswer() {
    QFETCH(bool, cancelDefault);
    QFETCH(int, expected);
    MessageDialog d =
        Caution(QStringLiteral("Macro 1 already exists."), QStringLiteral("This operation cannot be undone."),
                QStringLiteral("Overwrite"), QStringLiteral("Cancel"));
    d.cancelDefault = cancelDefault;
    QTimer::singleShot(0, [] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QVERIFY(box);
      QTest::keyClick(box, Qt::Key_Return);
    });
    MessageBoxPresenter presenter;
    QCOMPARE(int(presenter.ShowModal(d)), expected);
  }

  // A question whose action deletes or removes something, answered with Return in the real
  // message box, keeps what it asks about.
  void destructiveQuestionsAnswerCancelOnReturn_data() {
    QTest::addColumn<AskQuestion>("ask");
    QTest::addColumn<QString>("message");
    QTest::newRow("rule delete") << AskQuestion([](const QObject* owner) {
      return PropertyPanelParts::ConfirmRuleDelete(owner, 4);
    }) << QStringLiteral("Are you sure you want to delete rule 4?");
    QTest::newRow("note removal") << AskQuestion([](const QObject* owner) {
      return PropertyPanelParts::ConfirmNoteRemoval(owner, QStringLiteral("cue"));
    }) << QStringLiteral("Are you sure you want to remove the note from this cue?");
  }

  void destructiveQuestionsAnswerCancelOnReturn() {
    QFETCH(AskQuestion, ask);
    QFETCH(QString, message);
    MessageBoxPresenter presenter;
    ScopedInstall<DialogPresenter> installed(&presenter);
    QObject owner;
    QString shown;
    QTimer::singleShot(0, [&shown] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QVERIFY(box);
      shown = box->text();
      QTest::keyClick(box, Qt::Key_Return);
    });
    QVERIFY(!ask(&owner));
    QCOMPARE(shown, message);
  }
};

VS_TEST(MessageBoxPresenterTest)
#include "MessageBoxPresenter_test.moc"
