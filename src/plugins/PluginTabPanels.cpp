#include "PluginTabPanels.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QMap>
#include <QMutex>
#include <QPaintEvent>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPromise>
#include <QReadWriteLock>
#include <QPoint>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <atomic>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "DebugExtensions.h"
#include "PlainTextControls.h"
#include "PluginReadme.h"
#include "PluginReadmeConversion.h"
#include "PluginReadmePage.h"
#include "PluginResource.h"
#include "ResourcePictures.h"
#include "StringExtensionsTruncate.h"
#include "UnwaitedWork.h"
#include "base/ListBanner.h"

std::shared_ptr<PluginResource> PluginOf(const QVariant& data) {
  return data.canConvert<std::shared_ptr<PluginResource>>() ? data.value<std::shared_ptr<PluginResource>>() : nullptr;
}

QString PluginCredit(const PluginResource& plugin) {
  if (!plugin.author.isEmpty() && !plugin.version.isEmpty())
    return QStringLiteral("by ") + plugin.author + QStringLiteral(" (v") + plugin.version + u')';
  if (!plugin.author.isEmpty()) return QStringLiteral("by ") + plugin.author;
  if (!plugin.version.isEmpty()) return QStringLiteral("Version ") + plugin.version;
  return QString();
}

QImage PluginPicture(const QByteArray& png) {
  // An icon needs far less; a readme's picture is shown at most this large.
  constexpr qsizetype kLargestPluginPictureBytes = 2 * 1024 * 1024;
  constexpr int kLargestPluginPictureSide = 2048;
  if (png.isEmpty() || png.size() > kLargestPluginPictureBytes) return QImage();
  QBuffer buffer;
  buffer.setData(png);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "PNG");
  const QSize size = reader.size();  // from the header, before anything is decoded
  if (!size.isValid() || size.width() > kLargestPluginPictureSide || size.height() > kLargestPluginPictureSide)
    return QImage();
  return reader.read();
}

