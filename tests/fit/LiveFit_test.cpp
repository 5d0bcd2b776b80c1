// The fit table of the live views: the Status page with a view beside its list, and each live
// window of the controller with its view, at 800×600 and at their own sizes, with a 10 and a 12
// point font, in the light and the dark palette.
#include <QVBoxLayout>
#include <memory>
#include <vector>

#include "FitRows.h"
#include "LiveWindows.h"
#include "StatusEditorPanel.h"
#include "TestRegistry.h"
#include "panels/EditorPanelView.h"

namespace {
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
  QWidget* shown = window->window();
  // The window is deleted by the table; the object holding it lets go of it then.
  return FitRows::Made(shown);
}

FitRows::Made LiveFitStatusPage(const QString& view) {
  auto* window = new QWidget;
  window->setWindowTitle(QStringLiteral("Status"));
  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* page = new StatusEditorPanel;
  page->setVisible(false);
  page->EmbedWithin(window);
  layout->addWidget(page);
  page->setVisible(true);
  page->NotifyPanelDidBecomeActive();
  page->ShowPanelByName(view);
  window->resize(900, 640);
  return FitRows::Made(window);
}
}  // namespace

class LiveFitTest : public QObject {
  Q_OBJECT
 private slots:
  void cleanupTestCase() { LiveFitWindows().clear(); }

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
  }
  void fits() { FitRows::Check(); }
};
VS_TEST(LiveFitTest)

#include "LiveFit_test.moc"
