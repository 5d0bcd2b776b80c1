// Plugins installed into an offline project: what the install takes, Save packs and Open unpacks
// again; what Save would refuse (a path too deep or too long, more files and folders than a project
// file holds, counted with the plugins still on their way in) the install refuses before anything
// reaches the project, with Save's reason.
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include "../app_editor/EditorTestSupport.h"
#include "editor/FileOperationQueue.h"
#include "AsyncItem.h"
#include "EventLoopWait.h"
#include "PluginActions.h"
#include "PluginsTestSupport.h"
#include "ProjectBounds.h"
#include "queue/AsyncProgressWindow.h"
#include "RecordingPresenter.h"
#include "StringHelpers.h"
#include "TestFiles.h"
#include "TestRegistry.h"
#include "VestroProjectArchiver.h"

using PluginsTest::Meta;
using PluginsTest::Package;

namespace {
// The project "Gala" unpacked into a folder of its own (its file "Gala.vs2"), open in its editor
// window.
struct OfflinePlugins {
  bool Start() {
    if (!TestFiles::Write(folder + "/show.cfg", EditorTest::kShowConfig) || !QDir().mkpath(folder + "/plugins"))
      return false;
    window = EditorTest::Open(project.get(), folder + u'/', bundle);
    return window != nullptr;
  }
  ~OfflinePlugins() {
    if (window) EditorTest::Dismiss(window);
  }

  // Installs the packages as dropping them does, one right after the other; what each install said
  // of itself, once every one has. `whenHeard`, when given, runs once the last has said it.
  QList<bool> Install(const QStringList& packages, const std::function<void()>& whenHeard = nullptr) {
    auto heard = std::make_shared<QList<std::optional<bool>>>(packages.size());
    for (qsizetype i = 0; i < packages.size(); ++i)
      PluginActions::Install(*window, QFileInfo(packages.at(i)), [heard, i](bool ok) { (*heard)[i] = ok; });
    QList<bool> said;
    if (whenHeard) {
      if (!EventLoopWait::Until([&] { return heard->constLast().has_value(); }, 60000)) return said;
      whenHeard();
    }
    if (!EventLoopWait::Until([&] { return std::all_of(heard->cbegin(), heard->cend(), [](auto ok) { return ok; }); },
                              60000))
      return said;
    for (const std::optional<bool>& ok : *heard) said << *ok;
    return said;
  }

  // Saves the project into its file; whether it was.
  bool Save() {
    QSignalSpy saved(window, &ShowEditorWindow::Saved);
    window->SaveProject();
    return EventLoopWait::Signalled(saved, 60000) && saved.constFirst().constFirst().toBool();
  }

  QTemporaryDir dir;
  const QString folder = dir.filePath("Gala");
  const QString bundle = dir.filePath("Gala.vs2");
  RecordingPresenter presenter;
  std::unique_ptr<App> app = EditorTest::MakeApp();
  std::unique_ptr<Vestro> project = EditorTest::Project(bundle);
  ShowEditorWindow* window = nullptr;
};

// An operation that holds the window's file queue, as a slow disk would, until it is released.
class QueueHold : public AsyncItem {
 public:
  bool Execute() override {
    executed = true;
    return true;
  }
  void Release() {
    Finish([] {});
  }
  // The queue runs it: what is queued after it waits.
  bool executed = false;
};

// Installs the plugin "Weather" behind a hold of the window's queue: once its copy's progress
// shows, the hold to release (`installed` is told when the copy has ended); null if it never shows.
std::shared_ptr<QueueHold> InstallWeatherHeld(OfflinePlugins& show, std::optional<bool>& installed) {
  const QString package = show.dir.filePath("Weather.v2p");
  if (!Package(package, {{QStringLiteral("meta.json"), Meta("Weather", "1.0")},
                         {QStringLiteral("plugin.js"), "// weather\n"}}))
    return nullptr;
  auto hold = std::make_shared<QueueHold>();
  show.window->AsyncAdd(hold);
  if (!EventLoopWait::Until([&] { return hold->executed; }, 60000)) return nullptr;
  PluginActions::Install(*show.window, QFileInfo(package), [&installed](bool ok) { installed = ok; });
  if (!EventLoopWait::Until([&] { return show.window->Queue().progressWindow() != nullptr; }, 60000)) return nullptr;
  return hold;
}

// A package of the plugin `name`: its meta.json and a file at `path` below the plugin's folder.
bool DeepPackage(const QString& package, const QByteArray& name, const QString& path) {
  return Package(package, {{QStringLiteral("meta.json"), Meta(name, "1.0")}, {path, "// " + name + '\n'}});
}
}  // namespace

class PluginsOfflineTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { PluginsEditorPanel::Register(); }

  // A package whose file lies as deep, or whose path is as long, as a project file holds (also on
  // its way in, in "plugins/.TEMP_Deep/", six bytes longer) is installed, saved and opened again;
  // one a folder deeper or a byte longer is refused, nothing of it reaches the project, and where
  // Save too would refuse the plugin put into the project by hand, the install says what Save says.
  void installHoldsToWhatSaveWrites_data() {
    QTest::addColumn<QString>("path");  // below the plugin's folder "plugins/Deep/"
    QTest::addColumn<QString>("refusal");  // none: installed; "save": Save's own words
    // "plugins/" and "Deep/" are two folders.
    const QString deep = QStringLiteral("d/").repeated(ProjectBounds::kMaxDepth - 2);
    QTest::newRow("a file 30 folders below its plugin's") << deep + "f.js" << QString();
    QTest::newRow("a file 31 folders below its plugin's") << deep + "d/f.js" << "save";
    // "plugins/.TEMP_Deep/" is 19 bytes, four folders of 200 bytes and their "/" 804 more.
    const QString names = (QString(200, u'n') + u'/').repeated(4);
    const qsizetype rest = ProjectBounds::kMaxNameBytes - 19 - names.size();
    QTest::newRow("a path of 1024 bytes on its way in") << names + QString(rest, u'f') << QString();
    const QString longer = names + QString(rest + 1, u'f');
    QTest::newRow("a path of 1025 bytes on its way in")
        << longer
        << QStringLiteral("%1 cannot be installed: on its way in, as %2, it has a name longer than 1024 bytes, more "
                          "than a project file can hold.")
               .arg(StringExtensions::PathInQuotes("plugins/Deep/" + longer),
                    StringExtensions::PathInQuotes("plugins/.TEMP_Deep/" + longer));
    QTest::newRow("a path of 1025 bytes") << names + QString(rest + 7, u'f') << "save";
  }

  void installHoldsToWhatSaveWrites() {
    QFETCH(QString, path);
    QFETCH(QString, refusal);
    OfflinePlugins show;
    QVERIFY(show.Start());
    const QString package = show.dir.filePath("Deep.v2p");
    QVERIFY(DeepPackage(package, "Deep", path));
    QCOMPARE(show.Install({package}), QList<bool>{refusal.isEmpty()});
    if (refusal.isEmpty()) {
      QVERIFY(show.presenter.shown.isEmpty());
      QCOMPARE(TestFiles::Read(show.folder + "/plugins/Deep/" + path), QByteArray("// Deep\n"));
      QVERIFY(show.Save());
      QTemporaryDir opened;
      QVERIFY(VestroProjectArchiver::UnpackProject(show.bundle, QFileInfo(opened.path())));
      QCOMPARE(TestFiles::Read(opened.filePath("plugins/Deep/" + path)), QByteArray("// Deep\n"));
      return;
    }
    QCOMPARE(show.presenter.messages(), QStringList{"Could not process the plugin \"Deep.v2p\"."});
    QCOMPARE(TestFiles::Tree(show.folder), QStringList({"plugins/", "show.cfg"}));
    if (refusal != "save") {
      QCOMPARE(show.presenter.shown.constFirst().explanation, refusal);
      return;
    }
    // Save says the same of the plugin put into the project by hand.
    QVERIFY(TestFiles::Write(show.folder + "/plugins/Deep/meta.json", Meta("Deep", "1.0")));
    QVERIFY(TestFiles::Write(show.folder + "/plugins/Deep/" + path, "// Deep\n"));
    QString said;
    QVERIFY(!VestroProjectArchiver::PackProject(show.folder, show.dir.filePath("Other.vs2"), &said));
    QVERIFY(!said.isEmpty());
    QCOMPARE(show.presenter.shown.constFirst().explanation,
             said + " With the plugin installed, the project could not be saved.");
  }

  // Packages that each fit but not together: dropped together, the second is held to the bounds
  // with the first, also while that one is still on its way in (the window's file queue is held
  // here until the second has been refused). The project holds 99,994 files and folders, and each
  // plugin 6: the first makes 100,000.
  void manyPackagesTogether() {
    OfflinePlugins show;
    QVERIFY(show.Start());
    const QByteArray media = QFile::encodeName(show.folder + "/media/");
    QVERIFY(QDir().mkpath(show.folder + "/media"));
    // "show.cfg", "plugins" and "media" are three.
    for (qint64 i = 0; i < ProjectBounds::kMaxEntries - 6 - 3; ++i) {
      const int fd = ::open((media + QByteArray::number(i)).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
      QVERIFY(fd >= 0);
      ::close(fd);
    }
    QStringList packages;
    for (const QByteArray name : {"First", "Second"}) {
      packages << show.dir.filePath(QString::fromLatin1(name) + ".v2p");
      QList<std::pair<QString, QByteArray>> files{{QStringLiteral("meta.json"), Meta(name, "1.0")}};
      for (int i = 0; i < 4; ++i) files.append({QStringLiteral("part%1.js").arg(i), "// " + name});
      QVERIFY(Package(packages.last(), files));
    }
    auto hold = std::make_shared<QueueHold>();
    show.window->AsyncAdd(hold);
    QCOMPARE(show.Install(packages, [&] { hold->Release(); }), QList<bool>({true, false}));
    QCOMPARE(show.presenter.messages(), QStringList{"Could not process the plugin \"Second.v2p\"."});
    QCOMPARE(show.presenter.shown.constFirst().explanation,
             QStringLiteral("The show holds more than the 100000 files and folders a project file may hold. With "
                            "the plugin installed, the project could not be saved."));
    QVERIFY(!QFileInfo::exists(show.folder + "/plugins/Second"));
    QVERIFY(!QFileInfo::exists(show.folder + "/plugins/.TEMP_Second"));
    QCOMPARE(TestFiles::Read(show.folder + "/plugins/First/part3.js"), QByteArray("// First"));
    // At the bound, the project saves (that a project file at the bound opens, the archive's own
    // tests show).
    QVERIFY(show.Save());
  }

  // Into a project the plugin's files are copied, not uploaded: its progress says so while the
  // window's queue holds them.
  void installIntoAProjectSaysCopying() {
    OfflinePlugins show;
    QVERIFY(show.Start());
    std::optional<bool> installed;
    const std::shared_ptr<QueueHold> hold = InstallWeatherHeld(show, installed);
    QVERIFY(hold);
    QCOMPARE(show.window->Queue().progressWindow()->TitleLabel()->text(), QStringLiteral("Copying Weather.v2p"));
    hold->Release();
    QVERIFY(EventLoopWait::Until([&] { return installed.has_value(); }, 60000));
    QVERIFY(*installed);
    QCOMPARE(TestFiles::Read(show.folder + "/plugins/Weather/plugin.js"), QByteArray("// weather\n"));
  }

  // The menu's Close key pressed in that progress window (modal: the editor window's menu does
  // not hear it): the editor window closes its usual way, once the copy has ended, the plugin
  // copied. (The key was once lost in the progress window, nothing closed and nothing said.)
  void closeKeyWhileAPluginIsCopied() {
    OfflinePlugins show;
    QVERIFY(show.Start());
    std::optional<bool> installed;
    const std::shared_ptr<QueueHold> hold = InstallWeatherHeld(show, installed);
    QVERIFY(hold);
    AsyncProgressWindow* progress = show.window->Queue().progressWindow();
    QApplication::setActiveWindow(progress);
    QTest::keyClick(progress, Qt::Key_W, Qt::ControlModifier);
    // The close has begun: it waits for the copy's end.
    QVERIFY(show.window->closing());
    const QPointer<ShowEditorWindow> window(show.window);
    hold->Release();
    QVERIFY(EventLoopWait::Until([&] { return installed.has_value() && (!window || window->closed()); }, 60000));
    show.window = window.data();
    QVERIFY(*installed);
    QVERIFY2(show.presenter.shown.isEmpty(), qPrintable(show.presenter.messages().join(u'|')));
    // Closed, the project file holds it.
    QTemporaryDir unpacked;
    QVERIFY(VestroProjectArchiver::UnpackProject(show.bundle, QFileInfo(unpacked.path())));
    QCOMPARE(TestFiles::Read(unpacked.filePath("plugins/Weather/plugin.js")), QByteArray("// weather\n"));
  }
};

VS_TEST(PluginsOfflineTest)
#include "PluginsOffline_test.moc"