QPixmap PluginIcon(const PluginResource& plugin, int size) {
  QImage icon = PluginPicture(plugin.icon);
  if (icon.isNull()) icon = ResourcePictures::Picture(QStringLiteral("Generic_Plugin"));
  return icon.isNull() ? QPixmap()
                       : QPixmap::fromImage(icon.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// ---------------------------------------------------------------------------------------------

ReadmeDocument::ReadmeDocument(const QByteArray& pluginIcon, QObject* parent) : SealedTextDocument(parent) {
  setPictures([pluginIcon](const QUrl& name) {
    const bool ownIcon =
        name.isRelative() && name.host().isEmpty() && !name.hasQuery() && QDir::cleanPath(name.path()) == u"icon.png";
    return ownIcon ? PluginPicture(pluginIcon) : QImage();
  });
}

namespace {
// The readme's own worker threads: a conversion given up goes on to its end there (the converter
// cannot be stopped midway), never keeping saving or opening a project waiting on the shared pool.
// Nor does the program wait for them when it ends (UnwaitedWork): a conversion under way then goes
// on alone, touching no more than the text it was given, while the program ends.
QThreadPool& ReadmeWorkers() {
  static QThreadPool& workers = UnwaitedWork::NewPool();
  return workers;
}

// Building or freeing a document touches the interface's state, which goes as the program ends:
// that is only done while this gate is open. A page is built a part at a time, each part one
// step, so the program's end, which closes the gate after the step under way, waits for one part
// at most; what is left of every job is dropped, and a document still to free is left to the
// system with the rest of the program's memory.
class ReadmeGate {
 public:
  static ReadmeGate& Instance() {
    static ReadmeGate* const gate = [] {
      auto* made = new ReadmeGate;
      qAddPostRoutine([] { ReadmeGate::Instance().Close(); });
      return made;
    }();
    return *gate;
  }
  // Runs `step` unless the gate is closed; whether it ran.
  template <typename Step>
  bool Pass(Step&& step) {
    QReadLocker open(&mLock);
    if (mClosed) return false;
    std::forward<Step>(step)();
    return true;
  }
  void Leave(QTextDocument* document) {
    QMutexLocker lock(&mLeftLock);
    mLeft.push_back(document);
  }

 private:
  void Close() {
    QWriteLocker closing(&mLock);
    mClosed = true;
  }
  QReadWriteLock mLock;
  bool mClosed = false;
  QMutex mLeftLock;
  std::vector<QTextDocument*> mLeft;  // kept where the leak checker sees them
};

// Quotes and lists nested deeper than a few levels are drawn indented less for each level beyond
// them: at the viewer's own indentation the deepest text the bound lets through would stand
// beyond its right edge, and only the readme's title would show. Their right margins stop
// growing too.
void ReadmeNestingWithinReach(QTextDocument& page) {
  constexpr int kReadmeFullLevels = 3;
  constexpr qreal kReadmeDeeperLevel = 5;  // pixels
  const qreal level = page.indentWidth();
  const qreal full = kReadmeFullLevels * level;
  // Where a paragraph of the page stands that nothing nests, as the page's style makes it.
  static const qreal margin = [] {
    QTextDocument paragraph;
    paragraph.setHtml(PluginReadme::PageOf(QStringLiteral("<p>x</p>")));
    return paragraph.begin().blockFormat().leftMargin();
  }();
  struct Deep {
    QTextBlock block;
    QTextBlockFormat format;
  };
  std::vector<Deep> deep;
  QMap<QTextList*, int> lists;  // to the levels they are drawn at
  for (QTextBlock block = page.begin(); block.isValid(); block = block.next()) {
    QTextBlockFormat format = block.blockFormat();
    QTextList* list = block.textList();
    const int listLevels = list ? list->format().indent() : 0;
    const qreal drawn = format.leftMargin() - margin + (format.indent() + listLevels) * level;
    if (drawn <= full) continue;
    const int listDrawn = std::min(listLevels, kReadmeFullLevels);
    const int blockDrawn = std::min(format.indent(), kReadmeFullLevels - listDrawn);
    if (list) lists.insert(list, listDrawn);
    format.setIndent(blockDrawn);
    format.setLeftMargin(margin + full + (drawn - full) * kReadmeDeeperLevel / level - (listDrawn + blockDrawn) * level);
    format.setRightMargin(std::min(format.rightMargin(), margin + level));
    deep.push_back({block, format});
  }
  for (auto list = lists.cbegin(); list != lists.cend(); ++list) {
    QTextListFormat format = list.key()->format();
    format.setIndent(list.value());
    list.key()->setFormat(format);
  }
  for (const Deep& block : deep) QTextCursor(block.block).setBlockFormat(block.format);
}

enum class ReadmePageKind { Converted, Plain };
// Copied as a future's result must be; taken once by whoever gets it, freed off the interface
// thread by whoever drops it last.
using BuiltReadme = std::shared_ptr<ReadmeView::Document>;

// One part of a readme's page as a document of its own, built and laid out nowhere, belonging to
// no thread. A part that goes on the page before it begins with an empty block: copied onto the
// end of that page it adds nothing to the last block there, and its own first block, beginning
// where the empty one ends, keeps its kind (a heading, a list's item) and its format.
ReadmeView::Document BuildReadmePart(const QString& body, bool goesOn, const QByteArray& pluginIcon,
                                     const QString& font) {
  ReadmeView::Document part(new ReadmeDocument(pluginIcon));
  part->setUndoRedoEnabled(false);  // nobody undoes what the viewer is given
  QFont defaultFont;
  defaultFont.fromString(font);
  part->setDefaultFont(defaultFont);
  part->setHtml(PluginReadme::PageOf(body, goesOn));
  ReadmeNestingWithinReach(*part);
  if (goesOn) {
    QTextCursor first(part.get());
    first.insertBlock(first.blockFormat(), first.block().charFormat());
    first.movePosition(QTextCursor::Start);
    first.setBlockFormat(QTextBlockFormat());
  }
  part->moveToThread(nullptr);  // whoever takes it brings it to its own
  return part;
}

// `text`: the body the converter made, or the readme itself to show as plain text. The page is
// bounded and cut in parts (PluginReadmePage); each part is built as a step of its own.
void BuildReadme(QPromise<BuiltReadme>& promise, const QString& text, ReadmePageKind kind,
                 const QByteArray& pluginIcon, const QString& font, const std::shared_ptr<std::atomic_bool>& request) {
  if (*request) return;
  const QStringList parts = PluginReadmePage::Parts(kind == ReadmePageKind::Plain ? PluginReadme::PlainBody(text) : text,
                                                    ReadmeView::kBuildPartLength);
  for (qsizetype i = 0; i < parts.size(); ++i) {
    if (*request || promise.isCanceled()) return;
    BuiltReadme built;
    const bool open = ReadmeGate::Instance().Pass([&] {
      built = std::make_shared<ReadmeView::Document>(BuildReadmePart(parts[i], i > 0, pluginIcon, font));
    });
    if (!open) return;
    promise.addResult(std::move(built));
  }
}
}  // namespace

void ReadmeView::DocumentFree::operator()(QTextDocument* document) const {
  // A megabyte of blocks takes a tenth of a second to free. Such a document was built on a worker
  // thread and belongs to none, has no layout and so no timers: any thread may free it.
  ReadmeWorkers().start([document] {
    if (!ReadmeGate::Instance().Pass([document] { delete document; })) ReadmeGate::Instance().Leave(document);
  });
}

ReadmeView::ReadmeView(QWidget* parent) : SealedTextViewer(parent) {
  // The page's style sheet is written for a light page: it is shown light in either appearance.
  QPalette page = palette();
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    page.setColor(group, QPalette::Base, Qt::white);
    page.setColor(group, QPalette::Text, Qt::black);
  }
  setPalette(page);
  setOpenLinks(false);
  setOpenExternalLinks(false);
  connect(this, &QTextBrowser::anchorClicked, this, [](const QUrl& url) {
    if (OpensOutside(url)) QDesktopServices::openUrl(url);
  });
  connect(&mFeeder, &QTimer::timeout, this, &ReadmeView::FeedPart);
  connect(&mPacer, &ReadmeLayoutPacer::Stepped, this, &ReadmeView::FollowAnchor);
  // Where the user scrolls to, the page stays.
  connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] { mAnchor = -1; });
}

