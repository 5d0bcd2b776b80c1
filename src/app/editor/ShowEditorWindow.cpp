// The show editor window: construction and opening, the active state, the offline shield,
// closing with the offline project's save-back, and the layout with its console area.
#include "editor/ShowEditorWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDialog>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QProgressDialog>
#include <QQuickWidget>
#include <QResizeEvent>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

#include <unistd.h>

#include "App.h"
#include "DebugExtensions.h"
#include "DelayedProgress.h"
#include "DialogPresenter.h"
#include "EditorWindowHandle.h"
#include "FileChooser.h"
#include "FileHelpers.h"
#include "FixtureResource.h"
#include "FunctionResource.h"
#include "ModalAnswer.h"
#include "PluginResource.h"
#include "PreferencesModule.h"
#include "ResourcePictures.h"
#include "RuntimeException.h"
#include "SharedDrawingContext.h"
#include "StringHelpers.h"
#include "VSShowConfig.h"
#include "VestroProjectArchiver.h"
#include "WorkingFolders.h"
#include "base/BackdropCanvas.h"
#include "base/SuperSpriteButton.h"
#include "controller/Vestro.h"
#include "dialogs/IdentifyWindow.h"
#include "dialogs/WindowShield.h"
#include "editor/ConsoleView.h"
#include "editor/FileOperationQueue.h"
#include "live/LiveRecords.h"
#include "menus/MainMenuBar.h"
#include "panels/EditorPanelView.h"
#include "panels/VSEditorPanel.h"
#include "sourcelist/SourceList.h"
#include "splitter/SmartSplitter.h"
#include "splitter/SplitterLayout.h"

namespace {
// Why the system would not let the file be written, in the system's words; empty when it would.
// It is written beside itself and renamed over the old one, so its folder must take new files;
// and a file made read-only is not replaced, so that its protection holds.
QString WriteRefusal(const QString& file) {
  const QFileInfo info(file);
  const QString folder = info.absolutePath();
  if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0) {
    const int error = errno;
    return QStringLiteral("Its folder \"") + folder + QStringLiteral("\" takes no new files: ") +
           QString::fromLocal8Bit(std::strerror(error)) + u'.';
  }
  if (info.exists() && ::access(QFile::encodeName(info.absoluteFilePath()).constData(), W_OK) != 0) {
    const int error = errno;
    return QStringLiteral("The file cannot be written: ") + QString::fromLocal8Bit(std::strerror(error)) + u'.';
  }
  return QString();
}
}  // namespace

namespace {
// Layout of the window at its design size of 800 by 600.
constexpr int kListWidth = 160;
// The least width a section's page keeps beside the section column: the widest page's own least
// width at a 12 point font (the cue list above the cue's properties, 549) fits in it.
constexpr int kPageWidth = 560;
constexpr int kSplitterTop = 419;
constexpr int kSplitterHeight = 10;
constexpr int kStatusHeight = 28;
constexpr int kMaxLimitMargin = 140;

qint64 PrefInt(const char* key, qint64 fallback) {
  PreferencesModule::Prefs* prefs = PreferencesModule::Preferences();
  return prefs ? prefs->IntegerValue(QLatin1String(key), fallback) : fallback;
}
void SetPrefInt(const char* key, qint64 value) {
  if (PreferencesModule::Prefs* prefs = PreferencesModule::Preferences())
    prefs->SetIntegerValue(QLatin1String(key), value);
}
bool PrefBool(const char* key, bool fallback) {
  PreferencesModule::Prefs* prefs = PreferencesModule::Preferences();
  return prefs ? prefs->BooleanValue(QLatin1String(key), fallback) : fallback;
}
void SetPrefBool(const char* key, bool value) {
  if (PreferencesModule::Prefs* prefs = PreferencesModule::Preferences())
    prefs->SetBooleanValue(QLatin1String(key), value);
}

QImage Picture(const char* name) { return ResourcePictures::Picture(QLatin1String(name)); }

// The working folder of a project whose file now holds all of it goes. One that cannot (its disk
// turned read-only) stays, let go: a later look finds the file holding it, and offers nothing.
void DropPackedWorkingFolder(const QString& show) {
  try {
    WorkingFolders::Remove(show);
  } catch (const FileExtensions::FileError& error) {
    DebugExtensions::Log(error.Message());
    WorkingFolders::Release(show);
  }
}

// Tells about `window`, which may be freed while the message is up: whether it still exists.
bool Tell(const QObject* window, const QString& message, const QString& explanation,
          MessageDialog::Icon icon = MessageDialog::Icon::Caution) {
  MessageDialog dialog;
  dialog.icon = icon;
  dialog.message = message;
  dialog.explanation = explanation;
  return DialogPresenter::AskAbout(window, dialog).has_value();
}
}  // namespace

const QList<quint32>& ShowEditorWindow::LiveCodes() {
  static const QList<quint32> codes = {LiveRecords::kSTAT};
  return codes;
}

