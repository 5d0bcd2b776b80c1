#include "help/HelpPopover.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QPainter>
#include <QScreen>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFrame>
#include <QUrl>
#include <QVBoxLayout>
#include <QtMath>
#include <memory>

#include "HelpExtensions.h"
#include "SealedTextViewer.h"
#include "base/WindowExtensions.h"
#include "help/HelpPages.h"
#include "help/HelpRegionControl.h"
#include "popovers/Popover.h"

namespace {
// The help page's wrapper keeps this much room around its text. Qt's text layout gives a block
// no padding, so the document margin stands in for it.
constexpr int kPadding = 10;
constexpr int kWidth = 300;

// A plain viewer filling its owner edge to edge (inside an edge of `edge` pixels), which never
// navigates by itself.
QTextBrowser* MakeViewer(QWidget& owner, int edge = 0) {
  // A page may hand over a popover's text: the page loads nothing it names.
  auto* view = new SealedTextViewer(&owner);
  view->setFrameShape(QFrame::NoFrame);
  view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view->setOpenLinks(false);
  // The owner's size is the page's; a scroll area's own minimum must not enlarge it.
  view->setMinimumSize(1, 1);
  auto* layout = new QVBoxLayout(&owner);
  layout->setContentsMargins(edge, edge, edge, edge);
  layout->addWidget(view);
  return view;
}

// The popover's edge around its page.
constexpr int kHelpEdge = 1;

void ShowPage(QTextBrowser& view, const QString& html) {
  view.setHtml(html);
  view.document()->setDocumentMargin(kPadding);
}

// Only web addresses go to the browser: a help page must not be able to start programs or open
// local files through the system's URL handlers.
void OpenInBrowser(const QString& address) {
  const QUrl url(address, QUrl::StrictMode);
  const QString scheme = url.scheme();
  if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty())
    QDesktopServices::openUrl(url);
}

// The helper to which the completion handler has been attached; a new helper needs it again.
QPointer<HelpPopoverHelper>& AttachedHelper() {
  static QPointer<HelpPopoverHelper> helper;
  return helper;
}
}  // namespace

HelpPopoverHelper& HelpPopoverHelper::Instance() {
  static QPointer<HelpPopoverHelper> instance;
  // A closed window is only waiting to be deleted: it is gone for its users.
  if (!instance || instance->mClosed) instance = new HelpPopoverHelper;
  return *instance;
}

HelpPopoverHelper::HelpPopoverHelper() {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Untitled"));
  setMinimumSize(64, 64);
  resize(kWidth, 800);
  mView = MakeViewer(*this);
}

void HelpPopoverHelper::LoadPage(const QString& html) {
  ShowPage(*mView, html);
  const quint64 load = ++mLoads;
  QMetaObject::invokeMethod(
      this,
      [this, load] {
        if (load == mLoads) emit DocumentComplete(QStringLiteral("about:blank"));
      },
      Qt::QueuedConnection);
}

QString HelpPopoverHelper::HTMLView_JavaScriptRequest(const QString& method, const QVariantList& parameters) {
  Q_UNUSED(parameters)
  if (!method.isEmpty()) OpenInBrowser(method);
  return {};
}

void HelpPopoverHelper::closeEvent(QCloseEvent* event) {
  mClosed = true;
  emit DidClose();
  QWidget::closeEvent(event);
}

HelpPopover::HelpPopover(const QString& content, qint64 height, HelpRegionControl* parentControl)
    : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint), parentControl(parentControl) {
  setAttribute(Qt::WA_DeleteOnClose);
  mView = MakeViewer(*this, kHelpEdge);
  connect(mView, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
    // The page was loaded from text, so its links resolve against "about:blank".
    HTMLView_CancelLoad(QUrl(QStringLiteral("about:blank")).resolved(link).toString());
  });
  // The page keeps the size it was measured at; the edge lies around it.
  resize(kWidth + 2 * kHelpEdge,
         int(qBound(qint64(0), height, qint64(QWIDGETSIZE_MAX - 2 * kHelpEdge))) + 2 * kHelpEdge);
  mContent = content;
  if (parentControl) {
    // An icon that goes away takes its popover with it, without being told.
    connect(parentControl, &QObject::destroyed, this, [this] {
      this->parentControl = nullptr;
      close();
    });
  }
}