ReadmeView::~ReadmeView() {
  if (mRequest) *mRequest = true;  // a conversion or part not begun yet is not begun
}

void ReadmeView::ShowReadme(const QString& markdown, const QByteArray& pluginIcon) {
  StopStream();
  EndConversion();
  if (mRequest) *mRequest = true;
  const auto request = mRequest = std::make_shared<std::atomic_bool>(false);
  mConverting = true;
  mPluginIcon = pluginIcon;
  mStarted = false;
  if (markdown.size() > PluginReadme::kLongestReadme) {
    // As every readme's, later.
    QTimer::singleShot(0, this, [this, request] {
      if (*request) return;
      mConverting = false;
      ShowNotice();
    });
    return;
  }
  // The converter runs once, in a child process (PluginReadmeConversion). Its page is bounded, cut
  // in parts and each part parsed off the interface thread, into a document of its own that then
  // comes here: the first becomes the viewer's page, and the others are handed to it a few blocks
  // a turn. The parts are only parsed there, never laid out: the viewer lays out what it shows, on
  // this thread.
  // As text, for a font freed on the worker could outlive the interface's font cache.
  const QString font = this->font().toString();
  ReadmeGate::Instance();  // open before any job may pass it
  const auto build = [this, request, pluginIcon, font](const QString& text, ReadmePageKind kind) {
    auto* watcher = new QFutureWatcher<BuiltReadme>(this);
    mStream = watcher;
    connect(watcher, &QFutureWatcherBase::resultsReadyAt, this, [this, watcher](int begin, int end) {
      if (mStream != watcher) return;
      for (int i = begin; i < end; ++i)
        if (const BuiltReadme built = watcher->resultAt(i); built && *built) mParts.push_back(std::move(*built));
      if (!mAwaitingLayout && !mFeeder.isActive()) mFeeder.start(0);
    });
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
      watcher->deleteLater();
      if (mStream != watcher) return;
      mAllBuilt = true;
      if (!mAwaitingLayout && !mFeeder.isActive()) mFeeder.start(0);
    });
    watcher->setFuture(QtConcurrent::run(&ReadmeWorkers(), BuildReadme, text, kind, pluginIcon, font, request));
  };
  const auto converted = [request, build, markdown](std::optional<QString> body) {
    if (*request) return;
    // A readme that could not be converted, or not in time, shows as plain text.
    if (body) return build(*body, ReadmePageKind::Converted);
    build(markdown, ReadmePageKind::Plain);
  };
  mConversion = new PluginReadmeConversion(markdown, kConversionLimitMs, converted, this);
}

void ReadmeView::EndConversion() {
  // Later, for this may be called from it as it ends; its answer is dropped.
  if (mConversion) mConversion->deleteLater();
  mConversion = nullptr;
}

namespace {
// Where the viewer may be handed the rest of `part` apart from what it got so far: after a block
// that holds no cell of a table and is not followed by items of a list that began before it. A
// piece of a table or of a list would begin a table or list of its own on the viewer's page (and
// number its items from 1 again). The block between two tables is such a place: many small tables
// came in one turn, laid out all at once. Found in one walk of the part's blocks.
class ReadmeCuts {
 public:
  // Whether the part may be cut after `block`, the next of those walked.
  bool After(const QTextBlock& block) {
    if (QTextList* list = block.textList(); list && list->item(0) == block)
      mListsUntil = std::max(mListsUntil, list->item(list->count() - 1).position());
    return mListsUntil <= block.position() && !QTextCursor(block).currentTable();
  }