ShowEditorWindow::ShowEditorWindow(Vestro* vestro, const QString& showPath, VSShowConfig* config, QWidget* parent)
    : QMainWindow(parent) {
  DebugExtensions::Assert(vestro != nullptr,
                          QStringLiteral("EditorWindow Constructor called without specifying a Vestro object"));
  if (!vestro) throw RuntimeException(QStringLiteral("EditorWindow needs a Vestro object"));
  if (!config) throw RuntimeException(QStringLiteral("EditorWindow needs the show configuration"));
  mVestro = vestro;
  mVestro->editorWindows.append(this);
  mHandle = new EditorWindowHandle(*this, *this);
  connect(this, &ShowEditorWindow::Closed, mHandle, &EditorWindowHandle::Closed);
  this->showPath = showPath;
  bundlePath = config->bundlePath();
  this->config = config;
  config->setParent(this);
  mQueue = new FileOperationQueue(*this, this);
  connect(mQueue, &FileOperationQueue::ItemEnded, this, [this] { ScheduleLeaveCheck(); });

  setAttribute(Qt::WA_DeleteOnClose);
  // Web panels draw through Qt Quick, which needs a native window made for it. A window made
  // without it is destroyed and made again when its first web panel appears: it jumps back to
  // where it opened and loses the focus. A hidden Qt Quick widget has it made so from the start.
  // Its pages may make web views before it is shown: the context they share is made first.
  SharedDrawingContext::Make();
  (new QQuickWidget(this))->hide();
  setObjectName(QStringLiteral("EditorWindow"));
  setWindowTitle(QStringLiteral("Vestro[*]"));
  resize(800, 600);
  setMinimumSize(800, 600);
  CreateControls();
  MainMenuBar::Install(this);
  Event_Opening();

  const qint64 width = PrefInt("EditorWindowPreferredWidth", -1);
  const qint64 height = PrefInt("EditorWindowPreferredHeight", -1);
  if (width > 0 && height > 0) resize(int(width), int(height));
  const qint64 splitter = PrefInt("SplitterPositionConsole", -1);
  if (splitter > 0) {
    mSplitter->setPosition(splitter);
    LayoutControls();
  }
  const bool active = mVestro->isRealDevice() && showPath.compare(mVestro->activeShowPath(), Qt::CaseInsensitive) == 0;
  mIsActive = !active;
  setIsActive(active);

  mFunctions = std::make_unique<FunctionResourceManager>(*this, false);
  mHandlers = std::make_unique<FunctionResourceManager>(*this, true);
  mPlugins = std::make_unique<PluginResourceManager>(*this);
  mFixtures = std::make_unique<FixtureResourceManager>(*this);
  mFixtures->Subscribe(nullptr);

  // The application may end while the window closes: its queue and the save-back finish first.
  if (QCoreApplication* application = QCoreApplication::instance())
    connect(application, &QCoreApplication::aboutToQuit, this, &ShowEditorWindow::FinishBeforeQuit);
}

int& ShowEditorWindow::QuitWaitMs() {
  static int wait = 60000;
  return wait;
}

void ShowEditorWindow::AbandonForQuit() {
  mAbandoned = true;
  (void)StopPacking();
}

bool ShowEditorWindow::packReplacingFile() const { return mPacking && mPackProgress && mPackProgress->replacing(); }

bool ShowEditorWindow::StopPacking() { return !mPacking || !mPackProgress || mPackProgress->Stop(); }

void ShowEditorWindow::KeepForSessionEnd(bool ending, std::function<void()> kept) {
  if (ending) AbandonForQuit();
  StoreShownPage(ending ? LeaveReason::Quit : LeaveReason::Save, [kept = std::move(kept)](bool) { kept(); });
}

void ShowEditorWindow::NoteGivenUp(const QString& what) {
  if (bundlePath.isEmpty()) return;
  // Unnoted, the work is still kept; only the offer cannot say what taking it gives up.
  if (QString error; !WorkingFolders::NoteGivenUp(StringExtensions::PlatformPath(showPath), what, &error))
    DebugExtensions::Log(QStringLiteral("Not noted in the working folder that %1 is given up: %2").arg(what, error));
}

void ShowEditorWindow::FinishBeforeQuit() {
  if (mClosed || mAbandoned) return;
  mQuitting = true;
  CloseWindow();
  if (mClosed) return;
  // The replies of the last queued operations arrive through the event loop, which is ending:
  // they are waited for here, each bounded by the file channel's own time-outs. A pack under way
  // is waited for whole, since the project's last changes are packed after it: nobody chose to
  // end without it (a quit from the menu asks, and a window it went on without waits for nothing).
  // The window may be freed inside the loop: the loop then ends and nothing of it is touched.
  QEventLoop loop;
  connect(this, &ShowEditorWindow::Closed, &loop, &QEventLoop::quit);
  connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
  QTimer limit;
  limit.setSingleShot(true);
  connect(&limit, &QTimer::timeout, this, [this, &loop, &limit] {
    if (mPacking)
      limit.start(QuitWaitMs());
    else
      loop.quit();
  });
  limit.start(QuitWaitMs());
  if (!mClosed && !ModalAnswer::About(this, [&loop] { loop.exec(); })) return;
  if (!mClosed && mQueue->idle()) FinishClosing();
}

