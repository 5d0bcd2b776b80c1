// The small device dialogs: debug logging categories, log text, the window shield, the password
// prompt and the receive threshold.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <limits>

#include "../device/ControllerPeer.h"
#include "EventLoopWait.h"
#include "MarkupProbe.h"
#include "TestRegistry.h"
#include "base/SuperCheckbox.h"
#include "base/SuperPushButton.h"
#include "base/SuperTextField.h"
#include "controller/Vestro.h"
#include "dialogs/LogDebugWindow.h"
#include "dialogs/LogTextWindow.h"
#include "dialogs/PasswordWindow.h"
#include "dialogs/SetThresholdWindow.h"
#include "dialogs/WindowShield.h"

class SmallDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void debugFlags_data() {
    QTest::addColumn<qint64>("word");
    QTest::addColumn<qint64>("sent");
    QTest::addColumn<int>("ticked");
    QTest::newRow("nothing") << qint64(0) << qint64(0) << 0;
    QTest::newRow("all") << qint64(1023) << qint64(1023) << 10;
    QTest::newRow("bits above ten dropped") << qint64(1024 + 513) << qint64(513) << 2;
  }
  void debugFlags() {
    QFETCH(qint64, word);
    LogDebugWindow* dialog = LogDebugWindow::Shared();
    QCOMPARE(LogDebugWindow::Shared(), dialog);
    dialog->setDebugFlags(word);
    int ticked = 0;
    for (SuperCheckbox* box : dialog->Checkboxes) ticked += box->selected();
    QTEST(ticked, "ticked");
    QTEST(dialog->debugFlags(), "sent");
    delete dialog;
  }

  // OK sends the mask to the controller; Alt-clicking a box sets all ten.
  void debugFlagsReachTheController() {
    ControllerPeer peer;
    QVERIFY(peer.Start());
    Vestro vestro;
    vestro.isRemote = true;
    vestro.setIPAddress(peer.Address());
    LogDebugWindow* dialog = LogDebugWindow::Shared();
    dialog->vestro = &vestro;
    dialog->show();
    dialog->setDebugFlags(0);
    // UDP Messages and MIDI Commands give 513.
    dialog->findChild<SuperCheckbox*>("UDPCheckbox")->click();
    dialog->findChild<SuperCheckbox*>("MIDICheckbox")->click();
    QCOMPARE(dialog->debugFlags(), qint64(513));
    QTest::mouseClick(dialog->findChild<SuperCheckbox*>("CueCheckbox"), Qt::LeftButton, Qt::AltModifier);
    QCOMPARE(dialog->debugFlags(), qint64(1023));
    dialog->OKButton->click();
    QVERIFY(peer.WaitFor("EXE usr=-1 cmd=\"debug.all\"=1023"));
  }

  void logText() {
    LogTextWindow dialog;
    QSignalSpy added(&dialog, &LogTextWindow::AddLog);
    dialog.show();
    QVERIFY(!dialog.AddButton->isEnabled());
    QTest::keyClick(&dialog, Qt::Key_Return);
    QCOMPARE(added.size(), 0);
    QTest::keyClicks(dialog.StringField, "  ");
    QVERIFY(dialog.AddButton->isEnabled());
    dialog.StringField->clear();
    QTest::keyClicks(dialog.StringField, "abc");
    dialog.AddButton->click();
    QCOMPARE(added.size(), 1);
    QCOMPARE(added.at(0).at(0).toString(), QString("abc"));
  }

  void shieldBox_data() {
    QTest::addColumn<QSize>("canvas");
    QTest::addColumn<int>("textWidth");
    QTest::addColumn<int>("lineHeight");
    QTest::addColumn<QRect>("box");
    QTest::newRow("designed") << QSize(600, 300) << 200 << 22 << QRect(182, 77, 236, 46);
    QTest::newRow("empty message") << QSize(600, 300) << 0 << 22 << QRect(282, 77, 36, 46);
    QTest::newRow("wider than the canvas") << QSize(100, 90) << 300 << 20 << QRect(-118, 8, 336, 44);
  }
  void shieldBox() {
    QFETCH(QSize, canvas);
    QFETCH(int, textWidth);
    QFETCH(int, lineHeight);
    QTEST(WindowShield::BoxRect(canvas, textWidth, lineHeight), "box");
  }

  // While shown, the shield takes the clicks and keys that would reach what lies beneath.
  void shieldSwallowsInput() {
    QWidget window;
    window.resize(300, 200);
    auto* field = new QLineEdit(&window);
    field->setGeometry(10, 10, 200, 24);
    auto* shield = new WindowShield(&window);
    shield->setGeometry(0, 0, 300, 200);
    window.show();
    QVERIFY(EventLoopWait::WindowExposed(&window));
    shield->setFocus();
    QTest::keyClicks(shield, "typed");
    QTest::mouseClick(shield, Qt::LeftButton, {}, QPoint(20, 20));
    QVERIFY(field->text().isEmpty());
    QVERIFY(!field->hasFocus());
    shield->hide();
    field->setFocus();
    QTest::keyClicks(field, "ok");
    QCOMPARE(field->text(), QString("ok"));
  }

  void passwordPrompt() {
    QCOMPARE(PasswordWindow::Credential("admin", "  "), QString::fromLatin1(QByteArray("admin:  ").toBase64()));
    const QString long60(60, 'x');
    QVERIFY(!PasswordWindow::Credential("admin", long60).contains('\n'));
    QCOMPARE(PasswordWindow::Credential("admin", "Grüße"),
             QString::fromLatin1(QString("admin:Grüße").toUtf8().toBase64()));
    QCOMPARE(PasswordWindow::PlacementOver(QRect(100, 100, 900, 600), QSize(300, 130)), QPoint(400, 235));

    Vestro vestro;
    vestro.deviceName = "Stage";
    vestro.setIPAddress("10.0.0.5");
    auto* prompt = new PasswordWindow(&vestro, QString(), QVariant(7));
    QCOMPARE(prompt->TitleLabel->text(), QString("Password for Stage (10.0.0.5):"));
    QVariant retried;
    prompt->RetryPassword = [&](const QVariant& userData) {
      retried = userData;
      return true;
    };
    prompt->show();
    QVERIFY(!prompt->RefusalLabel->isVisible());
    QVERIFY(!prompt->OKButton->isEnabled());
    QTest::keyClicks(prompt->PasswordField, "secret");
    prompt->OKButton->click();
    QCOMPARE(retried, QVariant(7));
    QCOMPARE(vestro.httpAuthCache, PasswordWindow::Credential("admin", "secret"));

    // Cancel leaves the credential and tells the opener which row asked.
    auto* cancelled = new PasswordWindow(&vestro, QString(), QVariant(3));
    QSignalSpy rows(cancelled, &PasswordWindow::WasCancelled);
    cancelled->show();
    QTest::keyClick(cancelled, Qt::Key_Escape);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.at(0).at(0).toLongLong(), qint64(3));
    QCOMPARE(vestro.httpAuthCache, PasswordWindow::Credential("admin", "secret"));
  }

  // The prompt names the controller as its discovery reply did: as it is, reading no file it names.
  void passwordPromptShowsTheNameAsText_data() { MarkupProbe::AddHostileRows(false, "name"); }
  void passwordPromptShowsTheNameAsText() {
    QFETCH(QString, name);
    MarkupProbe::Folder folder;
    QVERIFY(folder.ready());
    Vestro vestro;
    vestro.deviceName = name;
    vestro.setIPAddress("10.0.0.5");
    QPointer<PasswordWindow> prompt = new PasswordWindow(&vestro, QString(), QVariant(1));
    const MarkupProbe::Shown shown = MarkupProbe::Of(*prompt->TitleLabel);
    QCOMPARE(shown.text, QStringLiteral("Password for %1 (10.0.0.5):").arg(name));
    QVERIFY(shown.asked.isEmpty());
    delete prompt.data();
  }

  void threshold() {
    QList<qint64> set;
    // The view refuses what is outside 0-4095; the dialog then stays open with the value.
    auto accept = [&](qint64 value) {
      set << value;
      return value >= 0 && value <= 4095;
    };
    QPointer<SetThresholdWindow> dialog = new SetThresholdWindow(accept, 1800);
    dialog->show();
    QCOMPARE(dialog->ThresholdField->text(), QString("1800"));
    QVERIFY(dialog->SetButton->isEnabled());
    dialog->ThresholdField->clear();
    QVERIFY(!dialog->SetButton->isEnabled());
    QTest::keyClicks(dialog->ThresholdField, "4096");
    dialog->SetButton->click();
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(dialog->ThresholdField->selectedText(), QString("4096"));
    QTest::keyClicks(dialog->ThresholdField, "4095");
    dialog->SetButton->click();
    QCOMPARE(set, QList<qint64>({4096, 4095}));
    QVERIFY(!dialog || !dialog->isVisible());
    // Digits past what a 64-bit number holds reach the check as out of range, not as a wrapped value.
    dialog = new SetThresholdWindow(accept, 0);
    dialog->show();
    dialog->ThresholdField->setText(QString(40, QLatin1Char('9')));
    dialog->SetButton->click();
    dialog->ThresholdField->setText(QLatin1Char('-') + QString(40, QLatin1Char('9')));
    dialog->SetButton->click();
    QCOMPARE(set.mid(2), QList<qint64>({std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()}));
    QVERIFY(dialog->isVisible());
    delete dialog;
    QVERIFY(!dialog || !dialog->isVisible());
    auto* cancelled = new SetThresholdWindow(accept, 0);
    cancelled->show();
    QTest::keyClick(cancelled, Qt::Key_Escape);
    QCOMPARE(set.size(), 4);
  }
};

VS_TEST(SmallDialogsTest)
#include "SmallDialogs_test.moc"
