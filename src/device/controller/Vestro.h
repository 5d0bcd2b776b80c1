#pragma once
// One show controller: the single door through which the program talks to it. Every request is
// asynchronous: it takes a fresh connection from one of the controller's two pools (eight HTTP
// and eight file-channel connections; nothing is queued, a full pool refuses the request) and its
// outcome reaches the listener later on the UI thread. The object made for an offline project has
// an empty address; its file requests work on the project's folder instead (OfflineFileService)
// and answer through the same callbacks.
#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <array>
#include <optional>

#include "catalogue/Device.h"
#include "controller/LiveWindow.h"
#include "NumberNotations.h"
#include "transport/VSHTTPListener.h"
#include "transport/VSWebDAVListener.h"
#include "transport/VSWebDAVRecord.h"
#include "transport/VSWebDAVSocket.h"

class EditorWindow;
class OfflineFileService;
class VSHTTPSocket;

class Vestro : public Device, public VSWebDAVOwner, public VSHTTPListener {
  Q_OBJECT

 public:
  static constexpr int kPoolSize = 8;
  using ByteRange = VSWebDAVSocket::ByteRange;

  // What a record store writes: the record's file image at `path`, only over `range` when given
  // (the rest of the file stays), else as the whole file. A record changes its number through
  // its editor (AsyncItem::StoreRecord): stored under the new one, then the old file
  // deleted.
  struct RecordImage {
    QString path;
    QByteArray image;
    std::optional<ByteRange> range;
  };

  // Positions of the discovery-reply fields only a controller reports (after Device::PingField).
  enum ControllerPingField : qsizetype {
    kFieldHasPassword = 10,
    kFieldActiveShow = 11,
    kFieldPhyCount = 12,
    kFieldInterfaceCount = 13,
    kFieldIPAddressB = 14,
    kFieldSubnetMaskB = 15,
    kFieldDHCPB = 16,
    kFieldMACAddressA = 17,
    kFieldMACAddressB = 18,
    kFieldNetOptions = 19,
    kFieldFormatFlags = 20,
  };

  explicit Vestro(QObject* parent = nullptr);
  ~Vestro() override;

  // Live-channel message ids of one I/O module's and one playback's records.
  static quint32 GetModuleDataMessageID(qint64 module);
  static quint32 GetPlaybackDataMessageID(qint64 playback);

  // True when this object stands for an offline project (its address is empty); asked anew by
  // every file request.
  bool IsOffline() const { return ipAddress().isEmpty(); }
  // The file-channel connections no request holds now; offline, where there is no pool, all.
  int FreeFileConnections() const;
  QString FileChannelAddress() const override { return ipAddress(); }

  // True for a controller on the network (the default); the project list clears it on the object
  // it makes for an offline project.
  virtual bool isRealDevice() const { return mIsRealDevice; }
  virtual void setIsRealDevice(bool value) { mIsRealDevice = value; }

  // Whether HTTP requests may be sent: a remote device always; any other when its address lies in
  // the subnet of one of this computer's network interfaces.
  virtual bool IsReachable();
  bool MenuEnableTimeSettings() override;
  bool MenuEnableUpdateFirmware() override;
  // Opens the running show in a show editor (its failed-login count starts again at 0); a
  // first-generation controller cannot be edited and offers its web page instead, at once while
  // the Option key is held.
  void OpenEditorWindow() override;
  void OpenNetworkSettingsWindow() override;
  void OpenTimeSettingsWindow() override;

  // Frees the connection's slot (the very object); a connection in no slot is logged.
  void ReleaseHTTPSocket(VSHTTPSocket* socket);
  void ReleaseWebDAVSocket(VSWebDAVSocket* socket);
  // Ends, without any callback, every pending request of the listener: its HTTP requests, its
  // file-channel requests and its undelivered offline results. A listener calls it when it goes
  // away. (One overload per listener kind; an object that is both may pass either.)
  virtual void DequeueRequestsForListener(VSHTTPListener* listener);
  virtual void DequeueRequestsForListener(VSWebDAVListener* listener);

  // Editor windows of this device: a window adds itself to editorWindows when it is made and
  // calls NotifyEditorWindowClosed first when it closes.
  virtual void NotifyEditorWindowClosed(EditorWindow* window);
  // Tells every editor window of this device that the controller answers again or no longer
  // does (not only the window of its running show: each one edits files on it).
  void NotifyEditorWindowsOnline(bool online);
  QList<EditorWindow*> editorWindows;
  EditorWindow* activeEditorWindow = nullptr;
  // The capture source last chosen in a capture panel of this controller (0 DMX input, 1 and up
  // a playback, 254 live, 255 DMX output); kept while the object lives.
  qint64 lastCaptureSource = 255;
  // The show of the latest request to open an editor; the open gate writes it.
  QString showPath;