ShowEditorWindow::~ShowEditorWindow() {
  // Before the window lets go of its device: the stop is for it.
  IdentifyWindow::EndOver(*this);
  // Stores answered from here on (their queue going with the window) have no window to tell.
  *mStoreListener = nullptr;
  // A window destroyed without closing (the application going away) still leaves its device.
  LeaveRegistries();
  if (App* app = App::Instance()) app->HandleEditorWindowClosed(this);
  // Its dialogs (the function picker) go while the window they read from is whole: once this body
  // has run, its members and bases are gone before its children are deleted.
  const QList<QDialog*> dialogs = findChildren<QDialog*>(Qt::FindDirectChildrenOnly);
  for (const QPointer<QDialog>& dialog : QList<QPointer<QDialog>>(dialogs.cbegin(), dialogs.cend()))
    delete dialog.data();
  for (const QPointer<VSEditorPanel>& panel : std::as_const(mPanelCache)) delete panel.data();
  // So do the pages shown: a page that goes asks its window for what it let go of (its list of
  // functions, its plugins), which only a whole window can answer.
  const QList<VSEditorPanel*> shown = findChildren<VSEditorPanel*>();
  for (const QPointer<VSEditorPanel>& panel : QList<QPointer<VSEditorPanel>>(shown.cbegin(), shown.cend()))
    delete panel.data();
  // What stands for the window goes while it is whole: a QPointer to it is null from here on,
  // before the window's members go.
  delete std::exchange(mHandle, nullptr);
}

bool ShowEditorWindow::isRealDevice() const { return mVestro && mVestro->isRealDevice(); }

FixtureResourceManager* ShowEditorWindow::fixtures() { return mFixtures.get(); }

void ShowEditorWindow::CreateControls() {
  mContent = new QWidget(this);
  setCentralWidget(mContent);

  mSourceList = new SourceList;
  mSourceList->setObjectName(QStringLiteral("SourceList"));
  mSourceList->Style = 2;
  // The column's width is fitted to the sections (FitSourceColumn); the rows scroll in its height.
  mSourceList->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  connect(mSourceList, &SourceList::SelectedItemChanged, this,
          [this](const SourceListItemPtr& item) { SourceList_SelectedItem(item); });
  connect(mSourceList, &SourceList::ClickedButton, this,
          [this](const SourceListItemPtr& item) { SourceList_ClickedButton(item); });
  connect(mSourceList, &SourceList::GotFocus, this, [this] { DontStealFocusFromCommandLine(); });

  mStatusIcon = new BackdropCanvas;
  mStatusIcon->setObjectName(QStringLiteral("StatusIcon"));
  mStatusIcon->setBackdrop(Picture("Bullet_Gray"));
  mStatusIcon->setMinimumSize(16, 16);
  mStatusIcon->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  mStatusLabel = new QLabel;
  mStatusLabel->setObjectName(QStringLiteral("StatusLabel"));
  // The status is shortened to the room beside the icon and the console button.
  mStatusLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  mStatusIcon->installEventFilter(this);
  mStatusLabel->installEventFilter(this);
  mConsoleToggleButton = new SuperSpriteButton;
  mConsoleToggleButton->setObjectName(QStringLiteral("ConsoleToggleButton"));
  mConsoleToggleButton->setToolTip(QStringLiteral("Show or hide the console"));
  mConsoleToggleButton->setSprite(Picture("Console_Toggle_Sprite_Normal"));
  mConsoleToggleButton->setDarkSprite(Picture("Console_Toggle_Sprite_Normal_Dark"));
  mConsoleToggleButton->setMinimumSize(24, 24);
  mConsoleToggleButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  connect(mConsoleToggleButton, &SuperSpriteButton::Action, this, [this] { ConsoleToggleButton_Action(); });

  // The sections on the left, the show's status under them.
  auto* sourceColumn = new QWidget;
  sourceColumn->setObjectName(QStringLiteral("SourceColumn"));
  sourceColumn->setMinimumWidth(kListWidth);
  sourceColumn->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  auto* column = new QVBoxLayout(sourceColumn);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(mSourceList, 1);
  auto* status = new QHBoxLayout;
  status->setContentsMargins(6, 2, 3, 2);
  status->setSpacing(4);
  status->addWidget(mStatusIcon);
  status->addWidget(mStatusLabel, 1);
  status->addWidget(mConsoleToggleButton);
  auto* statusRow = new QWidget;
  statusRow->setMinimumHeight(kStatusHeight);
  statusRow->setLayout(status);
  column->addWidget(statusRow);

  // The editor above the console, the splitter between them; the console keeps its height.
  mEditorArea = new QWidget;
  mEditorArea->setObjectName(QStringLiteral("EditorArea"));
  mEditorPanel = new EditorPanelView;
  mEditorPanel->setObjectName(QStringLiteral("EditorPanel"));
  mEditorPanel->setFocusPolicy(Qt::NoFocus);
  mEditorPanel->setNothingChosenText(NothingChosenText());
  mSplitter = new SmartSplitter(mEditorArea);
  mSplitter->setObjectName(QStringLiteral("Splitter"));
  mSplitter->MinLimit = 400;
  mSplitter->MaxLimit = 800;
  mSplitter->StopAtMinOffset = true;
  mSplitter->StopAtMaxOffset = true;
  mSplitter->HandleType = -1;
  connect(mSplitter, &SmartSplitter::UserMoved, this, [this] { Splitter_UserMoved(); });
  mConsole = new ConsoleView;
  auto* split = new SplitterLayout(mSplitter, Qt::Vertical, kSplitterTop, mEditorArea);
  split->setThickness(kSplitterHeight);
  split->setKeepAfterExtent(true);
  split->setBefore(mEditorPanel);
  split->setAfter(mConsole);

  auto* row = new QWidget;
  auto* columns = new QHBoxLayout(row);
  columns->setContentsMargins(0, 0, 0, 0);
  columns->setSpacing(0);
  columns->addWidget(sourceColumn);
  columns->addWidget(mEditorArea, 1);

  // The shield covers the whole window while the controller cannot be reached.
  mOfflineWindowShield = new WindowShield;
  mOfflineWindowShield->setObjectName(QStringLiteral("OfflineWindowShield"));
  mOfflineWindowShield->setMessage(QStringLiteral("Vestro Offline - Attempting to Reconnect\u2026"));
  auto* layers = new QGridLayout(mContent);
  layers->setContentsMargins(0, 0, 0, 0);
  layers->addWidget(row, 0, 0);
  layers->addWidget(mOfflineWindowShield, 0, 0);
  mOfflineWindowShield->hide();

  setTabOrder(mSourceList, mEditorPanel);
  LayoutControls();
  // Where the user was on the page, so that a leave that does not happen puts the focus back.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now && mEditorPanel->isAncestorOf(now)) mPageFocus = now;
  });
}

