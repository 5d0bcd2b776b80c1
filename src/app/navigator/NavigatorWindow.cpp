// The navigator's form: its controls and their places, the splitter between the two lists, the
// focus rings, the size, splitter position and column widths kept from one run to the next, and
// the rule that closing the navigator quits the application.
#include "navigator/NavigatorWindow.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDir>
#include <QGridLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "AppIdentity.h"
#include "PreferencesModule.h"
#include "catalogue/Device.h"
#include "controller/Vestro.h"
#include "decorations/DrawnDecorations.h"
#include "devicelist/VSDeviceListBox.h"
#include "devicelist/VSProjectListBox.h"
#include "dialogs/IdentifyWindow.h"
#include "discovery/DeviceManager.h"
#include "menus/MainMenuBar.h"
#include "menus/MenuDispatcher.h"
#include "navigator/NavigatorToolbar.h"
#include "splitter/SmartSplitter.h"
#include "splitter/SplitterLayout.h"

namespace {
const QString kPreferredWidth = QStringLiteral("NavigatorPreferredWidth");
const QString kPreferredHeight = QStringLiteral("NavigatorPreferredHeight");
const QString kSplitterPosition = QStringLiteral("SplitterPositionNav");
const QString kColumnWidths = QStringLiteral("NavigatorColumnWidths");
const QString kProjectFiles = QStringLiteral("ProjectFiles");

// The space around the lists, and the width of the focus band drawn around a focused list.
constexpr int kEdge = 16;
constexpr int kTopEdge = 8;
constexpr int kRingWidth = 3;
// What the splitter leaves of a list at its limits.
constexpr int kListRoom = 30;

// A list's area: its bold caption above it, and the list inside the band its focus ring draws
// (the ring lies under the list; only the band around it shows).
QWidget* ListArea(QLabel* caption, FocusRing* ring, SuperListBox* list, QWidget* parent) {
  auto* area = new QWidget(parent);
  auto* column = new QVBoxLayout(area);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(1);
  caption->setContentsMargins(kRingWidth, 0, 0, 0);
  column->addWidget(caption);
  auto* band = new QWidget(area);
  auto* grid = new QGridLayout(band);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  for (const int edge : {0, 2}) {
    grid->setRowMinimumHeight(edge, kRingWidth);
    grid->setColumnMinimumWidth(edge, kRingWidth);
  }
  grid->setRowStretch(1, 1);
  grid->setColumnStretch(1, 1);
  grid->addWidget(ring, 0, 0, 3, 3);
  grid->addWidget(list, 1, 1);
  // The list's minimum: its heading and two rows.
  list->setMinimumHeight(60);
  column->addWidget(band, 1);
  return area;
}

PreferencesModule::Prefs* NavigatorPrefs() { return PreferencesModule::Preferences(); }

QLabel* BoldLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  label->setTextInteractionFlags(Qt::NoTextInteraction);
  return label;
}

// The columns' widths as shares of the list's width, in the list's own notation.
QString PercentWidths(const SuperListBox& list) {
  const double total = std::max(1, list.viewport()->width());
  QStringList fields;
  for (int column = 0; column < list.columnCount(); ++column)
    fields << QString::number(100.0 * list.columnWidth(column) / total, 'f', 1) + QLatin1Char('%');
  return fields.join(QLatin1Char(','));
}

// The object is the list or its viewport (which receives the list's mouse events).
bool IsList(const QObject* object, const SuperListBox* list) {
  return list && object && (object == list || object == list->viewport());
}

void SetUpList(SuperListBox* list) {
  list->setFrameShape(QFrame::StyledPanel);
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->SetDefaultRowHeight(18);
  list->setAttribute(Qt::WA_MacShowFocusRect, false);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setDragEnabled(true);
  list->dragRealImage = true;
  list->setContextMenuPolicy(Qt::DefaultContextMenu);
}
}  // namespace

NavigatorWindow::NavigatorWindow(QWidget* parent) : QMainWindow(parent) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("NavigatorWindow"));
  setWindowTitle(QStringLiteral("Vestro Navigator"));
  // The close box stays: closing the navigator quits the application, which a user expects of
  // the main window here.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  MainMenuBar::Install(this);
  CreateControls();
  AddMenuHandlers();
  Event_Opening();
}