  // The nine live windows, at most one of each kind per controller (VestroLiveWindows.cpp). The
  // first call makes the window through the installed LiveWindowFactory, titles it with this
  // controller's name, binds and shows it; a call while it is open only brings it to the front.
  // Without a factory nothing opens.
  virtual void ShowCPUInfoWindow();
  virtual void ShowFrontPanelWindow();
  virtual void ShowPlaybacksWindow();
  virtual void ShowStageWindow();
  virtual void ShowSystemClockWindow();
  virtual void ShowSystemLogWindow();
  virtual void ShowTimecodeWindow();
  virtual void ShowVariablesWindow();
  virtual void ShowZonesWindow();
  // Closing handlers of the nine live windows: each forgets its window so that the next
  // Show...Window call makes a fresh one.
  virtual void DelegateCloseCPUInfoWindow(LiveWindow* window);
  virtual void DelegateCloseFrontPanelWindow(LiveWindow* window);
  virtual void DelegateClosePlaybacksWindow(LiveWindow* window);
  virtual void DelegateCloseStageWindow(LiveWindow* window);
  virtual void DelegateCloseSystemClockWindow(LiveWindow* window);
  virtual void DelegateCloseSystemLogWindow(LiveWindow* window);
  virtual void DelegateCloseTimecodeWindow(LiveWindow* window);
  virtual void DelegateCloseVariablesWindow(LiveWindow* window);
  virtual void DelegateCloseZonesWindow(LiveWindow* window);

  // The controller's own listener: HTTP errors are logged.
  void HTTP_ReceiveResponse(const QByteArray& text, qint64 requestType, const QVariant& userData,
                            qint64 errorCode) override;

  // ---- Live channel, information, settings, commands, discovery fields and upload (second share)
  // Defined in WebSocketObserver.h (global names WebSocketObserver, WebSocketSubscription) and
  // VestroLive.h; record layouts in LiveRecords.h.
  class WebSocketObserver;
  struct WebSocketSubscription;
  struct CmdContext;
  class LiveChannel;

  // What the controller must reach in the application's windows, which live in libraries above
  // this one; the application installs them (tests their own). An unset hook does nothing.
  struct ApplicationHooks {
    std::function<void(Device*)> deviceBecameOnline;  // the device manager: a STAT status word changed
    std::function<void()> refreshDeviceList;          // the navigator: the running show changed
    std::function<void(EditorWindow*, bool online)> handleOnlineStatus;
    std::function<void(EditorWindow*, bool active)> setEditorWindowActive;
    std::function<QString(EditorWindow*)> editorWindowShowPath;
    std::function<void()> beep;
  };
  static ApplicationHooks& Hooks();
  // The number of "5.0.0d1", the least firmware for the live channel and for editing.
  static constexpr quint64 kMinimumFirmware = 5000000001;

  // Live channel (VestroLive.cpp). A new address closes the channel of the old one; every
  // non-empty address then opens one when the controller qualifies.
  void setIPAddress(const QString& value) override;
  void Dispose() override;
  virtual void CloseWebSocket();
  virtual void WebSocketEstablish();
  // Subscribes observer, for window, to every id (a record code, or a playback or module data
  // id); a cached STAT, FPIN, SRDA or VARL is delivered at once. Then updates the requests.
  virtual void WebSocketObserverAdd(WebSocketObserver* observer, const void* window, const QList<quint32>& ids);
  // Removes the observer's first subscription to each id.
  virtual void WebSocketObserverRemove(WebSocketObserver* observer, const QList<quint32>& ids);
  // Delivers one record (null data: none) to the observers subscribed to its code.
  virtual void WebSocketObserversNotify(quint32 code, const QByteArray& data);
  // Sends the GSUB and SUBL requests that differ from the last ones built.
  void WebSocketUpdateSubscriptions();
  // Drops every subscription made for window; true when any was dropped (requests then updated).
  bool RemoveWebSocketSubscriptionsOfWindow(const void* window);
  // Open, subprotocol accepted and the last STAT's status word non-zero.
  bool isWebSocketConnected() const;
  bool hasWebSocket() const;
  void WebSocketSendUnaryMessage(quint32 code);
  void SendWebSocketResume();
  void WebSocketSendTalvic(const QString& text, qint64 context, bool flag);
  // The controller's command-line context as the last CTXD record left it.
  const CmdContext& context();
  // The last record of each cached kind, the structure's size in wire order; all zero before one.
  QByteArray systemStatusCache();
  QByteArray frontPanelInfoCache();
  QByteArray streamRecordDataCache();
  QByteArray variablesListCache();

