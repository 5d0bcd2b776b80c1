#pragma once
// The application's main window: the devices found on the network (each controller opening into
// the shows stored on it) above the offline project files, with a splitter between them, a
// toolbar, and the application's menu bar acting on their selection. Every show and device
// operation of the program starts here: opening a show in the editor, new, rename, delete and
// set-active, upload and download, identify, take a remote device offline and back, add a remote
// device, send a command line, and the device's network, time, password and firmware dialogs.
//
// Requests to a controller carry a context value, and the reply handlers decide from it alone
// what a reply means. Show names never reach a command line unchecked (ShowNames).
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <memory>

#include "App.h"
#include "AppearanceListeners.h"
#include "editor/ShowEditorWindow.h"
#include "transport/VSHTTPListener.h"
#include "transport/VSWebDAVListener.h"

class FocusRing;
class NavigatorToolbar;
class NewOrRenameShowWindow;
class QMenu;
class QMimeData;
class SendCommandWindow;
class SmartSplitter;
class SuperListBox;
class VSDeviceListBox;
class VSProjectListBox;
class Vestro;

// The context of a command line the navigator sent.
struct NavigatorWindowHTTPInfo {
  enum State : qint64 { kNewShow = 99001, kLoadShow = 99002, kDeleteShow = 99003, kSendCommand = 99004 };
  QPointer<Vestro> vestro;
  QString showName;
  qint64 state = 0;
};
using NavigatorWindowHTTPInfoPtr = std::shared_ptr<NavigatorWindowHTTPInfo>;
Q_DECLARE_METATYPE(NavigatorWindowHTTPInfoPtr)

// The context of the read that tests the controller's login before an upload.
class WaitForAnswerWindow;

struct UploadShowAuthTest {
  QPointer<Vestro> vestro;
  QFileInfo srcItem;
  // Shown from the start of the test until its answer; the user may stop the wait there.
  QPointer<WaitForAnswerWindow> waiting;
  bool cancelled = false;
};
using UploadShowAuthTestPtr = std::shared_ptr<UploadShowAuthTest>;
Q_DECLARE_METATYPE(UploadShowAuthTestPtr)