 private:
  int mListsUntil = -1;  // where the last item of the lists begun so far is
};

// Whether the viewer takes `part` as its page in one turn: what it lays out of it at once costs no
// more than a step of its layout, however long the part.
bool TakenAtOnce(const QTextDocument& part) {
  qsizetype cost = 0;
  for (QTextBlock block = part.begin(); block.isValid() && block.position() < ReadmeView::kFirstLayoutLength;
       block = block.next())
    cost += ReadmeLayoutPacer::LayoutCost(block);
  return cost <= ReadmeLayoutPacer::kStepBlocks;
}

// Whether the viewer's layout of `page` has reached its end: it lays a page out from its top (and
// none at all without a width).
bool LaidOutToEnd(const QTextDocument& page) {
  const QTextBlock last = page.lastBlock();
  return page.pageSize().isNull() || !last.isValid() || (last.layout() && last.layout()->lineCount() > 0);
}
}  // namespace

void ReadmeView::Show(QTextDocument* page) {
  QTextDocument* before = document();
  setDocument(page);
  mPacer.Pace(page);
  mAnchor = -1;
  connect(page->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this, &ReadmeView::FollowAnchor,
          Qt::UniqueConnection);
  // The viewer frees only pages of its own making: the page shown before goes here (a page of a
  // hundred thousand blocks in about 10 ms), or every readme looked at would stay.
  if (before && before != page && before->parent() == this) delete before;
  if (!std::exchange(mStarted, true)) emit ReadmeStarted();
}

void ReadmeView::FeedPart() {
  if (mParts.empty()) {
    mFeeder.stop();
    if (!mAllBuilt) return;
    // No part came: the program is ending.
    if (!mShown) return ShowNotice();
    return FinishStream();
  }
  // Whole blocks of about kStreamPartLength characters a turn, or kMostStreamBlocks blocks (a cell
  // of a table counting kStreamCellBlocks), each laid out by the viewer as it arrives; the parts
  // built off the interface thread are read from where they stand. Not while the viewer lays the
  // page out anew (its width changed) or has still to lay out what it took last: a change at the
  // end of the page would have it lay out at once all it had still to, the whole page after a
  // resize. Its own layout goes on in steps meanwhile, and the feed waits for it to tell it is
  // done.
  if (mShown && document() == mShown && !LaidOutToEnd(*mShown)) {
    mFeeder.stop();
    mAwaitingLayout = true;
    return;
  }
  QTextDocument* part = mParts.front().get();
  QTextBlock last = part->findBlock(mNext);
  int blocks = 0;
  for (ReadmeCuts cuts;; last = last.next()) {
    blocks += QTextCursor(last).currentTable() ? kStreamCellBlocks : 1;
    if (!last.next().isValid()) break;
    const bool full = last.position() + last.length() - mNext >= kStreamPartLength || blocks >= kMostStreamBlocks;
    if (cuts.After(last) && full) break;
  }
  if (!mShown) {
    if (TakenAtOnce(*part)) {
      // A first part the viewer takes in one turn is the page, as it was built: nothing of it is
      // copied here.
      QTextDocument* page = mParts.front().release();
      mParts.pop_front();
      page->moveToThread(thread());
      page->setParent(this);
      Follow(page);
      Show(page);
      if (mParts.empty() && mAllBuilt) FinishStream();
      return;
    }
    // A longer one comes a few blocks a turn, as the parts after it, onto a page of its measures.
    auto* page = new ReadmeDocument(mPluginIcon, this);
    page->setUndoRedoEnabled(false);
    page->setDefaultFont(part->defaultFont());
    page->setDocumentMargin(part->documentMargin());
    page->setIndentWidth(part->indentWidth());
    page->rootFrame()->setFrameFormat(part->rootFrame()->frameFormat());
    // The page's first block is the new document's own, which a fragment copied into it leaves
    // as it is: before a table it would lose the space above the page.
    QTextCursor first(page);
    first.setBlockFormat(part->begin().blockFormat());
    first.setBlockCharFormat(part->begin().charFormat());
    Follow(page);
  }
  const int end = last.position() + last.length() - 1;
  const bool partTaken = !last.next().isValid();
  {
    // Gone before the part is handed on to be freed: a cursor is known to its document, and the
    // worker freeing the part would meet this one while it unregisters.
    QTextCursor from(part);
    from.setPosition(mNext);
    from.setPosition(end, QTextCursor::KeepAnchor);
    // In one edit, so that the cursor at the end does not lay the page out to there for its place
    // on the line: the viewer lays out only what is added.
    QTextCursor to(mShown);
    to.beginEditBlock();
    to.movePosition(QTextCursor::End);
    to.insertFragment(QTextDocumentFragment(from));  // after the first, it starts with its block's break
    to.endEditBlock();
  }
  mNext = end;
  if (document() != mShown) Show(mShown);
  mPacer.LayOutRest();
  if (partTaken) {
    mParts.pop_front();
    mNext = 0;
  }
  if (mParts.empty() && mAllBuilt) FinishStream();
}

