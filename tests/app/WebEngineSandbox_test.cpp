// Run as root, the program starts the web engine without its sandbox instead of being ended by it;
// as another user the sandbox stays unless the environment switched it off.
#include <QTest>

#include "TestRegistry.h"
#include "WebEngineSandbox.h"

class WebEngineSandboxTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { mPrevious = qgetenv("QTWEBENGINE_DISABLE_SANDBOX"); }
  void cleanup() {
    if (mPrevious.isNull())
      qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    else
      qputenv("QTWEBENGINE_DISABLE_SANDBOX", mPrevious);
  }

  void decidedByTheUser_data() {
    QTest::addColumn<unsigned>("user");
    QTest::addColumn<QByteArray>("environment");
    QTest::addColumn<bool>("off");
    QTest::addColumn<QString>("line");
    QTest::newRow("root") << 0u << QByteArray() << true << "Running as root: the web engine runs without its sandbox.";
    QTest::newRow("user") << 1000u << QByteArray() << false << "";
    QTest::newRow("user, switched off") << 1000u << QByteArray("1") << true
                                        << "The web engine runs without its sandbox.";
  }
  void decidedByTheUser() {
    QFETCH(unsigned, user);
    QFETCH(QByteArray, environment);
    QFETCH(bool, off);
    QFETCH(QString, line);
    if (environment.isEmpty())
      qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    else
      qputenv("QTWEBENGINE_DISABLE_SANDBOX", environment);
    QCOMPARE(WebEngineSandbox::Prepare(user), off);
    QCOMPARE(WebEngineSandbox::IsOff(), off);
    QCOMPARE(qEnvironmentVariableIntValue("QTWEBENGINE_DISABLE_SANDBOX") != 0, off);
    if (off) QCOMPARE(WebEngineSandbox::LogLine(), line);
  }

 private:
  QByteArray mPrevious;
};
VS_TEST(WebEngineSandboxTest)
#include "WebEngineSandbox_test.moc"
