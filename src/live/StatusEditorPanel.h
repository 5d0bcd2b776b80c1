#pragma once
// The show editor window's Status page: the status views (front panel, clock, timecode,
// variables) and the diagnostics views (CPU, I/O modules on generation-3 controllers, system log)
// in a list, the chosen view beside it, a row button that opens the same view in the
// controller's own window, and warning marks on the CPU and log rows from the live status record.
#include <functional>

#include "controller/WebSocketObserver.h"
#include "panels/VSEditorPanel.h"

class EditorPanelView;
class EditorWindow;
class SuperListBox;

class StatusEditorPanel : public VSEditorPanel, public WebSocketObserver {
  Q_OBJECT
 public:
  // Registers the page with the show editor window. Called at start-up.
  static void Register();
  // What makes the view of the "I/O Modules" row; the I/O module view registers it. Until then
  // the row shows that the view is not available yet. An empty maker removes it.
  using IOModulesMaker = std::function<VSEditorPanel*(EditorWindow* window)>;
  static void SetIOModulesMaker(IOModulesMaker maker);

  explicit StatusEditorPanel(QWidget* parent = nullptr);
  ~StatusEditorPanel() override;

  // Shows the view of a row name (any letter case) and remembers the name; an unknown or empty
  // name shows none.
  void ShowPanelByName(const QString& name);
  void WebSocketMessage(quint32 id, const QByteArray& data) override;

  SuperListBox* SourceListBox() const { return mList; }
  EditorPanelView* EditorPanel() const { return mHost; }
  VSEditorPanel* currentPanel() const;
  // The name the page remembers (in its editor window when it has one).
  QString lastPanelName() const;

 protected:
  void Opening() override;
  void PanelDidBecomeActive() override;
  void PanelWillBecomeInactive() override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildSourceList();
  void RowButtonPressed(qint64 row);
  QString* LastName(bool subpanel);
  void Unsubscribe();

  SuperListBox* mList;
  EditorPanelView* mHost;
  QPointer<VSEditorPanel> mCurrent;
  QPointer<Vestro> mDevice;
  bool mSubscribed = false;
  bool mClosed = false;
  // Where the names live without an editor window (a page shown on its own).
  QString mLastName, mLastSubpanel;
};
