// Pictures of the console area with both consoles and the command-context strip, in the light and
// dark desktop palettes, left in the test-output folder for a person to look at; the log's texts
// are measured for contrast on the console's dark ground, and the window with each console is
// checked for fit at every size and font of the fit table.
#include <QDir>
#include <QTest>

#include "CommandContextView.h"
#include "ConsoleTestSupport.h"
#include "DesktopAppearance.h"
#include "JavaScriptConsoleView.h"
#include "PreferencesModule.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WebPageScript.h"
#include "WindowFit.h"
#include "controller/VestroLive.h"

class ConsolePicturesTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { PreferencesModule::Initialize(QStringLiteral("VestroStudioConsoleTest")); }

  void pictures_data() { DesktopAppearance::AppearanceRows(); }
  void pictures() {
    QFETCH(bool, dark);
    DesktopAppearance::ScopedAppearance appearance(dark);
    ConsoleShow show;
    QVERIFY(show.Start(true));
    show.window->resize(900, 700);
    QVERIFY(show.controller.Command(QStringLiteral("push CTXD 3 Main Pan")));
    QTRY_COMPARE(show.vestro->context().stackName.left(4), QByteArray("Main"));
    show.Type("Cue 1 GO");
    show.Type("Error");
    show.Type("Playback 2 @ 50");
    QTRY_VERIFY(show.Log().count(u'\u2192') == 3);
    WindowFit::Settle(*show.window);
    QDir().mkpath(TestSupport::OutputDir());
    const QString name = DesktopAppearance::Name(dark);
    QVERIFY(show.window->grab().toImage().save(TestSupport::OutputDir() +
                                               QStringLiteral("/ConsoleTalvic-%1.png").arg(name)));
    QVERIFY(show.console->grab().toImage().save(TestSupport::OutputDir() +
                                                QStringLiteral("/ConsoleTalvicArea-%1.png").arg(name)));
    // The echo, the reply and the context strip read on the dark ground.
    ConsoleLog* log = show.console->TalvicLogField();
    const QImage lines = log->viewport()->grab().toImage();
    const int lineHeight = log->fontMetrics().height();
    for (int line = 0; line < 3; ++line) {
      const DesktopAppearance::TextSample seen =
          DesktopAppearance::MeasureText(lines, QRect(2, 2 + line * lineHeight, lines.width() / 2, lineHeight - 2));
      QVERIFY2(seen.ratio >= DesktopAppearance::kTextContrast, qPrintable(seen.Describe()));
    }
    const QImage strip = show.console->TalvicContextView()->grab().toImage();
    const DesktopAppearance::TextSample label = DesktopAppearance::MeasureText(strip, QRect(0, 0, 60, strip.height()));
    QVERIFY2(label.ratio >= DesktopAppearance::kTextContrast, qPrintable(label.Describe()));
    // The window with the console area at every size and font, checked as the fit table checks.
    const QStringList talvicProblems =
        WindowFit::Shoot(*show.window, QStringLiteral("ConsoleTalvicFit-%1").arg(name), QSize(900, 700));
    QVERIFY2(talvicProblems.isEmpty(), qPrintable(talvicProblems.join(u'\n')));
    show.window->resize(900, 700);

    show.console->setFocusField(2);
    QVERIFY(show.controller.WaitFor(QStringLiteral("CONSOLE"), 20000));
    QWebEnginePage& page = *show.console->JavaScriptLogView()->page();
    QVERIFY(WebPageScript::WaitFor(page, QStringLiteral("typeof sendCommand === 'function'")));
    show.console->SubmitJavaScript(QStringLiteral("print(\"hello\")"));
    QVERIFY(WebPageScript::WaitFor(page, QStringLiteral("window.received.length === 1")));
    WindowFit::Settle(*show.window);
    QVERIFY(show.window->grab().toImage().save(TestSupport::OutputDir() +
                                               QStringLiteral("/ConsoleJavaScript-%1.png").arg(name)));
    const QStringList javaScriptProblems =
        WindowFit::Shoot(*show.window, QStringLiteral("ConsoleJavaScriptFit-%1").arg(name), QSize(900, 700));
    QVERIFY2(javaScriptProblems.isEmpty(), qPrintable(javaScriptProblems.join(u'\n')));
  }
};

VS_TEST(ConsolePicturesTest)
#include "ConsolePictures_test.moc"
