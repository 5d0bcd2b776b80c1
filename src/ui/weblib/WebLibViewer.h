#pragma once
// The web library viewer: the HTML viewer that shows the web library page ("weblib/index.html"
// of the resources folder) for one route and show, answers the page's named requests and sends
// the page messages.
//
// Page to host: the page calls request(name, parameters) on the channel object "host" (Qt
// WebChannel) and awaits the reply, {"ok": true, "reply": text} or {"ok": false, "error": text,
// "code": text}; every request gets exactly one. Requests the viewer does not handle itself go to
// the hosting panel as WebLibMessage. Host to page: SendMessage hands the name and the arguments
// (as values, never as script text) to the page's WebLib.handleMessage(name, ...arguments);
// messages sent before the page has connected wait for it, in order.
//
// File requests and the fixture chooser work through the queue of the show editor window that
// holds the viewer; paths are the show's files only. Modal parts go through WebLibPresenter and
// DialogPresenter.
#include <QJsonObject>
#include <QJsonValue>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <functional>
#include <memory>

#include "WebLibPaths.h"
#include "base/SuperHTMLViewer.h"

class DMXMode;
class EditorWindow;
class PendingStore;
class QWebChannel;
class WebLibBridge;
namespace WebLibRequest {
struct Request;
}

class WebLibViewer : public SuperHTMLViewer {
  Q_OBJECT
 public:
  // The result codes of the file requests besides "0": a failure while checking or queuing (a
  // refused path, invalid Base64), no show editor window, an empty path.
  static constexpr const char* kFailed = "-1";
  static constexpr const char* kNoEditorWindow = "-2";
  static constexpr const char* kEmptyPath = "-4";
  // The most characters of the page's texts a message dialog shows: a message of a sentence or
  // two and an explanation of a few paragraphs, as the program's own dialogs have, and captions of
  // a few words; the page's megabytes would hold the interface while they are laid out. Longer
  // texts are cut and end in "…", and the explanation says so; the answer is the page's whole
  // caption.
  static constexpr qsizetype kLongestDialogMessage = 500;
  static constexpr qsizetype kLongestDialogExplanation = 2000;
  static constexpr qsizetype kLongestDialogCaption = 40;
  // The longest script the script popover edits: a button's or a rule's script is a few lines,
  // and the popover draws the caret's line whole (a megabyte on one line took half a second, 64 KB
  // up to 70 ms). A longer one is refused, as a cut one would be stored back cut.
  static constexpr qsizetype kLongestPopoverScript = 32 * 1024;
  // The most characters of a help popover's page shown (its paragraphs take a few hundred; a page
  // of 16 KB took 40 ms to lay out, one of 1 MB seconds); a longer one is cut and ends in "…".
  static constexpr qsizetype kLongestPopoverContent = 8 * 1024;

  // What a request answers: text, or an error the page shows.
  struct Reply {
    QString text;
    QString error;  // empty: success
    QString code;   // a file request's result code when it failed
    static Reply Ok(const QString& text = QString()) { return {text, QString(), QString()}; }
    static Reply Failed(const QString& error, const QString& code = QString()) { return {QString(), error, code}; }
  };

  explicit WebLibViewer(QWidget* parent = nullptr);
  ~WebLibViewer() override;

  // Loads the page for the device address (empty: "0") and the route; `offlineProject` tells the
  // page that the show is an offline project, which no controller runs.
  void Launch(const QString& address, const QString& route, bool offlineProject = false);
  // The page address: the page file on the page's own scheme (WebLibScheme) + "#/" + route +
  // "?ip=" + address + "&path=" + the show path encoded as a query value, and "&offline=1" for an
  // offline project.
  static QUrl PageAddress(const QString& address, const QString& route, const QString& showPath,
                          bool offlineProject = false);
  // The page file of the resources folder.
  static QString PageFile();

  // Sends a message to the page (see WebLibMessage for the form of the arguments).
  void SendMessage(const QString& name, const QVariantList& arguments = {});
  // Tells the page the current appearance ("colorScheme", "light" or "dark").
  void AppearanceChanged();

  // The request handler: the page's request, checked and routed; the reply goes back to it.
  Reply HandleRequest(const QString& name, const QVariantList& params);

  // The handlers of the request table.
  Reply NavigateTo(const QString& destination);
  Reply CreateDirectory(const QString& path, const QJsonValue& context);
  Reply DeleteFileData(const QString& path, const QJsonValue& context);
  Reply GetDirectory(const QString& path, const QJsonValue& context);
  Reply LoadFileData(const QString& path, const QJsonValue& context);
  Reply SaveFileData(const QString& path, const QString& data, const QJsonValue& context);
  Reply DisplayPopupMenu(qint64 x, qint64 y, const QJsonValue& menu);
  Reply DisplayDialog(qint64 type, const QJsonValue& payload, const QJsonValue& context);
  Reply DisplayPopover(qint64 type, const QJsonValue& payload, const QJsonValue& context);
  Reply DoChooseFile(const QString& context, const QString& kind);
  Reply DoGetFontList(const QString& context);
  Reply ChooseFixture();
  // The fixture chooser's confirmation: makes sure the show holds a profile for the mode, then
  // answers "handleChooseFixture" (at once, or after the profile's files are stored).
  void AddFixture(const DMXMode& mode);

  // The show editor window that holds the viewer; without one, the window the lookup names (a
  // viewer in a window of its own may work on a show that is open elsewhere), if any.
  EditorWindow* editorWindow() const;
  void setEditorWindowLookup(std::function<EditorWindow*()> lookup) { mEditorWindowLookup = std::move(lookup); }

  // The page's file requests queued and not answered yet (the last answer of a listing): the
  // device's time, which a host waiting for the page's answer does not count against the page.
  int fileRequestsRunning() const { return mFileRequestsRunning; }

 signals:
  void Closing();
  // The loaded page has connected: from now on its messages go straight to it.
  void PageReady();
  // fileRequestsRunning() changed.
  void FileRequestsRunningChanged(int running);
  // A request that is none of the viewer's own: its name and its parsed parameter (null without
  // exactly one).
  void WebLibMessage(const QString& name, const QJsonValue& data);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  Reply Dispatch(const WebLibRequest::Request& request);
  // The window for a file request, or the failure to answer with.
  EditorWindow* FileRequestWindow(const QString& path, WebLibPaths::Use use, Reply& failure) const;
  void FixtureStored(quint32 uuid, const QStringList& failures);
  // Counts a file request from now on; the function returned ends the count (once), and may be
  // called after the viewer has gone.
  std::function<void()> FileRequestBegun();
  // A write the page asked for, as a store of the window's: the window tells its refusal (the
  // page hears its own answer too) and a leave waits for it and stops on a refusal.
  static std::shared_ptr<PendingStore> BeginWrite(EditorWindow& window, const QString& failureMessage);

  WebLibBridge* mBridge;
  QWebChannel* mChannel;
  bool mDark = false;
  std::function<EditorWindow*()> mEditorWindowLookup;
  int mFileRequestsRunning = 0;
};
