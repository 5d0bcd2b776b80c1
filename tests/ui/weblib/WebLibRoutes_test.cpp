#include <QTest>

#include "TestRegistry.h"
#include "WebEngineTest.h"
#include "WebLibTestSupport.h"

using namespace WebLibTest;

class WebLibRoutesTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    QVERIFY(WebEngineTest::kSandboxOff);
    mHarness = std::make_unique<Harness>();
  }
  void cleanupTestCase() { mHarness.reset(); }

  // Each route once, inside a show window; on the device the page is told the show's folder,
  // offline ("" becomes "0") only the root.
  void everyRouteShowsItsView_data() {
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("query");
    const QString device = QStringLiteral("ip=10.0.0.5&path=%2Fshows%2Fmain%2F");
    const QString offline = QStringLiteral("ip=0&path=%2F");
    QTest::newRow("cue editor") << "cue-editor" << "10.0.0.5" << "No cue selected" << device;
    QTest::newRow("station") << "station" << "" << "No station page chosen" << offline;
    QTest::newRow("stage") << "stage" << "10.0.0.5" << "The stage view is not available yet" << device;
    QTest::newRow("playbacks") << "playbacks" << "" << "The playbacks view is not available yet" << offline;
    QTest::newRow("zones") << "zones" << "10.0.0.5" << "The zones view is not available yet" << device;
    QTest::newRow("unknown") << "mixer" << "" << "This view is not available yet" << offline;
  }
  void everyRouteShowsItsView() {
    QFETCH(QString, route);
    QFETCH(QString, address);
    QFETCH(QString, heading);
    QFETCH(QString, query);
    Harness& harness = *mHarness;
    QVERIFY(Launch(*harness.viewer, route, address));
    QVERIFY(harness.viewer->url().toString(QUrl::FullyEncoded).endsWith(QStringLiteral("#/") + route + '?' + query));
    QVERIFY(WaitFor(*harness.viewer, QStringLiteral("[...document.querySelectorAll('h1')].some(h => h.offsetParent && h.textContent === '%1')").arg(heading)));
    // A hosting panel shows the viewer once the title is no longer "WebLib".
    QVERIFY(harness.viewer->title() != QLatin1String("WebLib"));
  }

  void addressCarriesRouteDeviceAndShow() {
    const QUrl url = WebLibViewer::PageAddress(QStringLiteral("/opt/vs/share/weblib/index.html"), QStringLiteral("10.0.0.5"),
                                               QStringLiteral("cue-editor"), QStringLiteral("/shows/Main Show/"));
    QCOMPARE(url.toString(QUrl::FullyEncoded),
             QStringLiteral("file:///opt/vs/share/weblib/index.html#/cue-editor?ip=10.0.0.5&path=%2Fshows%2FMain%20Show%2F"));
  }

 private:
  std::unique_ptr<Harness> mHarness;
};

VS_TEST(WebLibRoutesTest)
#include "WebLibRoutes_test.moc"