  // Commands (VestroCommands.cpp). SendTalvic runs one command-language line over HTTP; the reply
  // (type 1) goes to the listener when there is one. False when nothing was sent.
  virtual bool SendTalvic(const QString& text, VSHTTPListener* listener, const QVariant& userData, qint64 user);
  // Runs a test line only while an editor window edits the running show.
  bool TestTalvic(const QString& text);
  // Whether the firmware offers a feature ("RLOG", "LOGR").
  bool Supports(qint64 feature) const;
  void SendFrontPanelEventMessage(qint16 code, qint16 x, qint16 y);
  // Uploads a firmware file; progress lines (type 10) and the outcome (type 0) reach the
  // listener, and so does a file that cannot be read or a full pool, as an error.
  void UpdateFirmware(const QString& filePath, VSHTTPListener* listener);

  // Information requests (VestroInformation.cpp): GETs whose reply reaches the listener with the
  // request's type number and the user data. False when nothing went out; an unreachable
  // controller answers the listener at once with ListenerErrors::kNoAnswer.
  enum InformationRequest : qint64 {
    kRequestButtonValues = 2,
    kRequestPlayback = 3,
    kRequestPlaybackOutput = 5,
    kRequestDMXInput = 6,
    kRequestRecordStreamInfo = 8,
    kRequestTimeInfo = 11,
    kRequestSystemLog = 12,
    kRequestVariables = 13,
    kRequestCPUInfo = 14,
    kRequestNetworkInfo = 15,
    kRequestTimeStatus = 17,
    kRequestFadeEngineData = 18,
    kRequestCueStackInfo = 19,
    kRequestZoneData = 24,
    kRequestSMPTEInfo = 28,
  };
  virtual bool RequestButtonValues(VSHTTPListener* listener, qint64 userData);
  virtual bool RequestCPUInfo(VSHTTPListener* listener, qint64 userData);
  // "csi" for a cue stack, "pzi" for a zone's presets; the name, when given, percent-encoded.
  virtual bool RequestCueStackInfo(VSHTTPListener* listener, const QString& name, bool cueStack,
                                   const QVariant& userData);
  virtual bool RequestDMXInput(VSHTTPListener* listener, qint64 userData);
  virtual bool RequestFadeEngineData(VSHTTPListener* listener, const QVariant& userData);
  virtual bool RequestNetworkInfo(VSHTTPListener* listener, qint64 userData);
  // The playback number goes in the query and comes back as the user data.
  virtual bool RequestPlaybackInfo(VSHTTPListener* listener, qint64 playback);
  virtual bool RequestPlaybackOutput(VSHTTPListener* listener, qint64 userData);
  virtual bool RequestPlaybackValues(VSHTTPListener* listener, qint64 playback);
  virtual bool RequestRecordStreamInfo(VSHTTPListener* listener);
  virtual bool RequestSMPTEInfo(VSHTTPListener* listener, const QVariant& userData);
  // With the live log (Supports "LOGR") an RLOG record carrying the cursor goes over the live
  // channel (false without one) and the lines come back as LOGR records; otherwise an HTTP GET.
  virtual bool RequestSystemLog(VSHTTPListener* listener, const QVariant& userData, const QByteArray& cursor);
  virtual bool RequestTimeInfo(VSHTTPListener* listener, const QVariant& userData);
  virtual bool RequestTimeStatus(VSHTTPListener* listener, const QVariant& userData);
  virtual bool RequestVariables(VSHTTPListener* listener, const QVariant& userData);
  virtual bool RequestZoneData(VSHTTPListener* listener, const QVariant& userData);