void ShowEditorWindow::Event_Opening() {
  DebugExtensions::Assert(mVestro != nullptr, QStringLiteral("EditorWindow attempting to open without Vestro object"));
  mConsole->setVestro(mVestro);
  mConsole->setEditorWindow(this);
  mEditorPanel->vestro = mVestro;
  mEditorPanel->editorWindow = this;
  AddMenuHandlers();
  BuildSourceList();
  RefreshCueStacks();
  mVestro->WebSocketObserverAdd(this, static_cast<EditorWindow*>(this), LiveCodes());
  WarningsChangedObserverAdd(this);
  ConfigLoadedHandler();
}

void ShowEditorWindow::ConfigLoadedHandler() {
  if (config && config->config()) ConfigChangedObserversNotify(*config->config());
  WarningsChangedObserversNotify();
}

void ShowEditorWindow::setIsActive(bool active) {
  if (active == mIsActive || mClosing) return;
  mIsActive = active;
  if (active) {
    ShowConsole(PrefBool("ConsoleVisible", false));
    mVestro->activeEditorWindow = this;
  } else {
    // Live views only work for the running show.
    if (mIsLiveViewShowing) mEditorPanel->ShowPanel(nullptr, QVariant());
    ShowConsole(false);
    if (mVestro->activeEditorWindow == this) mVestro->activeEditorWindow = nullptr;
  }
  UpdateWindowStatus();
  BuildSourceList();
  mSourceList->Rebuild();
  WarningsChangedObserversNotify();
  RefreshCueStacks();
  DelegatesNotify(this, QStringLiteral("ISACTIVE_CHANGED"), QVariant(active));
}

void ShowEditorWindow::HandleOnlineStatus(bool online) {
  mOfflineWindowShield->raise();
  mOfflineWindowShield->setVisible(!online);
  if (!online) mOfflineWindowShield->setFocus();
  mOnline = online;
  UpdateWindowStatus();
}

// ---------------------------------------------------------------------------------------------
// Closing

void ShowEditorWindow::closeEvent(QCloseEvent* event) {
  if (mClosed || mAbandoned) {
    QMainWindow::closeEvent(event);
    return;
  }
  event->ignore();
  CloseWindow();
}

void ShowEditorWindow::CloseWindow(LeaveReason reason) {
  if (mClosing) return;
  if (mCloseAsked) {
    // A quit asked while the close waits for its stores: a refusal now keeps the program too.
    if (reason == LeaveReason::Quit) QuitAwaitedClose();
    return;
  }
  mCloseAsked = true;
  StoreShownPage(reason, [this](bool stored) {
    mCloseAsked = false;
    // The application ending under the window leaves no way to keep the page: the close goes on.
    if (!stored && !mQuitting) {
      emit CloseCancelled();
      return;
    }
    // A save under way may still ask where the project goes (its file moved): the close waits
    // for its end with the window shown, and goes on only once the project was saved.
    if (mSaving && !mQuitting) {
      mCloseAfterSave = true;
      return;
    }
    BeginClosing();
  });
}

void ShowEditorWindow::BeginClosing() {
  if (mClosing) return;
  mClosing = true;
  mEditorPanel->ShowPanel(nullptr, QVariant());
  hide();
  if (mQueue->idle()) {
    FinishClosing();
    return;
  }
  connect(
      mQueue, &FileOperationQueue::Idle, this, [this] { FinishClosing(); }, Qt::QueuedConnection);
}

void ShowEditorWindow::LeaveRegistries() {
  if (!mVestro) return;
  mVestro->NotifyEditorWindowClosed(this);
  if (navigatorWindow) navigatorWindow->HandleEditorWindowClosedForVestro(mVestro);
  mVestro->WebSocketObserverRemove(this, LiveCodes());
  WarningsChangedObserverRemove(this);
  mVestro->httpAuthCache.clear();
  mVestro->httpUnlocked = false;
  mVestro->DequeueRequestsForListener(static_cast<VSWebDAVListener*>(this));
  LetGoOfRequests();
}

void ShowEditorWindow::FinishClosing() {
  // A save under way packs the same folder: the close goes on when it has ended.
  if (mClosed || mAbandoned || mSaving || !mQueue->idle()) return;
  disconnect(mQueue, &FileOperationQueue::Idle, this, nullptr);
  // The pages go before what they stand on: a page left a moment ago (freed later) or kept
  // would otherwise reach the managers after they have gone.
  QList<QPointer<VSEditorPanel>> pages;
  for (VSEditorPanel* page : findChildren<VSEditorPanel*>()) {
    bool outermost = true;
    for (QWidget* above = page->parentWidget(); above && outermost; above = above->parentWidget())
      outermost = !qobject_cast<VSEditorPanel*>(above);
    if (outermost) pages << page;
  }
  for (const QPointer<VSEditorPanel>& page : std::as_const(pages)) delete page.data();
  // Nothing reaches a window that has left: the managers and relays go before the device link.
  mFixtures.reset();
  mPlugins.reset();
  mHandlers.reset();
  mFunctions.reset();
  LeaveRegistries();
  if (bundlePath.isEmpty()) {
    ProjectSaved(true);
    return;
  }
  if (changed()) {
    SaveProjectBack();
    return;
  }
  DropPackedWorkingFolder(StringExtensions::PlatformPath(showPath));
  ProjectSaved(true);
}

