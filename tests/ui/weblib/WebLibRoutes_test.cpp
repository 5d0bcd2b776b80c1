#include <QTest>

#include "TestRegistry.h"
#include "WebLibTestSupport.h"

using namespace WebLibTest;

class WebLibRoutesTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    QVERIFY(kSandboxOff);
    mHarness = std::make_unique<Harness>();
  }
  void cleanupTestCase() { mHarness.reset(); }

  void everyRouteShowsItsView_data() {
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("heading");
    QTest::newRow("cue editor") << "cue-editor" << "No cue selected";
    QTest::newRow("station") << "station" << "No station page chosen";
    QTest::newRow("stage") << "stage" << "The stage view is not available yet";
    QTest::newRow("playbacks") << "playbacks" << "The playbacks view is not available yet";
    QTest::newRow("zones") << "zones" << "The zones view is not available yet";
    QTest::newRow("unknown") << "mixer" << "This view is not available yet";
  }
  void everyRouteShowsItsView() {
    QFETCH(QString, route);
    QFETCH(QString, heading);
    Harness& harness = *mHarness;
    QVERIFY(Launch(*harness.viewer, route));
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

  void launchOutsideTheDeviceUsesTheShowFolderRoot_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("query");
    QTest::newRow("device") << "10.0.0.5" << "ip=10.0.0.5&path=%2Fshows%2Fmain%2F";
    QTest::newRow("offline") << "" << "ip=0&path=%2F";
  }
  void launchOutsideTheDeviceUsesTheShowFolderRoot() {
    QFETCH(QString, address);
    QFETCH(QString, query);
    Harness& harness = *mHarness;
    QVERIFY(Launch(*harness.viewer, QStringLiteral("station"), address));
    QVERIFY(harness.viewer->url().toString(QUrl::FullyEncoded).endsWith(QStringLiteral("#/station?") + query));
  }

 private:
  std::unique_ptr<Harness> mHarness;
};

VS_TEST(WebLibRoutesTest)
#include "WebLibRoutes_test.moc"