void ReadmeView::Follow(QTextDocument* page) {
  mShown = page;
  // Each step of the layout tells that it moved on, the last that it reached the end.
  QAbstractTextDocumentLayout* layout = page->documentLayout();
  connect(layout, &QAbstractTextDocumentLayout::update, this, &ReadmeView::LayoutMoved);
  connect(layout, &QAbstractTextDocumentLayout::documentSizeChanged, this, &ReadmeView::LayoutMoved);
}

void ReadmeView::LayoutMoved() {
  if (!mAwaitingLayout || !mShown || !LaidOutToEnd(*mShown)) return;
  mAwaitingLayout = false;
  mFeeder.start(0);
}

void ReadmeView::FinishStream() {
  StopStream();
  mConverting = false;
  emit ReadmeShown();
}

void ReadmeView::StopStream() {
  mFeeder.stop();
  mParts.clear();
  mNext = 0;
  if (mShown) {
    const QAbstractTextDocumentLayout* layout = mShown->documentLayout();
    disconnect(layout, &QAbstractTextDocumentLayout::update, this, &ReadmeView::LayoutMoved);
    disconnect(layout, &QAbstractTextDocumentLayout::documentSizeChanged, this, &ReadmeView::LayoutMoved);
  }
  mShown = nullptr;
  mAwaitingLayout = false;
  mAllBuilt = false;
  if (mStream) mStream->deleteLater();  // no more of its parts
  mStream = nullptr;
}

void ReadmeView::ShowNotice() {
  DebugExtensions::Log(QStringLiteral("Failed to process markdown data"));
  // The page of another plugin, kept, would read as this one's.
  setPlainText(QStringLiteral("The readme of this plugin cannot be shown."));
  mAnchor = -1;
  if (!std::exchange(mStarted, true)) emit ReadmeStarted();
  emit ReadmeShown();
}

void ReadmeView::resizeEvent(QResizeEvent* event) {
  // The viewer lays its page out anew from the top at another width, and at once to where it is
  // scrolled: so the page is scrolled to its top meanwhile, and back once laid out to there.
  QScrollBar* scroll = verticalScrollBar();
  if (event->size().width() != event->oldSize().width() && mAnchor < 0 && scroll->value() > 0) {
    const QTextBlock top = cursorForPosition(QPoint(0, 0)).block();
    if (top.isValid()) {
      mAnchor = top.position();
      mAnchorOffset = scroll->value() - int(document()->documentLayout()->blockBoundingRect(top).top());
      scroll->setValue(0);
    }
  }
  SealedTextViewer::resizeEvent(event);
  mPacer.LayOutRest();
}

void ReadmeView::FollowAnchor() {
  if (mAnchor < 0) return;
  const QTextBlock anchor = document()->findBlock(mAnchor);
  const QTextLayout* laidOut = anchor.isValid() ? anchor.layout() : nullptr;
  if (laidOut && laidOut->lineCount() == 0) return;
  QScrollBar* scroll = verticalScrollBar();
  const int top = laidOut ? int(document()->documentLayout()->blockBoundingRect(anchor).top()) + mAnchorOffset : 0;
  if (scroll->maximum() < top && !LaidOutToEnd(*document())) return;  // its range follows the layout
  mAnchor = -1;
  scroll->setValue(top);
}

bool ReadmeView::OpensOutside(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return url.isValid() && (scheme == u"http" || scheme == u"https" || scheme == u"mailto");
}

// ---------------------------------------------------------------------------------------------

