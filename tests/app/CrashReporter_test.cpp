// The crash reporter: an unhandled error opens one window (later ones are added to it); Submit
// gathers the report, shows it whole, and sends it only after Send; every outcome of the upload is
// told as it is.
#include <QApplication>
#include <QDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "App.h"
#include "AppTestSupport.h"
#include "EventLoopWait.h"
#include "RecordingPresenter.h"
#include "RuntimeException.h"
#include "TestRegistry.h"
#include "VestroStudioApplication.h"
#include "base/BackdropCanvas.h"
#include "base/SuperPushButton.h"
#include "crash/ErrorReporterWindow.h"

using namespace AppTest;

namespace {
App::Services Quiet() {
  App::Services services;
  services.internetTest = [] { return false; };
  services.makeDeviceManager = [](App&) { return nullptr; };
  return services;
}

// An error raised inside event delivery, as the application's guard sees it.
void RaiseInsideEvent(const QString& message) {
  UnhandledExceptions::Guard([&]() -> bool { throw RuntimeException(message, 5); });
}

}  // namespace

class CrashReporterTest : public QObject {
  Q_OBJECT

 private slots:
  // One window at a time: a second error goes into the open one, and the program keeps running.
  void errorsShareOneWindow() {
    ScopedPreferences preferences;
    preferences.prefs().SetStringValue("RegisteredName", "Ana");
    App app(Quiet());
    QPointer<ErrorReporterWindow> window;
    connect(&app, &App::ErrorReported, this, [&](ErrorReporterWindow* opened) { window = opened; });
    RaiseInsideEvent("first failure");
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->NameField->text(), QString("Ana"));
    QVERIFY(window->EmailAddress->text().isEmpty());
    QVERIFY(window->ErrorLogField->toPlainText().contains("Error Msg:  first failure"));
    QVERIFY(window->ErrorLogField->toPlainText().contains("Error ID:   5"));
    ErrorReporterWindow* first = window;
    RaiseInsideEvent("second failure");
    QCOMPARE(window.data(), first);
    QVERIFY(window->ErrorLogField->toPlainText().contains("Error Msg:  second failure"));
    int windows = 0;
    for (QWidget* top : QApplication::topLevelWidgets()) windows += qobject_cast<ErrorReporterWindow*>(top) != nullptr;
    QCOMPARE(windows, 1);
    // Ignore closes it; the next error opens a new one.
    window->IgnoreButton->click();
    QVERIFY(EventLoopWait::Until([&] { return !window; }));
    RaiseInsideEvent("third failure");
    QVERIFY(window);
    QVERIFY(!window->ErrorLogField->toPlainText().contains("first failure"));
    delete window;
  }

  // The whole road of a report: probe, address, review, Send, reply.
  void submitShowsEverythingBeforeSending() {
    ScopedPreferences preferences;
    RecordingPresenter presenter{DialogPresenter::Button::Cancel};
    App app(Quiet());
    ServicePeer peer;
    QVERIFY(peer.Start());
    QVERIFY(peer.Route("/robots.txt", 200, "User-agent: *\n"));
    QVERIFY(peer.Route("/echo1", 500, "error page"));
    QVERIFY(peer.Route("/echo2", 200, "203.0.113.9\n"));
    QVERIFY(peer.Route("/submit-form/crash_report", 200, "thanks"));
    auto* window = new ErrorReporterWindow;
    QPointer<ErrorReporterWindow> alive(window);
    window->setError(CaughtException::Describe("RuntimeException", "boom", 3));
    window->show();
    window->UserMessage->setPlainText("pressed Go");
    QDialog* review = nullptr;
    connect(window, &ErrorReporterWindow::ReviewShown, this, [&](QWidget* shown) { review = qobject_cast<QDialog*>(shown); });
    window->SubmitButton->click();
    QCOMPARE(window->state(), ErrorReporterWindow::State::Sending);
    QVERIFY(window->ProgressIndicator->isVisible());
    QVERIFY(!window->SubmitButton->isVisible());
    QVERIFY(EventLoopWait::Until([&] { return review != nullptr; }, 15000));
    // The third service is not asked once the second has answered.
    QCOMPARE(peer.Requests(), QStringList({"GET /robots.txt", "GET /echo1", "GET /echo2"}));
    const QString shown = review->findChild<QPlainTextEdit*>("ReportText")->toPlainText();
    const QJsonObject report = QJsonDocument::fromJson(shown.toUtf8()).object();
    QCOMPARE(report.value("IP Address").toString(), QString("203.0.113.9"));
    QCOMPARE(report.value("Description").toString(), QString("pressed Go"));
    QCOMPARE(report.value("Error Msg").toString(), QString("boom"));
    review->findChild<QPushButton*>("SendButton")->click();
    QVERIFY(peer.WaitForRequests(4));
    QCOMPARE(peer.Requests().constLast(), QString("POST /submit-form/crash_report"));
    QVERIFY(peer.WaitForBodies(1));
    QCOMPARE(QJsonDocument::fromJson(peer.Bodies().constFirst()).object(), report);
    QVERIFY(EventLoopWait::Until([&] { return !alive || window->state() == ErrorReporterWindow::State::Sent; }));
    // Nothing was posted before Send: the service, which has answered the report sent, got no other.
    QCOMPARE(peer.Bodies().size(), 1);
    QVERIFY(!alive || window->SuccessIcon->isVisible());
    // Closed a second after a delivered report.
    QVERIFY(EventLoopWait::Until([&] { return !alive; }, 3000));
    QVERIFY(presenter.shown.isEmpty());
  }

  // Cancel in the review sends nothing; an empty probe, a refusing service and no service at all
  // each end in a message and a ready dialog, never in the success mark.
  void failuresAreTold() {
    ScopedPreferences preferences;
    RecordingPresenter presenter{DialogPresenter::Button::Cancel};
    App app(Quiet());
    ServicePeer peer;
    QVERIFY(peer.Start());
    ErrorReporterWindow window;
    window.setError(CaughtException::Describe("RuntimeException", "boom"));
    window.show();
    QDialog* review = nullptr;
    connect(&window, &ErrorReporterWindow::ReviewShown, this, [&](QWidget* shown) { review = qobject_cast<QDialog*>(shown); });

    QVERIFY(peer.Route("/robots.txt", 200, ""));
    window.SubmitReport();
    QVERIFY(EventLoopWait::Until([&] { return !presenter.shown.isEmpty(); }, 15000));
    QVERIFY(presenter.messages().constFirst().startsWith("The report could not be submitted.\n\nCheck your Internet"));
    QCOMPARE(window.state(), ErrorReporterWindow::State::Ready);
    QVERIFY(window.SubmitButton->isVisible());

    QVERIFY(peer.Route("/robots.txt", 200, "ok"));
    QVERIFY(peer.Route("/echo1", 200, "198.51.100.1"));
    QVERIFY(peer.Route("/submit-form/crash_report", 500, "down"));
    window.SubmitReport();
    QVERIFY(EventLoopWait::Until([&] { return review != nullptr; }, 15000));
    QCOMPARE(QJsonDocument::fromJson(review->findChild<QPlainTextEdit*>("ReportText")->toPlainText().toUtf8())
                 .object()
                 .value("IP Address")
                 .toString(),
             QString("198.51.100.1"));
    review->reject();
    QCOMPARE(window.state(), ErrorReporterWindow::State::Ready);

    review = nullptr;
    window.SubmitReport();
    QVERIFY(EventLoopWait::Until([&] { return review != nullptr; }, 15000));
    review->accept();
    QVERIFY(EventLoopWait::Until([&] { return presenter.shown.size() == 2; }, 15000));
    QCOMPARE(presenter.messages().constLast(), QString("An error 500 occurred while submitting the report."));
    // The review cancelled before posted nothing: the service, which has answered this report, got
    // no other.
    QVERIFY(peer.WaitForBodies(1));
    QCOMPARE(peer.Bodies().size(), 1);
    QCOMPARE(window.state(), ErrorReporterWindow::State::Ready);
    QVERIFY(!window.SuccessIcon->isVisible());
  }

  // No echo service answers: the address is "Unknown".
  void unknownAddress() {
    ScopedPreferences preferences;
    App app(Quiet());
    ServicePeer peer;
    QVERIFY(peer.Start());
    QVERIFY(peer.Route("/robots.txt", 200, "ok"));
    ErrorReporterWindow window;
    window.setError(CaughtException::Describe("RuntimeException", "boom"));
    QDialog* review = nullptr;
    connect(&window, &ErrorReporterWindow::ReviewShown, this, [&](QWidget* shown) { review = qobject_cast<QDialog*>(shown); });
    window.SubmitReport();
    QVERIFY(EventLoopWait::Until([&] { return review != nullptr; }, 15000));
    QCOMPARE(peer.Requests(), QStringList({"GET /robots.txt", "GET /echo1", "GET /echo2", "GET /echo3/text"}));
    QVERIFY(review->findChild<QPlainTextEdit*>("ReportText")->toPlainText().contains("\"IP Address\": \"Unknown\""));
    review->reject();
  }

  void saveKeepsTheLog() {
    ScopedPreferences preferences;
    ScriptedChooser chooser;
    ErrorReporterWindow window;
    window.setError(CaughtException::Describe("RuntimeException", "saved failure"));
    QTemporaryDir folder;
    chooser.answers = {folder.filePath("report.txt")};
    window.SaveButton->click();
    QFile saved(folder.filePath("report.txt"));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(saved.readAll()), window.ErrorLogField->toPlainText());
  }
};

VS_TEST(CrashReporterTest)
#include "CrashReporter_test.moc"
