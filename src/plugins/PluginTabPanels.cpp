#include "PluginTabPanels.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QDir>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStackedLayout>
#include <QTextDocument>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <memory>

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

ReadmeDocument::ReadmeDocument(const QByteArray& pluginIcon, QObject* parent)
    : QTextDocument(parent), mPluginIcon(pluginIcon) {}

QVariant ReadmeDocument::Resource(int type, const QUrl& name, const QByteArray& pluginIcon) {
  if (type == QTextDocument::ImageResource) {
    const bool ownIcon = name.isRelative() && name.host().isEmpty() && !name.hasQuery() &&
                         QDir::cleanPath(name.path()) == u"icon.png";
    QImage picture = ownIcon ? PluginPicture(pluginIcon) : QImage();
    // A blank pixel, not an empty picture: given nothing or an empty one, the document and its
    // picture handler read the named file themselves.
    if (picture.isNull()) {
      picture = QImage(1, 1, QImage::Format_ARGB32);
      picture.fill(Qt::transparent);
    }
    return QVariant::fromValue(picture);
  }
  return QVariant::fromValue(QByteArray(""));
}

QVariant ReadmeDocument::loadResource(int type, const QUrl& name) { return Resource(type, name, mPluginIcon); }

ReadmeView::ReadmeView(QWidget* parent) : QTextBrowser(parent) {
  setOpenLinks(false);
  setOpenExternalLinks(false);
  connect(this, &QTextBrowser::anchorClicked, this, [](const QUrl& url) {
    if (OpensOutside(url)) QDesktopServices::openUrl(url);
  });
}

QVariant ReadmeView::loadResource(int type, const QUrl& name) {
  return ReadmeDocument::Resource(type, name, mPluginIcon);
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
  // Parsing a page of a megabyte takes seconds: it is done off the interface thread, into a
  // document of its own that then moves here.
  QThread* target = thread();
  auto* watcher = new QFutureWatcher<BuiltReadme>(this);
  connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
    watcher->deleteLater();
    if (generation != mGeneration) return;
    mConverting = false;
    const BuiltReadme built = watcher->result();
    if (!built || !*built || (*built)->thread() != thread()) return ShowNotice();
    QTextDocument* document = built->release();
    document->setParent(this);
    setDocument(document);  // the viewer lays it out a screen first; the page shown before goes
    emit ReadmeShown();
  });
  watcher->setFuture(QtConcurrent::run([markdown, pluginIcon, target]() -> BuiltReadme {
    const std::optional<QString> page = PluginReadme::Page(markdown);
    if (!page) return nullptr;
    auto document = std::make_shared<std::unique_ptr<QTextDocument, ReadmeDocumentRelease>>(new ReadmeDocument(pluginIcon));
    (*document)->setHtml(*page);
    (*document)->moveToThread(target);
    return document;
  }));
  QTimer::singleShot(kConversionLimitMs, this, [this, generation] {
    if (generation != mGeneration || !mConverting) return;
    ++mGeneration;  // a result that comes later is dropped
    mConverting = false;
    ShowNotice();
  });
}

void ReadmeView::ShowNotice() {
  DebugExtensions::Log(QStringLiteral("Failed to process markdown data"));
  // The page of another plugin, kept, would read as this one's.
  setPlainText(QStringLiteral("The readme of this plugin cannot be shown."));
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
      mCredit(new QLabel(this)),
      mBrief(new QLabel(this)),
      mDescription(new QLabel(this)),
      mLinks(new QLabel(this)) {
  QFont nameFont = mName->font();
  nameFont.setBold(true);
  nameFont.setPointSizeF(nameFont.pointSizeF() * 1.4);
  mName->setFont(nameFont);
  mIcon->setMinimumSize(64, 64);
  mIcon->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  for (QLabel* label : {mName, mCredit, mBrief, mDescription, mLinks}) {
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setTextFormat(Qt::PlainText);  // texts from the package are never markup
  }
  mDescription->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  // One line per link: a wrapped rich-text label is given too little height in the grid.
  mLinks->setTextFormat(Qt::RichText);
  mLinks->setWordWrap(false);
  mLinks->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  connect(mLinks, &QLabel::linkActivated, this, [](const QString& link) {
    const QUrl url(link);
    if (ReadmeView::OpensOutside(url)) QDesktopServices::openUrl(url);
  });
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->setHorizontalSpacing(16);
  layout->addWidget(mIcon, 0, 0, 3, 1);
  layout->addWidget(mName, 0, 1);
  layout->addWidget(mCredit, 1, 1);
  layout->addWidget(mBrief, 2, 1);
  layout->addWidget(mDescription, 3, 0, 1, 2);
  layout->addWidget(mLinks, 4, 0, 1, 2);
  layout->addWidget(mEdit, 0, 2, Qt::AlignTop | Qt::AlignRight);
  layout->setColumnStretch(1, 1);
  layout->setRowStretch(3, 1);
  mEdit->setText(QStringLiteral("Edit"));
  mEdit->setToolTip(QStringLiteral("Edit the plugin's details"));
  mEdit->setAccessibleName(mEdit->toolTip());
  mEdit->setIcon(QIcon::fromTheme(QStringLiteral("document-edit")));
  mEdit->setVisible(false);
  connect(mEdit, &QToolButton::clicked, this, &PluginOverviewPanel::BeginEdit);
}

void PluginOverviewPanel::setDeveloperMode(bool on) {
  mDeveloperMode = on;
  mEdit->setVisible(on);
}

void PluginOverviewPanel::CopyToFields(const QVariant& data, bool) {
  const std::shared_ptr<PluginResource> plugin = PluginOf(data);
  mEdit->setEnabled(plugin != nullptr);
  if (!plugin) {
    for (QLabel* label : {mIcon, mName, mCredit, mBrief, mDescription, mLinks}) label->clear();
    return;
  }
  mIcon->setPixmap(PluginIcon(*plugin, 64));
  mName->setText(plugin->name);
  mCredit->setText(PluginCredit(*plugin));
  mBrief->setText(plugin->brief);
  mDescription->setText(plugin->description);
  // Links only for addresses the desktop opens safely; the texts are escaped.
  QStringList links;
  const QUrl web = QUrl::fromUserInput(plugin->web);
  if (!plugin->web.isEmpty() && ReadmeView::OpensOutside(web))
    links << QStringLiteral("<a href=\"%1\">%2</a>")
                 .arg(web.toString(QUrl::FullyEncoded).toHtmlEscaped(), plugin->web.toHtmlEscaped());
  if (!plugin->email.isEmpty() && !plugin->email.contains(u'?')) {
    const QUrl mail(QStringLiteral("mailto:") + plugin->email);
    if (mail.isValid())
      links << QStringLiteral("<a href=\"%1\">%2</a>")
                   .arg(mail.toString(QUrl::FullyEncoded).toHtmlEscaped(), plugin->email.toHtmlEscaped());
  }
  mLinks->setText(links.join(QStringLiteral("<br>")));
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
  layout->addWidget(pages, 0, 0);
  layout->addWidget(mEdit, 0, 0, Qt::AlignTop | Qt::AlignRight);
  mEdit->raise();  // made before the pages, it would lie under them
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