PluginOverviewPanel::PluginOverviewPanel(QWidget* parent)
    : VSEditorPanel(parent),
      mEdit(new QToolButton(this)),
      mIcon(new QLabel(this)),
      mName(new ElidingLabel(QString(), this)),
      mBrief(new QLabel(this)),
      mDescription(new QLabel(this)),
      mFacts(new QGridLayout) {
  QFont nameFont = mName->font();
  nameFont.setBold(true);
  nameFont.setPointSizeF(nameFont.pointSizeF() * 1.8);
  mName->setFont(nameFont);
  QFont briefFont = mBrief->font();
  briefFont.setPointSizeF(briefFont.pointSizeF() * 1.2);
  mBrief->setFont(briefFont);
  mIcon->setFixedSize(96, 96);
  mIcon->setAlignment(Qt::AlignCenter);
  // The name is one word as a rule, which no wrapping breaks: it is cut with "…" where the card
  // cannot hold it, the whole in its tool tip.
  mName->setTextInteractionFlags(Qt::TextSelectableByMouse);
  for (QLabel* label : {mBrief, mDescription}) {
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setTextFormat(Qt::PlainText);  // texts from the package are never markup
  }
  mDescription->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  for (const QString& caption : {QStringLiteral("Version:"), QStringLiteral("Date:"), QStringLiteral("Type:"),
                                 QStringLiteral("Author:"), QStringLiteral("Email:"), QStringLiteral("Web Site:")}) {
    auto* label = new QLabel(caption, this);
    label->setForegroundRole(QPalette::PlaceholderText);
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    auto* value = new QLabel(this);
    value->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    value->setWordWrap(true);
    value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    value->setTextFormat(Qt::PlainText);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setBuddy(value);
    mFactRows.append(std::make_pair(label, value));
  }
  // The e-mail and web values are links; their texts are escaped, and wrap like the other values.
  for (QLabel* link : {FactValue(QStringLiteral("Email:")), FactValue(QStringLiteral("Web Site:"))}) {
    link->setTextFormat(Qt::RichText);
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(link, &QLabel::linkActivated, this, [](const QString& address) {
      const QUrl url(address);
      if (ReadmeView::OpensOutside(url)) QDesktopServices::openUrl(url);
    });
  }
  mFacts->setHorizontalSpacing(8);
  mFacts->setVerticalSpacing(2);
  auto* heading = new QVBoxLayout;
  heading->setSpacing(2);
  heading->addWidget(mName);
  heading->addWidget(mBrief);
  // Name and brief beside the icon, the Edit button at their right; the facts under them reach
  // the card's right margin (ArrangeFacts).
  mCard = new QGridLayout(this);
  mCard->setContentsMargins(16, 16, 16, 16);
  mCard->setHorizontalSpacing(28);
  mCard->setVerticalSpacing(8);
  mCard->addLayout(heading, 0, 1);
  mCard->addWidget(mEdit, 0, 2, Qt::AlignTop | Qt::AlignRight);
  mCard->addWidget(mDescription, 2, 0, 1, 3);
  mCard->setColumnStretch(1, 1);
  mCard->setRowStretch(2, 1);
  mCard->setRowMinimumHeight(2, 0);
  KeepNameRoom();
  ArrangeFacts(true);
  mEdit->setText(QStringLiteral("Edit"));
  mEdit->setToolTip(QStringLiteral("Edit the plugin's details"));
  mEdit->setAccessibleName(mEdit->toolTip());
  mEdit->setIcon(QIcon::fromTheme(QStringLiteral("document-edit")));
  mEdit->setVisible(false);
  connect(mEdit, &QToolButton::clicked, this, &PluginOverviewPanel::BeginEdit);
  ShowCard(false);  // until a plugin is given
}

QLabel* PluginOverviewPanel::FactValue(const QString& label) const {
  for (const auto& [caption, value] : mFactRows)
    if (caption->text() == label) return value;
  return nullptr;
}

void PluginOverviewPanel::ArrangeFacts(bool wide) {
  mWide = wide;
  for (const auto& [label, value] : mFactRows) {
    mFacts->removeWidget(label);
    mFacts->removeWidget(value);
  }
  // The facts (version, date, type) and the author's rows: side by side, or one under the other.
  for (int i = 0; i < mFactRows.size(); ++i) {
    const bool author = i >= 3;
    const int row = wide ? i % 3 : i;
    const int column = wide && author ? 2 : 0;
    mFacts->addWidget(mFactRows[i].first, row, column);
    mFacts->addWidget(mFactRows[i].second, row, column + 1);
  }
  ShareFactsRoom();
  // Side by side beside the icon's column; one under the other across the card under the icon,
  // where a narrow card has the more room for them.
  mCard->removeWidget(mIcon);
  mCard->removeItem(mFacts);
  mCard->addWidget(mIcon, 0, 0, wide ? 2 : 1, 1, Qt::AlignTop);
  mCard->addLayout(mFacts, 1, wide ? 1 : 0, 1, wide ? 2 : 3);
}

