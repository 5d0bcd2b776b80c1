// The program's preferences stored as they change: soon after, whole, and never with the interface
// thread waiting for the disk.
#include <QFile>
#include <QTest>

#include "AppIdentity.h"
#include "AppTestSupport.h"
#include "DiskCalls.h"
#include "EventLoopWait.h"
#include "TestRegistry.h"

using namespace AppTest;

class PreferencesStoreTest : public QObject {
  Q_OBJECT
 private slots:
  // A preference changed after the opening (a window's place as it opens) reaches the file, and
  // the interface thread makes no disk sync for it: the file is written on a thread of its own.
  void changeIsStoredOffTheInterfaceThread() {
    ScopedPreferences preferences;
    App::Services services;
    services.internetTest = [] { return false; };
    services.makeDeviceManager = [](App&) { return nullptr; };
    App app(services);
    app.Event_Opening();
    const QString name = QLatin1String(AppIdentity::kPreferencesName);
    QFile file(preferences.folder.filePath(name + u'/' + name + QStringLiteral(".pref")));
    const DiskCalls::Count calls;
    PreferencesModule::Preferences()->SetIntegerValue(QStringLiteral("EditorWindowPreferredWidth"), 1234);
    QVERIFY(EventLoopWait::Until(
        [&] {
          if (!file.open(QIODevice::ReadOnly)) return false;
          const bool stored = file.readAll().contains("1234");
          file.close();
          return stored;
        },
        10000));
    QCOMPARE(calls.Syncs(), 0);
  }
};

VS_TEST(PreferencesStoreTest)
#include "PreferencesStore_test.moc"
