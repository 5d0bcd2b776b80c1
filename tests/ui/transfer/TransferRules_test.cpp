// The small rules the windows follow: the password form, the firmware guards, the retry pauses.
#include <QTest>

#include <cerrno>

#include "NumberNotations.h"
#include "RetryPolicy.h"
#include "TestRegistry.h"
#include "controller/Vestro.h"
#include "firmware/FirmwareChecks.h"
#include "password/PasswordForm.h"
#include "transport/ListenerErrors.h"

namespace {
quint64 V(const char* text) { return StringConversions::VersionStringToNumber(QString::fromLatin1(text)); }
}  // namespace

class TransferRulesTest : public QObject {
  Q_OBJECT

 private slots:
  void passwordForm_data() {
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<int>("mark");  // PasswordForm::Mark
    QTest::addColumn<bool>("ok");
    const int none = int(PasswordForm::Mark::None), good = int(PasswordForm::Mark::Good),
              bad = int(PasswordForm::Mark::Bad);
    QTest::newRow("nothing typed") << ""
                                   << ""
                                   << "" << none << false;
    QTest::newRow("matching") << "old"
                              << "Secret1"
                              << "Secret1" << good << true;
    QTest::newRow("matching, no current password") << ""
                                                   << "Secret1"
                                                   << "Secret1" << good << true;
    QTest::newRow("letter case counts") << "old"
                                        << "Secret1"
                                        << "secret1" << bad << false;
    QTest::newRow("trailing blank counts") << "old"
                                           << "Secret1"
                                           << "Secret1 " << bad << false;
    QTest::newRow("differing") << "old"
                               << "Secret1"
                               << "Secret2" << bad << false;
    QTest::newRow("confirmation still empty") << "old"
                                              << "Secret1"
                                              << "" << none << false;
    QTest::newRow("empty new password removes the password") << "old"
                                                             << ""
                                                             << "" << none << true;
    QTest::newRow("empty new password, confirmation not looked at") << "old"
                                                                    << ""
                                                                    << "x" << none << true;
    QTest::newRow("empty new password needs the current one") << ""
                                                              << ""
                                                              << "" << none << false;
  }
  void passwordForm() {
    QFETCH(QString, current);
    QFETCH(QString, newPassword);
    QFETCH(QString, confirm);
    QFETCH(int, mark);
    QFETCH(bool, ok);
    const PasswordForm::State state = PasswordForm::Validate(current, newPassword, confirm);
    QCOMPARE(int(state.confirmMark), mark);
    QCOMPARE(state.okEnabled, ok);
  }

  void downgradeWarning_data() {
    QTest::addColumn<QString>("newVersion");
    QTest::addColumn<QString>("current");
    QTest::addColumn<bool>("warn");
    QTest::newRow("down across 1.4.1") << "1.4.0"
                                       << "1.4.1d0" << true;
    QTest::newRow("already below") << "1.3.9"
                                   << "1.4.0" << false;
    QTest::newRow("to exactly 1.4.1d0") << "1.4.1d0"
                                        << "5.0.0" << false;
    QTest::newRow("no version in the name") << ""
                                            << "5.2.0" << true;
    QTest::newRow("up") << "5.2.0"
                        << "5.1.0" << false;
  }
  void downgradeWarning() {
    QFETCH(QString, newVersion);
    QFETCH(QString, current);
    QFETCH(bool, warn);
    QCOMPARE(FirmwareChecks::NeedsDowngradeWarning(V(newVersion.toLatin1()), V(current.toLatin1())), warn);
  }

  void slotDowngrade_data() {
    QTest::addColumn<qint64>("model");
    QTest::addColumn<QString>("newVersion");
    QTest::addColumn<bool>("refused");
    QTest::newRow("slot D, 5.0.9") << qint64(0x20A0) << "5.0.9" << true;
    QTest::newRow("slot E, 5.0.9") << qint64(0x20B3) << "5.0.9" << true;
    QTest::newRow("slot D, 5.1.0d0") << qint64(0x20A0) << "5.1.0d0" << false;
    QTest::newRow("slot, no version") << qint64(0x20A0) << "" << true;
    QTest::newRow("other generation 3") << qint64(0x2090) << "5.0.9" << false;
    QTest::newRow("generation 2 with the same bits") << qint64(0x00A0) << "5.0.9" << false;
  }
  void slotDowngrade() {
    QFETCH(qint64, model);
    QFETCH(QString, newVersion);
    QFETCH(bool, refused);
    QCOMPARE(FirmwareChecks::RefusesDowngrade(model, V(newVersion.toLatin1())), refused);
  }

  void errorPages_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("page");
    QTest::newRow("progress log") << QByteArray("[10]Receiving\n[100]Done\n") << false;
    QTest::newRow("page") << QByteArray("<html><body>Upload failed</body></html>") << true;
    QTest::newRow("page with doctype") << QByteArray("\n<!DOCTYPE HTML>\n<HTML>x</HTML>") << true;
    QTest::newRow("log mentioning a tag later") << QByteArray("[10]x\n").repeated(200) + "<html>" << false;
  }
  void errorPages() {
    QFETCH(QByteArray, body);
    QFETCH(bool, page);
    QCOMPARE(FirmwareChecks::IsErrorPage(body), page);
  }

  void retries() {
    RetryPolicy policy({10, 20, 40});
    QCOMPARE(policy.NextDelay(), std::optional<int>(10));
    QCOMPARE(policy.NextDelay(), std::optional<int>(20));
    policy.Reset();
    QCOMPARE(policy.NextDelay(), std::optional<int>(10));
    QCOMPARE(policy.NextDelay(), std::optional<int>(20));
    QCOMPARE(policy.NextDelay(), std::optional<int>(40));
    QCOMPARE(policy.NextDelay(), std::nullopt);
    QCOMPARE(policy.attempts(), qsizetype(3));
  }

  void transientErrors_data() {
    QTest::addColumn<qint64>("code");
    QTest::addColumn<bool>("transient");
    QTest::newRow("connection lost (ENETRESET)") << qint64(ENETRESET) << true;
    QTest::newRow("reset") << qint64(ECONNRESET) << true;
    QTest::newRow("no answer") << qint64(ETIMEDOUT) << true;
    QTest::newRow("no free connection") << qint64(ListenerErrors::kRequestNotAccepted) << true;
    QTest::newRow("not found") << qint64(404) << false;
    QTest::newRow("refused login") << qint64(401) << false;
    QTest::newRow("folder exists") << qint64(405) << false;
  }
  void transientErrors() {
    QFETCH(qint64, code);
    QFETCH(bool, transient);
    QCOMPARE(RetryPolicy::IsTransient(code), transient);
  }
};
VS_TEST(TransferRulesTest)

#include "TransferRules_test.moc"