void PluginOverviewPanel::ShareFactsRoom() {
  // Side by side, the values of the facts take the room their texts ask and the author's column
  // the rest: an address is long where a version or a date is short. One under the other, the
  // values take what the captions leave.
  for (int column = 0; column < 4; ++column) {
    mFacts->setColumnStretch(column, 0);
    mFacts->setColumnMinimumWidth(column, 0);
  }
  if (!mWide) {
    mFacts->setColumnStretch(1, 1);
    return;
  }
  // The short facts (version, date, type) whole, where a version as long as a sentence takes some
  // twenty letters' room at most; the author's column the rest.
  int shortFacts = 0;
  for (int i = 0; i < 3 && i < mFactRows.size(); ++i) {
    const QLabel* value = mFactRows.at(i).second;
    const QString shown = StringExtensions::ShowablePrefix(value->text(), kFactsMostWidth);
    shortFacts = std::max(shortFacts, value->fontMetrics().horizontalAdvance(shown));
  }
  mFacts->setColumnMinimumWidth(1, std::min(shortFacts, kShortFactsLetters * fontMetrics().averageCharWidth()));
  mFacts->setColumnStretch(3, 1);
}

void PluginOverviewPanel::changeEvent(QEvent* event) {
  VSEditorPanel::changeEvent(event);
  // The short facts' column is measured in the card's font.
  if (event->type() == QEvent::FontChange) {
    KeepNameRoom();
    ShareFactsRoom();
  }
}

int PluginOverviewPanel::WholeNameWidth() const {
  // The name's column takes what the card gains or loses: the rest of the card stays as it is.
  return width() - mName->width() + mName->fontMetrics().horizontalAdvance(mName->fullText()) + 2;
}

void PluginOverviewPanel::KeepNameRoom() {
  mName->setMinimumWidth(kTypicalNameLetters * QFontMetrics(mName->font()).averageCharWidth());
}

void PluginOverviewPanel::resizeEvent(QResizeEvent* event) {
  VSEditorPanel::resizeEvent(event);
  const bool wide = width() >= kWideLayoutWidth;
  if (wide != mWide) ArrangeFacts(wide);
}

void PluginOverviewPanel::ShowLinks() {
  // Links only for addresses the desktop opens safely; the texts are escaped and shown whole,
  // breaking after their separators where the row is narrower, the link keeping the whole address.
  const auto show = [](QLabel* label, const QString& shown, const QUrl& url) {
    const QString text = PlainTextControls::Breakable(shown).toHtmlEscaped();
    label->setText(url.isValid() && ReadmeView::OpensOutside(url)
                       ? QStringLiteral("<a href=\"%1\">%2</a>").arg(url.toString(QUrl::FullyEncoded).toHtmlEscaped(), text)
                       : text);
  };
  if (!mPlugin) return;
  // The fields hold what is shown; a link goes to the whole address, and none to one longer than
  // browsers and mail programs take.
  constexpr qsizetype kLongestLinkedAddress = 2048;
  const auto whole = [this](QString PluginResource::*field) {
    const QString address = mPlugin->WholeText(field);
    return address.size() <= kLongestLinkedAddress ? address : QString();
  };
  const QString email = whole(&PluginResource::email);
  const QString web = whole(&PluginResource::web);
  show(FactValue(QStringLiteral("Email:")), mPlugin->email,
       email.isEmpty() || email.contains(u'?') ? QUrl() : QUrl(QStringLiteral("mailto:") + email));
  show(FactValue(QStringLiteral("Web Site:")), mPlugin->web, web.isEmpty() ? QUrl() : QUrl(WebAddress(web)));
}

void PluginOverviewPanel::ShowCard(bool shown) {
  for (QLabel* label : std::initializer_list<QLabel*>{mIcon, mName, mBrief, mDescription}) label->setVisible(shown);
  // A fact the plugin does not give has no row: a caption over nothing says nothing.
  for (const auto& [caption, value] : mFactRows) {
    const bool known = shown && !value->text().isEmpty();
    caption->setVisible(known);
    value->setVisible(known);
  }
  update();
}

void PluginOverviewPanel::setNothingChosenText(const QString& text) {
  if (text == mNothingChosenText) return;
  mNothingChosenText = text;
  update();
}

void PluginOverviewPanel::paintEvent(QPaintEvent* event) {
  VSEditorPanel::paintEvent(event);
  if (!mPlugin && !mNothingChosenText.isEmpty()) ListBanner::PaintText(*this, mNothingChosenText);
}

void PluginOverviewPanel::setDeveloperMode(bool on) {
  mDeveloperMode = on;
  mEdit->setVisible(on);
}

QString PluginOverviewPanel::WebAddress(const QString& web) {
  return web.left(4).compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 ? web : QStringLiteral("http://") + web;
}

