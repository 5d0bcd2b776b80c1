// The version check: the reply reader, the choice of message, and the whole check against a local
// service, with the update window and the message of the day.
#include <QApplication>
#include <QTcpSocket>
#include <QTextBrowser>
#include <QTest>

#include "App.h"
#include "AppTestSupport.h"
#include "EventLoopWait.h"
#include "MarkupProbe.h"
#include "RecordingPresenter.h"
#include "ServiceAddresses.h"
#include "NumberNotations.h"
#include "TestRegistry.h"
#include "updates/MessageOfTheDay.h"
#include "updates/UpdateMessage.h"
#include "updates/UpdateWindow.h"
#include "updates/VersionChecker.h"
#include "updates/VersionReply.h"

using namespace AppTest;

namespace {
QString Text(QWidget* window) {
  auto* update = qobject_cast<UpdateWindow*>(window);
  return update ? update->Viewer->toHtml() : QString();
}
}  // namespace

class VersionCheckTest : public QObject {
  Q_OBJECT

 private slots:
  void readsTheReply_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("available");
    QTest::addColumn<QString>("betaURL");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<QString>("motd");
    QTest::newRow("all keys") << UpdateReply("5.3.0", "5.3.1b2", "motdURL=https://m.test/a\n") << "5.3.0"
                              << "https://example.test/beta" << true << "https://m.test/a";
    QTest::newRow("key in capitals") << QByteArray("AVAILABLEVERSION=9.0.0") << "9.0.0" << "" << false << "<none>";
    QTest::newRow("last line wins") << QByteArray("availableVersion=1.0.0\navailableVersion=2.0.0") << "2.0.0" << ""
                                    << false << "<none>";
    QTest::newRow("carriage return kept") << QByteArray("availableVersion=1.0.0\r\nbetaURL=b\r\n") << "1.0.0\r"
                                          << "b\r" << false << "<none>";
    QTest::newRow("empty value") << UpdateReply("5.3.0", "").append("motdURL=\n") << "5.3.0"
                                 << "https://example.test/beta" << false << "";
    QTest::newRow("empty reply") << QByteArray() << "" << "" << false << "<none>";
  }
  void readsTheReply() {
    QFETCH(QByteArray, content);
    const VersionReply reply = VersionReply::Parse(content);
    QTEST(reply.availableVersion, "available");
    QTEST(reply.betaURL, "betaURL");
    QTEST(reply.complete(), "complete");
    QTEST(reply.motdURL.value_or("<none>"), "motd");
  }

  void choosesTheRow_data() {
    QTest::addColumn<QString>("running");
    QTest::addColumn<QString>("available");
    QTest::addColumn<QString>("beta");
    QTest::addColumn<bool>("preRelease");
    QTest::addColumn<QString>("row");
    QTest::newRow("public, newer") << "5.2.4" << "5.3.0" << "5.3.1b1" << false << "R1";
    QTest::newRow("public, same") << "5.2.4" << "5.2.4" << "5.3.1b1" << false << "R2";
    QTest::newRow("public, ahead") << "5.2.4" << "5.2.0" << "5.3.1b1" << false << "R3";
    QTest::newRow("pre, both newer, beta ahead") << "5.2.4" << "5.3.0" << "5.3.1b1" << true << "P1";
    QTest::newRow("pre, public equals beta") << "5.2.4" << "5.3.0" << "5.3.0" << true << "P2";
    QTest::newRow("pre, beta newer only") << "5.2.4" << "5.2.0" << "5.3.0b1" << true << "P3";
    QTest::newRow("pre, all equal") << "5.2.4" << "5.2.4" << "5.2.4" << true << "P4";
    QTest::newRow("pre, on the public") << "5.2.4" << "5.2.4" << "5.2.0" << true << "P5";
    QTest::newRow("pre, ahead of both") << "5.2.4" << "5.2.0" << "5.2.1b1" << true << "P6";
  }
  void choosesTheRow() {
    QFETCH(QString, running);
    QFETCH(QString, available);
    QFETCH(QString, beta);
    QFETCH(bool, preRelease);
    QTEST(UpdateMessage::Row(StringConversions::VersionStringToNumber(running),
                             StringConversions::VersionStringToNumber(available),
                             StringConversions::VersionStringToNumber(beta), preRelease),
          "row");
  }

  // Reply values cannot add markup, and only web addresses become links.
  void repliesCannotInjectMarkup() {
    VersionReply reply = VersionReply::Parse(UpdateReply("<img src=x onerror=alert(1)>", "5.0.0"));
    reply.releaseURL = QStringLiteral("javascript:alert(1)");
    const std::optional<UpdateMessage::Message> message = UpdateMessage::Compose(reply, "5.2.4", false, true);
    QVERIFY(message);
    QVERIFY(!message->html.contains("<img"));
    QVERIFY(message->html.contains("&lt;img"));
    QVERIFY(!message->html.contains("javascript:"));
    QVERIFY(message->html.contains("Vestro 2 Downloads"));
    reply.releaseURL = QStringLiteral("https://example.test/a\"onmouseover=\"x");
    const QString html = UpdateMessage::Compose(reply, "5.2.4", false, true)->html;
    // A quote cannot end the link's address and start an attribute of its own.
    QVERIFY(!html.contains("onmouseover=\""));
    QVERIFY(html.contains("Vestro 2 Downloads"));
  }

  // Whatever page the window is given, it shows its words and reads no file the page names.
  void windowReadsNoFile_data() { MarkupProbe::AddHostilePageRows(true); }
  void windowReadsNoFile() {
    QFETCH(QString, page);
    MarkupProbe::Folder folder;
    QVERIFY(folder.ready());
    UpdateWindow window;
    window.setHTML(MarkupProbe::Page(page, folder.path()));
    window.show();
    QVERIFY(EventLoopWait::WindowExposed(&window));
    window.grab();
    QCOMPARE(folder.opened(), QStringList());
    QVERIFY(window.Viewer->toPlainText().contains(QStringLiteral("Notes")));
  }

  void automaticChecksStayQuietWhenUpToDate() {
    QVERIFY(!UpdateMessage::Compose(VersionReply::Parse(UpdateReply("5.2.4", "5.0.0")), "5.2.4", false, false));
    const auto message = UpdateMessage::Compose(VersionReply::Parse(UpdateReply("5.2.4", "5.0.0")), "5.2.4", false, true);
    QVERIFY(message);
    QCOMPARE(message->title, QString("Software Update"));
    QCOMPARE(message->html, QString("Vestro Studio is up to date.<br><br>The current version is <b>5.2.4</b>."));
  }

  void hiddenAddressesMatchExactly_data() {
    QTest::addColumn<QString>("hidden");
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("isHidden");
    QTest::addColumn<QString>("afterHiding");
    QTest::newRow("first one stored alone") << "" << "https://m.test/a" << false << "https://m.test/a";
    QTest::newRow("newest first") << "https://m.test/a" << "https://m.test/b" << false
                                  << "https://m.test/b,https://m.test/a";
    QTest::newRow("stored once") << "https://m.test/b,https://m.test/a" << "https://m.test/a" << true
                                 << "https://m.test/b,https://m.test/a";
    QTest::newRow("letter case ignored") << "https://m.test/A" << "https://M.test/a" << true << "https://m.test/A";
    QTest::newRow("a leading part is another address") << "https://m.test/abc" << "https://m.test/a" << false
                                                        << "https://m.test/a,https://m.test/abc";
  }
  void hiddenAddressesMatchExactly() {
    QFETCH(QString, hidden);
    QFETCH(QString, url);
    QTEST(MessageOfTheDay::IsHidden(hidden, url), "isHidden");
    QTEST(MessageOfTheDay::WithHidden(hidden, url), "afterHiding");
  }

  void requestNamesVersionAndPlatform() {
    ServicePeer peer;
    QVERIFY(peer.Start());
    const QUrl url = VersionChecker::RequestURL("2.1.0");
    QCOMPARE(url.path(), QString("/_update/vss2.version"));
    QCOMPARE(url.query(), QString("version=2.1.0&platform=") + VersionChecker::Platform());
    QVERIFY(VersionChecker::Platform().startsWith("linux-"));
  }

  // The whole check against the service: each outcome ends in exactly one answer.
  void checksAgainstTheService() {
    ScopedPreferences preferences;
    RecordingPresenter presenter{DialogPresenter::Button::Cancel};
    App app;
    ServicePeer peer;
    QVERIFY(peer.Start());
    const QString path = QStringLiteral("/_update/vss2.version");

    QVERIFY(peer.Route(path, 200, UpdateReply("5.3.0", "5.3.1b1")));
    QWidget* window = RunVersionCheck(false);
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QString("Software Update"));
    QVERIFY(Text(window).contains("5.3.0"));
    delete window;
    QCOMPARE(peer.Requests().constLast(), "GET " + path + "?version=5.2.4&platform=" + VersionChecker::Platform());

    // Up to date: quiet when automatic, an answer when asked for.
    QVERIFY(peer.Route(path, 200, UpdateReply("5.2.4", "5.0.0")));
    QVERIFY(!RunVersionCheck(false));
    window = RunVersionCheck(true);
    QVERIFY(Text(window).contains("up to date"));
    delete window;

    // A status other than 200 is a failed check: quiet when automatic, told when asked for.
    QVERIFY(peer.Route(path, 500, UpdateReply("9.0.0", "9.0.0")));
    QVERIFY(!RunVersionCheck(false));
    QCOMPARE(presenter.shown.size(), 0);
    QVERIFY(!RunVersionCheck(true));
    QCOMPARE(presenter.messages(), QStringList({UpdateMessage::CouldNotCheckText()}));

    // An incomplete reply is reported on every check.
    QVERIFY(peer.Route(path, 200, "availableVersion=5.3.0\n"));
    QVERIFY(!RunVersionCheck(false));
    QCOMPARE(presenter.shown.size(), 2);

    // A cut reply and no answer at all are failed checks too.
    QVERIFY(peer.Route(path, 200, UpdateReply("9.0.0", "9.0.0"), "-", "cut"));
    QVERIFY(!RunVersionCheck(true));
    QCOMPARE(presenter.shown.size(), 3);

    // With automatic checks off only the automatic one is dropped.
    preferences.prefs().SetIntegerValue("UpdateAuto", 0);
    QVERIFY(peer.Route(path, 200, UpdateReply("5.3.0", "5.3.1b1")));
    QVERIFY(!RunVersionCheck(false));
    window = RunVersionCheck(true);
    QVERIFY(window);
    delete window;
  }

  // A failed check the user asked for keeps its message, shown as a warning, and says below it
  // what happened and what to do: the status the service answered, the missing versions, or the
  // network's reason.
  void failedCheckSaysWhyAndWhatToDo() {
    ScopedPreferences preferences;
    RecordingPresenter presenter{DialogPresenter::Button::Cancel};
    App app;
    ServicePeer peer;
    QVERIFY(peer.Start());
    const QString path = QStringLiteral("/_update/vss2.version");
    // Runs a check the user asked for: the explanation below the one message it showed.
    const auto explanationOfCheck = [&presenter]() -> QString {
      const qsizetype before = presenter.shown.size();
      if (QWidget* window = RunVersionCheck(true)) {
        delete window;
        return QStringLiteral("<an update window>");
      }
      if (presenter.shown.size() != before + 1) return QStringLiteral("<not one message>");
      if (presenter.shown.constLast().message != UpdateMessage::CouldNotCheckText())
        return QStringLiteral("<another message>");
      if (presenter.shown.constLast().icon != MessageDialog::Icon::Caution) return QStringLiteral("<not a warning>");
      return presenter.shown.constLast().explanation;
    };
    QVERIFY(peer.Route(path, 503, "<html>busy</html>"));
    QString explanation = explanationOfCheck();
    QCOMPARE(explanation, QStringLiteral("The update service answered with HTTP status 503 (Service Unavailable). Try "
                                         "again later."));
    QVERIFY(peer.Route(path, 200, "availableVersion=5.3.0\n"));
    explanation = explanationOfCheck();
    QVERIFY2(explanation.contains(QStringLiteral("does not name the available versions")), qPrintable(explanation));
    // Nothing listens at the service's port: it is held, bound and not listening, so that no one
    // else takes it meanwhile.
    QTcpSocket held;
    QVERIFY(held.bind(QHostAddress::LocalHost, 0));
    ServiceAddresses::Current() =
        ServiceAddresses::Defaults(QStringLiteral("http://127.0.0.1:%1").arg(held.localPort()));
    explanation = explanationOfCheck();
    QVERIFY2(explanation.contains(QStringLiteral("failed: Connection refused.")), qPrintable(explanation));
    QVERIFY2(explanation.contains(QStringLiteral("then check again")), qPrintable(explanation));
  }
};

VS_TEST(VersionCheckTest)
#include "VersionCheck_test.moc"
