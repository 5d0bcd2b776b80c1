#include "PluginTabPanels.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QMutex>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QReadWriteLock>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextList>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "DebugExtensions.h"
#include "PluginReadme.h"
#include "PluginReadmeConversion.h"
#include "PluginResource.h"
#include "ResourcePictures.h"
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
// that is only done while this gate is open. The program's end closes it after the step under
// way, so what is left of every job is dropped, and a document still to free is left to the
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
}  // namespace

void ReadmeView::DocumentFree::operator()(QTextDocument* document) const {
  // A megabyte of blocks takes a tenth of a second to free. Such a document was built on a worker
  // thread and belongs to none, has no layout and so no timers: any thread may free it.
  ReadmeWorkers().start([document] {
    if (!ReadmeGate::Instance().Pass([document] { delete document; })) ReadmeGate::Instance().Leave(document);
  });
}

ReadmeView::ReadmeView(QWidget* parent) : SealedTextViewer(parent) {
  setOpenLinks(false);
  setOpenExternalLinks(false);
  connect(this, &QTextBrowser::anchorClicked, this, [](const QUrl& url) {
    if (OpensOutside(url)) QDesktopServices::openUrl(url);
  });
  connect(&mFeeder, &QTimer::timeout, this, &ReadmeView::FeedPart);
}

ReadmeView::~ReadmeView() {
  if (mRequest) *mRequest = true;  // a conversion not begun yet is not begun
}

void ReadmeView::ShowReadme(const QString& markdown, const QByteArray& pluginIcon) {
  StopStream();
  EndConversions();
  if (mRequest) *mRequest = true;
  const auto request = mRequest = std::make_shared<std::atomic_bool>(false);
  mConverting = true;
  mPluginIcon = pluginIcon;
  mStarted = false;
  mWholeArrived = false;
  mPlain = false;
  if (markdown.size() > PluginReadme::kLongestReadme) {
    // As every readme's, later.
    QTimer::singleShot(0, this, [this, request] {
      if (*request) return;
      mConverting = false;
      mWholeArrived = true;
      ShowNotice();
    });
    return;
  }
  // The converter runs in a child process (PluginReadmeConversion). Parsing its page of a megabyte
  // takes seconds: that is done off the interface thread, into a document of its own that then
  // comes here. The beginning of a long readme is made the same way beside it and shown first,
  // until the whole is ready. The document is only parsed there, never laid out: the viewer lays
  // out what it shows, on this thread.
  // As text, for a font freed on the worker could outlive the interface's font cache.
  const QString font = this->font().toString();
  ReadmeGate::Instance();  // open before any job may pass it
  // Copied as a future's result must be; taken once by whoever gets it, freed off the interface
  // thread by whoever drops it last.
  using BuiltReadme = std::shared_ptr<Document>;
  enum class Part { Beginning, Whole, Plain };
  // `text`: the body the converter made, or the readme itself to show as plain text.
  const auto build = [pluginIcon, font, request](const QString& text, Part part) -> BuiltReadme {
    if (*request) return nullptr;
    const QString page = part == Part::Plain ? PluginReadme::PlainPage(text) : PluginReadme::PageOf(text);
    BuiltReadme document;
    ReadmeGate::Instance().Pass([&] {
      document = std::make_shared<Document>(new ReadmeDocument(pluginIcon));
      QFont defaultFont;
      defaultFont.fromString(font);
      (*document)->setDefaultFont(defaultFont);
      (*document)->setHtml(page);
      (*document)->moveToThread(nullptr);  // belongs to no thread: whoever takes it brings it to its own
    });
    return document;
  };
  // Once the plain text is on its way, nothing formatted is shown.
  const auto launch = [this, request, build](const QString& text, Part part) {
    auto* watcher = new QFutureWatcher<BuiltReadme>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, request, part] {
      watcher->deleteLater();
      const bool whole = part != Part::Beginning;
      // The beginning is of no use once the whole is there.
      if (*request || (!whole && mWholeArrived) || (part != Part::Plain && mPlain)) return;
      const BuiltReadme built = watcher->result();
      if (whole) {
        mConverting = false;
        mWholeArrived = true;
      }
      if (!built || !*built) {
        if (whole) ShowNotice();
        return;
      }
      Document document = std::move(*built);
      if (whole && document->characterCount() > kStreamPartLength * 8) return Stream(std::move(document));
      document->moveToThread(thread());
      document->setParent(this);
      const int position = verticalScrollBar()->value();  // where the user has read to in the beginning
      setDocument(document.release());                    // the page shown before goes
      verticalScrollBar()->setValue(position);
      if (!std::exchange(mStarted, true)) emit ReadmeStarted();
      if (whole) emit ReadmeShown();
    });
    watcher->setFuture(QtConcurrent::run(&ReadmeWorkers(), build, text, part));
  };
  const auto convert = [this, request, launch, markdown](const QString& text, Part part) {
    const auto converted = [this, request, launch, markdown, part](std::optional<QString> body) {
      if (*request) return;
      if (body) return launch(*body, part);
      if (part == Part::Beginning) return;
      // A readme that could not be converted, or not in time, shows as plain text; its beginning
      // is of no use then.
      mPlain = true;
      EndConversions();
      launch(markdown, Part::Plain);
    };
    mConversions.append(new PluginReadmeConversion(text, kConversionLimitMs, converted, this));
  };
  const QString beginning = PluginReadme::Beginning(markdown, kFirstPartLength);
  if (beginning.size() < markdown.size()) convert(beginning, Part::Beginning);
  convert(markdown, Part::Whole);
}

