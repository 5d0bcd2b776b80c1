#pragma once
// The live web view: one route of the web library page ("stage", "playbacks", "zones",
// "layouts") for the panel's controller, in the show editor window (one panel for all its web
// items) or filling a palette window. The page is launched once, when the panel opens; later
// routes go to the same page as "loadPath". Apply and Revert go to the page as "saveLayout" and
// "revertLayout"; the page's "touchedChanged" sets `touched`, which enables both buttons, and its
// "layoutSaved" answers the save, which the window tells when it failed.
//
// Beside those the panel relays what the page may not reach itself (LiveWebMessages.h): the
// live records of the playbacks it watches, and command lines, each sent only when it is one
// command the command language reads as written.
//
// The viewer stays hidden while the page still carries its start-up title "WebLib".
#include <QJsonValue>
#include <QList>
#include <QPointer>
#include <QString>
#include <memory>

#include "controller/WebSocketObserver.h"
#include "editor/EditorPanelRegistry.h"
#include "panels/VSEditorPanel.h"

class EditorWindow;
class PendingStore;
class QPushButton;
class QWidget;
class WebLibViewer;

class LiveWebViewPanel : public VSEditorPanel, public LiveWebViewControl, public WebSocketObserver {
  Q_OBJECT
 public:
  // Registers the panel with the show editor window. Called at start-up.
  static void Register();

  // The form's design size and the viewer's margin around it.
  static constexpr int kDesignWidth = 620;
  static constexpr int kDesignHeight = 400;
  static constexpr int kMargin = 12;

  explicit LiveWebViewPanel(QWidget* parent = nullptr);
  ~LiveWebViewPanel() override;

  // Stores the route the page opens with, once.
  void Constructor(const QString& route);
  void LoadPath(const QString& route) override;
  // Has the page store the stage plan: a store the window knows of until the page says how it ended.
  void DoApply();
  void DoRevert();
  // A pending stage plan is stored as the page is left.
  bool StorePendingEdits() override;
  void HandleMessageFromWebLib(const QString& name, const QJsonValue& data);

  bool applyRevertVisible() const { return mApplyRevertVisible; }
  void setApplyRevertVisible(bool visible) override;

  void WebSocketMessage(quint32 id, const QByteArray& data) override;

  WebLibViewer* WebLibView() const { return mView; }
  QPushButton* ApplyButton() const { return mApply; }
  QPushButton* RevertButton() const { return mRevert; }
  QString initialResource() const { return mInitialResource; }
  // The playbacks whose records reach the page.
  QList<qint64> watchedPlaybacks() const { return mWatched; }
  // The address the page is launched with: the device's when its active editor window shows the
  // device's active show, else "0".
  QString LaunchAddress() const;

 protected:
  void Opening() override;
  void PanelDidBecomeActive() override;
  bool PanelWillBeSuspended() override { return true; }
  void TouchedChanged(bool touched) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  EditorWindow* ActiveShowWindow() const;
  void WebLibView_TitleChanged(const QString& title);
  void Watch(const QList<qint64>& playbacks);
  void SendCommand(const QJsonValue& data);

  WebLibViewer* mView;
  QWidget* mButtons;
  QPushButton* mRevert;
  QPushButton* mApply;
  QString mInitialResource;
  bool mApplyRevertVisible = false;
  bool mFirstVisible = true;
  bool mLaunched = false;
  QList<qint64> mWatched;
  QPointer<Vestro> mWatchedOn;
  // The saves asked of the page and not answered yet, oldest first; the page ends them in order.
  QList<std::shared_ptr<PendingStore>> mSaves;
};