NavigatorWindow::~NavigatorWindow() {
  // Before the list closes: the stop is for its selected rows.
  IdentifyWindow::EndOver(*this);
  if (!mClosed) Event_Closing();
  // Replies still on their way must not reach a window that is gone.
  for (Device* device : ListedDevices()) {
    if (auto* vestro = qobject_cast<Vestro*>(device))
      vestro->DequeueRequestsForListener(static_cast<VSHTTPListener*>(this));
  }
  VSWebDAVSocket::CancelRequestsForListener(this);
}

QList<Device*> NavigatorWindow::ListedDevices() {
  QList<Device*> devices;
  if (!mDeviceList) return devices;
  for (qint64 row = 0; row < mDeviceList->RowCount(); ++row) {
    if (Device* device = mDeviceList->rowData(row)->device) devices.append(device);
  }
  return devices;
}

void NavigatorWindow::CreateControls() {
  mToolbar = new NavigatorToolbar(this);
  addToolBar(Qt::TopToolBarArea, mToolbar);
  connect(mToolbar, &NavigatorToolbar::Pressed, this, [this](const QString& name) { WindowToolbar_Pressed(name); });

  mContent = new QWidget(this);
  mContent->setObjectName(QStringLiteral("NavigatorContent"));
  setCentralWidget(mContent);

  mDeviceList = new VSDeviceListBox(nullptr, nullptr);
  SetUpList(mDeviceList);
  mDeviceList->setAccessibleName(QStringLiteral("Online Devices"));
  mProjectList = new VSProjectListBox(nullptr);
  SetUpList(mProjectList);
  mProjectList->setAccessibleName(QStringLiteral("Offline Project Files"));
  mDeviceFocusRing = new FocusRing;
  mProjectFocusRing = new FocusRing;
  for (FocusRing* ring : {mProjectFocusRing, mDeviceFocusRing}) {
    ring->setFocusPolicy(Qt::NoFocus);
    ring->setAttribute(Qt::WA_TransparentForMouseEvents);
    ring->hide();
  }
  mOnlineLabel = BoldLabel(QStringLiteral("Online Devices"), nullptr);
  mOfflineLabel = BoldLabel(QStringLiteral("Offline Project Files"), nullptr);

  // The devices above the bar, the projects below it; the projects take what the window grows.
  mSplitter = new SmartSplitter(mContent);
  auto* layout = new SplitterLayout(mSplitter, Qt::Vertical, kSplitterTop, mContent);
  layout->setContentsMargins(kEdge - kRingWidth, kTopEdge, kEdge - kRingWidth, kEdge - kRingWidth);
  layout->setBefore(ListArea(mOnlineLabel, mDeviceFocusRing, mDeviceList, mContent));
  layout->setAfter(ListArea(mOfflineLabel, mProjectFocusRing, mProjectList, mContent));
  mSplitter->MinLimit = 100;
  mSplitter->MaxLimit = 300;
  mSplitter->MinLimitOffset = 0;
  mSplitter->MaxLimitOffset = 0;
  mSplitter->StopAtMinOffset = true;
  mSplitter->StopAtMaxOffset = true;
  mSplitter->DisableLiveDrag = false;
  mSplitter->StayProportional = false;
  mSplitter->HandleType = -1;
  mSplitter->handleCount = 0;
  mSplitter->showWarningsDialogs = false;
  mSplitter->setFocusPolicy(Qt::NoFocus);
  connect(mSplitter, &SmartSplitter::Opening, this, [this] {
    // The two areas: the one above grows and the one below shrinks as the bar goes down.
    for (QWidget* area : {mDeviceList->parentWidget()->parentWidget(), mProjectList->parentWidget()->parentWidget()}) {
      mSplitter->attach(area);
      mSplitter->setAttachedControlBehavior(area, 1);
    }
    // Each list keeps its heading and a row in view.
    mSplitter->setMinLimitOffset(kListRoom);
    mSplitter->setMaxLimitOffset(kListRoom);
  });
  connect(mSplitter, &SmartSplitter::UserMoved, this, [this] { Splitter_UserMoved(); });

  // Keyboard order: the two lists; labels, rings and the splitter take no focus.
  for (QWidget* passive : std::initializer_list<QWidget*>{mOnlineLabel, mOfflineLabel})
    passive->setFocusPolicy(Qt::NoFocus);
  setTabOrder(mDeviceList, mProjectList);

  // Device list events.
  connect(mDeviceList, &VSDeviceListBox::ListOpening, this, [this] {
    const QString widths = NavigatorPrefs() ? NavigatorPrefs()->StringValue(kColumnWidths, QString()) : QString();
    mDeviceList->SetColumnWidths(widths.isEmpty() ? QString::fromLatin1(kDeviceColumnWidths) : widths);
  });
  connect(mDeviceList, &VSDeviceListBox::ListClosing, this, [this] {
    if (NavigatorPrefs()) NavigatorPrefs()->SetStringValue(kColumnWidths, PercentWidths(*mDeviceList));
  });
  connect(mDeviceList, &SuperListBox::UserChanged, this, [this] { EnableToolbarItems(); });
  connect(mDeviceList, &SuperListBox::DoublePressed, this, [this] { DoEditSelectedDevices(); });
  connect(mDeviceList, &VSDeviceListBox::DeleteShow, this, [this] { DeviceList_DeleteShow(); });
  connect(mDeviceList, &VSDeviceListBox::ToolbarItemsMayNeedUpdating, this, [this] { EnableToolbarItems(); });
  mDeviceList->KeyDown = [this](const QString& key) { return DeviceList_KeyDown(key); };
  mDeviceList->DragRow = [this](QDrag& drag, qint64 row) { return DeviceList_DragRow(drag, row); };
  mDeviceList->DragEnterRefused = [](const QMimeData* data) { return !VSDeviceListBox::ShouldAcceptDrag(data); };
  mDeviceList->DropObject = [this](const QMimeData* data) { DeviceList_DropObject(data); };
  // Widths the user drags stay through later resizes of the window, as shares of the list.
  // Applying the shares resizes the sections again: that is no drag of the user's.
  connect(mDeviceList, &SuperListBox::ColumnResized, this, [this, applying = false]() mutable {
    if (applying) return;
    const QScopedValueRollback<bool> inside(applying, true);
    mDeviceList->SetColumnWidths(PercentWidths(*mDeviceList));
  });

  // Project list events.
  connect(mProjectList, &VSProjectListBox::ListOpening, this,
          [this] { mProjectList->SetColumnWidths(QString::fromLatin1(kProjectColumnWidths)); });
  connect(mProjectList, &SuperListBox::DoublePressed, this, [this] { DoEditSelectedProjects(); });
  // Open Show opens a selected project too.
  connect(mProjectList, &SuperListBox::UserChanged, this, [this] { EnableToolbarItems(); });
  mProjectList->KeyDown = [this](const QString& key) { return ProjectList_KeyDown(key); };
  mProjectList->DragRow = [this](QDrag& drag, qint64 row) { return ProjectList_DragRow(drag, row); };
  mProjectList->DragEnterRefused = [](const QMimeData* data) { return !VSProjectListBox::ShouldAcceptDrag(data); };
  mProjectList->DragOverRefused = [](const QMimeData* data) { return !VSProjectListBox::ShouldAcceptDrag(data); };
  mProjectList->DropObject = [this](const QMimeData* data) { ProjectList_DropObject(data); };

  for (SuperListBox* list : std::initializer_list<SuperListBox*>{mDeviceList, mProjectList}) {
    list->installEventFilter(this);
    list->viewport()->installEventFilter(this);
  }
  mDeviceList->SetColumnWidths(QString::fromLatin1(kDeviceColumnWidths));
  mProjectList->SetColumnWidths(QString::fromLatin1(kProjectColumnWidths));
  mContent->installEventFilter(this);
}

