// What a controller opens when asked from the navigator: its running show through the open gate,
// or for a first-generation controller its web page (after asking, unless the Option key is held);
// its network and time settings dialogs.
#include <QPointer>
#include <QTest>

#include "RecordingPresenter.h"
#include "RecordingWindows.h"
#include "TestRegistry.h"
#include "controller/Vestro.h"

class VestroWindowsTest : public QObject {
  Q_OBJECT
 private slots:
  void openEditorWindow_data() {
    QTest::addColumn<qint64>("model");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("remote");
    QTest::addColumn<bool>("option");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("dialogs");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QStringList>("urls");
    const int action = int(DialogPresenter::Button::Action), cancel = int(DialogPresenter::Button::Cancel);
    QTest::newRow("second generation opens the running show")
        << qint64(224) << "10.0.0.9" << false << false << action << 0 << QStringList{"editor:shows/Gala/"}
        << QStringList{};
    QTest::newRow("third generation, option makes no difference")
        << qint64(8256) << "10.0.0.9" << false << true << action << 0 << QStringList{"editor:shows/Gala/"}
        << QStringList{};
    QTest::newRow("first generation asks, Open Web")
        << qint64(12) << "10.0.0.9" << false << false << action << 1 << QStringList{} << QStringList{"http://10.0.0.9"};
    QTest::newRow("first generation asks, cancelled")
        << qint64(12) << "10.0.0.9" << false << false << cancel << 1 << QStringList{} << QStringList{};
    QTest::newRow("first generation with Option opens at once")
        << qint64(12) << "10.0.0.9" << false << true << cancel << 0 << QStringList{} << QStringList{"http://10.0.0.9"};
    QTest::newRow("remote first generation by host name and port")
        << qint64(12) << "stage.example.com:8080" << true << true << action << 0 << QStringList{}
        << QStringList{"http://stage.example.com:8080"};
    QTest::newRow("an address from a reply that is no plain address opens nothing")
        << qint64(12) << "10.0.0.9/x?y" << false << true << action << 0 << QStringList{} << QStringList{};
  }
  void openEditorWindow() {
    QFETCH(qint64, model);
    QFETCH(QString, address);
    QFETCH(bool, remote);
    QFETCH(bool, option);
    QFETCH(int, answer);
    RecordingWindows windows;
    windows.optionHeld = option;
    RecordingPresenter presenter{DialogPresenter::Button(answer)};
    Vestro vestro;
    // The address first, while the object is no controller it would connect to.
    vestro.setIPAddress(address);
    vestro.model = model;
    vestro.isRemote = remote;
    vestro.setActiveShowPath(QStringLiteral("shows/Gala/"));
    vestro.authFailCount = 3;
    vestro.OpenEditorWindow();
    QTEST(int(presenter.shown.size()), "dialogs");
    if (!presenter.shown.isEmpty()) {
      const MessageDialog& dialog = presenter.shown.first();
      QCOMPARE(dialog.message, QStringLiteral("Do you want to open this Vestro's web page?"));
      QCOMPARE(dialog.explanation, QStringLiteral("Vestro Studio can not edit the show files in original \"Vestro 1\" "
                                                  "devices.  To edit this device, use its built-in web pages."));
      QCOMPARE(dialog.actionCaption, QStringLiteral("Open Web"));
      QVERIFY(dialog.cancelVisible);
      QCOMPARE(dialog.icon, MessageDialog::Icon::Stop);
    }
    QTEST(windows.calls, "calls");
    QStringList urls;
    for (const QUrl& url : windows.urls) urls << url.toString();
    QTEST(urls, "urls");
    // Asking for an editor starts the failed logins anew; the web page leaves them.
    QCOMPARE(vestro.authFailCount, windows.calls.isEmpty() ? qint64(3) : qint64(0));
  }

  // The controller may be freed while its web page is asked about (it leaves the list): the yes
  // then opens nothing.
  void controllerFreedWhileAskedForItsWebPage() {
    RecordingWindows windows;
    RecordingPresenter presenter{DialogPresenter::Button::Action};
    auto* vestro = new Vestro;
    vestro->setIPAddress(QStringLiteral("10.0.0.9"));
    vestro->model = 12;
    const QPointer<Vestro> alive(vestro);
    presenter.during = [vestro] { delete vestro; };
    vestro->OpenEditorWindow();
    QCOMPARE(presenter.messages(), QStringList{QStringLiteral("Do you want to open this Vestro's web page?")});
    QVERIFY(!alive);
    QVERIFY(windows.urls.isEmpty());
    QVERIFY(windows.calls.isEmpty());
  }

  void settingsWindows() {
    RecordingWindows windows;
    Vestro vestro;
    vestro.deviceName = QStringLiteral("Stage");
    vestro.OpenNetworkSettingsWindow();
    vestro.OpenTimeSettingsWindow();
    QCOMPARE(windows.calls, QStringList({"settings:Stage", "time:Stage"}));
  }

  void withoutWindowsNothingOpens() {
    RecordingPresenter presenter;
    Vestro vestro;
    vestro.model = 12;
    vestro.OpenEditorWindow();
    QVERIFY(presenter.shown.isEmpty());
  }
};
VS_TEST(VestroWindowsTest)

#include "VestroWindows_test.moc"