void HelpPopover::ShowHelpPopover(const QString& uri, HelpRegionControl* parentControl, DisplaySide facing) {
  HelpPopoverHelper& helper = HelpPopoverHelper::Instance();
  if (AttachedHelper() != &helper) {
    connect(&helper, &HelpPopoverHelper::DocumentComplete, &helper, [&helper] { HelperDocumentComplete(helper); });
    AttachedHelper() = &helper;
  }
  // A missing topic is named in quotes, as text: an id is no HTML of its own.
  const QString text = HelpExtensions::HelpTextDatabase().value(
      uri, QStringLiteral("No help topic found for \u201C") + uri.toHtmlEscaped() + QStringLiteral("\u201D"));
  // A request replaced before its page rendered never opens: its icon must not stay pressed.
  if (mSharedParentControl && mSharedParentControl != parentControl) mSharedParentControl->HandlePopoverClosing();
  mSharedParentControl = parentControl;
  mFacing = facing;
  mContent = HelpExtensions::HelpPopoverPage(text);
  helper.LoadPage(mContent);
}

void HelpPopover::HelperDocumentComplete(HelpPopoverHelper& helper) {
  HelpRegionControl* anchor = mSharedParentControl;
  mSharedParentControl = nullptr;
  if (!anchor) return;
  // The wrapper's height at the helper's width, its padding included. A copy is laid out, as the
  // viewer of a window never shown keeps the width it had when created.
  const std::unique_ptr<QTextDocument> page = SealedTextDocument::Copy(*helper.HTMLView()->document());
  page->setTextWidth(helper.width());
  const qint64 wrapperHeight = qCeil(page->size().height());
  auto* popover = new HelpPopover(mContent, wrapperHeight + 2 * kPadding, anchor);
  popover->InternalLink = [](HelpPopover& sender, const QString& url) { return sender.PopoverLink(url); };
  connect(popover, &HelpPopover::Closing, popover, [popover] { popover->PopoverClosing(); });
  popover->ShowAnchored(*anchor, mFacing);
}

bool HelpPopover::PopoverLink(const QString& url) {
  return parentControl && parentControl->HandleInternalLinkEvent(url);
}

void HelpPopover::PopoverClosing() {
  if (parentControl) parentControl->HandlePopoverClosing();
}

bool HelpPopover::HTMLView_CancelLoad(const QString& url) {
  if (url.compare(QLatin1String("about:blank"), Qt::CaseInsensitive) == 0 ||
      url.left(5).compare(QLatin1String("data:"), Qt::CaseInsensitive) == 0)
    return false;
  if (!(InternalLink && InternalLink(*this, url))) OpenInBrowser(url);
  close();
  return true;
}

void HelpPopover::showEvent(QShowEvent* event) {
  ShowPage(*mView, mContent);
  // The popover is the wrapper's height plus the page's margin, shared above and below the text.
  QTextFrame* root = mView->document()->rootFrame();
  QTextFrameFormat frame = root->frameFormat();
  frame.setTopMargin(2 * kPadding);
  frame.setBottomMargin(2 * kPadding);
  root->setFrameFormat(frame);
  QWidget::showEvent(event);
}

void HelpPopover::closeEvent(QCloseEvent* event) {
  emit Closing();
  QWidget::closeEvent(event);
}

void HelpPopover::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  Popover::DrawFrame(painter, *this);
}

void HelpPopover::ShowAnchored(HelpRegionControl& anchor, DisplaySide facing) {
  const QRect icon = anchor.iconRect();
  const QRect at(anchor.mapToGlobal(icon.topLeft()), icon.size());
  // Below the icon, so the caption's row stays in view; above it only where the screen has no
  // room below. Sideways it reaches away from the caption, or is centred.
  constexpr int kHelpGap = 2;
  int x = at.x() + at.width() / 2 - width() / 2;
  if (facing == DisplaySide::Right) x = at.x();
  if (facing == DisplaySide::Left) x = at.x() + at.width() - width();
  int y = at.y() + at.height() + kHelpGap;
  const QScreen* screen = anchor.screen();
  const QRect room = screen ? screen->availableGeometry() : QRect();
  const bool roomBelow = !screen || y + height() <= room.y() + room.height();
  const bool roomAbove = screen && at.y() - kHelpGap - height() >= room.y();
  if (facing == DisplaySide::Top ? roomAbove || !roomBelow : !roomBelow && roomAbove) y = at.y() - kHelpGap - height();
  // Kept on the anchor's screen where it fits.
  move(WindowExtensions::KeepOnScreen(QPoint(x, y), size(), screen));
  show();
}