void ShowEditorWindow::SaveProjectBack() {
  PackInto(bundlePath, [this](bool packed) { ProjectPacked(packed); });
}

ShowEditorWindow::PackFunction& ShowEditorWindow::PackJob() {
  static PackFunction job = [](const QString& folder, const QString& file,
                               VestroProjectArchiver::PackProgress& progress, QString* refusal) {
    return VestroProjectArchiver::PackProjectWithProgress(folder, file, progress, refusal);
  };
  return job;
}

void ShowEditorWindow::PackInto(const QString& destination, std::function<void(bool)> done, bool replaceChanged) {
  // The file holds what the folder held as the pack starts: should the program end abnormally
  // later, only what changed after that is offered back.
  mPackRefusal.clear();
  mPackCancelled = false;
  mPackFileSince = WorkingFolders::FileSince::Same;
  auto progress = std::make_shared<VestroProjectArchiver::PackProgress>();
  auto refusal = std::make_shared<QString>();
  auto fileSince = std::make_shared<WorkingFolders::FileSince>(WorkingFolders::FileSince::Same);
  // A newer file put in the window's file's place (saved on another computer, a backup restored)
  // is not packed over unasked.
  const bool guarded = !replaceChanged && destination == bundlePath;
  // A save asks before it writes anew a file moved or deleted meanwhile, unless the user was told
  // it would; a close, with no one to ask, writes it where it was, so that the changes are kept.
  const bool askIfGone = guarded && mSaving && !mWriteGoneFileAnew;
  auto pack = [job = PackJob(), folder = showPath, destination, progress, refusal, fileSince, guarded, askIfGone,
               since = QDateTime::currentDateTimeUtc(), changes = WorkingFolders::Changes(showPath)] {
    if (QFileInfo(destination).isDir()) {
      *refusal = QStringLiteral("A folder is where the file was, so nothing was written.");
      return false;
    }
    if (guarded) {
      *fileSince = WorkingFolders::SinceRecord(folder, destination).value_or(WorkingFolders::FileSince::Same);
      if (*fileSince == WorkingFolders::FileSince::Gone && askIfGone && !QFileInfo::exists(destination)) {
        *refusal = QStringLiteral("The file was moved or deleted, so nothing was written.");
        return false;
      }
      if (*fileSince == WorkingFolders::FileSince::Gone) *fileSince = WorkingFolders::FileSince::Same;
      if (*fileSince == WorkingFolders::FileSince::Changed || *fileSince == WorkingFolders::FileSince::Untold) {
        *refusal = *fileSince == WorkingFolders::FileSince::Changed
                       ? QStringLiteral(
                             "The file has changed since this show was opened from it or saved into it, "
                             "so it was left as it is.")
                       : QStringLiteral(
                             "Whether the file has changed since this show was opened from it cannot be "
                             "told, so it was left as it is.");
        return false;
      }
    }
    const bool packed = job(folder, destination, *progress, refusal.get());
    if (packed) WorkingFolders::Record(folder, destination, since, changes);
    // A write the system refused says why, in its words ("Permission denied").
    if (!packed && refusal->isEmpty() && !progress->cancelled) *refusal = WriteRefusal(destination);
    return packed;
  };
  if (mQuitting) {
    // Nothing else is shown any more: the pack runs here.
    const bool packed = pack();
    if (packed) mWriteGoneFileAnew = false;
    mPackRefusal = *refusal;
    mPackFileSince = *fileSince;
    done(packed);
    return;
  }
  // Packing a large project takes longer than the user interface may wait; the window's requests
  // wait for it (Forward), so the folder holds still while it is read. It runs where the program's
  // end does not wait for it: a pack hung on a dead file system ends with the program once the
  // user quits anyway, which stops it first unless its whole file already replaces the project file
  // (StopPacking), so the file keeps what it held and the folder its work.
  mPacking = true;
  // A save's pack of a large show takes a while: its progress shows with Cancel, which leaves the
  // file as it was. A close's has its window gone already, and nothing to go back to.
  QPointer<QProgressDialog> shown;
  if (mSaving) {
    shown = DelayedProgress::Start(
        QStringLiteral("Saving ") + QFileInfo(destination).fileName() + QStringLiteral("\u2026"), this);
    connect(shown, &QProgressDialog::canceled, this, [shown, progress] {
      (void)progress->Stop();
      if (shown) DelayedProgress::Dismiss(shown);
    });
  }
  mPackProgress = progress;
  auto* watcher = new QFutureWatcher<bool>(this);
  connect(watcher, &QFutureWatcher<bool>::finished, this,
          [this, watcher, shown, progress, refusal, fileSince, done = std::move(done)] {
            watcher->deleteLater();
            if (shown) DelayedProgress::Dismiss(shown);
            mPacking = false;
            mPackProgress.reset();
            const bool packed = watcher->result();
            if (packed) mWriteGoneFileAnew = false;
            // A pack that was whole before it heard the cancel has replaced the file.
            mPackCancelled = !packed && progress->cancelled;
            mPackRefusal = *refusal;
            mPackFileSince = *fileSince;
            done(packed);
          });
  watcher->setFuture(QtConcurrent::run(&WorkingFolders::Workers(), std::move(pack)));
}

