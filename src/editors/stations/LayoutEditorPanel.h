#pragma once
// The layout editor of touchscreen stations inside the stations editor: the web library's
// "station" page in one viewer (StationView), and the translation between that page, the stations
// editor that owns the panel and the controller.
//
// Host to page: "saveLayout" (DoApply) and "revertLayout" (DoRevert) without arguments; the owner
// sends "editLayout" itself through StationView whenever the panel asks it to
// (RequestLoadLayoutFile), and "nextButtonID" with the number of the next new button
// (setNextButtonID). Page to host: "touchedChanged" becomes Touched, "createButtonResource",
// "deleteButtonResource" and "showButton" become the button events, "showStation" and "showPage"
// move the owner's menus, and "layoutSaved" makes the controller read the saved layout again
// before LayoutSaved is raised. Numbers arrive as JSON numbers or texts; below 1 they are ignored,
// and one beyond the numbers a record has is refused with an "error" message to the page.
//
// Each "saveLayout" is a store of the editor window (EditorWindow::BeginStore) until the page
// answers it, in order: "layoutSaved", or "layoutNotSaved" with the "code" of the request that
// failed, which the window tells the user (the page keeps its changes). A page whose renderer has
// ended answers nothing more: its saves are answered as not stored, the changes it held being
// lost, and the page is loaded afresh. A page that hangs has its time to answer
// (WebLibAnswerTimer, its file requests to the controller not counted): then its saves are
// answered as not stored, the changes kept on the page while it still reports them, and the
// answers it gives when it wakes still belong to those saves.
//
// The viewer stays hidden while the page still carries its start-up title "WebLib", so the user
// never sees the page before it has drawn itself.
#include <QJsonValue>
#include <QList>
#include <QString>
#include <memory>

#include "WebLibAnswerTimer.h"
#include "panels/VSEditorPanel.h"

class PendingStore;
class VSPageMenu;
class VSStationMenu;
class WebLibViewer;

// What the layout editor needs of the station editor that owns it.
class LayoutEditorOwner {
 public:
  virtual ~LayoutEditorOwner() = default;
  // Sends the page "editLayout" for the owner's current station and page (while the panel shows).
  virtual void RequestLoadLayoutFile() = 0;
  virtual VSStationMenu* StationMenu() = 0;
  virtual VSPageMenu* PageMenu() = 0;
};

class LayoutEditorPanel : public VSEditorPanel {
  Q_OBJECT
 public:
  // The size the panel is drawn for; the viewer covers it, one pixel above its top edge.
  static constexpr int kDesignWidth = 944;
  static constexpr int kDesignHeight = 404;

  explicit LayoutEditorPanel(QWidget* parent = nullptr);
  ~LayoutEditorPanel() override;

  // The owner launches the page on it and sends "editLayout" through it.
  WebLibViewer* StationView() const { return mStationView; }
  // The station and page whose layout is shown; a change after the page has loaded asks the owner
  // for "editLayout".
  void ShowPage(qint64 station, qint64 page);
  // Asks the page to store its layout ("saveLayout").
  void DoApply();
  // A save asked for has not been answered yet.
  bool saving() const;
  // Asks the page to drop its changes ("revertLayout"), then raises Touched(false) at once.
  void DoRevert();
  // Tells the page the number of its next new button ("nextButtonID"), once it has loaded.
  void setNextButtonID(qint64 id);
  LayoutEditorOwner* mParentPanel = nullptr;
  QString mShowPath;

  qint64 station() const { return mStation; }
  qint64 page() const { return mPage; }
  bool documentIsComplete() const { return mDocumentIsComplete; }

  // One message of the page: its name and its argument (null without exactly one).
  void HandleMessageFromWebLib(const QString& name, const QJsonValue& data);
  // What makes the controller read a station's saved layout again: "Load Page 7.2" for a page; a
  // station without pages keeps its one layout with the station, which the controller reads again
  // with its stations ("LOAD STATIONS").
  static QString ReloadCommand(qint64 station, qint64 page);

 signals:
  void AddButtonResource(LayoutEditorPanel* sender, qint64 button);
  void DeleteButtonResource(LayoutEditorPanel* sender, qint64 button);
  void LayoutSaved(LayoutEditorPanel* sender);
  // The page could not store its layout; it keeps the changes.
  void LayoutNotSaved(LayoutEditorPanel* sender);
  void LinkToButton(LayoutEditorPanel* sender, qint64 button);
  void Touched(LayoutEditorPanel* sender, bool touched);

 private:
  void StationView_Opening();
  void StationView_DocumentComplete();
  void StationView_TitleChanged(const QString& title);
  void StationView_RendererEnded();
  // The page answered the oldest save asked of it: that save, taken out; none when it was
  // answered already (the page's time ran out) or none is open.
  std::shared_ptr<PendingStore> TakeSave();
  // The page's time ran out: every save still open is answered as not stored.
  void SavesTimedOut();

  WebLibViewer* mStationView = nullptr;
  qint64 mStation = 0;
  qint64 mPage = 0;
  bool mDocumentIsComplete = false;
  // The page holds changes, as it last reported.
  bool mPageTouched = false;
  // The saves asked of the page and not answered by it yet, oldest first; one answered when the
  // page's time ran out stays as none, for the page's late answer.
  QList<std::shared_ptr<PendingStore>> mSaves;
  WebLibAnswerTimer mSaveTimer;
  // The page's file requests ran while a save was open: it may have stored the layout.
  bool mSaveRequestsRan = false;
};
