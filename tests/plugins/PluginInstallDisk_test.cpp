// A plugin package of many files dropped on the Plugins page, against Apache (the controller's file
// channel) and the fake controller: its working copy is made and removed off the interface thread,
// which waits for no removal of its files.
#include <QDir>
#include <QTest>

#include "DiskCalls.h"
#include "EventLoopWait.h"
#include "FileHelpers.h"
#include "PluginsTestSupport.h"
#include "TestRegistry.h"

using PluginsTest::Meta;
using PluginsTest::Package;
using PluginsTest::Show;

class PluginInstallDiskTest : public QObject {
  Q_OBJECT
 private slots:
  void workingCopyGoesOffTheInterfaceThread() {
    Show show;
    QVERIFY(show.Start({}));
    PluginsEditorPanel* panel = show.Select(0);
    QVERIFY(panel);
    QList<std::pair<QString, QByteArray>> files = {{QStringLiteral("meta.json"), Meta("Many", "1.0")}};
    for (int i = 0; i < 60; ++i) files.append({QStringLiteral("lib/%1/file%2.js").arg(i % 6).arg(i), "// part\n"});
    const QString package = show.local.filePath(QStringLiteral("Many.v2p"));
    QVERIFY(Package(package, files));
    const QDir temporary(FileExtensions::GetTemporaryFolder().absoluteFilePath());
    const DiskCalls::Count calls;
    Show::Drop(panel, {package});
    QVERIFY(show.Told(QStringLiteral("[_pluginReload('Many');]")));
    QCOMPARE(show.File(QStringLiteral("plugins/Many/lib/5/file59.js")), QByteArray("// part\n"));
    // The working copy is gone once the upload is done.
    QVERIFY(EventLoopWait::Until(
        [&] { return temporary.entryList({QStringLiteral("plugin-*")}, QDir::Dirs | QDir::Hidden).isEmpty(); }, 10000));
    QCOMPARE(calls.Removals(), 0);
    QVERIFY(show.presenter.shown.isEmpty());
  }
};

VS_TEST(PluginInstallDiskTest)
#include "PluginInstallDisk_test.moc"