void ShowEditorWindow::ProjectPacked(bool packed) {
  if (mAbandoned) return;
  if (packed) {
    setWindowModified(false);
    if (navigatorWindow) navigatorWindow->RefreshProjectList();
    DropPackedWorkingFolder(StringExtensions::PlatformPath(showPath));
  } else {
    // The folder holds the only copy of the changes: it stays, no longer held by the window, so
    // that opening the project offers them back.
    WorkingFolders::Release(StringExtensions::PlatformPath(showPath), true);
    if (!Tell(this, QStringLiteral("Unable to save changes to \"") + bundlePath + QStringLiteral("\"."),
              (mPackRefusal.isEmpty() ? QString() : mPackRefusal + u' ') +
                  QStringLiteral("Your changes are kept in the folder \"") + StringExtensions::PlatformPath(showPath) +
                  QStringLiteral("\". Open the project again to recover them."),
              MessageDialog::Icon::Stop))
      return;
  }
  ProjectSaved(packed);
}

void ShowEditorWindow::ProjectSaved(bool) {
  // Registered until now, so that the project is not opened again while its changes are written.
  if (App* app = App::Instance()) app->HandleEditorWindowClosed(this);
  mClosed = true;
  emit Closed();
  close();
}

// ---------------------------------------------------------------------------------------------
// Saving an offline project

void ShowEditorWindow::SaveProject() { SaveInto(bundlePath, false); }

void ShowEditorWindow::SaveProjectAs(const QString& destination) { SaveInto(destination, false); }

void ShowEditorWindow::SaveInto(const QString& destination, bool askToReplace) {
  if (bundlePath.isEmpty() || destination.isEmpty() || mClosing || mSaving) return;
  App* app = App::Instance();
  // The file itself by another path is a plain save.
  const QString target = FileExtensions::SameFile(destination, bundlePath) ? bundlePath : destination;
  if (target != bundlePath && app && app->ProjectFileTaken(target, this)) {
    // Two windows on one file would each pack over the other's saves.
    Tell(this, QStringLiteral("\"") + QFileInfo(target).fileName() + QStringLiteral("\" is open in another window."),
         QStringLiteral("Save the project under another name, or close the other window first."));
    return;
  }
  mSaving = true;
  if (target == bundlePath) {
    StoreAndPack(target);
    return;
  }
  if (app) app->SetEditorWindowSavingTo(this, target);
  // Another running Vestro Studio's window on it: a look at the working folders, on their pool (a
  // slow or hung disk never holds the interface). The file is this window's meanwhile.
  WorkingFolders::AskHeldByAnother(target, this, [this, target, askToReplace](bool held) {
    if (mAbandoned) return;
    if (mClosing) {
      SaveEnded(std::nullopt);
      return;
    }
    if (held) {
      if (Tell(this,
               QStringLiteral("\"") + QFileInfo(target).fileName() +
                   QStringLiteral("\" is open in another Vestro Studio."),
               QStringLiteral("Save the project under another name, or close it in the other Vestro Studio first.")))
        SaveEnded(std::nullopt);
      return;
    }
    if (askToReplace && QFileInfo::exists(target)) {
      MessageDialog dialog;
      dialog.icon = MessageDialog::Icon::Caution;
      dialog.message = StringExtensions::AlreadyExists(u'"' + QFileInfo(target).fileName() + u'"') +
                       QStringLiteral(" Do you want to replace it?");
      dialog.explanation = QStringLiteral("Replacing it overwrites its current contents.");
      dialog.actionCaption = QStringLiteral("Replace");
      dialog.cancelVisible = true;
      dialog.cancelDefault = true;
      const std::optional<DialogPresenter::Button> answer = DialogPresenter::AskAbout(this, dialog);
      if (!answer) return;
      if (*answer != DialogPresenter::Button::Action || mClosing || mAbandoned) {
        SaveEnded(std::nullopt);
        return;
      }
    }
    StoreAndPack(target);
  });
}

void ShowEditorWindow::StoreAndPack(const QString& target) {
  StoreShownPage(LeaveReason::Save, [this, target](bool stored) {
    if (!stored) {
      // The page keeps what it could not store and the project stays changed: nothing is packed.
      SaveEnded(false);
      return;
    }
    WhenQueueIdle([this, target] {
      const quint64 serial = mChangeSerial;
      PackInto(target, [this, target, serial](bool packed) { SaveFinished(target, serial, packed); });
    });
  });
}

