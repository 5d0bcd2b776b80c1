#include <QTemporaryDir>
#include <QTest>

#include "TestFiles.h"
#include "TestRegistry.h"
#include "WebEngineTest.h"
#include "WebLibScheme.h"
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
    QTest::newRow("stage") << "stage" << "10.0.0.5" << "Stage" << device;
    QTest::newRow("playbacks") << "playbacks" << "" << "There is no show to show" << offline;
    QTest::newRow("zones") << "zones" << "10.0.0.5" << "Zones" << device;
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
    const QUrl url = WebLibViewer::PageAddress(QStringLiteral("10.0.0.5"), QStringLiteral("cue-editor"),
                                               QStringLiteral("/shows/Main Show/"));
    QCOMPARE(url.toString(QUrl::FullyEncoded),
             QStringLiteral("vestro-weblib://page/index.html#/cue-editor?ip=10.0.0.5&path=%2Fshows%2FMain%20Show%2F"));
  }

  // The page's own addresses lead to its files only.
  void schemeServesThePageFolderOnly_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("file");
    QTest::newRow("page") << "vestro-weblib://page/index.html" << "index.html";
    QTest::newRow("module") << "vestro-weblib://page/js/main.js" << "js/main.js";
    QTest::newRow("up and out") << "vestro-weblib://page/js/../../../../etc/hostname" << "";
    QTest::newRow("encoded up and out") << "vestro-weblib://page/%2e%2e/%2e%2e/etc/hostname" << "";
    QTest::newRow("other host") << "vestro-weblib://other/index.html" << "";
    QTest::newRow("folder") << "vestro-weblib://page/js" << "";
    QTest::newRow("link out") << "vestro-weblib://page/out/hostname" << "";
    QTest::newRow("file address") << "file:///etc/hostname" << "";
  }
  void schemeServesThePageFolderOnly() {
    QFETCH(QString, address);
    QFETCH(QString, file);
    QTemporaryDir folder;
    for (const char* name : {"index.html", "js/main.js"}) QVERIFY(TestFiles::Write(folder.filePath(name), "x"));
    QVERIFY(QFile::link(QStringLiteral("/etc"), folder.filePath("out")));
    const QString expected = file.isEmpty() ? QString() : QFileInfo(folder.filePath(file)).canonicalFilePath();
    QCOMPARE(WebLibScheme::FileFor(QUrl(address), folder.path()), expected);
  }

  // The page reads no other file, neither by a file address nor by its own scheme.
  void pageReadsNoOtherFile_data() {
    QTest::addColumn<QString>("address");
    QTest::newRow("file address") << "file:///etc/hostname";
    QTest::newRow("out of its folder") << "vestro-weblib://page/../../../../../etc/hostname";
  }
  void pageReadsNoOtherFile() {
    QFETCH(QString, address);
    Harness& harness = *mHarness;
    QVERIFY(Launch(*harness.viewer, QStringLiteral("zones"), QStringLiteral("10.0.0.5")));
    Evaluate(*harness.viewer,
             QStringLiteral("window.probe = null; { const x = new XMLHttpRequest();"
                            "x.onload = () => window.probe = 'read ' + x.status + ' ' + x.responseText.length;"
                            "x.onerror = () => window.probe = 'refused';"
                            "try { x.open('GET', '%1'); x.send(); } catch (e) { window.probe = 'refused'; } }")
                 .arg(address));
    QVERIFY(WaitFor(*harness.viewer, QStringLiteral("window.probe !== null")));
    QCOMPARE(Evaluate(*harness.viewer, QStringLiteral("window.probe")).toString(), QStringLiteral("refused"));
  }

 private:
  std::unique_ptr<Harness> mHarness;
};

VS_TEST(WebLibRoutesTest)
#include "WebLibRoutes_test.moc"
