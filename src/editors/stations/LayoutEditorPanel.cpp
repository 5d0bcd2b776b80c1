#include "LayoutEditorPanel.h"

#include <QBoxLayout>
#include <QUrl>
#include <QWebEnginePage>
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
  WebViewEditing::Route(mStationView);
  VSEditorPanel::setVisible(false);
}

LayoutEditorPanel::~LayoutEditorPanel() {
  // The viewer goes after this object: its last signals must not reach it.
  mStationView->disconnect(this);
  mStationView->page()->disconnect(this);
  for (const std::shared_ptr<PendingStore>& save : std::as_const(mSaves))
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

void LayoutEditorPanel::DoApply() {
  if (EditorWindow* window = mStationView->editorWindow()) {
    mSaves.append(window->BeginStore(
        mPage > 0 ? QStringLiteral("The layout of page %1 of station %2 could not be stored.").arg(mPage).arg(mStation)
                  : QStringLiteral("The layout of station %1 could not be stored.").arg(mStation)));
  }
  mStationView->SendMessage(QStringLiteral("saveLayout"));
}

std::shared_ptr<PendingStore> LayoutEditorPanel::TakeSave() { return mSaves.isEmpty() ? nullptr : mSaves.takeFirst(); }

void LayoutEditorPanel::StationView_RendererEnded() {
  const QList<std::shared_ptr<PendingStore>> saves = std::exchange(mSaves, {});
  // What the page held is gone with it; a fresh page shows the stored layout.
  if (Visible()) emit Touched(this, false);
  mStationView->reload();
  for (const std::shared_ptr<PendingStore>& save : saves)
    save->Answer(ListenerErrors::kNotHandedOver, false,
                 QStringLiteral("The layout editor stopped before it had stored the layout; its changes are lost."));
}

void LayoutEditorPanel::DoRevert() {
  mStationView->SendMessage(QStringLiteral("revertLayout"));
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
  const auto number = [&data](const char* member) {
    return LayoutMessages::PositiveMember(data, QString::fromLatin1(member));
  };
  if (name == QLatin1String("touchedChanged")) {
    // Without an object there is no state to report; an object without "value" reports false.
    if (data.isObject()) emit Touched(this, LayoutMessages::TouchedValue(data));
  } else if (name == QLatin1String("layoutSaved")) {
    // Sent whatever the controller's state; an unreachable one simply gets nothing.
    if (Vestro* device = vestro()) device->SendTalvic(ReloadCommand(mStation, mPage), nullptr, QVariant(), -1);
    const std::shared_ptr<PendingStore> save = TakeSave();
    emit LayoutSaved(this);
    if (save) save->Answer(ListenerErrors::kNone);
  } else if (name == QLatin1String("layoutNotSaved")) {
    // The request's own number; a failure before any request (none, or the viewer's own below 1)
    // is one that could not start.
    const qint64 code = number("code").value_or(ListenerErrors::kRequestNotAccepted);
    const std::shared_ptr<PendingStore> save = TakeSave();
    emit LayoutNotSaved(this);
    if (save) save->Answer(code, true);
  } else if (name == QLatin1String("createButtonResource")) {
    if (const auto button = number("buttonID")) emit AddButtonResource(this, *button);
  } else if (name == QLatin1String("deleteButtonResource")) {
    if (const auto button = number("buttonID")) emit DeleteButtonResource(this, *button);
  } else if (name == QLatin1String("showButton")) {
    if (const auto button = number("buttonID")) emit LinkToButton(this, *button);
  } else if (name == QLatin1String("showStation")) {
    const auto station = number("stationID");
    if (station && mParentPanel && mParentPanel->StationMenu()) mParentPanel->StationMenu()->SelectRowWithID(*station);
  } else if (name == QLatin1String("showPage")) {
    const auto page = number("pageID");
    if (page && mParentPanel && mParentPanel->PageMenu()) mParentPanel->PageMenu()->SelectRowWithID(*page);
  }
}
