// The application's own windows: the splash and About window, preferences, legal notices, the
// update window and the crash reporter, with pictures of each in a light and a dark appearance
// left in the test output for a person to look at.
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QTest>
#include <QTimer>
#include <optional>

#include "../ui/controls/DrawnControlTestSupport.h"
#include "App.h"
#include "AppTestSupport.h"
#include "ColorExtensions.h"
#include "EventLoopWait.h"
#include "TestRegistry.h"
#include "base/BackdropCanvas.h"
#include "controller/Vestro.h"
#include "base/SuperCheckbox.h"
#include "base/SuperPopupMenu.h"
#include "base/SuperPushButton.h"
#include "base/SuperTextField.h"
#include "crash/ErrorReporterWindow.h"
#include "dialogs/PasswordWindow.h"
#include "dialogs/WindowShield.h"
#include "queue/AsyncProgressWindow.h"
#include "updates/UpdateMessage.h"
#include "updates/UpdateWindow.h"
#include "updates/VersionReply.h"
#include "windows/LegalWindow.h"
#include "windows/PreferencesWindow.h"
#include "windows/SplashWindow.h"

using namespace AppTest;
using namespace DrawnControlTest;

namespace {
class CountingNavigator : public NavigatorWindowBase {
 public:
  QWidget* window() override { return &widget; }
  void AddFolderItemToProjectList(const QFileInfo&, bool) override {}
  QWidget widget;
};

void KeepPicture(QWidget& widget, const QString& name, bool dark) {
  widget.show();
  QCoreApplication::processEvents();
  Keep(Grab(widget), name + (dark ? "-dark" : "-light"));
}
}  // namespace

class WindowsTest : public QObject {
  Q_OBJECT

 private slots:
  void footerText() {
    QCOMPARE(SplashWindow::FooterText("5.2.4", QDate(2025, 6, 5), 2026),
             QString("Version 5.2.4 (Jun 5, 2025)  •  Copyright © 2026 Korvel Lighting Ltd. All rights reserved."));
  }

  // After 3000 ms the start-up splash opens the main window; About pressed meanwhile keeps the
  // window up but does not stop that. The version check waits for the internet test.
  void splashHandsOverToTheMainWindow() {
    ScopedPreferences preferences;
    auto* navigator = new CountingNavigator;
    QPointer<SplashWindow> about;
    // Whether the About window was up as the hand-over made the main window. Once that window is
    // up it may take the focus, and an About window that loses the focus closes by its own rule.
    std::optional<bool> keptAtHandOver;
    App::Services services;
    services.internetTest = [] { return false; };
    services.makeDeviceManager = [](App&) { return nullptr; };
    services.makeNavigatorWindow = [&] {
      keptAtHandOver = about && about->isVisible();
      return navigator;
    };
    App app(services);
    SplashWindow* splash = SplashWindow::Shared();
    about = splash;
    splash->setStartup(true);
    QVERIFY(!splash->PreReleaseBanner->isVisible());
    QVERIFY(app.AboutMenuItem_Action());
    QCOMPARE(SplashWindow::Shared(), splash);
    QVERIFY(splash->aboutMode());
    QVERIFY(EventLoopWait::Until([&] { return app.OpenNavigatorWindow() != nullptr; }, 5000));
    QVERIFY(app.launchComplete);
    QCOMPARE(keptAtHandOver, std::optional<bool>(true));
    // In about mode a click closes it (unless the main window's focus closed it already).
    if (about) {
      QTest::mouseClick(about, Qt::LeftButton);
      QVERIFY(EventLoopWait::Until([&] { return !about; }));
    }
    delete navigator;
  }

  void aboutWindowOutsideStartupStays() {
    App app;
    QVERIFY(app.AboutMenuItem_Action());
    QPointer<SplashWindow> about = SplashWindow::Open();
    QVERIFY(about);
    QCOMPARE(about->windowTitle(), QStringLiteral("About Vestro Studio"));
    // Past its timer's action, it still shows.
    auto* timer = about->findChild<QTimer*>();
    QVERIFY(timer && timer->isActive());
    QSignalSpy timedOut(timer, &QTimer::timeout);
    QVERIFY(EventLoopWait::Signalled(timedOut, SplashWindow::kStartupMs * 10));
    QVERIFY(EventLoopWait::Turn());
    QVERIFY(about && about->isVisible());
    QVERIFY(!app.OpenNavigatorWindow());
    // Escape closes it, as a click does.
    QTest::keyClick(about, Qt::Key_Escape);
    QVERIFY(EventLoopWait::Until([&] { return !about; }));
  }