void NavigatorWindow::Event_Opening() {
  // The window around the content of the form's size: the menu bar and the toolbar above it.
  // Measured with the captions, however the toolbar shows its buttons at this moment.
  const QSize toolbar = mToolbar->CaptionedSize();
  const QSize chrome(0, menuBar()->sizeHint().height() + toolbar.height());
  setMinimumSize(QSize(kMinimumWidth, kMinimumHeight) + chrome);
  // The design width, or the toolbar's when its captions in the user's font need more: the toolbar
  // shows every button with its caption at the default size.
  resize(QSize(std::max(kDefaultWidth, toolbar.width()), kDefaultHeight) + chrome);
  move(kLeft, kTop);
  // The lists take their places before the splitter first measures them.
  layout()->activate();
  mContent->layout()->activate();
  const qint64 width = NavigatorPrefs() ? NavigatorPrefs()->IntegerValue(kPreferredWidth, -1) : -1;
  const qint64 height = NavigatorPrefs() ? NavigatorPrefs()->IntegerValue(kPreferredHeight, -1) : -1;
  if (width != -1 && height != -1) resize(int(width), int(height));
  mDeviceList->Open();
  mProjectList->Open();
  RestoreProjectList();
  const qint64 position = NavigatorPrefs() ? NavigatorPrefs()->IntegerValue(kSplitterPosition, -1) : -1;
  Event_Resized();
  if (position > 0) mSplitter->setPosition(position);
  EnableToolbarItems();
  AppearanceListeners::Add(this);
  mOpened = true;
}

