#include "PluginTabPanels.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QDir>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStackedLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextList>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <utility>

#include "DebugExtensions.h"
#include "PluginReadme.h"
#include "PluginResource.h"
#include "ResourcePictures.h"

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
    const bool ownIcon = name.isRelative() && name.host().isEmpty() && !name.hasQuery() &&
                         QDir::cleanPath(name.path()) == u"icon.png";
    return ownIcon ? PluginPicture(pluginIcon) : QImage();
  });
}

ReadmeView::ReadmeView(QWidget* parent) : SealedTextViewer(parent) {
  setOpenLinks(false);
  setOpenExternalLinks(false);
  connect(this, &QTextBrowser::anchorClicked, this, [](const QUrl& url) {
    if (OpensOutside(url)) QDesktopServices::openUrl(url);
  });
}

namespace {
// A document made on a worker thread goes to the thread it was made for; one nobody took is
// deleted there.
struct ReadmeDocumentRelease {
  void operator()(QTextDocument* document) const {
    if (document->thread() == QThread::currentThread())
      delete document;
    else
      document->deleteLater();
  }
};
// Copied as a future's result must be; taken once by whoever gets it.
using BuiltReadme = std::shared_ptr<std::unique_ptr<QTextDocument, ReadmeDocumentRelease>>;
}  // namespace

void ReadmeView::ShowReadme(const QString& markdown, const QByteArray& pluginIcon) {
  const quint64 generation = ++mGeneration;
  mConverting = true;
  mPluginIcon = pluginIcon;
  // Converting and parsing a page of a megabyte takes seconds: it is done off the interface
  // thread, into a document of its own that then moves here, and the viewer lays it out in steps.
  // The beginning of a long readme is made the same way beside it and shown first, until the whole
  // is ready.
  QThread* target = thread();
  const QFont font = this->font();
  const auto build = [pluginIcon, target, font](const QString& text) -> BuiltReadme {
    const std::optional<QString> page = PluginReadme::Page(text);
    if (!page) return nullptr;
    auto document =
        std::make_shared<std::unique_ptr<QTextDocument, ReadmeDocumentRelease>>(new ReadmeDocument(pluginIcon));
    (*document)->setDefaultFont(font);
    (*document)->setHtml(*page);
    (*document)->moveToThread(target);
    return document;
  };
  const auto launch = [this, generation, build](const QString& text, bool whole) {
    auto* watcher = new QFutureWatcher<BuiltReadme>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation, whole] {
      watcher->deleteLater();
      // The beginning is of no use once the whole is there.
      if (generation != mGeneration || !mConverting || (!whole && mWholeArrived)) return;
      const BuiltReadme built = watcher->result();
      const bool usable = built && *built && (*built)->thread() == thread();
      if (whole) {
        mConverting = false;
        mWholeArrived = true;
      }
      if (!usable) {
        if (whole) ShowNotice();
        return;
      }
      QTextDocument* document = built->release();
      document->setParent(this);
      if (whole && document->characterCount() > kStreamPartLength * 8) return Stream(document, generation);
      const int position = verticalScrollBar()->value();  // where the user has read to in the beginning
      setDocument(document);  // the page shown before goes
      verticalScrollBar()->setValue(position);
      if (!std::exchange(mStarted, true)) emit ReadmeStarted();
      if (whole) emit ReadmeShown();
    });
    watcher->setFuture(QtConcurrent::run(build, text));
  };
  mStarted = false;
  mWholeArrived = false;
  const QString beginning = PluginReadme::Beginning(markdown, kFirstPartLength);
  if (beginning.size() < markdown.size()) launch(beginning, false);
  launch(markdown, true);
  QTimer::singleShot(kConversionLimitMs, this, [this, generation] {
    if (generation != mGeneration || !mConverting || mWholeArrived) return;
    ++mGeneration;  // a result that comes later is dropped
    mConverting = false;
    ShowNotice();
  });
}

