// The navigator's sheets: the show-name dialog and its checks as the user types, and the identify
// sheet; identify's multicast texts received by a listener in a network namespace of the test's
// own.
#include <QPointer>
#include <QSignalSpy>
#include <optional>

#include "MulticastReceiver.h"
#include "NavigatorTestSupport.h"
#include "TestRegistry.h"
#include "VenueNamespace.h"
#include "dialogs/IdentifyWindow.h"
#include "discovery/CommandMulticast.h"
#include "navigator/NewOrRenameShowWindow.h"
#include "panels/CollapseGroup.h"

using namespace NavigatorTest;

class DialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void createMode() {
    AppTest::DesktopRecorder desktop;
    Vestro vestro;
    NewOrRenameShowWindow dialog(&vestro, QString(), false);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Create New Show"));
    QCoreApplication::processEvents();
    const int collapsed = dialog.height();
    QCOMPARE(dialog.OKButton->text(), QStringLiteral("Create"));
    QVERIFY(!dialog.OKButton->isEnabled() && !dialog.warningShown());
    // A refused character beeps once and shows the warning row; a second one does not beep.
    QTest::keyClicks(dialog.NameField, "Late:");
    QCOMPARE(desktop.beeps, 1);
    QVERIFY(dialog.warningShown());
    QCoreApplication::processEvents();
    QVERIFY(dialog.height() > collapsed);
    QVERIFY(!dialog.OKButton->isEnabled());
    QTest::keyClicks(dialog.NameField, "?");
    QCOMPARE(desktop.beeps, 1);
    // Taking them out hides the row and enables OK.
    QTest::keyClick(dialog.NameField, Qt::Key_Backspace);
    QTest::keyClick(dialog.NameField, Qt::Key_Backspace);
    QVERIFY(!dialog.warningShown() && dialog.OKButton->isEnabled());
    QCoreApplication::processEvents();
    QCOMPARE(dialog.height(), collapsed);
    // A click on the warning dismisses it; the next refused change brings it back with a beep.
    QTest::keyClicks(dialog.NameField, "/");
    QTest::mouseClick(dialog.WarningLabel, Qt::LeftButton);
    QVERIFY(!dialog.warningShown() && !dialog.OKButton->isEnabled());
    QTest::keyClicks(dialog.NameField, "\"");
    QCOMPARE(desktop.beeps, 3);
    QVERIFY(dialog.warningShown());
    // Emptying the field disables OK without a warning.
    dialog.NameField->clear();
    QVERIFY(!dialog.warningShown() && !dialog.OKButton->isEnabled());
    // "." and ".." name no folder: refused with their reason.
    dialog.NameField->setText("..");
    QVERIFY(dialog.warningShown() && !dialog.OKButton->isEnabled());
    QCOMPARE(dialog.WarningLabel->text(), QStringLiteral("A show name cannot be \".\" or \"..\"."));
  }

  // OK hands over the old name and the new one exactly as typed; Cancel hands over nothing.
  void okAndCancel() {
    Vestro vestro;
    auto* dialog = new NewOrRenameShowWindow(&vestro, "Gala", true);
    QList<QStringList> created;
    connect(dialog, &NewOrRenameShowWindow::CreateOrRenameShow, this,
            [&](NewOrRenameShowWindow*, Vestro* device, const QString& oldName, const QString& newName) {
              created.append({device == &vestro ? "same" : "other", oldName, newName});
            });
    dialog->show();
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Rename Show 'Gala'"));
    QCOMPARE(dialog->OKButton->text(), QStringLiteral("Rename"));
    QVERIFY(dialog->OKButton->isEnabled());
    dialog->NameField->setText(" Gala 2 ");
    QTest::keyClick(dialog->NameField, Qt::Key_Return);
    QCOMPARE(created, QList<QStringList>{QStringList({"same", "Gala", " Gala 2 "})});
    created.clear();
    auto* cancelled = new NewOrRenameShowWindow(&vestro, QString(), false);
    connect(cancelled, &NewOrRenameShowWindow::CreateOrRenameShow, this,
            [&](NewOrRenameShowWindow*, Vestro*, const QString& oldName, const QString& newName) {
              created.append({"cancelled", oldName, newName});
            });
    cancelled->show();
    cancelled->NameField->setText("Encore");
    QTest::keyClick(cancelled, Qt::Key_Escape);
    QVERIFY(created.isEmpty());
  }

  // A rename that starts from a name with a refused character opens with the warning and a beep.
  void renameOfARefusedName() {
    AppTest::DesktopRecorder desktop;
    Vestro vestro;
    NewOrRenameShowWindow dialog(&vestro, "10:30 Show", true);
    dialog.show();
    QCOMPARE(desktop.beeps, 1);
    QVERIFY(dialog.warningShown() && !dialog.OKButton->isEnabled());
    QCoreApplication::processEvents();
    QVERIFY(dialog.rect().contains(dialog.WarningGroup->geometry()));
  }

  // Stop, Return and Escape each raise IdentifyStop once and close; every use is a new sheet.
  void identifySheet() {
    for (int key : {int(Qt::Key_Return), int(Qt::Key_Escape), 0}) {
      IdentifyWindow* sheet = IdentifyWindow::Shared();
      QSignalSpy stopped(sheet, &IdentifyWindow::IdentifyStop);
      sheet->show();
      QCOMPARE(sheet->windowTitle(), QStringLiteral("Identify Vestro"));
      if (key) {
        QTest::keyClick(sheet, Qt::Key(key));
      } else {
        sheet->StopButton->click();
      }
      QCOMPARE(stopped.size(), 1);
      QVERIFY(!sheet->isVisible());
      QVERIFY(IdentifyWindow::Shared() != sheet);
      delete IdentifyWindow::Shared();
    }
  }

  // The sheet hidden with the window it is over (a closing editor) ends Identify as Stop does, once;
  // moved over another window (an editor taking the shared sheet over), it goes on.
  void identifySheetGoesWithItsWindow_data() {
    QTest::addColumn<bool>("moved");
    QTest::newRow("its window hidden") << false;
    QTest::newRow("moved over another window") << true;
  }
  void identifySheetGoesWithItsWindow() {
    QFETCH(bool, moved);
    QWidget window;
    QWidget other;
    window.show();
    other.show();
    IdentifyWindow* sheet = IdentifyWindow::Shared(&window);
    QSignalSpy stopped(sheet, &IdentifyWindow::IdentifyStop);
    sheet->open();
    if (moved) {
      sheet->setParent(&other, sheet->windowFlags());
      sheet->open();
      QVERIFY(sheet->isVisible());
      QCOMPARE(IdentifyWindow::Shared(), sheet);
    } else {
      window.hide();
      sheet->hide();
      QVERIFY(IdentifyWindow::Shared() != sheet);
      delete IdentifyWindow::Shared();
    }
    QCOMPARE(stopped.size(), moved ? 0 : 1);
  }

  // Identify sends "#IDEN|serial|1" for each selected controller and "|0" on Stop, as one
  // datagram each to the command group; and "|0" when the navigator is destroyed with the sheet
  // still up (the session ends, the application deletes its shown windows), the sheet not closed
  // first: no Stop is left to press.
  void identifyMulticast_data() {
    QTest::addColumn<bool>("navigatorDestroyed");
    QTest::newRow("Stop pressed") << false;
    QTest::newRow("navigator destroyed with the sheet up") << true;
  }
  void identifyMulticast() {
    QFETCH(bool, navigatorDestroyed);
    VenueNamespace::VenueNetwork venue;
    VS_ENTER_VENUE(venue);
    MulticastReceiver receiver;
    QVERIFY(receiver.Start(QString::fromLatin1(VestroDeviceExtensions::kCommandGroup),
                           VestroDeviceExtensions::kCommandPort, QStringLiteral("127.0.0.1")));

    Fixture f;
    Vestro* stage = f.Add("Stage", "SN-1");
    f.SelectDevice(f.devices().RowForDevice(stage));
    f.navigator->HandleIdentify();
    const QPointer<IdentifyWindow> sheet = f.OpenDialog<IdentifyWindow>();
    QVERIFY(sheet);
    if (navigatorDestroyed) {
      delete f.navigator;
      QVERIFY(!sheet);
    } else {
      sheet->StopButton->click();
    }
    const std::optional<QList<MulticastReceiver::Datagram>> heard = receiver.HeardBefore(
        [](const QByteArray& marker) { VestroDeviceExtensions::SendTalvicUDPMulticast(marker); });
    QVERIFY(heard);
    QCOMPARE(MulticastReceiver::Bytes(*heard), QList<QByteArray>({"#IDEN|SN-1|1", "#IDEN|SN-1|0"}));
  }
};
VS_TEST(DialogsTest)

#include "Dialogs_test.moc"