void NavigatorWindow::RestoreProjectList() {
  if (PreferencesModule::Prefs* prefs = NavigatorPrefs()) {
    QStringList paths;
    try {
      paths = prefs->StringArrayValue(kProjectFiles);
    } catch (const PreferencesModule::PreferenceTypeException&) {
      // A list written by something else: the projects are added again by the user.
    }
    // A project whose file is gone (a drive not mounted) stays listed: it may come back.
    for (const QString& path : paths) mProjectList->AddProjectToList(QFileInfo(QDir::fromNativeSeparators(path)));
  }
  // Stored at once and whole, not at quit: a crash must not lose a project the user added.
  connect(mProjectList, &VSProjectListBox::ProjectsChanged, this, [this] {
    PreferencesModule::Prefs* prefs = NavigatorPrefs();
    if (!prefs) return;
    prefs->SetStringArrayValue(kProjectFiles, mProjectList->ProjectPaths());
    prefs->Save();
  });
}

void NavigatorWindow::Event_Closing() {
  mClosed = true;
  if (NavigatorPrefs() && width() >= minimumWidth() && height() >= minimumHeight()) {
    NavigatorPrefs()->SetIntegerValue(kPreferredWidth, width());
    NavigatorPrefs()->SetIntegerValue(kPreferredHeight, height());
  }
  mDeviceList->Close();
  AppearanceListeners::Remove(this);
}

void NavigatorWindow::closeEvent(QCloseEvent* event) {
  // Closing the navigator ends the application: the quit closes every window, this one too.
  App* app = App::Instance();
  if (!mQuitting && app && !QCoreApplication::closingDown()) {
    mQuitting = true;
    event->ignore();
    const QPointer<NavigatorWindow> self(this);
    QTimer::singleShot(0, qApp, [self] {
      if (QAction* quit = MainMenuBar::Item(QStringLiteral("FileQuit"))) quit->trigger();
      // Another window refused to close: the navigator stays, and may ask again.
      if (self) self->mQuitting = false;
    });
    return;
  }
  if (!mClosed) Event_Closing();
  QMainWindow::closeEvent(event);
}

void NavigatorWindow::Event_Resized() {
  // The project list's bottom edge, as the layout places it at the content's size.
  const int listBottom = mContent->height() - kEdge;
  mSplitter->setMaxLimit(qint64(listBottom) - 100);
  mSplitter->behave();
}

void NavigatorWindow::Splitter_UserMoved() {
  if (NavigatorPrefs()) NavigatorPrefs()->SetIntegerValue(kSplitterPosition, mSplitter->position());
}

void NavigatorWindow::DeviceList_FocusReceived() {
  mProjectList->setSelectedRow(-1);
  EnableToolbarItems();
  mDeviceFocusRing->show();
}

void NavigatorWindow::ProjectList_FocusReceived() {
  mDeviceList->setSelectedRow(-1);
  EnableToolbarItems();
  mProjectFocusRing->show();
}

QWidget* NavigatorWindow::FocusedList() const {
  // The window's own focus: menu commands and tests may ask while another window is in front.
  QWidget* focus = focusWidget();
  if (focus == mDeviceList || (focus && mDeviceList->isAncestorOf(focus))) return mDeviceList;
  if (focus == mProjectList || (focus && mProjectList->isAncestorOf(focus))) return mProjectList;
  return nullptr;
}

bool NavigatorWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == mContent && event->type() == QEvent::Resize) {
    if (mOpened) Event_Resized();
  } else if (IsList(watched, mDeviceList) || IsList(watched, mProjectList)) {
    const bool device = IsList(watched, mDeviceList);
    switch (event->type()) {
      case QEvent::FocusIn:
        device ? DeviceList_FocusReceived() : ProjectList_FocusReceived();
        break;
      case QEvent::FocusOut:
        (device ? mDeviceFocusRing : mProjectFocusRing)->hide();
        break;
      case QEvent::ContextMenu: {
        auto* menuEvent = static_cast<QContextMenuEvent*>(event);
        QMenu* menu = device ? DeviceList_ConstructContextualMenu(this) : ProjectList_ConstructContextualMenu(this);
        menu->popup(menuEvent->globalPos());
        return true;
      }
      default:
        break;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}
