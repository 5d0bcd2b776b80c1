#pragma once
// What every live view of a controller shares: its requests and live records reach it only while
// it holds its controls (a view that was closed ignores whatever still arrives), a record without
// data changes nothing, and a view that goes away takes its requests and subscriptions with it.
//
// Hosts drive a view either through the panel notifications (the status page) or by calling
// ActivatePanel()/DeactivatePanel() directly (the controller's own windows).
#include <QList>
#include <QPointer>

#include "controller/Vestro.h"
#include "controller/WebSocketObserver.h"
#include "panels/VSEditorPanel.h"
#include "transport/VSHTTPListener.h"

class QLabel;
class LEDIndicator;

class LiveViewPanel : public VSEditorPanel, public VSHTTPListener, public WebSocketObserver {
  Q_OBJECT
 public:
  explicit LiveViewPanel(const char* className, QWidget* parent = nullptr);
  ~LiveViewPanel() override;

  using VSEditorPanel::ActivatePanel;
  // Starts the view's polling and live subscriptions; stops them.
  virtual void ActivatePanel() = 0;
  virtual void DeactivatePanel() = 0;

  // False once the view was closed: nothing that arrives afterwards is shown.
  bool holdsControls() const { return !mClosed; }

  void HTTP_ReceiveResponse(const QByteArray& text, qint64 requestType, const QVariant& userData,
                            qint64 errorCode) final;
  void WebSocketMessage(quint32 id, const QByteArray& data) final;

 protected:
  // A reply to a request of this view, while it holds its controls; errors are logged first.
  virtual void Reply(const QByteArray& text, qint64 errorCode) = 0;
  // A live record with data, while the view holds its controls.
  virtual void Record(quint32 /*id*/, const QByteArray& /*data*/) {}

  void PanelDidBecomeActive() override { ActivatePanel(); }
  void PanelWillBecomeInactive() override { DeactivatePanel(); }
  void closeEvent(QCloseEvent* event) override;

  // Subscribes to the ids under the view's window, once; Unsubscribe ends them.
  void Subscribe(const QList<quint32>& ids);
  void Unsubscribe();
  bool subscribed() const { return !mSubscribedIds.isEmpty(); }
  // The bound controller, remembered so that the view can let go of it even after the host
  // forgot it; nullptr when none is bound.
  Vestro* device();

  // A bold heading label, as every view starts its sections, with the help icon of `helpTopic`
  // beside its text when one is given.
  static QLabel* Heading(const QString& text, QWidget* parent, const QString& helpTopic = {});
  // An indicator lamp at its design size (20×20), steady grey until told otherwise.
  static LEDIndicator* Lamp(QWidget* parent);

 private:
  const char* mClassName;
  QPointer<Vestro> mDevice;
  QList<quint32> mSubscribedIds;
  bool mClosed = false;
};
