#include "LiveWebViewPanel.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QUrl>

#include "EditorWindow.h"
#include "LiveWebMessages.h"
#include "PendingStore.h"
#include "WebLibViewer.h"
#include "controller/Vestro.h"
#include "live/LiveRecords.h"
#include "menus/WebViewEditing.h"

namespace {
// Until a document names itself the engine gives its address as the title: no sign of the page.
bool LiveWebPageIsReady(const QString& title) {
  if (title.isEmpty() || title.compare(QLatin1String("WebLib"), Qt::CaseInsensitive) == 0) return false;
  return !title.contains(QLatin1String("://")) && !title.startsWith(QLatin1String("about:")) &&
         !title.startsWith(QLatin1String("data:"));
}
}  // namespace

void LiveWebViewPanel::Register() {
  EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kLiveWebView), [](const QVariant& route) {
    auto* panel = new LiveWebViewPanel;
    panel->Constructor(route.toString());
    return panel;
  });
}

LiveWebViewPanel::LiveWebViewPanel(QWidget* parent) : VSEditorPanel(parent) {
  resize(kDesignWidth, kDesignHeight);
  // The page draws everything; the panel has no background of its own.
  setAutoFillBackground(false);
  setAttribute(Qt::WA_TranslucentBackground);
  setFocusPolicy(Qt::StrongFocus);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  layout->setSpacing(kMargin);
  mView = new WebLibViewer(this);
  mView->setObjectName(QStringLiteral("WebLibView"));
  mView->setMinimumSize(64, 64);
  // Hidden until its page is ready, it keeps its room meanwhile.
  QSizePolicy policy = mView->sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  mView->setSizePolicy(policy);
  layout->addWidget(mView, 1);
  mButtons = new QWidget(this);
  auto* row = new QHBoxLayout(mButtons);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(kMargin);
  row->addStretch(1);
  mRevert = new QPushButton(tr("Revert"), mButtons);
  mRevert->setObjectName(QStringLiteral("RevertButton"));
  mApply = new QPushButton(tr("Apply"), mButtons);
  mApply->setObjectName(QStringLiteral("ApplyButton"));
  mApply->setDefault(true);
  for (QPushButton* button : {mRevert, mApply}) {
    button->setMinimumWidth(80);
    button->setEnabled(false);
    row->addWidget(button);
  }
  layout->addWidget(mButtons);
  setTabOrder(mView, mRevert);
  setTabOrder(mRevert, mApply);
  connect(mApply, &QPushButton::clicked, this, &LiveWebViewPanel::DoApply);
  connect(mRevert, &QPushButton::clicked, this, &LiveWebViewPanel::DoRevert);
  connect(mView, &WebLibViewer::Opening, this, [this] {
    mView->hide();
    // A page that named itself before the viewer was first shown is ready already.
    WebLibView_TitleChanged(mView->title());
  });
  connect(mView, &QWebEngineView::titleChanged, this, &LiveWebViewPanel::WebLibView_TitleChanged);
  connect(mView, &WebLibViewer::WebLibMessage, this, &LiveWebViewPanel::HandleMessageFromWebLib);
  WebViewEditing::Route(mView);
  // In a palette the page works on the controller's running show, in the window that has it open.
  mView->setEditorWindowLookup([this] { return ActiveShowWindow(); });
  VSEditorPanel::setVisible(false);
}

LiveWebViewPanel::~LiveWebViewPanel() {
  // The viewer goes after this object: its last signals must not reach it.
  mView->disconnect(this);
  Watch({});
}

void LiveWebViewPanel::Constructor(const QString& route) { mInitialResource = route; }

EditorWindow* LiveWebViewPanel::ActiveShowWindow() const {
  Vestro* device = vestro();
  EditorWindow* window = device ? device->activeEditorWindow : nullptr;
  // The controller names the window only while its show is the running one; a show editor window
  // says so itself too.
  if (window && !window->isActive()) return nullptr;
  return window;
}

QString LiveWebViewPanel::LaunchAddress() const {
  // The active editor window is one of the panel's controller's own.
  const QString address = ActiveShowWindow() ? vestro()->ipAddress() : QString();
  return address.isEmpty() ? QStringLiteral("0") : address;
}

void LiveWebViewPanel::Opening() {
  if (mLaunched) return;
  mLaunched = true;
  // A show editor window's offline project runs on no controller: the page says so, not that the
  // running show is not open.
  const Vestro* device = vestro();
  mView->Launch(LaunchAddress(), mInitialResource, device && !device->isRealDevice());
}

void LiveWebViewPanel::LoadPath(const QString& route) { mView->SendMessage(QStringLiteral("loadPath"), {route}); }