  // Settings requests (VestroSettings.cpp): GETs of "/set.cgi" that change one group of the
  // controller's settings at once. Same steps and outcome as the information requests; the user
  // data comes back as an integer variant. Most callers pass no listener.
  enum SettingsRequest : qint64 {
    kRequestSetKeepAlive = 16,
    kRequestSetStationColor = 20,
    kRequestSetAudioVolume = 21,
    kRequestSetLCDBacklight = 22,
    kRequestSetLCDField = 23,
    kRequestSetTime = 25,
    kRequestSetNet = 26,
    kRequestSetVariableScope = 27,
    kRequestSetSDCard = 29,
    kRequestSetPassword = 30,
  };
  virtual bool RequestSetAudioVolume(qint64 volume, VSHTTPListener* listener, qint64 userData);
  virtual bool RequestSetKeepAlive(qint64 time, VSHTTPListener* listener, qint64 userData);
  // level 0 to 255.
  virtual bool RequestSetLCDBacklight(qint64 level, VSHTTPListener* listener, qint64 userData);
  // field: the front LCD's corner (1 top left, 2 top right, 3 bottom left, 4 bottom right); id:
  // what it shows.
  virtual bool RequestSetLCDField(qint64 field, qint64 id, VSHTTPListener* listener, qint64 userData);
  // Addresses and masks with the first octet in the most significant byte. All ten values are
  // always sent, also when the second interface is not in use.
  virtual bool RequestSetNet(const QString& name, qint64 interfaces, quint32 gateway, quint32 addressA, quint32 maskA,
                             bool dhcpA, quint32 addressB, quint32 maskB, bool dhcpB, quint8 networkOptions,
                             VSHTTPListener* listener, qint64 userData);
  // Both passwords travel in Base64 (UTF-8), the only credentials in these queries.
  virtual bool RequestSetPassword(const QString& currentPassword, const QString& newPassword, VSHTTPListener* listener,
                                  qint64 userData);
  virtual bool RequestSetSDCard(qint64 mode, VSHTTPListener* listener, qint64 userData);
  // A negative station, and a button below 1, is left out of the query (station -1 and button -1:
  // the default colours of all stations); key names the indicator state ("on", "user1", ...).
  virtual bool RequestSetStationColor(qint64 station, qint64 button, const QString& key, const Color& colour,
                                      VSHTTPListener* listener, qint64 userData);
  // The full year, month 1 to 12, day 1 to 31.
  virtual bool RequestSetTimeManual(qint64 year, qint64 month, qint64 day, qint64 hour, qint64 minute, qint64 second,
                                    const QString& timeZone, quint8 formatFlags, VSHTTPListener* listener,
                                    qint64 userData);
  virtual bool RequestSetTimeNTP(const QString& ntpList, const QString& timeZone, quint8 formatFlags,
                                 VSHTTPListener* listener, qint64 userData);
  // Comma-separated variable names: those that start empty and those that keep their value
  // over a restart.
  virtual bool RequestSetVariableScope(const QString& volatileNames, const QString& nonVolatileNames,
                                       VSHTTPListener* listener, qint64 userData);

  // Discovery fields and online state (VestroDiscovery.cpp).
  bool UpdateFromPingString(const QStringList& fields, const QString& key, qint64 interfaceNumber) override;
  qint64 UpdateOnlineState() override;
  QString activeShowPath() const { return mActiveShowPath; }
  void setActiveShowPath(const QString& value);
  quint8 sdCardStatus();
  quint8 netOptions = 0;
  quint8 formatFlags = 0;
  // ---- end of second share (public)

 signals:
  // A file-channel connection came free (its request ended): a read refused for want of one may
  // be asked again.
  void FileConnectionFreed();

 private:
  // The file requests: no page's. A page changes its show only through its editor window's queue
  // and reads it only through that window, so the compiler refuses a page's raw request; the few
  // that work on a controller's files beside a show window, or are that window, are named here,
  // each with why it needs them.
  friend class ShowEditorWindow;    // forwards its queue's items' and the rereads' requests (the one road)
  friend class VSShowConfig;        // reads a show's "show.cfg" as it is opened, before it has a window
  friend class VSDeviceListBox;     // lists a controller's shows and reads which one runs
  friend class NavigatorWindow;     // renames a show; reads which one runs before a show's upload
  friend class UploadShowWindow;    // uploads a show folder to a controller: no show window is open on it
  friend class DownloadShowWindow;  // downloads a show folder to this computer (reads only)
  friend class TestDeviceFiles;     // the tests' door to them (tests/support/TestDeviceFiles.h)

