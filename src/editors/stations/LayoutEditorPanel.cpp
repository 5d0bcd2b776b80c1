#include "LayoutEditorPanel.h"

#include <QBoxLayout>
#include <QJsonObject>
#include <QUrl>
#include <QWebEnginePage>
#include <algorithm>
#include <utility>

#include "EditorWindow.h"
#include "LayoutMessages.h"
#include "PendingStore.h"
#include "StationCommands.h"
#include "WebLibViewer.h"
#include "controller/Vestro.h"
#include "lists/VSPageMenu.h"
#include "lists/VSStationMenu.h"
#include "menus/WebViewEditing.h"
#include "transport/ListenerErrors.h"

namespace {
// The page keeps this title until it has drawn itself.
const QString kLayoutStartTitle = QStringLiteral("WebLib");
}  // namespace

LayoutEditorPanel::LayoutEditorPanel(QWidget* parent) : VSEditorPanel(parent) {
  resize(kDesignWidth, kDesignHeight);
  // The page draws the background; the panel has none of its own.
  setAutoFillBackground(false);
  mStationView = new WebLibViewer(this);
  // The viewer covers the whole panel, whatever size the owner gives it.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(mStationView);
  connect(mStationView, &WebLibViewer::Opening, this, &LayoutEditorPanel::StationView_Opening);
  connect(mStationView, &WebLibViewer::DocumentComplete, this, &LayoutEditorPanel::StationView_DocumentComplete);
  connect(mStationView, &QWebEngineView::titleChanged, this, &LayoutEditorPanel::StationView_TitleChanged);
  connect(mStationView, &WebLibViewer::WebLibMessage, this, &LayoutEditorPanel::HandleMessageFromWebLib);
  connect(mStationView->page(), &QWebEnginePage::renderProcessTerminated, this,
          &LayoutEditorPanel::StationView_RendererEnded);
  mSaveTimer.Watch(mStationView);
  connect(&mSaveTimer, &WebLibAnswerTimer::timeout, this, &LayoutEditorPanel::SavesTimedOut);
  connect(mStationView, &WebLibViewer::FileRequestsRunningChanged, this, [this] {
    if (saving()) mSaveRequestsRan = true;
  });
  WebViewEditing::Route(mStationView);
  VSEditorPanel::setVisible(false);
}

LayoutEditorPanel::~LayoutEditorPanel() {
  // The viewer goes after this object: its last signals must not reach it.
  mStationView->disconnect(this);
  mStationView->page()->disconnect(this);
  mSaveTimer.stop();
  for (const std::shared_ptr<PendingStore>& save : std::as_const(mSaves))
    if (save)
      save->Answer(ListenerErrors::kNotHandedOver, false,
                   QStringLiteral("The layout editor closed before the page had stored the layout."));
}

void LayoutEditorPanel::ShowPage(qint64 station, qint64 page) {
  const bool changed = station != mStation || page != mPage;
  mStation = station;
  mPage = page;
  // Before the first load the numbers wait: the completed load asks for the layout then.
  if (changed && mDocumentIsComplete && mParentPanel) mParentPanel->RequestLoadLayoutFile();
}

void LayoutEditorPanel::setNextButtonID(qint64 id) {
  // A page still loading is told with the "editLayout" its load asks for.
  if (mDocumentIsComplete)
    mStationView->SendMessage(QStringLiteral("nextButtonID"),
                              {QJsonObject{{QStringLiteral("buttonID"), id}}.toVariantMap()});
}

void LayoutEditorPanel::DoApply() {
  EditorWindow* window = mStationView->editorWindow();
  const QString failure =
      mPage > 0 ? QStringLiteral("The layout of page %1 of station %2 could not be stored.").arg(mPage).arg(mStation)
                : QStringLiteral("The layout of station %1 could not be stored.").arg(mStation);
  // Without a window nothing is counted, yet the page's answer to it comes in its turn.
  mSaves.append(window ? window->BeginStore(failure) : nullptr);
  if (saving() && !mSaveTimer.isActive()) mSaveTimer.start();
  mStationView->SendMessage(QStringLiteral("saveLayout"));
}

bool LayoutEditorPanel::saving() const {
  return std::any_of(mSaves.cbegin(), mSaves.cend(), [](const std::shared_ptr<PendingStore>& save) { return save; });
}

std::shared_ptr<PendingStore> LayoutEditorPanel::TakeSave() {
  const std::shared_ptr<PendingStore> save = mSaves.isEmpty() ? nullptr : mSaves.takeFirst();
  // The next save has the page's whole time from now on.
  if (saving()) {
    mSaveTimer.start();
  } else {
    mSaveTimer.stop();
    mSaveRequestsRan = false;
  }
  return save;
}

