#include "StatusEditorPanel.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTreeWidget>
#include <algorithm>

#include "ResourcePictures.h"
#include "base/SuperListBox.h"
#include "catalogue/DeviceExtensions.h"
#include "editor/EditorPanelRegistry.h"
#include "EditorWindow.h"
#include "editor/StatusRecordReading.h"
#include "live/LiveRecords.h"
#include "panels/EditorPanelView.h"
#include "panels/PanelTitle.h"
#include "records/StatusReading.h"
#include "views/CPUInfoViewPanel.h"
#include "views/ClockViewPanel.h"
#include "views/LogViewPanel.h"
#include "views/StatusViewPanel.h"
#include "views/TimecodeViewPanel.h"
#include "views/VariableViewPanel.h"

namespace {
StatusEditorPanel::IOModulesMaker& IOModulesMakerSlot() {
  static StatusEditorPanel::IOModulesMaker maker;
  return maker;
}

QPixmap StatusPicture(const char* name) { return QPixmap::fromImage(ResourcePictures::Picture(QLatin1String(name))); }

// Stands in the "I/O Modules" row until the I/O module view is built.
class StatusNotAvailablePanel : public VSEditorPanel {
 public:
  explicit StatusNotAvailablePanel(QWidget* parent = nullptr) : VSEditorPanel(parent) {
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("The I/O Modules view is not available yet."), this);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
  }
};

// The host of the chosen view asks for the room the view's layout needs (its texts whole, wrapped
// texts at the width the host has), so the scroll area around it scrolls down rather than the view
// cutting them; it asks again whenever the view lays itself out anew (a longer text arrived) or
// its width changes. The views reflow to the host's width: it never asks for more than their least.
class StatusViewHost : public EditorPanelView {
 public:
  using EditorPanelView::EditorPanelView;
  QSize minimumSizeHint() const override {
    const VSEditorPanel* view = currentPanel();
    // The border takes a pixel on each side; an empty host keeps room for its picture.
    const QSize least(200, 200);
    if (!view) return least;
    QSize needed = view->minimumSizeHint();
    if (view->hasHeightForWidth())
      needed.setHeight(std::max(needed.height(), view->heightForWidth(std::max(needed.width(), width() - 2))));
    return (needed + QSize(2, 2)).expandedTo(least);
  }
  QSize sizeHint() const override { return minimumSizeHint(); }
  void Follow(VSEditorPanel* view) {
    if (view) view->installEventFilter(this);
    updateGeometry();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::LayoutRequest && watched == currentPanel()) updateGeometry();
    return EditorPanelView::eventFilter(watched, event);
  }
  void resizeEvent(QResizeEvent* event) override {
    EditorPanelView::resizeEvent(event);
    const VSEditorPanel* view = currentPanel();
    if (view && view->hasHeightForWidth() && event->size().width() != event->oldSize().width()) updateGeometry();
  }
};

bool StatusNameIs(const QString& name, const char* row) {
  return name.compare(QLatin1String(row), Qt::CaseInsensitive) == 0;
}
}  // namespace

void StatusEditorPanel::Register() {
  EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kStatus),
                                [](const QVariant&) { return new StatusEditorPanel; });
}

void StatusEditorPanel::SetIOModulesMaker(IOModulesMaker maker) { IOModulesMakerSlot() = std::move(maker); }

StatusEditorPanel::StatusEditorPanel(QWidget* parent) : VSEditorPanel(parent) {
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(12, 8, 12, 12);
  auto* title = new QVBoxLayout;
  PanelTitle::Add(title, this, QStringLiteral("System Status"), QStringLiteral("status"),
                  QStringLiteral("Nav_Live_Status"));
  layout->addLayout(title, 0, 0, 1, 2);

  mList = new SuperListBox(this);
  mList->setHeaderHidden(true);
  mList->SetDefaultRowHeight(20);
  mList->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  layout->addWidget(mList, 1, 0);
  auto* scroller = new QScrollArea(this);
  scroller->setFrameShape(QFrame::NoFrame);
  scroller->setWidgetResizable(true);
  mHost = new StatusViewHost;
  mHost->setShowBorder(true);
  mHost->setNothingChosenText(
      QStringLiteral("No view chosen.\nChoose a view in the list at the left to see the controller's status."));
  mHost->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  scroller->setWidget(mHost);
  layout->addWidget(scroller, 1, 1);
  layout->setColumnStretch(0, 0);
  layout->setColumnStretch(1, 1);
  layout->setRowStretch(1, 1);

  connect(mList, &SuperListBox::UserChanged, this, [this] { ShowPanelByName(mList->GetSelectedItemName().trimmed()); });
  connect(mList, &SuperListBox::ButtonAction, this, &StatusEditorPanel::RowButtonPressed);
}

StatusEditorPanel::~StatusEditorPanel() {
  mClosed = true;
  Unsubscribe();
}

VSEditorPanel* StatusEditorPanel::currentPanel() const { return mCurrent; }

void StatusEditorPanel::Opening() {
  mHost->vestro = vestro();
  mHost->parentPanel = this;
}

QString* StatusEditorPanel::LastName(bool subpanel) {
  if (EditorWindow::LastPages* pages = editorWindow() ? editorWindow()->lastPages() : nullptr)
    return subpanel ? &pages->statusSubpanel : &pages->status;
  return subpanel ? &mLastSubpanel : &mLastName;
}

QString StatusEditorPanel::lastPanelName() const { return *const_cast<StatusEditorPanel*>(this)->LastName(false); }

