#include <QCoreApplication>
#include <QDesktopServices>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <memory>

#include "DrawnControlTestSupport.h"
#include "TestRegistry.h"
#include "WaitGuard.h"
#include "WebEngineTest.h"
#include "base/SuperHTMLViewer.h"

using namespace DrawnControlTest;

namespace {
// Only a last guard: the engine's page process may be slow to start under load.
constexpr int kLoadTimeout = WaitGuard::kGuardMs;

// A page that keeps every message it is sent and shows the last one as its title.
const QString kListeningPage = QStringLiteral(
    "<html><head><script>"
    "window.received = [];"
    "window.WebLib = { handleMessage: function(kind, value) {"
    "  window.received.push(kind + '=' + value); document.title = kind + '=' + value; } };"
    "</script></head><body style='background:#808080'>page</body></html>");

// Receives what the viewer hands to the desktop, in place of the system's browser and mailer.
class DesktopRecorder : public QObject {
  Q_OBJECT
 public:
  explicit DesktopRecorder(const QStringList& schemes) : mSchemes(schemes) {
    for (const QString& scheme : mSchemes) QDesktopServices::setUrlHandler(scheme, this, "Open");
  }
  ~DesktopRecorder() override {
    for (const QString& scheme : mSchemes) QDesktopServices::unsetUrlHandler(scheme);
  }
  QList<QUrl> opened;
 public slots:
  void Open(const QUrl& url) { opened << url; }

 private:
  QStringList mSchemes;
};

const QStringList kRecordedSchemes = {"http", "https", "file", "mailto", "ftp", "vestrotest", "tel"};

// Runs a script and waits for its result.
QVariant Evaluate(QWebEnginePage* page, const QString& script) {
  QVariant result;
  bool done = false;
  page->runJavaScript(script, [&](const QVariant& value) {
    result = value;
    done = true;
  });
  if (!QTest::qWaitFor([&] { return done; }, kLoadTimeout)) return QStringLiteral("<no answer>");
  return result;
}

// Loads HTML and waits until the owner has heard that the document completed.
bool Load(SuperHTMLViewer& viewer, const QString& html,
          const QUrl& base = QUrl(QStringLiteral("http://vestro.test/"))) {
  QSignalSpy complete(&viewer, &SuperHTMLViewer::DocumentComplete);
  viewer.setHtml(html, base);
  return QTest::qWaitFor([&] { return !complete.isEmpty(); }, kLoadTimeout);
}
}  // namespace

class SuperHTMLViewerTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    QVERIFY(WebEngineTest::kSandboxOff);
    mViewer = std::make_unique<SuperHTMLViewer>();
    mViewer->resize(240, 120);
    mViewer->show();
  }
  void cleanupTestCase() { mViewer.reset(); }

  void userAgentNamesTheProgram() {
    const QString previous = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QStringLiteral("2.3.1b4"));
    {
      SuperHTMLViewer viewer;
      QCOMPARE(SuperHTMLViewer::UserAgent(), QStringLiteral("Vestro Studio/2.3.1b4"));
      QCOMPARE(viewer.page()->profile()->httpUserAgent(), QStringLiteral("Vestro Studio/2.3.1b4"));
      QVERIFY(Load(viewer, kListeningPage));
      QCOMPARE(Evaluate(viewer.page(), QStringLiteral("navigator.userAgent")).toString(),
               QStringLiteral("Vestro Studio/2.3.1b4"));
    }
    QCoreApplication::setApplicationVersion(previous);
  }

  void openingOnceAtFirstShow() {
    SuperHTMLViewer viewer;
    QSignalSpy opening(&viewer, &SuperHTMLViewer::Opening);
    viewer.resize(200, 100);
    viewer.show();
    viewer.hide();
    viewer.show();
    QCOMPARE(opening.size(), 1);
  }

  void colorSchemeAfterEveryDocument_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("script");
    QTest::newRow("light") << false << "WebLib.handleMessage('colorScheme', 'light')";
    QTest::newRow("dark") << true << "WebLib.handleMessage('colorScheme', 'dark')";
  }
  void colorSchemeAfterEveryDocument() {
    QFETCH(bool, dark);
    QFETCH(QString, script);
    ScopedAppearance appearance(dark);
    QCOMPARE(SuperHTMLViewer::ColorSchemeScript(), script);
    const QString expected = QStringLiteral("colorScheme=") + (dark ? "dark" : "light");

    SuperHTMLViewer& viewer = *mViewer;
    QObject listener;
    // Asked from inside DocumentComplete: scripts run in order, so a message already received
    // proves the colour-scheme script was started before the owner heard of the document.
    QStringList seenAtComplete;
    QStringList urls;
    connect(&viewer, &SuperHTMLViewer::DocumentComplete, &listener, [&](const QString& url) {
      urls << url;
      viewer.page()->runJavaScript(QStringLiteral("window.received.join('|')"),
                                   [&](const QVariant& value) { seenAtComplete << value.toString(); });
    });
    for (const char* base : {"http://vestro.test/one.html", "http://vestro.test/two.html"}) {
      QVERIFY(Load(viewer, kListeningPage, QUrl(QString::fromLatin1(base))));
      QTRY_COMPARE_WITH_TIMEOUT(seenAtComplete.size(), urls.size(), kLoadTimeout);
      QCOMPARE(seenAtComplete.last(), expected);
      QCOMPARE(urls.last(), QString::fromLatin1(base));
      QTRY_COMPARE_WITH_TIMEOUT(viewer.title(), expected, kLoadTimeout);
    }
    Keep(Grab(viewer), dark ? "SuperHTMLViewer-dark" : "SuperHTMLViewer-light");
  }

  void pageWithoutReceiverStillCompletes() {
    SuperHTMLViewer& viewer = *mViewer;
    QSignalSpy complete(&viewer, &SuperHTMLViewer::DocumentComplete);
    QVERIFY(Load(viewer, QStringLiteral("<html><body>plain</body></html>")));
    QCOMPARE(complete.size(), 1);
    // The page goes on working after the message it could not receive.
    QCOMPARE(Evaluate(viewer.page(), QStringLiteral("document.body.textContent")).toString(), QStringLiteral("plain"));
  }

  void pageOpensOnlyWebAddresses_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("opened");
    QTest::newRow("https") << "https://vestro.test/manual/index.html" << true;
    QTest::newRow("http") << "http://vestro.test/news?x=1" << true;
    QTest::newRow("upper-case scheme") << "HTTPS://vestro.test/a" << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("mailto") << "mailto:someone@vestro.test" << false;
    QTest::newRow("ftp") << "ftp://vestro.test/firmware.bin" << false;
    QTest::newRow("own scheme") << "vestrotest://run?cmd=1" << false;
    QTest::newRow("tel") << "tel:+15550100" << false;
  }
  // By script (window.open, a navigation of the page itself) and by the user's click on a link
  // (to a new window, in the page): only web addresses reach the desktop, once per new window.
  void pageOpensOnlyWebAddresses() {
    QFETCH(QString, address);
    QFETCH(bool, opened);
    DesktopRecorder desktop(kRecordedSchemes);
    SuperHTMLViewer& viewer = *mViewer;
    const QString links =
        QStringLiteral(
            "<html><body style='margin:0'>"
            "<a id='blank' target='_blank' href='%1' style='display:block;height:50px;background:#8c8'>new window</a>"
            "<a id='same' href='%1' style='display:block;height:50px;background:#88c'>this page</a>"
            "</body></html>")
            .arg(address);
    QVERIFY(Load(viewer, links));
    // The page counts the clicks it was given; a link's own action follows each in the page.
    Evaluate(viewer.page(), QStringLiteral("window.clicks = 0; document.addEventListener('click', () => ++window.clicks);"));
    viewer.page()->runJavaScript(QStringLiteral("window.open('%1');").arg(address));
    QWidget* input = viewer.focusProxy();
    QVERIFY(input);
    QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(60, 25));
    if (!opened) {
      // A web address would leave the page here, which is the viewer's own business.
      QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(60, 75));
      viewer.page()->runJavaScript(QStringLiteral("location.href = '%1';").arg(address));
    }
    const int clicks = opened ? 1 : 2;
    QTRY_VERIFY_WITH_TIMEOUT(Evaluate(viewer.page(), QStringLiteral("window.clicks")).toInt() == clicks, kLoadTimeout);
    // Whatever was going to reach the desktop has done so once the sentinel, asked for by the
    // page after the clicks and scripts, arrives after it.
    // A navigation the page was asked for, refused or not, may replace the document (with the
    // engine's error page, which opens no window) under the script that asks for the sentinel: it
    // is asked for again, now and then, from the links page loaded anew where the page has left it
    // (each ask is after the clicks and scripts all the same).
    // Each row's sentinels are its own: one asked for again in a row before may still come, into
    // the next row, before the windows that row's clicks open.
    static int row = 0;
    const QString sentinels = QStringLiteral("https://vestro.test/sentinel/%1/").arg(++row);
    const auto isSentinel = [](const QUrl& url) { return url.path().startsWith(QLatin1String("/sentinel/")); };
    int looks = 0;
    QVERIFY(QTest::qWaitFor(
        [&] {
          for (const QUrl& url : std::as_const(desktop.opened))
            if (url.toString().startsWith(sentinels)) return true;
          if (looks++ % 50 == 0) {
            if (looks > 1 && viewer.page()->url() != QUrl(QStringLiteral("http://vestro.test/")))
              viewer.setHtml(links, QUrl(QStringLiteral("http://vestro.test/")));
            viewer.page()->runJavaScript(QStringLiteral("window.open('%1%2');").arg(sentinels).arg(looks));
          }
          return false;
        },
        kLoadTimeout));
    desktop.opened.removeIf(isSentinel);
    const QList<QUrl> expected = opened ? QList<QUrl>{QUrl(address), QUrl(address)} : QList<QUrl>{};
    QCOMPARE(desktop.opened, expected);
  }

  void mayOpenExternally_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("https") << "https://vestro.test/" << true;
    QTest::newRow("http with port") << "http://127.0.0.1:8080/x" << true;
    QTest::newRow("no host") << "http:///path" << false;
    QTest::newRow("relative") << "/manual/index.html" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("data") << "data:text/html,<b>x</b>" << false;
    QTest::newRow("empty") << "" << false;
  }
  void mayOpenExternally() {
    QFETCH(QString, address);
    QFETCH(bool, allowed);
    QCOMPARE(SuperHTMLViewer::MayOpenExternally(QUrl(address)), allowed);
  }

 private:
  // One viewer for the tests that only load pages: each new one starts the engine's page process.
  std::unique_ptr<SuperHTMLViewer> mViewer;
};

VS_TEST(SuperHTMLViewerTest)
#include "SuperHTMLViewer_test.moc"
