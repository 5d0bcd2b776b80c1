#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "EventLoopWait.h"
#include "PopoverTestSupport.h"
#include "TestRegistry.h"
#include "popovers/NewCueStackWindow.h"

using namespace PopoverTest;

namespace {
// The sheet opened on its caller's window, as the cue stack editor and the zone list do.
struct CueStackFixture {
  explicit CueStackFixture(bool cueStack) {
    window.resize(500, 300);
    window.show();
    if (!EventLoopWait::WindowExposed(&window)) qWarning("window not exposed");
    sheet = new NewCueStackWindow(cueStack, &window);
    QObject::connect(sheet, &NewCueStackWindow::CreateNewCueStack, &window,
                     [this](NewCueStackWindow* sender, const QString& name) {
                       QVERIFY(sender == sheet && sender->isVisible());
                       names << name;
                     });
    sheet->open();
    QVERIFY(EventLoopWait::WindowExposed(sheet));
    sheet->NameField()->setFocus();
  }
  QWidget window;
  QPointer<NewCueStackWindow> sheet;
  QStringList names;
};
}  // namespace

class NewCueStackWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void texts_data() {
    QTest::addColumn<bool>("cueStack");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("prompt");
    QTest::newRow("cue stack") << true << "New Cue Stack" << "Enter the name of the new cue stack:";
    QTest::newRow("zone") << false << "New Zone" << "Enter the name of the new zone:";
  }
  void texts() {
    QFETCH(bool, cueStack);
    QFETCH(QString, title);
    QFETCH(QString, prompt);
    CueStackFixture f(cueStack);
    QCOMPARE(f.sheet->windowTitle(), title);
    QCOMPARE(f.sheet->Caption()->text(), prompt);
    QCOMPARE(f.sheet->windowModality(), Qt::WindowModal);
    QVERIFY(!f.sheet->CreateButton()->isEnabled());
    f.sheet->close();
  }

  void createFollowsTheText() {
    CueStackFixture f(true);
    QTest::keyClick(f.sheet->NameField(), Qt::Key_A);
    QVERIFY(f.sheet->CreateButton()->isEnabled());
    QTest::keyClick(f.sheet->NameField(), Qt::Key_Backspace);
    QVERIFY(!f.sheet->CreateButton()->isEnabled());
    // Return on an empty field does nothing.
    QTest::keyClick(f.sheet->NameField(), Qt::Key_Return);
    QVERIFY(f.sheet && f.sheet->isVisible());
    QCOMPARE(f.names, QStringList());
    f.sheet->close();
  }

  void blanksAreHandedOverUnchanged() {
    CueStackFixture f(false);
    QTest::keyClicks(f.sheet->NameField(), QStringLiteral("   "));
    QVERIFY(f.sheet->CreateButton()->isEnabled());
    QTest::mouseClick(f.sheet->CreateButton(), Qt::LeftButton);
    QCOMPARE(f.names, QStringList{"   "});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!f.sheet);
  }

  void returnCreatesOnceAndCloses() {
    CueStackFixture f(true);
    QTest::keyClicks(f.sheet->NameField(), QStringLiteral("Main Stage"));
    QTest::keyClick(f.sheet->NameField(), Qt::Key_Return);
    QCOMPARE(f.names, QStringList{"Main Stage"});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!f.sheet);
  }

  void escapeCancels() {
    CueStackFixture f(true);
    QTest::keyClicks(f.sheet->NameField(), QStringLiteral("Unused"));
    QTest::keyClick(f.sheet->NameField(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!f.sheet);
    QCOMPARE(f.names, QStringList());
  }

  void fifteenCharactersAtMost() {
    CueStackFixture f(true);
    QTest::keyClicks(f.sheet->NameField(), QStringLiteral("abcdefghijklmnopq"));
    QCOMPARE(f.sheet->NameField()->text(), QStringLiteral("abcdefghijklmno"));
    f.sheet->close();
  }

  // A name that could not be one folder keeps Create disabled and says why.
  void folderNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("problem");
    QTest::newRow("slash") << "Act 1/2" << "A name cannot contain \"/\".";
    QTest::newRow("parent") << ".." << "A name cannot be \".\" or contain \"..\".";
    QTest::newRow("dots inside") << "a..b" << "A name cannot be \".\" or contain \"..\".";
    QTest::newRow("dot") << "." << "A name cannot be \".\" or contain \"..\".";
    QTest::newRow("quote") << "The \"Big\" One" << "A name cannot contain quotation marks.";
    QTest::newRow("tab") << "a\tb" << "A name cannot contain control characters.";
    QTest::newRow("line feed") << "a\nb" << "A name cannot contain control characters.";
    QTest::newRow("delete") << QString("a") + QChar(0x7F) << "A name cannot contain control characters.";
    QTest::newRow("line separator") << QString("a") + QChar(0x2028) + "b"
                                    << "A name cannot contain control characters.";
    QTest::newRow("backslash at the end") << "Act 1\\" << "A name cannot end in a backslash.";
    QTest::newRow("fine") << "Finale 2.5" << "";
    QTest::newRow("backslash is a name's") << "A\\B" << "";
    QTest::newRow("unicode") << "Bühne" << "";
  }
  void folderNames() {
    QFETCH(QString, name);
    QFETCH(QString, problem);
    QCOMPARE(NewCueStackWindow::NameProblem(name), problem);
    CueStackFixture f(true);
    f.sheet->NameField()->setText(name);
    QCOMPARE(f.sheet->NameNote()->text(), problem);
    QCOMPARE(f.sheet->CreateButton()->isEnabled(), problem.isEmpty());
    QTest::keyClick(f.sheet->NameField(), Qt::Key_Return);
    QCOMPARE(f.names, problem.isEmpty() ? QStringList{name} : QStringList());
    if (f.sheet) f.sheet->close();
  }
};

VS_TEST(NewCueStackWindowTest)
#include "NewCueStackWindow_test.moc"