class NavigatorWindow : public QMainWindow,
                        public NavigatorWindowBase,
                        public EditorWindowNavigator,
                        public VSHTTPListener,
                        public VSWebDAVListener,
                        public AppearanceListener {
  Q_OBJECT

 public:
  static constexpr int kDefaultWidth = 700;
  static constexpr int kDefaultHeight = 400;
  static constexpr int kMinimumWidth = 600;
  static constexpr int kMinimumHeight = 300;
  static constexpr int kLeft = 10;
  static constexpr int kTop = 78;
  static constexpr int kSplitterTop = 208;
  static constexpr const char* kDeviceColumnWidths = "8%,23%,25%,15%,15%,14%";
  static constexpr const char* kProjectColumnWidths = "31%,69%";

  // The window's controls, created and opened; shown by the caller (the shell shows it at once).
  explicit NavigatorWindow(QWidget* parent = nullptr);
  ~NavigatorWindow() override;

  // NavigatorWindowBase
  QWidget* window() override { return this; }
  QList<Device*> ListedDevices() override;

  // ---- Form, layout and lifecycle
  VSDeviceListBox* DeviceList() const { return mDeviceList; }
  VSProjectListBox* ProjectList() const { return mProjectList; }
  NavigatorToolbar* WindowToolbar() const { return mToolbar; }
  SmartSplitter* Splitter() const { return mSplitter; }
  FocusRing* DeviceFocusRing() const { return mDeviceFocusRing; }
  FocusRing* ProjectFocusRing() const { return mProjectFocusRing; }
  QLabel* OnlineLabel() const { return mOnlineLabel; }
  QLabel* OfflineLabel() const { return mOfflineLabel; }

  // ---- Opening editors and the project list
  void OpenWindowForDevice(qint64 row);
  void OpenWindowForProject(qint64 row);
  void DoEditSelectedDevices();
  void DoEditSelectedProjects();
  // The toolbar's Open Show: the selected controllers' shows, or the selected projects.
  void DoOpenSelection();
  void AddFolderItemToProjectList(const QFileInfo& item, bool openEditor) override;
  void AddVestroToList(Vestro* vestro, bool ping);
  void HandleEditorWindowClosedForVestro(Vestro* vestro) override;
  // After an offline project was saved back: the project rows take their files anew.
  void RefreshProjectList() override;
  void RemoveProjectFromList(const QString& path) override;
  void RefreshDeviceList() override;
  void StatusChangedHandler(Vestro* vestro);

  // ---- Show commands and device replies
  void HandleDeleteShow();
  void DoDeleteShow(Vestro* vestro, const QString& showName);
  void HandleSetActiveShow();
  void DoSetActiveShow(Vestro* vestro, const QString& showName) override;
  void HTTP_ReceiveResponse(const QByteArray& text, qint64 requestType, const QVariant& userData,
                            qint64 errorCode) override;
  void FILE_ReceiveACK(const QString& path, qint64 ackType, const QVariant& userData) override;
  void FILE_ReceiveDirectoryItem(const QString& path, const QDateTime& modified, qint64 size, bool isDirectory,
                                 const QVariant& userData) override;
  void FILE_ReceiveError(qint64 code, const QString& path, const QVariant& userData) override;
  void FILE_ReceiveObjectData(const QVariant& data, const QVariant& userData) override;

  // ---- Creating and renaming shows
  void ShowNewShowDialog();
  void NewOfflineShow() override;
  void ShowRenameShowDialog(SuperListBox* list);
  void DoCreateNewDeviceShow(Vestro* vestro, const QString& name);
  void DoCreateNewOfflineShow(const QString& destination);
  void DoRenameShow(Vestro* vestro, const QString& oldName, const QString& newName);

  // ---- Show transfer
  void HandleUploadShow(bool folder);
  void DoUploadShow(Vestro* vestro, const QFileInfo& item);
  void HandleDownloadShow();
  void DoDownloadShow(Vestro* vestro, const QString& showPath, const QString& folder, bool addToProjects);
  // Where a show dropped on the project list is downloaded: the user's Desktop folder.
  static QString DesktopFolder();

  // ---- Availability rules
  bool MenuCheckedDisable();
  bool MenuCheckedSetActive();
  bool MenuEnableDeleteShow();
  bool MenuEnableDisable();
  bool MenuEnableDownloadShow();
  bool MenuEnableIdentify();
  bool MenuEnableNetworkSettings();
  bool MenuEnableNewShow();
  bool MenuEnableOpenWeb();
  bool MenuEnableReboot();
  bool MenuEnableRemoveShow();
  bool MenuEnableRenameShow();
  bool MenuEnableSendCommand();
  bool MenuEnableSetActive();
  bool MenuEnableSetPassword();
  bool MenuEnableTimeSettings();
  bool MenuEnableUpdateFirmware();
  bool MenuEnableUploadShow();

  // ---- Toolbar and appearance
  void EnableToolbarItems();
  void AppearanceChanged() override;
  // A toolbar button was pressed: runs its item's operation.
  void WindowToolbar_Pressed(const QString& itemName);

  // ---- Menus: the item handlers registered by name, and the menu update.
  void AddMenuHandlers();
  void Event_MenuBarSelected();

  // ---- List interaction
  // Context menus: built anew each time, every item present, enabled by its rule; the tag of an
  // item (QAction::data) says what it runs.
  QMenu* DeviceList_ConstructContextualMenu(QWidget* parent);
  QMenu* ProjectList_ConstructContextualMenu(QWidget* parent);
  void DeviceList_ContextualMenuItemSelected(QAction* item);
  void ProjectList_ContextualMenuItemSelected(QAction* item);
  bool DeviceList_DragRow(QDrag& drag, qint64 row);
  bool ProjectList_DragRow(QDrag& drag, qint64 row);
  void DeviceList_DropObject(const QMimeData* data);
  void ProjectList_DropObject(const QMimeData* data);
  void DoOpenURL();
  void HandleRemoveShow();

  // ---- Device actions
  void HandleIdentify();
  void DelegateIdentifyStop();
  void HandleDisable(bool takeOffline);
  void HandleNetworkSettings();
  void HandleTimeSettings();
  void HandleSetPassword();
  void HandleUpdateFirmware();
  void DoAddRemoteDevice();

  // ---- Sending a command
  void HandleSendCommand();
  void SendCommandHandler(SendCommandWindow* dialog, const QString& text);
  void DoSendCommand(const QString& text);

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The Send Command sheet the answers go to while it is open.
  QPointer<SendCommandWindow> mCommandSheet;
  void CreateControls();
  void Event_Opening();
  void Event_Closing();
  // Lists the projects kept in the preferences and keeps them there from now on.
  void RestoreProjectList();
  // Keeps the splitter 100 above the project list's bottom edge.
  void Event_Resized();
  void DeviceList_FocusReceived();
  void ProjectList_FocusReceived();
  void Splitter_UserMoved();
  bool DeviceList_KeyDown(const QString& key);
  bool ProjectList_KeyDown(const QString& key);
  void DeviceList_DeleteShow();
  // The upload that passed its login test, started from the event loop.
  void DoUploadShowPhase2(const UploadShowAuthTestPtr& test);
  // The device list's first selected row's controller, and the show row's data.
  Vestro* SelectedController();
  void SendShowCommand(Vestro* vestro, const QString& command, const QString& showName, qint64 state);
  void SendShowCommand(const NavigatorWindowHTTPInfoPtr& info, const QString& command);
  // Why an upload did not start after its login test failed with `code`.
  static QString UploadTestFailure(qint64 code);
  // Sends the identify text, on or off, to the controller of every selected row.
  void SendIdentify(bool on);
  // Pinging of the device switched off or back on (kept with a remote device's entry).
  void SetPingDisabled(Device* device, bool disabled);
  // The focused list, or none.
  QWidget* FocusedList() const;
  // Tells that the show is open in an editor window, which is why `action` ("rename", "delete")
  // is not done: true then. False when no window has it.
  bool RefusedWhileOpen(Vestro* vestro, const QString& showName, const QString& action);
  // Whether the project's file may take `newName` beside it: no other file has it (told when one
  // has).
  bool TargetFree(Vestro* project, const QString& newName);

  VSDeviceListBox* mDeviceList = nullptr;
  VSProjectListBox* mProjectList = nullptr;
  NavigatorToolbar* mToolbar = nullptr;
  SmartSplitter* mSplitter = nullptr;
  FocusRing* mDeviceFocusRing = nullptr;
  FocusRing* mProjectFocusRing = nullptr;
  QLabel* mOnlineLabel = nullptr;
  QLabel* mOfflineLabel = nullptr;
  QWidget* mContent = nullptr;
  bool mOpened = false;
  bool mClosed = false;
  // A download's look at the working folders is under way.
  bool mDownloadLooking = false;
  bool mQuitting = false;
};
