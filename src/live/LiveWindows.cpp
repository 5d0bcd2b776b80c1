#include "LiveWindows.h"

#include <QCloseEvent>
#include <QVBoxLayout>

#include "App.h"
#include "menus/MainMenuBar.h"
#include "menus/MenuDispatcher.h"
#include "views/CPUInfoViewPanel.h"
#include "views/ClockViewPanel.h"
#include "views/LogViewPanel.h"
#include "views/StatusViewPanel.h"
#include "views/TimecodeViewPanel.h"
#include "views/VariableViewPanel.h"
#include "web/WebLibPaletteWindow.h"

LiveViewWindow::LiveViewWindow(LiveViewPanel* panel, const char* objectName, QSize size, QSize minimum,
                               QSize maximum)
    : mPanel(panel), mMinimum(minimum), mMaximum(maximum) {
  auto* window = new QWidget(nullptr, Qt::Window);
  mWindow = window;
  window->setObjectName(QLatin1String(objectName));
  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  // Hidden until the controller shows it, once bound.
  panel->setVisible(false);
  panel->EmbedWithin(window);
  layout->addWidget(panel);
  window->setMinimumSize(minimum);
  window->setMaximumSize(maximum.expandedTo(minimum));
  window->resize(size);
  window->installEventFilter(this);
  panel->installEventFilter(this);
  MainMenuBar::AttachShortcuts(window);
  MenuDispatcher::AddHandler(window, QStringLiteral("FileClose"), [window] {
    window->close();
    return true;
  });
}

LiveViewWindow::~LiveViewWindow() { delete mWindow.data(); }

void LiveViewWindow::Show() {
  if (!mWindow) return;
  mWindow->show();
  mWindow->raise();
  mWindow->activateWindow();
}

void LiveViewWindow::SetTitle(const QString& title) {
  if (mWindow) mWindow->setWindowTitle(title);
}

void LiveViewWindow::BindPanel(Vestro* vestro) {
  if (mPanel) mPanel->setVestro(vestro);
}

void LiveViewWindow::ShowPanel() {
  if (!mPanel || !mWindow) return;
  mPanel->setVisible(true);
  Refit();
}

void LiveViewWindow::Refit() {
  if (!mWindow) return;
  // The design's sizes, or what the shown view needs with a larger font or a longer text.
  const QSize least = mMinimum.expandedTo(mWindow->minimumSizeHint());
  mWindow->setMinimumSize(least);
  mWindow->setMaximumSize(mMaximum.expandedTo(least));
  mWindow->resize(mWindow->size().expandedTo(least).boundedTo(mWindow->maximumSize()));
}

void LiveViewWindow::ActivatePanel(bool subscribe) {
  if (!mPanel) return;
  if (subscribe || !dynamic_cast<StatusViewPanel*>(mPanel.data()))
    mPanel->ActivatePanel();
  else
    mPanel->DeactivatePanel();
}

bool LiveViewWindow::eventFilter(QObject* watched, QEvent* event) {
  // The type first: the panel's own events come while it is being destroyed too.
  if (event->type() == QEvent::LayoutRequest && watched == mPanel && mPanel->isVisible()) Refit();
  if (watched == mWindow && event->type() == QEvent::Close && !mClosing) {
    mClosing = true;
    // The view stops before the controller forgets the window.
    if (mPanel) mPanel->DeactivatePanel();
    emit Close();
  }
  return LiveWindow::eventFilter(watched, event);
}

LiveViewWindow* LiveWindows::Make(LiveWindowKind kind, Vestro* vestro) {
  switch (kind) {
    case LiveWindowKind::FrontPanel: {
      auto* panel = new StatusViewPanel;
      // Bound before it opens: it chooses between the LCD and the touchscreen by the controller.
      panel->setVestro(vestro);
      return new LiveViewWindow(panel, "FrontPanelWindow", QSize(554, 400), QSize(64, 64));
    }
    case LiveWindowKind::SystemClock:
      return new LiveViewWindow(new ClockViewPanel, "SystemClockWindow", QSize(422, 368), QSize(64, 64));
    case LiveWindowKind::Timecode:
      return new LiveViewWindow(new TimecodeViewPanel, "TimecodeWindow", QSize(468, 159), QSize(468, 159),
                                QSize(468, 159));
    case LiveWindowKind::Variables:
      return new LiveViewWindow(new VariableViewPanel, "VariablesWindow", QSize(300, 400), QSize(220, 130));
    case LiveWindowKind::CPUInfo:
      return new LiveViewWindow(new CPUInfoViewPanel, "CPUInfoWindow", QSize(620, 520), QSize(400, 160),
                                QSize(620, 520));
    case LiveWindowKind::SystemLog:
      return new LiveViewWindow(new LogViewPanel, "SystemLogWindow", QSize(620, 430), QSize(380, 180));
    default:
      return nullptr;
  }
}

void LiveWindows::Register(App& app) {
  for (LiveWindowKind kind : {LiveWindowKind::FrontPanel, LiveWindowKind::SystemClock, LiveWindowKind::Timecode,
                              LiveWindowKind::Variables, LiveWindowKind::CPUInfo, LiveWindowKind::SystemLog}) {
    app.SetLiveWindowMaker(kind, [kind](Vestro* vestro) -> LiveWindow* { return Make(kind, vestro); });
  }
  for (LiveWindowKind kind : {LiveWindowKind::Stage, LiveWindowKind::Playbacks, LiveWindowKind::Zones}) {
    app.SetLiveWindowMaker(kind,
                           [kind](Vestro* vestro) -> LiveWindow* { return LivePaletteWindow::Make(kind, vestro); });
  }
}