void PluginOverviewPanel::CopyToFields(const QVariant& data, bool) {
  const std::shared_ptr<PluginResource> plugin = PluginOf(data);
  mEdit->setEnabled(plugin != nullptr);
  // A plugin whose loading has not ended is not drawn as if it had.
  mPlugin = plugin && plugin->valid ? plugin : nullptr;
  if (!mPlugin) {
    for (QLabel* label : {mIcon, mBrief, mDescription}) label->clear();
    mName->setFullText(QString());
    for (const auto& [caption, value] : mFactRows) value->clear();
    ShowCard(false);
    return;
  }
  mIcon->setPixmap(PluginIcon(*plugin, 96));
  mName->setFullText(plugin->name);
  mBrief->setText(plugin->brief);
  // A meta.json that could not be read leaves the card empty but for this, so the user knows why.
  mDescription->setText(plugin->metaError.isEmpty()
                            ? plugin->description
                            : QStringLiteral("The plugin's \"meta.json\" could not be read. ") + plugin->metaError +
                                  QStringLiteral(" Install a corrected version of the plugin."));
  FactValue(QStringLiteral("Version:"))->setText(plugin->version);
  FactValue(QStringLiteral("Date:"))->setText(plugin->date);
  // Its type is not known either.
  FactValue(QStringLiteral("Type:"))
      ->setText(!plugin->metaError.isEmpty() ? QString()
                : plugin->service            ? QStringLiteral("Service")
                                             : QStringLiteral("Extension"));
  FactValue(QStringLiteral("Author:"))->setText(plugin->author);
  ShowLinks();
  ShareFactsRoom();
  ShowCard(true);
}

// ---------------------------------------------------------------------------------------------

PluginInfoPanel::PluginInfoPanel(QWidget* parent)
    : VSEditorPanel(parent),
      mView(new ReadmeView(this)),
      mCode(new QPlainTextEdit(this)),
      mEdit(new QToolButton(this)) {
  mCode->setTabChangesFocus(true);
  mEdit->setText(QStringLiteral("Edit"));
  mEdit->setToolTip(QStringLiteral("Edit the readme"));
  mEdit->setIcon(QIcon::fromTheme(QStringLiteral("document-edit")));
  mEdit->setFocusPolicy(Qt::NoFocus);
  mEdit->setVisible(false);
  auto* pages = new QWidget(this);
  mStack = new QStackedLayout(pages);
  mStack->addWidget(mView);
  mStack->addWidget(mCode);
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The button has its own row above the page, so it never hides the page's first lines.
  layout->addWidget(mEdit, 0, 0, Qt::AlignRight);
  layout->addWidget(pages, 1, 0);
  connect(mEdit, &QToolButton::clicked, this, &PluginInfoPanel::EditModeEnter);
  connect(mCode, &QPlainTextEdit::textChanged, this, [this] {
    if (!mEditMode || !mPlugin) return;
    mPlugin->info = mCode->toPlainText();
    CheckTouched();
  });
}

void PluginInfoPanel::CopyToFields(const QVariant& data, bool flag) {
  const std::shared_ptr<PluginResource> plugin = PluginOf(data);
  if (!flag) {
    if (mEditMode && plugin != mPlugin) LeaveEditMode();
    mPlugin = plugin;
  }
  if (plugin) Render();
}

void PluginInfoPanel::setDeveloperMode(bool on) {
  mDeveloperMode = on;
  mEdit->setVisible(on && !mEditMode);
}

void PluginInfoPanel::EditModeEnter() {
  if (!mPlugin) return;
  mEditMode = true;
  mEdit->setVisible(false);
  {
    const QSignalBlocker quiet(mCode);
    mCode->setPlainText(mPlugin->info);
  }
  mStack->setCurrentWidget(mCode);
  emit UpdateApplyButtons();
}

void PluginInfoPanel::EditModeApply() {
  mEditMode = false;
  Render();
  LeaveEditMode();
}

void PluginInfoPanel::EditModeCancel() {
  mEditMode = false;
  if (mPlugin) mPlugin->Revert();
  LeaveEditMode();
}

void PluginInfoPanel::LeaveEditMode() {
  mEditMode = false;
  mStack->setCurrentWidget(mView);
  mEdit->setVisible(mDeveloperMode);
  CheckTouched();
  emit UpdateApplyButtons();
}

void PluginInfoPanel::CheckTouched() {
  if (mPlugin) emit PluginTouched(mPlugin->Touched());
}

void PluginInfoPanel::Render() {
  if (!mPlugin || !mPlugin->valid) return;
  mView->ShowReadme(mPlugin->info, mPlugin->icon);
}