void ReadmeView::Stream(QTextDocument* whole, quint64 generation) {
  // The viewer lays out what it is given in steps that grow to a fifth of a megabyte at a time:
  // the whole page goes in by parts instead, a part a turn, each laid out as it arrives.
  whole->setParent(nullptr);  // freed when done, below
  auto* shown = new ReadmeDocument(mPluginIcon, this);
  shown->setDefaultFont(whole->defaultFont());
  shown->setDocumentMargin(whole->documentMargin());
  shown->rootFrame()->setFrameFormat(whole->rootFrame()->frameFormat());
  {
    QTextCursor first(shown);
    first.setBlockFormat(whole->begin().blockFormat());
    first.setBlockCharFormat(whole->begin().charFormat());
  }
  auto next = std::make_shared<int>(0);  // where the next part starts in the whole page
  auto* feeder = new QTimer(this);
  // The whole page, a megabyte of blocks, takes a tenth of a second to free: that is done off the
  // interface thread too. Nothing else refers to it by then.
  const auto done = [feeder, whole] {
    feeder->deleteLater();
    whole->moveToThread(nullptr);
    (void)QtConcurrent::run([whole] { delete whole; });
  };
  const auto part = [this, whole, shown, next, generation, done] {
    if (generation != mGeneration) return done();
    // Whole blocks of about kStreamPartLength characters; a part ends where no list goes on.
    QTextBlock last = whole->findBlock(*next);
    while (last.next().isValid() &&
           (last.position() + last.length() - *next < kStreamPartLength ||
            (last.textList() && last.textList() == last.next().textList())))
      last = last.next();
    const int end = last.position() + last.length() - 1;
    QTextCursor from(whole);
    from.setPosition(*next);
    from.setPosition(end, QTextCursor::KeepAnchor);
    QTextCursor to(shown);
    to.movePosition(QTextCursor::End);
    to.insertFragment(QTextDocumentFragment(from));  // after the first, a part starts with its block's break
    *next = end;
    if (document() != shown) {
      const int position = verticalScrollBar()->value();  // where the user has read to in the beginning
      setDocument(shown);  // the page shown before goes
      verticalScrollBar()->setValue(position);
      if (!std::exchange(mStarted, true)) emit ReadmeStarted();
    }
    if (last.next().isValid()) return;
    done();
    mConverting = false;
    emit ReadmeShown();
  };
  mConverting = true;
  connect(feeder, &QTimer::timeout, this, part);
  feeder->start(0);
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
  show(FactValue(QStringLiteral("Email:")), mPlugin->email,
       mPlugin->email.isEmpty() || mPlugin->email.contains(u'?') ? QUrl()
                                                                 : QUrl(QStringLiteral("mailto:") + mPlugin->email));
  show(FactValue(QStringLiteral("Web Site:")), mPlugin->web,
       mPlugin->web.isEmpty() ? QUrl() : QUrl(WebAddress(mPlugin->web)));
}

void PluginOverviewPanel::ShowCard(bool shown) {
  for (QLabel* label : {mIcon, mName, mBrief, mDescription}) label->setVisible(shown);
  for (const auto& [caption, value] : mFactRows) {
    caption->setVisible(shown);
    value->setVisible(shown);
  }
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
  ShowCard(mPlugin != nullptr);
  if (!mPlugin) {
    for (QLabel* label : {mIcon, mName, mBrief, mDescription}) label->clear();
    for (const auto& [caption, value] : mFactRows) value->clear();
    return;
  }
  mIcon->setPixmap(PluginIcon(*plugin, 96));
  mName->setText(plugin->name);
  mBrief->setText(plugin->brief);
  mDescription->setText(plugin->description);
  FactValue(QStringLiteral("Version:"))->setText(plugin->version);
  FactValue(QStringLiteral("Date:"))->setText(plugin->date);
  FactValue(QStringLiteral("Type:"))->setText(plugin->service ? QStringLiteral("Service") : QStringLiteral("Extension"));
  FactValue(QStringLiteral("Author:"))->setText(plugin->author);
  ShowLinks();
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
