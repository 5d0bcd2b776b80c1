// The fit table of the live views: the Status page with a view beside its list, and each live
// window of the controller with its view, at 800×600 and at their own sizes, with a 10 and a 12
// point font, in the light and the dark palette.
#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>
#include <memory>
#include <vector>

#include <QtEndian>

#include "../live/LiveRecordBytes.h"
#include "FitRows.h"
#include "LiveWindows.h"
#include "StatusEditorPanel.h"
#include "TestRegistry.h"
#include "base/WindowScreenFit.h"
#include "live/LiveRecords.h"
#include "views/CPUInfoViewPanel.h"
#include "views/ClockViewPanel.h"
#include "views/StatusViewPanel.h"
#include "views/TimecodeViewPanel.h"
#include "views/VariableViewPanel.h"
#include "panels/EditorPanelView.h"
#include "web/LiveWebViewPanel.h"
#include "web/WebLibPaletteWindow.h"

namespace {
// What a controller sends each view, with the longest texts it can hold: what the view shows
// must fit as well as its captions.
void LiveFitFeed(VSEditorPanel* panel) {
  using namespace LiveRecordBytes;
  auto* view = dynamic_cast<LiveViewPanel*>(panel);
  if (!view) return;
  // Split ports name the lights "DMX Output 2" and the like.
  StatusFields status;
  status.board = 0x10E0;
  view->WebSocketMessage(LiveRecords::kSTAT, Status(status));
  if (dynamic_cast<StatusViewPanel*>(view)) {
    QByteArray panelRecord("FPIN", 4);
    panelRecord.resize(140, '\0');
    qToBigEndian<quint32>(140, panelRecord.data() + 4);
    panelRecord.replace(48, 80, QByteArray("Main Stage      Cue 12.5Playback 1 Running  Memory Card OK").leftJustified(80));
    panelRecord[128] = char(255);
    panelRecord[129] = 8;
    view->WebSocketMessage(LiveRecords::kFPIN, panelRecord);
  } else if (dynamic_cast<ClockViewPanel*>(view)) {
    TimeStatusFields fields;
    fields.name = "America/Argentina/ComodRivadavia";
    fields.abbreviation = "-03";
    fields.latitude = -34.6037f;
    fields.longitude = -158.3816f;
    view->HTTP_ReceiveResponse(TimeStatus(fields, NTPFile(QStringLiteral("ntpq-pn.txt"))),
                               Vestro::kRequestTimeStatus, QVariant(), 0);
  } else if (dynamic_cast<TimecodeViewPanel*>(view)) {
    view->HTTP_ReceiveResponse(SMPTE(86399 * 30 + 29, 1, 1, 200, 20, true), Vestro::kRequestSMPTEInfo, QVariant(), 0);
  } else if (dynamic_cast<CPUInfoViewPanel*>(view)) {
    CPUFields fields;
    fields.uptime = 100 * 86400 + 23 * 3600 + 59 * 60;
    fields.core = "core-5.12.40-rc2";
    fields.webLib = "5.12.40";
    fields.iop = "12.34.56";
    fields.cores = 4;
    view->HTTP_ReceiveResponse(CPUInfo(fields), Vestro::kRequestCPUInfo, QVariant(), 0);
  } else if (dynamic_cast<VariableViewPanel*>(view)) {
    QByteArray body;
    for (const char* text : {"StageManagerCueLight", "on air, standby for cue 12", "*", "*", "show_counter", "12345"})
      body += QByteArray(text) + '\0';
    view->HTTP_ReceiveResponse(body, Vestro::kRequestVariables, QVariant(), 0);
  }
}

// The live windows made for the rows; each goes when its window has gone.
std::vector<std::unique_ptr<LiveViewWindow>>& LiveFitWindows() {
  static std::vector<std::unique_ptr<LiveViewWindow>> windows;
  return windows;
}

FitRows::Made LiveFitWindow(LiveWindowKind kind) {
  LiveViewWindow* window = LiveWindows::Make(kind, nullptr);
  LiveFitWindows().emplace_back(window);
  window->SetTitle(QStringLiteral("Live (Main Stage)"));
  window->ShowPanel();
  LiveFitFeed(window->panel());
  QWidget* shown = window->window();
  // The window is deleted by the table; the object holding it lets go of it then.
  return FitRows::Made(shown);
}

// The palettes' handles; each palette goes with the table, its handle then holds nothing.
std::vector<std::unique_ptr<LivePaletteWindow>>& LiveFitPalettes() {
  static std::vector<std::unique_ptr<LivePaletteWindow>> palettes;
  return palettes;
}

FitRows::Made LiveFitPalette(LiveWindowKind kind) {
  LivePaletteWindow* window = LivePaletteWindow::Make(kind, nullptr);
  LiveFitPalettes().emplace_back(window);
  window->SetTitle(QStringLiteral("Palette (Main Stage)"));
  // As the controller opens it: the window first, then its panel.
  window->Show();
  window->ShowPanel();
  return FitRows::Made(window->palette());
}

// The editor window's web items' panel with Apply and Revert, as "Stage Layouts" shows it.
FitRows::Made LiveFitWebView() {
  auto* window = new QWidget;
  window->setWindowTitle(QStringLiteral("Stage Layouts"));
  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* panel = new LiveWebViewPanel;
  panel->Constructor(QStringLiteral("layouts"));
  layout->addWidget(panel);
  panel->EmbedWithin(window);
  panel->setApplyRevertVisible(true);
  panel->setVisible(true);
  window->resize(LiveWebViewPanel::kDesignWidth, LiveWebViewPanel::kDesignHeight);
  return FitRows::Made(window);
}

FitRows::Made LiveFitStatusPage(const QString& view) {
  auto* window = new QWidget;
  window->setWindowTitle(QStringLiteral("Status"));
  auto* layout = new QHBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  // Stands for the editor window's section list beside the page, which keeps its width (the
  // window's splitter holds it): the page has what is left.
  auto* sections = new QListWidget(window);
  sections->addItems({QStringLiteral("Status"), QStringLiteral("Shared Controls")});
  sections->setFixedWidth(200);
  layout->addWidget(sections);
  auto* page = new StatusEditorPanel;
  page->setVisible(false);
  page->EmbedWithin(window);
  layout->addWidget(page);
  page->setVisible(true);
  page->NotifyPanelDidBecomeActive();
  page->ShowPanelByName(view);
  LiveFitFeed(page->currentPanel());
  window->resize(900, 640);
  return FitRows::Made(window);
}
}  // namespace

