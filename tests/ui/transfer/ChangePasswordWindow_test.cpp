#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "EventLoopWait.h"
#include "MarkupProbe.h"
#include "ScopedLog.h"
#include "TestRegistry.h"
#include "TransferTestSupport.h"
#include "Transfers.h"
#include "base/SuperPushButton.h"
#include "password/ChangePasswordWindow.h"
#include "transport/VSWebDAVSocket.h"

namespace {
// Characters whose Base64 form holds "+", "/" and "=": the query must carry them unharmed.
const QString kAwkward = QStringLiteral("?>?~~~~");

QString CredentialFor(const QString& password) { return VSWebDAVSocket::Credential(QStringLiteral("admin"), password); }

void Type(ChangePasswordWindow* window, const QString& current, const QString& newPassword, const QString& confirm) {
  if (window->CurrentField()->isVisible()) QTest::keyClicks(window->CurrentField(), current);
  QTest::keyClicks(window->NewField(), newPassword);
  QTest::keyClicks(window->ConfirmField(), confirm);
}
}  // namespace

class ChangePasswordWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    VSWebDAVSocket::SetDefaultLogin(QStringLiteral("admin"), QString());
    QVERIFY(mPeer.Start(QStringLiteral("controller_peer.py")));
  }
  void init() { QVERIFY(mPeer.Command(QStringLiteral("password hunter2"))); }

  // The change goes out with both passwords in Base64, percent-encoded; the controller decodes
  // them exactly, so the next change with the new password as the current one works too. The
  // stored login follows each accepted change, and no password reaches the log.
  void changeTwice() {
    ScopedLog log;
    Vestro vestro;
    TransferTest::Point(vestro, mPeer.Address());
    vestro.hasPassword = true;
    vestro.httpAuthCache = CredentialFor(QStringLiteral("hunter2"));
    for (const auto& [current, next] :
         {std::pair{QStringLiteral("hunter2"), kAwkward}, std::pair{kAwkward, QStringLiteral("Ölfeld 2")}}) {
      const QPointer<ChangePasswordWindow> window = Transfers::ChangePassword(&vestro);
      QVERIFY(EventLoopWait::WindowExposed(window));
      QCOMPARE(window->TitleLabel()->text(), QStringLiteral("Password for Stage Left (%1):").arg(mPeer.Address()));
      QVERIFY(window->CurrentField()->hasFocus());
      Type(window, current, next, next);
      QCOMPARE(window->confirmMark(), QStringLiteral("Validate_Good"));
      QVERIFY(window->OKButton()->isEnabled());
      QTest::keyClick(window->ConfirmField(), Qt::Key_Return);
      QVERIFY(EventLoopWait::Until([&] { return window->TitleLabel()->text() == QLatin1String("Password changed."); },
                                   15000));
      QCOMPARE(vestro.httpAuthCache, CredentialFor(next));
      QCOMPARE(window->currentMark(), QStringLiteral("Validate_Good"));
      for (QWidget* control :
           std::initializer_list<QWidget*>{window->OKButton(), window->CancelButton(), window->CurrentField(),
                                           window->NewField(), window->ConfirmField()})
        QVERIFY(!control->isEnabled());
      // Return and Escape do nothing now; the dialog closes by itself a second later.
      QTest::keyClick(window, Qt::Key_Escape);
      QTest::keyClick(window, Qt::Key_Return);
      QVERIFY(window->isVisible());
      QVERIFY(TransferTest::WaitClosed(window, 3000));
    }
    QCOMPARE(mPeer.Lines().filter(QStringLiteral("PASSWD")), QStringList({"PASSWD accepted", "PASSWD accepted"}));
    for (const QString& secret : {QStringLiteral("hunter2"), kAwkward, QStringLiteral("Ölfeld 2")}) {
      const QString base64 = QString::fromLatin1(secret.toUtf8().toBase64());
      for (const QString& line : log.lines)
        QVERIFY2(!line.contains(secret) && !line.contains(base64) && !line.contains(CredentialFor(secret)),
                 qPrintable(line));
    }
  }

  void wrongPassword() {
    Vestro vestro;
    TransferTest::Point(vestro, mPeer.Address());
    vestro.hasPassword = true;
    vestro.httpAuthCache = CredentialFor(QStringLiteral("hunter2"));
    const QPointer<ChangePasswordWindow> window = Transfers::ChangePassword(&vestro);
    QVERIFY(EventLoopWait::WindowExposed(window));
    Type(window, QStringLiteral("hunter3"), QStringLiteral("new"), QStringLiteral("new"));
    window->OKButton()->click();
    QVERIFY(EventLoopWait::Until([&] { return window->currentMark() == QLatin1String("Validate_Bad"); }, 15000));
    QCOMPARE(window->TitleLabel()->text(), QStringLiteral("Password incorrect.  Try again."));
    QVERIFY(window->CurrentField()->hasFocus());
    QCOMPARE(window->CurrentField()->selectedText().size(), 7);
    QVERIFY(window->OKButton()->isEnabled());
    QCOMPARE(vestro.httpAuthCache, CredentialFor(QStringLiteral("hunter2")));
    // Typing clears the mark; the red title stays until the next answer.
    QTest::keyClick(window->CurrentField(), Qt::Key_2);
    QCOMPARE(window->currentMark(), QString());
    QCOMPARE(window->TitleLabel()->text(), QStringLiteral("Password incorrect.  Try again."));
    window->CancelButton()->click();
    QVERIFY(TransferTest::WaitClosed(window));
  }

  // A change the controller accepts after the user cancelled still takes effect: the stored login
  // must follow the controller's password, or the file channel is locked out.
  void cancelAfterSending() {
    Vestro vestro;
    TransferTest::Point(vestro, mPeer.Address());
    vestro.hasPassword = true;
    const QPointer<ChangePasswordWindow> window = Transfers::ChangePassword(&vestro);
    QVERIFY(EventLoopWait::WindowExposed(window));
    Type(window, QStringLiteral("hunter2"), QStringLiteral("after"), QStringLiteral("after"));
    window->OKButton()->click();
    window->CancelButton()->click();
    QVERIFY(TransferTest::WaitClosed(window));
    QVERIFY(!mPeer.WaitFor(QStringLiteral("PASSWD accepted")).isEmpty());
    QVERIFY(
        EventLoopWait::Until([&] { return vestro.httpAuthCache == CredentialFor(QStringLiteral("after")); }, 15000));
  }

  // A controller without a password: "None" instead of the current entry; an empty current
  // password goes out.
  void noCurrentPassword() {
    QVERIFY(mPeer.Command(QStringLiteral("password ")));
    Vestro vestro;
    TransferTest::Point(vestro, mPeer.Address());
    vestro.hasPassword = false;
    const QPointer<ChangePasswordWindow> window = Transfers::ChangePassword(&vestro);
    QVERIFY(EventLoopWait::WindowExposed(window));
    QVERIFY(window->NoneLabel()->isVisible());
    QVERIFY(!window->CurrentField()->isVisible());
    QVERIFY(window->NewField()->hasFocus());
    QTest::keyClicks(window->NewField(), QStringLiteral("first"));
    QVERIFY(!window->OKButton()->isEnabled());
    QTest::keyClicks(window->ConfirmField(), QStringLiteral("First"));
    QCOMPARE(window->confirmMark(), QStringLiteral("Validate_Bad"));
    QVERIFY(!window->OKButton()->isEnabled());
    // Return with the confirmation wrong sends nothing and keeps the dialog open.
    QTest::keyClick(window->ConfirmField(), Qt::Key_Return);
    QVERIFY(window->isVisible());
    window->ConfirmField()->setText(QStringLiteral("first"));
    QVERIFY(window->OKButton()->isEnabled());
    window->OKButton()->click();
    QVERIFY(!mPeer.WaitFor(QStringLiteral("SET dst=passwd&old=&new=Zmlyc3Q%3D")).isEmpty());
    QVERIFY(
        EventLoopWait::Until([&] { return vestro.httpAuthCache == CredentialFor(QStringLiteral("first")); }, 15000));
    QVERIFY(TransferTest::WaitClosed(window, 3000));
    QCOMPARE(mPeer.Lines().filter(QStringLiteral("SET dst=passwd")).size(), 1);
  }

  // No answer: the dialog says so and stays open for another try.
  void unreachable() {
    Vestro vestro;
    TransferTest::Point(vestro, QStringLiteral("198.51.100.7"));
    vestro.hasPassword = true;
    vestro.httpAuthCache = CredentialFor(QStringLiteral("old"));
    const QPointer<ChangePasswordWindow> window = Transfers::ChangePassword(&vestro);
    QVERIFY(EventLoopWait::WindowExposed(window));
    Type(window, QStringLiteral("old"), QStringLiteral("new"), QStringLiteral("new"));
    window->OKButton()->click();
    QCOMPARE(window->TitleLabel()->text(), QStringLiteral("The controller did not answer. Try again."));
    QVERIFY(window->OKButton()->isEnabled());
    QCOMPARE(vestro.httpAuthCache, CredentialFor(QStringLiteral("old")));
    // Escape is Cancel while nothing was changed.
    QTest::keyClick(window->NewField(), Qt::Key_Escape);
    QVERIFY(TransferTest::WaitClosed(window));
  }

  // The name is the one the controller gave itself: too long for the title, it is cut there and
  // whole in the tip, both showing it as it is and reading no file it names.
  void hostileNameShowsAsText_data() { MarkupProbe::AddHostileRows(false, "name"); }
  void hostileNameShowsAsText() {
    QFETCH(QString, name);
    MarkupProbe::Folder folder;
    QVERIFY(folder.ready());
    Vestro vestro;
    TransferTest::Point(vestro, QStringLiteral("198.51.100.7"));
    vestro.deviceName = name + QStringLiteral(" on the rack by the orchestra pit, stage left, second shelf");
    const QPointer<ChangePasswordWindow> window = Transfers::ChangePassword(&vestro);
    QVERIFY(EventLoopWait::WindowExposed(window));
    const QString whole = QStringLiteral("Password for %1 (198.51.100.7):").arg(vestro.deviceName);
    const MarkupProbe::Shown tip = MarkupProbe::Of(window->TitleLabel()->toolTip());
    QCOMPARE(tip.text, whole);
    QVERIFY(tip.asked.isEmpty());
    const MarkupProbe::Shown title = MarkupProbe::Of(*window->TitleLabel());
    QVERIFY2(title.text.endsWith(u'…') && whole.startsWith(title.text.chopped(1).trimmed()), qPrintable(title.text));
    QVERIFY(title.asked.isEmpty());
    window->CancelButton()->click();
    QVERIFY(TransferTest::WaitClosed(window));
  }

 private:
  TransferTest::PeerScript mPeer;
};
VS_TEST(ChangePasswordWindowTest)

#include "ChangePasswordWindow_test.moc"