void ReadmeView::EndConversions() {
  // Later, for this may be called from one of them as it ends; their answers are dropped.
  for (const QPointer<PluginReadmeConversion>& conversion : std::as_const(mConversions))
    if (conversion) conversion->deleteLater();
  mConversions.clear();
}

void ReadmeView::Stream(Document whole) {
  // The viewer lays out what it is given in steps that grow to a fifth of a megabyte at a time:
  // the whole page goes in by parts instead, a part a turn, each laid out as it arrives. The whole
  // page is only read from, where it stands.
  mWhole = std::move(whole);
  mNext = 0;
  auto* shown = new ReadmeDocument(mPluginIcon, this);
  // Nobody undoes what the viewer is given: a step kept for each part would only take memory
  // and, as it grows, time of a turn.
  shown->setUndoRedoEnabled(false);
  shown->setDefaultFont(mWhole->defaultFont());
  shown->setDocumentMargin(mWhole->documentMargin());
  shown->rootFrame()->setFrameFormat(mWhole->rootFrame()->frameFormat());
  {
    QTextCursor first(shown);
    first.setBlockFormat(mWhole->begin().blockFormat());
    first.setBlockCharFormat(mWhole->begin().charFormat());
  }
  mShown = shown;
  mConverting = true;
  mFeeder.start(0);
}

void ReadmeView::FeedPart() {
  if (!mWhole || !mShown) return StopStream();
  // Whole blocks of about kStreamPartLength characters; a part ends where no list goes on.
  QTextBlock last = mWhole->findBlock(mNext);
  while (last.next().isValid() && (last.position() + last.length() - mNext < kStreamPartLength ||
                                   (last.textList() && last.textList() == last.next().textList())))
    last = last.next();
  const int end = last.position() + last.length() - 1;
  QTextCursor from(mWhole.get());
  from.setPosition(mNext);
  from.setPosition(end, QTextCursor::KeepAnchor);
  QTextCursor to(mShown);
  to.movePosition(QTextCursor::End);
  to.insertFragment(QTextDocumentFragment(from));  // after the first, a part starts with its block's break
  mNext = end;
  if (document() != mShown) {
    const int position = verticalScrollBar()->value();  // where the user has read to in the beginning
    setDocument(mShown);                                // the page shown before goes
    verticalScrollBar()->setValue(position);
    if (!std::exchange(mStarted, true)) emit ReadmeStarted();
  }
  if (last.next().isValid()) return;
  StopStream();
  mConverting = false;
  emit ReadmeShown();
}