class LiveFitTest : public QObject {
  Q_OBJECT
  // The program fits every window it shows to its screen (its application object installs this);
  // the panels here stand in windows of their own.
  WindowScreenFit::Filter mScreenFit{nullptr};

 private slots:
  void cleanupTestCase() {
    LiveFitWindows().clear();
    LiveFitPalettes().clear();
  }

  void fits_data() {
    FitRows::Columns();
    for (const char* view : {"Front Panel", "System Clock", "Timecode", "Variables", "CPU Info", "System Log"}) {
      const QString name = QStringLiteral("status-page-") + QString::fromLatin1(view).toLower().replace(' ', '-');
      FitRows::Add(name, [view] { return LiveFitStatusPage(QLatin1String(view)); });
    }
    const QList<QPair<const char*, LiveWindowKind>> windows = {
        {"front-panel-window", LiveWindowKind::FrontPanel}, {"system-clock-window", LiveWindowKind::SystemClock},
        {"timecode-window", LiveWindowKind::Timecode},      {"variables-window", LiveWindowKind::Variables},
        {"cpu-info-window", LiveWindowKind::CPUInfo},       {"system-log-window", LiveWindowKind::SystemLog},
    };
    for (const auto& [name, kind] : windows)
      FitRows::Add(QLatin1String(name), [kind = kind] { return LiveFitWindow(kind); });
    const QList<QPair<const char*, LiveWindowKind>> palettes = {
        {"stage-window", LiveWindowKind::Stage},
        {"playbacks-window", LiveWindowKind::Playbacks},
        {"zones-window", LiveWindowKind::Zones},
    };
    for (const auto& [name, kind] : palettes)
      FitRows::Add(QLatin1String(name), [kind = kind] { return LiveFitPalette(kind); });
    FitRows::Add(QStringLiteral("live-web-view"), [] { return LiveFitWebView(); });
  }
  void fits() { FitRows::Check(); }
};
VS_TEST(LiveFitTest)

#include "LiveFit_test.moc"