  // Every change goes into the preferences at once; the values read back at the next opening.
  void preferencesStoreEachChange() {
    ScopedPreferences preferences;
    preferences.prefs().SetIntegerValue("RegisteredOptIn", 0);
    PreferencesWindow* window = PreferencesWindow::Shared();
    QVERIFY(!window->OptInCheckbox->selected());
    QVERIFY(window->UpdatesCheckbox->selected());
    QCOMPARE(window->UpdatesTypeMenu->itemIndex(), qint64(0));
    QCOMPARE(window->Panel->currentIndex(), 0);
    QVERIFY(window->UserItem->isChecked());
    window->show();
    QTest::keyClicks(window->NameField, "Ana");
    QCOMPARE(preferences.prefs().StringValue("RegisteredName", ""), QString("Ana"));
    window->CompanyField->setFocus();
    QTest::keyClicks(window->CompanyField, "K");
    QTest::keyClick(window->CompanyField, Qt::Key_Backspace);
    QVERIFY(preferences.prefs().Get("RegisteredCompany").isString());
    QCOMPARE(preferences.prefs().StringValue("RegisteredCompany", "x"), QString());
    window->UpdateItem->trigger();
    QCOMPARE(window->Panel->currentIndex(), 1);
    QVERIFY(!window->UserItem->isChecked());
    window->UpdatesCheckbox->click();
    QCOMPARE(preferences.prefs().IntegerValue("UpdateAuto", 1), qint64(0));
    window->close();
    QTest::qWait(0);
    PreferencesModule::Initialize("Vestro Studio Test");
    QVERIFY(PreferencesModule::Preferences()->Load());
    QCOMPARE(PreferencesModule::Preferences()->StringValue("RegisteredName", ""), QString("Ana"));
    PreferencesWindow* again = PreferencesWindow::Shared();
    QCOMPARE(again->NameField->text(), QString("Ana"));
    QVERIFY(!again->UpdatesCheckbox->selected());
    QCOMPARE(again->Panel->currentIndex(), 0);
    delete again;
  }

  void legalNoticesKeepTheirPage_data() {
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<bool>("inViewer");
    QTest::newRow("the page") << QUrl::fromLocalFile("/usr/share/vestro-studio/LegalNotices.html") << true;
    QTest::newRow("other letter case") << QUrl("file:///x/legalnotices.HTML") << true;
    QTest::newRow("with a fragment") << QUrl("file:///x/LegalNotices.html#zlib") << false;
    QTest::newRow("web page") << QUrl("https://www.gnu.org/licenses/lgpl-3.0.html") << false;
  }
  void legalNoticesKeepTheirPage() {
    QFETCH(QUrl, url);
    QTEST(LegalWindow::LoadsInViewer(url), "inViewer");
  }

  void legalNoticesShowTheShippedPage() {
    DesktopRecorder desktop;
    LegalWindow* window = LegalWindow::Shared();
    QVERIFY(window->HTMLView->toPlainText().contains("libarchive"));
    emit window->HTMLView->anchorClicked(QUrl("https://www.gnu.org/licenses/lgpl-3.0.html"));
    QCOMPARE(desktop.opened, QList<QUrl>({QUrl("https://www.gnu.org/licenses/lgpl-3.0.html")}));
    QVERIFY(window->HTMLView->toPlainText().contains("libarchive"));
    delete window;
  }