void ShowEditorWindow::WhenQueueIdle(std::function<void()> step) {
  if (mQueue->idle()) {
    step();
    return;
  }
  // The queue as context: closing drops the window's own links to the queue's Idle signal.
  connect(
      mQueue, &FileOperationQueue::Idle, mQueue,
      [this, step = std::move(step)]() mutable { WhenQueueIdle(std::move(step)); },
      Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
}

void ShowEditorWindow::SaveFinished(const QString& destination, quint64 changeSerial, bool packed) {
  App* app = App::Instance();
  // The user chose another place for the project than its file: Save As's chooser follows.
  const auto saveElsewhere = [this] {
    ReleaseHeldRequests();
    // A close that waited goes on after the save to the place chosen; with none, it is off.
    const bool closeAfter = std::exchange(mCloseAfterSave, false);
    SaveEnded(false);
    if (!mClosing) ChooseSaveDestination();
    if (closeAfter && mSaving)
      mCloseAfterSave = true;
    else if (closeAfter)
      emit CloseCancelled();
  };
  if (packed) {
    if (destination != bundlePath) {
      // The window edits the new file from now on; the old one stays as it was last saved.
      if (app && mVestro) app->EditorWindowForShow(mVestro, bundlePath, destination);
      bundlePath = destination;
      if (NavigatorWindowBase* navigator = app ? app->OpenNavigatorWindow() : nullptr)
        navigator->AddFolderItemToProjectList(QFileInfo(destination), false);
    }
    // Changes asked for while the pack ran are not in the file yet.
    if (changeSerial == mChangeSerial) {
      setWindowModified(false);
      mSavedAt = QLocale().toString(QTime::currentTime(), QLocale::ShortFormat);
    }
    UpdateWindowStatus();
    if (navigatorWindow) navigatorWindow->RefreshProjectList();
  } else if (mPackCancelled) {
    // The user chose to stop it: the file is as it was, the changes still to be saved.
  } else if (mPackFileSince == WorkingFolders::FileSince::Gone) {
    // The user chooses: the file anew where it was, or another place.
    MessageDialog dialog;
    dialog.icon = MessageDialog::Icon::Caution;
    dialog.title = QStringLiteral("Project File Moved");
    dialog.message = QStringLiteral("\"") + QFileInfo(destination).fileName() +
                     QStringLiteral("\" was moved or deleted since this show was opened from it or saved into it.");
    dialog.explanation = QStringLiteral("Nothing was written yet. Save writes the project anew where the file was; "
                                        "Save As\u2026 puts it where you choose.");
    dialog.actionCaption = QStringLiteral("Save");
    dialog.alternateVisible = true;
    dialog.alternateCaption = QStringLiteral("Save As\u2026");
    dialog.cancelVisible = true;
    dialog.cancelDefault = true;
    const std::optional<DialogPresenter::Button> answer = DialogPresenter::AskAbout(this, dialog);
    if (!answer) return;
    if (*answer == DialogPresenter::Button::Action) {
      PackInto(
          destination,
          [this, destination, changeSerial](bool again) { SaveFinished(destination, changeSerial, again); }, true);
      return;
    }
    if (*answer == DialogPresenter::Button::Alternate) {
      saveElsewhere();
      return;
    }
  } else if (mPackFileSince == WorkingFolders::FileSince::Changed ||
             mPackFileSince == WorkingFolders::FileSince::Untold) {
    // The user chooses: the file as it is now, or the show.
    MessageDialog dialog;
    dialog.icon = MessageDialog::Icon::Caution;
    dialog.title = QStringLiteral("Project File Changed");
    dialog.message = mPackFileSince == WorkingFolders::FileSince::Changed
                         ? QStringLiteral("\"") + QFileInfo(destination).fileName() +
                               QStringLiteral("\" has changed since this show was opened from it or saved into it.")
                         : QStringLiteral("Whether \"") + QFileInfo(destination).fileName() +
                               QStringLiteral("\" has changed since this show was opened from it cannot be told.");
    dialog.explanation = QStringLiteral(
        "It may have been saved on another computer or restored from a backup. Replacing it loses what it holds now; "
        "Save As\u2026 keeps both.");
    dialog.actionCaption = QStringLiteral("Replace");
    dialog.alternateVisible = true;
    dialog.alternateCaption = QStringLiteral("Save As\u2026");
    dialog.cancelVisible = true;
    dialog.cancelDefault = true;
    const std::optional<DialogPresenter::Button> answer = DialogPresenter::AskAbout(this, dialog);
    if (!answer) return;
    if (*answer == DialogPresenter::Button::Action) {
      PackInto(
          destination,
          [this, destination, changeSerial](bool again) { SaveFinished(destination, changeSerial, again); }, true);
      return;
    }
    if (*answer == DialogPresenter::Button::Alternate) {
      saveElsewhere();
      return;
    }
  } else {
    // A folder in the file's place is said by the refusal, which names it.
    const QFileInfo there(destination);
    const QString left = there.isDir()      ? QString()
                         : there.exists()   ? QStringLiteral("The file was left as it was. ")
                                            : QStringLiteral("No file was written. ");
    if (!Tell(this, QStringLiteral("Unable to save changes to \"") + destination + QStringLiteral("\"."),
              (mPackRefusal.isEmpty() ? QString() : mPackRefusal + u' ') + left +
                  QStringLiteral("Your changes are kept while this window stays open."),
              MessageDialog::Icon::Stop))
      return;
  }
  // What was asked while the folder was packed runs now, in order.
  ReleaseHeldRequests();
  SaveEnded(packed);
}

void ShowEditorWindow::SaveEnded(std::optional<bool> saved) {
  mSaving = false;
  if (App* app = App::Instance()) app->SetEditorWindowSavingTo(this, QString());
  if (saved) emit Saved(*saved);
  // A close asked for while the save ran goes on now: one the application's end began at once,
  // and one that waited if the project was saved (else the window stays with its work), storing
  // first what was typed meanwhile.
  if (mClosing) {
    FinishClosing();
  } else if (std::exchange(mCloseAfterSave, false)) {
    if (saved.value_or(false))
      CloseWindow();
    else
      emit CloseCancelled();
  }
}

void ShowEditorWindow::ChooseSaveDestination() {
  FileChooser::Request request;
  request.title = QStringLiteral("Save As");
  request.prompt = QStringLiteral("Choose a name and location for the show project file:");
  request.actionCaption = QStringLiteral("Save");
  request.nameFilter = FileChooser::kProjectFilter;
  request.about = this;
  // The window asks about replacing a file itself, once it knows the file may be written at all.
  request.confirmOverwrite = false;
  // A project is saved as another beside itself first.
  if (!bundlePath.isEmpty()) request.startFolder = QFileInfo(bundlePath).absolutePath();
  std::optional<QString> destination = FileChooser::SaveFile(request, QFileInfo(bundlePath).fileName());
  if (!destination || destination->isEmpty()) return;
  if (StringExtensions::PathExtension(*destination).compare(QLatin1String("vs2"), Qt::CaseInsensitive) != 0)
    destination->append(QStringLiteral(".vs2"));
  // A file another window holds is refused, with the one message that says why; whether to
  // replace one is asked once it is known that it may be written at all.
  const QString target = QFileInfo(*destination).absoluteFilePath();
  SaveInto(target, true);
}

// ---------------------------------------------------------------------------------------------
// Layout and console area

void ShowEditorWindow::resizeEvent(QResizeEvent* event) {
  // The layouts have placed the controls; the splitter keeps its distance to the bottom edge,
  // within its limits.
  QMainWindow::resizeEvent(event);
  if (!mContent) return;
  if (event->size().width() != event->oldSize().width()) SizeSourceColumn();
  mSplitter->setMaxLimit(height() - kMaxLimitMargin);
  if (mSplitter->isVisible()) mSplitter->behave();
  SetPrefInt("SplitterPositionConsole", mSplitter->position());
  StoreWindowSize();
}

void ShowEditorWindow::StoreWindowSize() {
  if (!isVisible()) return;
  SetPrefInt("EditorWindowPreferredWidth", width());
  SetPrefInt("EditorWindowPreferredHeight", height());
}

void ShowEditorWindow::LayoutControls() {
  // Places the controls now, shown or not: the splitter measures what the layouts placed.
  if (!mContent) return;
  if (QLayout* window = layout()) window->activate();
  if (QLayout* content = mContent->layout()) content->activate();
  if (QLayout* row = mEditorArea->parentWidget()->layout()) row->activate();
  if (QLayout* area = mEditorArea->layout()) {
    area->invalidate();
    area->activate();
  }
}

void ShowEditorWindow::FitSourceColumn() {
  // Every section's name whole at the list's font (with the scroll bar the list shows at a low
  // window); a cue stack or zone of a long name is cut instead of widening the column further.
  mSourceList->Rebuild();
  SizeSourceColumn();
}

void ShowEditorWindow::SizeSourceColumn() {
  // The column takes the room its names need as far as the page keeps kPageWidth (and never more
  // than twice its design width); in less room the longer names end in "…".
  const int most = std::clamp(width() - kPageWidth, kListWidth, kListWidth * 2);
  const int wanted = std::clamp(mSourceList->sizeHint().width(), kListWidth, most);
  mSourceList->parentWidget()->setMinimumWidth(wanted);
}

void ShowEditorWindow::ShowConsole(bool show) {
  mConsoleShown = show;
  mConsoleToggleButton->setSprite(Picture(show ? "Console_Toggle_Sprite_Selected" : "Console_Toggle_Sprite_Normal"));
  mConsoleToggleButton->setDarkSprite(
      Picture(show ? "Console_Toggle_Sprite_Selected_Dark" : "Console_Toggle_Sprite_Normal_Dark"));
  mSplitter->setVisible(show);
  mConsole->setVisible(show);
  LayoutControls();
  if (show) {
    if (ConsoleContainerControl* console = mConsole->container()) console->setFocusField(-1);
  }
}

void ShowEditorWindow::ConsoleToggleButton_Action() {
  const bool hidden = mConsoleToggleButton->sprite().cacheKey() == Picture("Console_Toggle_Sprite_Normal").cacheKey();
  ShowConsole(hidden);
  SetPrefBool("ConsoleVisible", hidden);
}

bool ShowEditorWindow::_EditTalvic_Action() {
  if (!mConsoleToggleButton->isEnabled()) return true;
  ShowConsole(true);
  SetPrefBool("ConsoleVisible", true);
  if (ConsoleContainerControl* console = mConsole->container()) console->setFocusField(1);
  return true;
}

bool ShowEditorWindow::_EditJavaScript_Action() {
  if (!mConsoleToggleButton->isEnabled()) return true;
  ShowConsole(true);
  SetPrefBool("ConsoleVisible", true);
  if (ConsoleContainerControl* console = mConsole->container()) console->setFocusField(2);
  return true;
}

bool ShowEditorWindow::_EditHideConsole_Action() {
  if (!mConsoleToggleButton->isEnabled()) return true;
  ShowConsole(false);
  SetPrefBool("ConsoleVisible", false);
  return true;
}

void ShowEditorWindow::Splitter_UserMoved() { SetPrefInt("SplitterPositionConsole", mSplitter->position()); }

void ShowEditorWindow::DontStealFocusFromCommandLine() {
  // Two ticks of a sixtieth of a second.
  if (QDateTime::currentMSecsSinceEpoch() - commandLostFocusTime > 33) return;
  if (mConsole->isVisible()) {
    if (ConsoleContainerControl* console = mConsole->container()) console->setFocusField(-1);
  }
}