  // File requests. prefix: on a device the path after "/sdcard/", offline the project folder;
  // paths are relative to it and come back exactly as given. True when the request was taken
  // (its one outcome follows: an acknowledgement, the data, the listing closed by its end item,
  // or FILE_ReceiveError); false when no file-channel connection was free, and then no callback
  // follows. Offline, every outcome arrives from the event loop, after the request has returned.
  // A listing of an offline project whose folder has gone raises
  // VestroExceptions::CloseEditorWindow after telling the user.
  virtual bool GetDirectoryListingFromPath(const QString& prefix, const QString& path, VSWebDAVListener* listener,
                                           const QVariant& userData);
  virtual bool RequestCopyFile(const QString& prefix, const QString& source, const QString& destination,
                               VSWebDAVListener* listener, const QVariant& userData);
  virtual bool RequestCreateDirectory(const QString& prefix, const QString& path, VSWebDAVListener* listener,
                                      const QVariant& userData);
  virtual bool RequestDeletePath(const QString& prefix, const QString& path, VSWebDAVListener* listener,
                                 const QVariant& userData);
  // FILE_ReceiveObjectData(bytes, userData); a missing file gives FILE_ReceiveError(404, ...).
  virtual bool RequestLoadFile(const QString& prefix, const QString& path, VSWebDAVListener* listener,
                               const QVariant& userData);
  // Reads the record's file (only `range` of it when given) into the record, then delivers
  // FILE_ReceiveObjectData(QVariant::fromValue<VSWebDAVRecord*>(record), userData).
  virtual bool RequestLoadResource(const QString& prefix, const QString& path, VSWebDAVRecord* record,
                                   std::optional<ByteRange> range, VSWebDAVListener* listener,
                                   const QVariant& userData);
  // Without `replace` a destination that is there stays, and the move is refused with
  // ListenerErrors::kPreconditionFailed, online and offline.
  virtual bool RequestMoveFile(const QString& prefix, const QString& source, const QString& destination,
                               VSWebDAVListener* listener, const QVariant& userData, bool replace = false);
  virtual bool RequestStoreFile(const QString& prefix, const QString& path, const QByteArray& data,
                                VSWebDAVListener* listener, const QVariant& userData);
  // Stores the local file at localFilePath as path: FILE_ReceiveACK(path, 4, userData). The file
  // is streamed from disk a bounded piece at a time, so memory use does not grow with its size
  // (for large transfers: shows, firmware). A local file that is no regular file, cannot be read
  // or shrinks while it is sent fails with ListenerErrors::kUnreadable.
  virtual bool RequestStoreLocalFile(const QString& prefix, const QString& path, const QString& localFilePath,
                                     VSWebDAVListener* listener, const QVariant& userData);
  // FILE_ReceiveACK(path, 4, userData), or FILE_ReceiveError.
  virtual bool RequestStoreResource(const QString& prefix, const RecordImage& record, VSWebDAVListener* listener,
                                    const QVariant& userData);

  // The first free slot of a pool with a new connection in it, or none when all are busy. Pass
  // the HTTP request's listener so that DequeueRequestsForListener can find the request.
  VSHTTPSocket* NextAvailableHTTPSocket(VSHTTPListener* listener = nullptr);
  VSWebDAVSocket* NextAvailableWebDAVSocket(const QString& prefix);
  // A file-channel connection for a request, or none after logging the line the requests share.
  VSWebDAVSocket* TakeWebDAVSocket(const QString& prefix);
  OfflineFileService& Offline();

  bool mIsRealDevice = true;
  std::array<QPointer<VSHTTPSocket>, kPoolSize> mHTTPSocket{};
  std::array<VSHTTPListener*, kPoolSize> mHTTPListener{};
  std::array<QPointer<VSWebDAVSocket>, kPoolSize> mWebDAVSocket{};
  OfflineFileService* mOffline = nullptr;

  // The live windows, made on first use by the Show...Window operations; the controller owns
  // each while it is open.
  struct LiveWindowKindInfo;
  void ShowLiveWindow(const LiveWindowKindInfo& info);
  void ForgetLiveWindow(QPointer<LiveWindow>& reference, LiveWindow* window);
  void CloseLiveWindows();
  QPointer<LiveWindow> mCPUInfoWindow;
  QPointer<LiveWindow> mFrontPanelWindow;
  QPointer<LiveWindow> mPlaybacksWindow;
  QPointer<LiveWindow> mStageWindow;
  QPointer<LiveWindow> mSystemClockWindow;
  QPointer<LiveWindow> mSystemLogWindow;
  QPointer<LiveWindow> mTimecodeWindow;
  QPointer<LiveWindow> mVariablesWindow;
  QPointer<LiveWindow> mZonesWindow;

  // ---- Live channel, information, settings, commands, discovery fields and upload (second share, private)
  // The live channel's state, made on first use; a child object, so it goes with this one.
  LiveChannel& Live();
  LiveChannel* mLive = nullptr;
  QString mActiveShowPath;
  // The steps every HTTP GET of this share takes: the address, reachability (the listener hears
  // kNoAnswer at once), a pool connection (none: logged), then the request for pathAndQuery.
  bool SendHTTPRequest(VSHTTPListener* listener, const QString& pathAndQuery, qint64 requestType,
                       const QVariant& userData);
  // ---- end of second share (private)
};