void LayoutEditorPanel::SavesTimedOut() {
  // Were the page's requests out meanwhile, the layout may have arrived before the page stopped.
  const QString detail =
      std::exchange(mSaveRequestsRan, false)
          ? QStringLiteral("The layout editor stopped answering while it stored the layout and gave no answer for %1, "
                           "so it is not known whether the layout arrived.")
                .arg(WebLibAnswerTimer::LimitText())
          : QStringLiteral("The layout editor did not answer within %1 and has stored nothing of the layout so far.")
                .arg(WebLibAnswerTimer::LimitText());
  QList<std::shared_ptr<PendingStore>> open;
  for (std::shared_ptr<PendingStore>& save : mSaves)
    if (save) open.append(std::exchange(save, nullptr));
  const bool kept = mPageTouched;
  emit LayoutNotSaved(this);
  for (const std::shared_ptr<PendingStore>& save : std::as_const(open))
    save->Answer(ListenerErrors::kNotHandedOver, kept, detail);
}

void LayoutEditorPanel::StationView_RendererEnded() {
  const QList<std::shared_ptr<PendingStore>> saves = std::exchange(mSaves, {});
  mSaveTimer.stop();
  mSaveRequestsRan = false;
  // What the page held is gone with it; a fresh page shows the stored layout.
  mPageTouched = false;
  if (Visible()) emit Touched(this, false);
  mStationView->reload();
  for (const std::shared_ptr<PendingStore>& save : saves)
    if (save)
      save->Answer(ListenerErrors::kNotHandedOver, false,
                   QStringLiteral("The layout editor stopped before it had stored the layout; its changes are lost."));
}

void LayoutEditorPanel::DoRevert() {
  mStationView->SendMessage(QStringLiteral("revertLayout"));
  mPageTouched = false;
  emit Touched(this, false);
}

void LayoutEditorPanel::StationView_Opening() { mStationView->hide(); }

void LayoutEditorPanel::StationView_DocumentComplete() {
  mDocumentIsComplete = true;
  if (mParentPanel) mParentPanel->RequestLoadLayoutFile();
}

void LayoutEditorPanel::StationView_TitleChanged(const QString& title) {
  // Until a document names itself the engine gives its address as the title: no sign of the page.
  const QString scheme = QUrl(title).scheme();
  const bool address = scheme == QLatin1String("file") || scheme == QLatin1String("data") ||
                       scheme == QLatin1String("about") || scheme == QLatin1String("qrc");
  if (title != kLayoutStartTitle && !title.isEmpty() && !address && mStationView->isHidden()) mStationView->show();
}

QString LayoutEditorPanel::ReloadCommand(qint64 station, qint64 page) {
  return StationCommands::LoadPage(station, page).value_or(QString::fromLatin1(StationCommands::kLoadStations));
}

void LayoutEditorPanel::HandleMessageFromWebLib(const QString& name, const QJsonValue& data) {
  // A number past the records' range is refused here, and the page is told why.
  const auto number = [this, &data](const char* member, const QString& undone) {
    const LayoutMessages::RecordNumber read = LayoutMessages::RecordMember(data, QString::fromLatin1(member), undone);
    if (!read.refusal.isEmpty()) mStationView->SendMessage(QStringLiteral("error"), {read.refusal});
    return read.number;
  };
  if (name == QLatin1String("touchedChanged")) {
    // Without an object there is no state to report; an object without "value" reports false.
    if (data.isObject()) {
      mPageTouched = LayoutMessages::TouchedValue(data);
      emit Touched(this, mPageTouched);
    }
  } else if (name == QLatin1String("layoutSaved")) {
    // Sent whatever the controller's state; an unreachable one simply gets nothing.
    if (Vestro* device = vestro()) device->SendTalvic(ReloadCommand(mStation, mPage), nullptr, QVariant(), -1);
    const std::shared_ptr<PendingStore> save = TakeSave();
    emit LayoutSaved(this);
    if (save) save->Answer(ListenerErrors::kNone);
  } else if (name == QLatin1String("layoutNotSaved")) {
    // The request's own number; a failure before any request (none, or the viewer's own below 1)
    // is one that could not start.
    const qint64 code =
        LayoutMessages::PositiveMember(data, QStringLiteral("code")).value_or(ListenerErrors::kRequestNotAccepted);
    const std::shared_ptr<PendingStore> save = TakeSave();
    emit LayoutNotSaved(this);
    if (save) save->Answer(code, true);
  } else if (name == QLatin1String("createButtonResource")) {
    if (const auto button = number("buttonID", QStringLiteral("made"))) emit AddButtonResource(this, *button);
  } else if (name == QLatin1String("deleteButtonResource")) {
    if (const auto button = number("buttonID", QStringLiteral("deleted"))) emit DeleteButtonResource(this, *button);
  } else if (name == QLatin1String("showButton")) {
    if (const auto button = number("buttonID", QStringLiteral("shown"))) emit LinkToButton(this, *button);
  } else if (name == QLatin1String("showStation")) {
    const auto station = number("stationID", QStringLiteral("shown"));
    if (station && mParentPanel && mParentPanel->StationMenu()) mParentPanel->StationMenu()->SelectRowWithID(*station);
  } else if (name == QLatin1String("showPage")) {
    const auto page = number("pageID", QStringLiteral("shown"));
    if (page && mParentPanel && mParentPanel->PageMenu()) mParentPanel->PageMenu()->SelectRowWithID(*page);
  }
}