  void updateWindowSendsLinksOut() {
    DesktopRecorder desktop;
    UpdateWindow window;
    window.setHTML(UpdateMessage::Compose(VersionReply::Parse("availableVersion=6.0.0\nbetaVersion=6.0.0\n"
                                                              "releaseURL=https://example.test/dl\nbetaURL=https://e/b\n"),
                                          "5.2.4", false, false)
                       ->html);
    QVERIFY(window.Viewer->toPlainText().contains("A new version 6.0.0 of Vestro Studio is available."));
    emit window.Viewer->anchorClicked(QUrl("https://example.test/dl"));
    emit window.Viewer->anchorClicked(QUrl("file:///etc/passwd"));
    QCOMPARE(desktop.opened, QList<QUrl>({QUrl("https://example.test/dl")}));
    QVERIFY(window.Viewer->toPlainText().contains("6.0.0"));
  }

  // Pictures of each window in both appearances.
  void pictures_data() { AppearanceRows(); }
  void pictures() {
    QFETCH(bool, dark);
    ScopedAppearance appearance(dark);
    ScopedPreferences preferences;
    App app;

    SplashWindow* splash = SplashWindow::Shared();
    KeepPicture(*splash, "shell-splash", dark);
    delete splash;

    PreferencesWindow* preferencesWindow = PreferencesWindow::Shared();
    KeepPicture(*preferencesWindow, "shell-preferences-user", dark);
    preferencesWindow->ShowPane(1);
    KeepPicture(*preferencesWindow, "shell-preferences-updates", dark);
    delete preferencesWindow;

    UpdateWindow update;
    update.setHTML(UpdateMessage::Compose(VersionReply::Parse("availableVersion=5.3.0\nbetaVersion=5.3.1b2\n"
                                                              "releaseURL=https://example.test/dl\nbetaURL=https://e/b\n"),
                                          "5.2.4", true, true)
                       ->html);
    update.setWindowTitle(UpdateMessage::Title(true));
    KeepPicture(update, "shell-update", dark);

    LegalWindow* legal = LegalWindow::Shared();
    KeepPicture(*legal, "shell-legal-notices", dark);
    delete legal;

    Vestro stage;
    stage.deviceName = "Stage";
    stage.setIPAddress("10.0.0.5");
    PasswordWindow prompt(&stage, QString(), QVariant());
    KeepPicture(prompt, "shell-password", dark);
    stage.authFailCount = 1;
    PasswordWindow refused(&stage, QString(), QVariant());
    KeepPicture(refused, "shell-password-refused", dark);

    QWidget covered;
    covered.resize(600, 300);
    auto* label = new QLabel("Cue stack \"Main\" — 24 cues", &covered);
    label->move(20, 20);
    auto* shield = new WindowShield(&covered);
    shield->setGeometry(0, 0, 600, 300);
    shield->setMessage("Vestro Offline - Attempting to Reconnect…");
    KeepPicture(covered, "shell-shield", dark);
    // Its message reads against the darkened box however light the window behind is.
    {
      QFont messageFont = shield->font();
      messageFont.setPointSize(18);
      messageFont.setBold(true);
      const QFontMetrics metrics(messageFont);
      const QRect box = WindowShield::BoxRect(shield->size(), metrics.horizontalAdvance(shield->message()),
                                              metrics.height());
      const DesktopAppearance::TextSample seen =
          DesktopAppearance::MeasureText(Grab(covered), box.adjusted(18, 12, -18, -12));
      QVERIFY2(seen.inkPixels > 0 && seen.ratio >= DesktopAppearance::kTextContrast, qPrintable(seen.Describe()));
    }

    AsyncProgressWindow progress;
    progress.TitleLabel()->setText("Updating Station…");
    progress.Progress()->setMaximum(4);
    progress.Progress()->setValue(2);
    KeepPicture(progress, "shell-progress", dark);

    ErrorReporterWindow crash;
    crash.setError(CaughtException::Describe("VestroExceptions::CloseEditorWindow", "The project folder has gone."));
    KeepPicture(crash, "shell-crash", dark);

    // The texts the user reads stand out from their backgrounds.
    const QPalette palette = QApplication::palette();
    QVERIFY(ColorExtensions::IsDarkAppearance() == dark);
    QVERIFY(palette.color(QPalette::WindowText) != palette.color(QPalette::Window));
  }
};

VS_TEST(WindowsTest)
#include "Windows_test.moc"
