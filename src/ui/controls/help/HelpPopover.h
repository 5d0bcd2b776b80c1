#pragma once
// Help popovers: a help text shown in a small page that points at the help icon that asked for
// it, and the one hidden helper window in which each page is laid out and measured first, so the
// popover opens exactly as high as its text.
//
// A request is asynchronous: ShowHelpPopover loads the page into the helper and returns; the
// helper's next document completion measures the page and opens the popover. A newer request
// before then replaces the pending one. A request whose icon has gone by then opens nothing, and
// an open popover whose icon goes closes without calling back into it.
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QWidget>
#include <functional>

class HelpRegionControl;
class QTextBrowser;

// The side of the anchor control on which a popover opens.
enum class DisplaySide { Bottom, Left, Top, Right };

// The application's single hidden window for laying out help pages. The web-library viewer also
// borrows it (its size, userData, page, and DidClose) for popovers of its own.
class HelpPopoverHelper : public QWidget {
  Q_OBJECT
 public:
  // The live helper window, or a new invisible one (300 x 800) when there is none.
  static HelpPopoverHelper& Instance();

  QTextBrowser* HTMLView() const { return mView; }
  // Free text for the window's borrowers; the help popovers never touch it.
  QString userData;

  // Shows the page (HTML text, no base location) in the viewer. DocumentComplete follows from
  // the event loop; a load replaced before then never completes.
  void LoadPage(const QString& html);

  // A page's request to the application: a non-empty method is opened as a web address (http and
  // https only) in the user's browser. The reply is always empty text.
  QString HTMLView_JavaScriptRequest(const QString& method, const QVariantList& parameters);

 signals:
  void DocumentComplete(const QString& url);
  void DidClose();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  HelpPopoverHelper();
  QTextBrowser* mView = nullptr;
  quint64 mLoads = 0;
  bool mClosed = false;
};

// One shown help page. Popovers are not reused: each is a new window, deleted when it closes. Its
// page sits inside an edge of a pixel that stands out against the window beneath. It opens below
// its help icon (above it where the screen has no room below), reaching right from the icon for a
// right-hand side and left for a left-hand one, centred for top and bottom, inside the screen:
// it never covers the row of the caption the icon explains.
class HelpPopover : public QWidget {
  Q_OBJECT
 public:
  // A popover whose page is 300 wide and height high, that belongs to parentControl; content
  // becomes the page that opens next.
  HelpPopover(const QString& content, qint64 height, HelpRegionControl* parentControl);

  // Starts a help request for the topic; returns at once.
  static void ShowHelpPopover(const QString& uri, HelpRegionControl* parentControl, DisplaySide facing);

  QTextBrowser* HTMLView() const { return mView; }

  // A link the user followed; true when it was handled inside the application.
  std::function<bool(HelpPopover& sender, const QString& url)> InternalLink;

  // Asked before the viewer navigates to url: true cancels. The page's own address and data
  // addresses go on; a followed link is offered to InternalLink, otherwise opened in the browser
  // when it is a web address, and the popover closes.
  bool HTMLView_CancelLoad(const QString& url);

 signals:
  void Closing();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  static void HelperDocumentComplete(HelpPopoverHelper& helper);
  bool PopoverLink(const QString& url);
  void PopoverClosing();
  void ShowAnchored(HelpRegionControl& anchor, DisplaySide facing);

  static inline QString mContent;
  static inline DisplaySide mFacing = DisplaySide::Bottom;
  static inline QPointer<HelpRegionControl> mSharedParentControl;

  QPointer<HelpRegionControl> parentControl;
  QTextBrowser* mView = nullptr;
};