void ReadmeView::StopStream() {
  mFeeder.stop();
  mWhole.reset();
  mShown = nullptr;
}

void ReadmeView::ShowNotice() {
  DebugExtensions::Log(QStringLiteral("Failed to process markdown data"));
  // The page of another plugin, kept, would read as this one's.
  setPlainText(QStringLiteral("The readme of this plugin cannot be shown."));
  if (!std::exchange(mStarted, true)) emit ReadmeStarted();
  emit ReadmeShown();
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
      mName(new QLabel(this)),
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
  for (QLabel* label : {mName, mBrief, mDescription}) {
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
  // The e-mail and web values are links; their texts are escaped.
  for (QLabel* link : {FactValue(QStringLiteral("Email:")), FactValue(QStringLiteral("Web Site:"))}) {
    link->setTextFormat(Qt::RichText);
    link->setWordWrap(false);  // one line, cut with "…" where it does not fit
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(link, &QLabel::linkActivated, this, [](const QString& address) {
      const QUrl url(address);
      if (ReadmeView::OpensOutside(url)) QDesktopServices::openUrl(url);
    });
  }
  mFacts->setHorizontalSpacing(8);
  mFacts->setVerticalSpacing(2);
  ArrangeFacts(true);
  auto* heading = new QVBoxLayout;
  heading->setSpacing(2);
  heading->addWidget(mName);
  heading->addWidget(mBrief);
  // Name and brief beside the icon, the Edit button at their right; the facts under them reach
  // the card's right margin.
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->setHorizontalSpacing(28);
  layout->setVerticalSpacing(8);
  layout->addWidget(mIcon, 0, 0, 2, 1, Qt::AlignTop);
  layout->addLayout(heading, 0, 1);
  layout->addWidget(mEdit, 0, 2, Qt::AlignTop | Qt::AlignRight);
  layout->addLayout(mFacts, 1, 1, 1, 2, Qt::AlignTop);
  layout->addWidget(mDescription, 2, 0, 1, 3);
  layout->setColumnStretch(1, 1);
  layout->setRowStretch(2, 1);
  layout->setRowMinimumHeight(2, 0);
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
  for (int column = 0; column < 4; ++column) mFacts->setColumnStretch(column, column % 2 == 1 && wide ? 1 : 0);
  if (!wide) mFacts->setColumnStretch(1, 1);
}

void PluginOverviewPanel::resizeEvent(QResizeEvent* event) {
  VSEditorPanel::resizeEvent(event);
  const bool wide = width() >= kWideLayoutWidth;
  if (wide != mWide) ArrangeFacts(wide);
  layout()->activate();
  ShowLinks();
}

void PluginOverviewPanel::ShowLinks() {
  // Links only for addresses the desktop opens safely; the texts are escaped and cut to the width
  // their row has, the link keeping the whole address.
  const auto show = [](QLabel* label, const QString& shown, const QUrl& url) {
    const QString cut = label->fontMetrics().elidedText(shown, Qt::ElideRight, std::max(label->width(), 1));
    label->setText(url.isValid() && ReadmeView::OpensOutside(url)
                       ? QStringLiteral("<a href=\"%1\">%2</a>")
                             .arg(url.toString(QUrl::FullyEncoded).toHtmlEscaped(), cut.toHtmlEscaped())
                       : cut.toHtmlEscaped());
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
  for (QLabel* label : {mIcon, mName, mBrief, mDescription}) label->setVisible(shown);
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
    for (QLabel* label : {mIcon, mName, mBrief, mDescription}) label->clear();
    for (const auto& [caption, value] : mFactRows) value->clear();
    ShowCard(false);
    return;
  }
  mIcon->setPixmap(PluginIcon(*plugin, 96));
  mName->setText(plugin->name);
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
