#include "LiveViewPanel.h"

#include <QCloseEvent>
#include <QLabel>

#include "DebugExtensions.h"
#include "LEDIndicator.h"
#include "help/HelpRegionControl.h"

LiveViewPanel::LiveViewPanel(const char* className, QWidget* parent) : VSEditorPanel(parent), mClassName(className) {}

LiveViewPanel::~LiveViewPanel() {
  mClosed = true;
  Unsubscribe();
  if (mDevice) mDevice->DequeueRequestsForListener(static_cast<VSHTTPListener*>(this));
}

Vestro* LiveViewPanel::device() {
  if (vestro()) mDevice = vestro();
  return mDevice;
}

void LiveViewPanel::closeEvent(QCloseEvent* event) {
  mClosed = true;
  Unsubscribe();
  VSEditorPanel::closeEvent(event);
}

void LiveViewPanel::HTTP_ReceiveResponse(const QByteArray& text, qint64, const QVariant&, qint64 errorCode) {
  if (mClosed) return;
  if (errorCode != 0)
    DebugExtensions::Log(
        QStringLiteral("Received error %1 in %2 HTTP_ReceiveResponse").arg(errorCode).arg(QLatin1String(mClassName)));
  Reply(text, errorCode);
}

void LiveViewPanel::WebSocketMessage(quint32 id, const QByteArray& data) {
  if (mClosed || data.isEmpty()) return;
  Record(id, data);
}

void LiveViewPanel::Subscribe(const QList<quint32>& ids) {
  Vestro* controller = device();
  if (!controller || mClosed || subscribed()) return;
  mSubscribedIds = ids;
  controller->WebSocketObserverAdd(this, window(), ids);
}

void LiveViewPanel::Unsubscribe() {
  if (mSubscribedIds.isEmpty()) return;
  const QList<quint32> ids = std::exchange(mSubscribedIds, {});
  if (mDevice) mDevice->WebSocketObserverRemove(this, ids);
}

QLabel* LiveViewPanel::Heading(const QString& text, QWidget* parent, const QString& helpTopic) {
  auto* label = new QLabel(text, parent);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  if (!helpTopic.isEmpty()) {
    // The icon follows the heading's text as its font or its text changes.
    auto* region = new HelpRegionControl(parent);
    region->helpIcon = true;
    region->setUri(helpTopic);
    region->Cover(label);
  }
  return label;
}

LEDIndicator* LiveViewPanel::Lamp(QWidget* parent) {
  auto* lamp = new LEDIndicator(parent);
  lamp->setMinimumSize(20, 20);
  lamp->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  lamp->onColor = QColor(0x666666);
  lamp->offColor = QColor(Qt::black);
  return lamp;
}