void LiveWebViewPanel::DoApply() {
  if (EditorWindow* window = editorWindow()) mSaves.append(window->BeginStore(tr("The stage plan could not be stored.")));
  mView->SendMessage(QStringLiteral("saveLayout"));
}

bool LiveWebViewPanel::StorePendingEdits() {
  if (touched()) DoApply();
  return true;
}

void LiveWebViewPanel::DoRevert() { mView->SendMessage(QStringLiteral("revertLayout")); }

void LiveWebViewPanel::setApplyRevertVisible(bool visible) {
  if (visible == mApplyRevertVisible && !mFirstVisible) return;
  mApplyRevertVisible = visible;
  mFirstVisible = false;
  // The layout gives the viewer the room the hidden row leaves.
  mApply->setVisible(visible);
  mRevert->setVisible(visible);
  mButtons->setVisible(visible);
}

void LiveWebViewPanel::TouchedChanged(bool touched) {
  mApply->setEnabled(touched);
  mRevert->setEnabled(touched);
}

void LiveWebViewPanel::PanelDidBecomeActive() {
  if (EditorWindow* window = editorWindow()) window->ConsoleReleaseFocus();
}

void LiveWebViewPanel::keyPressEvent(QKeyEvent* event) { event->accept(); }

void LiveWebViewPanel::WebLibView_TitleChanged(const QString& title) {
  if (LiveWebPageIsReady(title) && mView->isHidden()) mView->show();
}

void LiveWebViewPanel::HandleMessageFromWebLib(const QString& name, const QJsonValue& data) {
  if (name.compare(QLatin1String("touchedChanged"), Qt::CaseInsensitive) == 0) {
    if (const std::optional<bool> touched = LiveWebMessages::TouchedValue(data)) setTouched(*touched);
  } else if (name.compare(QLatin1String("layoutSaved"), Qt::CaseInsensitive) == 0) {
    // The plan stays on the page when it was not stored.
    if (!mSaves.isEmpty()) mSaves.takeFirst()->Answer(LiveWebMessages::SaveResult(data), true);
  } else if (name.compare(QLatin1String("watchPlaybacks"), Qt::CaseInsensitive) == 0) {
    Watch(LiveWebMessages::WatchedPlaybacks(data));
  } else if (name.compare(QLatin1String("sendCommand"), Qt::CaseInsensitive) == 0) {
    SendCommand(data);
  }
}

void LiveWebViewPanel::Watch(const QList<qint64>& playbacks) {
  const auto ids = [](const QList<qint64>& numbers) {
    QList<quint32> list;
    for (qint64 n : numbers) list.append(Vestro::GetPlaybackDataMessageID(n));
    return list;
  };
  if (mWatchedOn && !mWatched.isEmpty()) mWatchedOn->WebSocketObserverRemove(this, ids(mWatched));
  mWatched.clear();
  mWatchedOn = nullptr;
  Vestro* device = vestro();
  if (!device || playbacks.isEmpty()) return;
  mWatched = playbacks;
  mWatchedOn = device;
  // Records the controller already holds arrive at once.
  device->WebSocketObserverAdd(this, QWidget::window(), ids(playbacks));
}

void LiveWebViewPanel::WebSocketMessage(quint32 id, const QByteArray& data) {
  Q_UNUSED(id);
  if (const std::optional<QVariantMap> state = LiveWebMessages::PlaybackState(data))
    if (mWatched.contains(state->value(QStringLiteral("playback")).toLongLong()))
      mView->SendMessage(QStringLiteral("playbackState"), {*state});
}

void LiveWebViewPanel::SendCommand(const QJsonValue& data) {
  const QJsonObject request = data.toObject();
  const QJsonValue lineValue = request.value(QStringLiteral("line"));
  const QString line = lineValue.toString();
  QString error = lineValue.isString() ? LiveWebMessages::CommandRefusal(line) : tr("The request names no command.");
  Vestro* device = vestro();
  if (error.isEmpty() && (!device || LaunchAddress() == QLatin1String("0")))
    error = tr("There is no controller to send the command to.");
  if (error.isEmpty() && !device->SendTalvic(line, nullptr, QVariant(), -1))
    error = tr("The controller could not be reached.");
  mView->SendMessage(QStringLiteral("commandResult"),
                     {QVariantMap{{QStringLiteral("uuid"), request.value(QStringLiteral("uuid")).toVariant()},
                                  {QStringLiteral("line"), line.left(LiveWebMessages::kLongestCommand)},
                                  {QStringLiteral("sent"), error.isEmpty()},
                                  {QStringLiteral("error"), error}}});
}
