// The JavaScript console: the controller's "/console" page in its own viewer, authenticated with
// the device's credential, and a table of hostile lines that must reach the page's sendCommand
// exactly as typed.
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QToolButton>
#include <QWebEnginePage>

#include "ConsoleTestSupport.h"
#include "EventLoopWait.h"
#include "JavaScriptConsoleView.h"
#include "PreferencesModule.h"
#include "TestRegistry.h"
#include "WebEngineTest.h"

namespace {
// The value of a script expression in the page, as JSON text; empty when none came.
QString PageValue(JavaScriptConsoleView* view, const QString& expression) {
  QString value;
  bool done = false;
  view->page()->runJavaScript(QStringLiteral("JSON.stringify(") + expression + u')', [&](const QVariant& result) {
    value = result.toString();
    done = true;
  });
  (void)EventLoopWait::Until([&] { return done; }, 5000);
  return value;
}
}  // namespace

class JavaScriptConsoleTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { PreferencesModule::Initialize(QStringLiteral("VestroStudioConsoleTest")); }

  void sendCommandScript_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("script");
    QTest::newRow("plain") << "print(1)"
                           << "sendCommand(\"print(1)\");";
    QTest::newRow("quotes") << "a\"b"
                            << "sendCommand(\"a\\\"b\");";
    QTest::newRow("trailing backslash") << "x\\"
                                        << "sendCommand(\"x\\\\\");";
    QTest::newRow("line break") << "a\nb"
                                << "sendCommand(\"a\\nb\");";
    QTest::newRow("separator") << QString(QChar(0x2028)) << "sendCommand(\"\\u2028\");";
  }
  void sendCommandScript() {
    QFETCH(QString, line);
    QFETCH(QString, script);
    QCOMPARE(JavaScriptConsoleView::SendCommandScript(line), script);
  }

  // The page asks for authentication and gets the device's credential; every hostile line reaches
  // sendCommand as the one string typed; clearing and auto-scroll reach the page.
  void linesReachThePageExactly() {
    ConsoleShow show;
    QVERIFY(show.Start());
    QVERIFY(show.controller.Command(QStringLiteral("password ") + show.apache.password()));
    show.console->setFocusField(2);
    QVERIFY(show.console->javaScriptEnabled());
    QVERIFY(show.controller.WaitFor(QStringLiteral("CONSOLE"), 20000));
    JavaScriptConsoleView* view = show.console->JavaScriptLogView();
    QTRY_COMPARE_WITH_TIMEOUT(PageValue(view, QStringLiteral("typeof sendCommand")), QStringLiteral("\"function\""),
                              20000);
    QTRY_COMPARE(PageValue(view, QStringLiteral("window.autoscroll.slice(-1)")), QStringLiteral("[true]"));

    const QStringList hostile = {QStringLiteral("print(\"hi\")"),
                                 QStringLiteral("x\\"),
                                 QStringLiteral("\");window.escaped=1;//"),
                                 QStringLiteral("a\nb\rc"),
                                 QStringLiteral("</script><script>window.escaped=2</script>"),
                                 QString(QChar(0x2028)) + QStringLiteral("x") + QChar(0x2029),
                                 QStringLiteral("   ")};
    for (const QString& line : hostile) show.console->SubmitJavaScript(line);
    QTRY_COMPARE(PageValue(view, QStringLiteral("window.received.length")), QString::number(hostile.size()));
    for (int i = 0; i < hostile.size(); ++i) {
      const QString got = PageValue(view, QStringLiteral("window.received[%1]").arg(i));
      QCOMPARE(QJsonDocument::fromJson(("[" + got + "]").toUtf8()).array().first().toString(), hostile[i]);
    }
    QCOMPARE(PageValue(view, QStringLiteral("window.escaped")), QString());
    QCOMPARE(show.console->javaScriptHistory().first(), QStringLiteral("   "));

    show.console->DoClear();
    QTRY_COMPARE(PageValue(view, QStringLiteral("window.cleared")), QStringLiteral("1"));
    show.console->setAutoScroll(false);
    QTRY_COMPARE(PageValue(view, QStringLiteral("window.autoscroll.slice(-1)")), QStringLiteral("[false]"));
  }

  void consolesSwitchAndRemember() {
    {
      ConsoleContainer console;
      QVERIFY(!console.javaScriptEnabled());
      QVERIFY(!console.JavaScriptButton()->isVisibleTo(&console));
      console.setFocusField(2);
      QVERIFY(console.JavaScriptButton()->isVisibleTo(&console));
      QVERIFY(console.ClearButton()->isVisibleTo(&console));
    }
    ConsoleContainer next;  // enabled, last on the JavaScript console
    QVERIFY(next.javaScriptEnabled());
    QVERIFY(next.JavaScriptInputField()->isVisibleTo(&next));
    next.setJavaScriptEnabled(false);
    QVERIFY(next.TalvicInputField()->isVisibleTo(&next));
    QCOMPARE(PreferencesModule::Preferences()->IntegerValue(QStringLiteral("ActiveConsoleType"), -1), qint64(0));
  }
};

VS_TEST(JavaScriptConsoleTest)
#include "JavaScriptConsole_test.moc"
