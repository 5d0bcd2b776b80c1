#include <QPointer>
#include <QTest>
#include <memory>

#include "ScopedInstall.h"
#include "TestRegistry.h"
#include "controller/LiveWindow.h"
#include "controller/Vestro.h"

namespace {

// A window that writes every call it receives into the factory's log.
class RecordingWindow : public LiveWindow {
 public:
  RecordingWindow(QStringList& log, LiveWindowKind kind) : log(log), kind(kind) {}
  void Show() override { log << "Show"; }
  void SetTitle(const QString& title) override { log << "SetTitle " + title; }
  void BindPanel(Vestro* vestro) override { log << "BindPanel " + vestro->deviceName; }
  void ShowPanel() override { log << "ShowPanel"; }
  void ActivatePanel(bool subscribe) override { log << QStringLiteral("ActivatePanel %1").arg(subscribe); }
  // The window's own closing handling: the panel is deactivated, then the notice goes out.
  void CloseByUser() {
    log << "DeactivatePanel";
    emit Close();
  }
  QStringList& log;
  LiveWindowKind kind;
};

class RecordingFactory : public LiveWindowFactory {
 public:
  LiveWindow* MakeLiveWindow(LiveWindowKind kind, Vestro* vestro) override {
    log << "Make " + (vestro ? vestro->deviceName : QStringLiteral("-"));
    auto* window = new RecordingWindow(log, kind);
    made << window;
    return window;
  }
  QStringList log;
  QList<QPointer<RecordingWindow>> made;

 private:
  ScopedInstall<LiveWindowFactory> mInstalled{this};
};

using ShowOperation = void (Vestro::*)();

std::unique_ptr<Vestro> NamedVestro(const QString& name) {
  auto vestro = std::make_unique<Vestro>();
  vestro->deviceName = name;
  return vestro;
}

}  // namespace

Q_DECLARE_METATYPE(ShowOperation)
Q_DECLARE_METATYPE(LiveWindowKind)

class VestroLiveWindowsTest : public QObject {
  Q_OBJECT

 private slots:
  void opens_each_kind_built_bound_and_activated_as_its_kind_needs_data() {
    QTest::addColumn<ShowOperation>("show");
    QTest::addColumn<LiveWindowKind>("kind");
    QTest::addColumn<QStringList>("calls");
    const QString made = QStringLiteral("Make -"), madeWith = QStringLiteral("Make Rack A");
    const QString bind = QStringLiteral("BindPanel Rack A");
    auto panel = [&](const char* title, const QString& make, const char* activation) {
      return QStringList{make, QStringLiteral("SetTitle %1Rack A)").arg(title), bind, "Show", "ShowPanel", activation};
    };
    auto palette = [&](const char* title) {
      return QStringList{madeWith, QStringLiteral("SetTitle %1Rack A)").arg(title), "Show", "ShowPanel"};
    };
    QTest::newRow("cpu") << &Vestro::ShowCPUInfoWindow << LiveWindowKind::CPUInfo
                         << panel("CPU Info (", made, "ActivatePanel 0");
    QTest::newRow("front panel") << &Vestro::ShowFrontPanelWindow << LiveWindowKind::FrontPanel
                                 << panel("Front Panel (", madeWith, "ActivatePanel 1");
    QTest::newRow("playbacks") << &Vestro::ShowPlaybacksWindow << LiveWindowKind::Playbacks << palette("Playbacks (");
    QTest::newRow("stage") << &Vestro::ShowStageWindow << LiveWindowKind::Stage << palette("Stage (");
    QTest::newRow("clock") << &Vestro::ShowSystemClockWindow << LiveWindowKind::SystemClock
                           << panel("System Clock (", made, "ActivatePanel 0");
    QTest::newRow("log") << &Vestro::ShowSystemLogWindow << LiveWindowKind::SystemLog
                         << panel("System Log (", made, "ActivatePanel 0");
    QTest::newRow("timecode") << &Vestro::ShowTimecodeWindow << LiveWindowKind::Timecode
                              << panel("Timecode (", made, "ActivatePanel 0");
    QTest::newRow("variables") << &Vestro::ShowVariablesWindow << LiveWindowKind::Variables
                               << panel("Variables (", made, "ActivatePanel 0");
    QTest::newRow("zones") << &Vestro::ShowZonesWindow << LiveWindowKind::Zones << palette("Zones (");
  }
  void opens_each_kind_built_bound_and_activated_as_its_kind_needs() {
    QFETCH(ShowOperation, show);
    QFETCH(LiveWindowKind, kind);
    QFETCH(QStringList, calls);
    RecordingFactory factory;
    auto vestro = NamedVestro("Rack A");
    (vestro.get()->*show)();
    QCOMPARE(factory.log, calls);
    QCOMPARE(factory.made.size(), 1);
    QCOMPARE(factory.made[0]->kind, kind);

    // Asked again while open: brought to the front, nothing rebuilt, renamed or re-subscribed.
    factory.log.clear();
    vestro->deviceName = "Renamed";
    (vestro.get()->*show)();
    QCOMPARE(factory.log, QStringList{"Show"});
    QCOMPARE(factory.made.size(), 1);

    // Closed: forgotten and released; the next call builds a fresh window.
    factory.made[0]->CloseByUser();
    QTRY_VERIFY(factory.made[0].isNull());
    factory.log.clear();
    (vestro.get()->*show)();
    QCOMPARE(factory.made.size(), 2);
    QVERIFY(factory.made[1]);
    QVERIFY(factory.log.first().startsWith("Make"));
    QVERIFY(factory.log.contains(QStringLiteral("SetTitle ") + calls[1].mid(9).replace("Rack A", "Renamed")));
  }

  void two_controllers_keep_their_own_windows() {
    RecordingFactory factory;
    auto a = NamedVestro("A"), b = NamedVestro("B");
    a->ShowTimecodeWindow();
    b->ShowTimecodeWindow();
    QCOMPARE(factory.made.size(), 2);
    QVERIFY(factory.log.contains("SetTitle Timecode (A)"));
    QVERIFY(factory.log.contains("SetTitle Timecode (B)"));

    factory.made[0]->CloseByUser();
    QTRY_VERIFY(factory.made[0].isNull());
    factory.log.clear();
    b->ShowTimecodeWindow();  // still open: to the front only
    QCOMPARE(factory.log, QStringList{"Show"});
    a->ShowTimecodeWindow();  // closed: a new one
    QCOMPARE(factory.made.size(), 3);
  }

  void an_empty_name_leaves_the_parentheses_empty() {
    RecordingFactory factory;
    auto vestro = NamedVestro(QString());
    vestro->ShowSystemLogWindow();
    QVERIFY(factory.log.contains("SetTitle System Log ()"));
  }

  void open_windows_go_with_their_controller() {
    RecordingFactory factory;
    auto vestro = NamedVestro("A");
    vestro->ShowStageWindow();
    vestro->ShowCPUInfoWindow();
    vestro.reset();
    QVERIFY(factory.made[0].isNull());
    QVERIFY(factory.made[1].isNull());
  }

  void without_a_factory_nothing_opens() {
    auto vestro = NamedVestro("A");
    vestro->ShowZonesWindow();
    vestro->ShowFrontPanelWindow();  // no window, no failure
  }
};

VS_TEST(VestroLiveWindowsTest)
#include "VestroLiveWindows_test.moc"