void StatusEditorPanel::BuildSourceList() {
  mList->DeleteAllRows();
  const QPixmap normal = StatusPicture("Chevron_Gray"), hover = StatusPicture("Chevron_Normal");
  const QPixmap darkNormal = StatusPicture("Chevron_Gray_Dark"), darkHover = StatusPicture("Chevron_Normal_Dark");
  const auto addRow = [&](const char* name, bool button) {
    mList->AddRow({QLatin1String(name)});
    if (button) mList->ButtonAdd(mList->RowCount() - 1, normal, hover, darkNormal, darkHover);
  };
  addRow("-Status", false);
  for (const char* name : {"  Front Panel", "  System Clock", "  Timecode", "  Variables"}) addRow(name, true);
  addRow("-", false);
  addRow("-Diagnostics", false);
  addRow("  CPU Info", true);
  // No window of its own exists for the I/O modules: that row has no button.
  if (vestro() && DeviceExtensions::IsVestro3(*vestro())) addRow("  I/O Modules", false);
  addRow("  System Log", true);
  // As wide as its rows and their buttons need, so the view beside it has the rest.
  constexpr int kListLeast = 160, kRowButtonRoom = 44;
  const QAbstractItemView* rows = mList;
  mList->setFixedWidth(std::max(kListLeast, rows->sizeHintForColumn(0) + kRowButtonRoom));
}

void StatusEditorPanel::PanelDidBecomeActive() {
  // A host that bound the device only after opening the page still reaches the views.
  if (!mHost->vestro) mHost->vestro = vestro();
  BuildSourceList();
  if (vestro() && !mSubscribed && !mClosed) {
    mDevice = vestro();
    mSubscribed = true;
    mDevice->WebSocketObserverAdd(this, window(), {LiveRecords::kSTAT});
  }
  ShowPanelByName(*LastName(false));
}

void StatusEditorPanel::Unsubscribe() {
  if (!mSubscribed) return;
  mSubscribed = false;
  if (mDevice) mDevice->WebSocketObserverRemove(this, {LiveRecords::kSTAT});
}

void StatusEditorPanel::PanelWillBecomeInactive() {
  Unsubscribe();
  if (mCurrent) mCurrent->NotifyPanelWillBecomeInactive();
}

void StatusEditorPanel::closeEvent(QCloseEvent* event) {
  mClosed = true;
  Unsubscribe();
  VSEditorPanel::closeEvent(event);
}

void StatusEditorPanel::ShowPanelByName(const QString& name) {
  VSEditorPanel* view = nullptr;
  if (StatusNameIs(name, "Front Panel"))
    view = new StatusViewPanel;
  else if (StatusNameIs(name, "System Clock"))
    view = new ClockViewPanel;
  else if (StatusNameIs(name, "Timecode"))
    view = new TimecodeViewPanel;
  else if (StatusNameIs(name, "Variables"))
    view = new VariableViewPanel;
  else if (StatusNameIs(name, "CPU Info"))
    view = new CPUInfoViewPanel;
  else if (StatusNameIs(name, "System Log"))
    view = new LogViewPanel;
  else if (StatusNameIs(name, "I/O Modules")) {
    const IOModulesMaker& maker = IOModulesMakerSlot();
    view = maker ? maker(editorWindow()) : nullptr;
    if (view) view->setEditorWindow(editorWindow());
    else view = new StatusNotAvailablePanel;
  }

  const qint64 row = name.isEmpty() ? -1 : mList->FindRowByName(name, 0);
  if (row >= 0) {
    const QSignalBlocker quiet(mList);
    mList->setSelectedRow(row);
  }
  *LastName(false) = name;
  VSEditorPanel* previous = mCurrent;
  mCurrent = view;
  mHost->ShowPanel(view, QVariant());
  static_cast<StatusViewHost*>(mHost)->Follow(view);
  // The page owns its views: the one that left goes.
  if (previous && previous != view) previous->deleteLater();
  if (view) {
    view->SelectSubpanel(*LastName(true));
    LastName(true)->clear();
  }
}

void StatusEditorPanel::WebSocketMessage(quint32, const QByteArray& data) {
  if (mClosed) return;
  const std::optional<StatusReading> status = StatusReading::Read(data);
  if (!status) return;
  const QPixmap mark = StatusPicture("Bullet_Warning");
  // The mark's tool tip says what it means.
  const auto setMark = [&](const char* rowName, bool warning, const QString& meaning) {
    const qint64 row = mList->FindRowByName(QLatin1String(rowName), 0);
    if (row < 0) return;
    if (warning)
      mList->BadgeAdd(row, mark, true);
    else
      mList->BadgeRemove(row, mark);
    mList->SetCellToolTip(row, 0, warning ? meaning : QString());
  };
  setMark("CPU Info", status->cpuWarning(), StatusRecordReading::ProcessesStoppedText());
  setMark("System Log", status->logWarning(), StatusRecordReading::LogMessagesText());
}

void StatusEditorPanel::RowButtonPressed(qint64 row) {
  Vestro* controller = vestro();
  if (!controller || row < 0 || row >= mList->RowCount()) return;
  const QString name = mList->CellText(row, 0).trimmed();
  if (StatusNameIs(name, "Front Panel"))
    controller->ShowFrontPanelWindow();
  else if (StatusNameIs(name, "System Clock"))
    controller->ShowSystemClockWindow();
  else if (StatusNameIs(name, "Timecode"))
    controller->ShowTimecodeWindow();
  else if (StatusNameIs(name, "Variables"))
    controller->ShowVariablesWindow();
  else if (StatusNameIs(name, "CPU Info"))
    controller->ShowCPUInfoWindow();
  else if (StatusNameIs(name, "System Log"))
    controller->ShowSystemLogWindow();
}
