#include "windows/LegalWindow.h"

#include <QDesktopServices>
#include <QPointer>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "ColorExtensions.h"
#include "FileHelpers.h"
#include "StringHelpers.h"
#include "menus/MainMenuBar.h"
#include "menus/MenuDispatcher.h"

namespace {
QPointer<LegalWindow> gLegal;
constexpr const char* kPage = "LegalNotices.html";
}  // namespace

LegalWindow* LegalWindow::Shared() {
  if (!gLegal) gLegal = new LegalWindow();
  return gLegal;
}

LegalWindow* LegalWindow::Open() { return gLegal; }

bool LegalWindow::LoadsInViewer(const QUrl& url) {
  return StringExtensions::PathLeaf(url.toString()).compare(QLatin1String(kPage), Qt::CaseInsensitive) == 0;
}

LegalWindow::LegalWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("LegalWindow"));
  setWindowTitle(QStringLiteral("Legal Notices"));
  resize(600, 400);
  setMinimumSize(64, 64);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  HTMLView = new QTextBrowser(this);
  HTMLView->setOpenLinks(false);
  HTMLView->setFrameShape(QFrame::NoFrame);
  // Links in the appearance's link colour, long licence lines wrapped to the window.
  HTMLView->document()->setDefaultStyleSheet(
      QStringLiteral("a { color: %1; } pre { white-space: pre-wrap; }")
          .arg(ColorExtensions::MakeWebColor(ColorExtensions::UIColor(23), false)));
  HTMLView->document()->setDocumentMargin(12);
  layout->addWidget(HTMLView);
  connect(HTMLView, &QTextBrowser::anchorClicked, this, &LegalWindow::LinkClicked);

  MainMenuBar::AttachShortcuts(this);
  MenuDispatcher::AddHandler(this, QStringLiteral("FileClose"), [this] {
    close();
    return true;
  });

  const QFileInfo page(FileExtensions::GetResourcesFolder().absoluteFilePath() + u'/' + QLatin1String(kPage));
  if (page.isFile()) HTMLView->setSource(QUrl::fromLocalFile(page.absoluteFilePath()));
}

void LegalWindow::LinkClicked(const QUrl& url) {
  if (LoadsInViewer(url)) {
    HTMLView->setSource(url);
    return;
  }
  // The window keeps showing the notices; the link goes to the desktop's handler for web and mail.
  const QString scheme = url.scheme().toLower();
  if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"))
    QDesktopServices::openUrl(url);
}
