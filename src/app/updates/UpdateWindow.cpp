#include "updates/UpdateWindow.h"

#include <QBoxLayout>
#include <QDesktopServices>
#include <QEvent>
#include <QTextBrowser>
#include <QUrl>

#include "ColorExtensions.h"
#include "DialogLayout.h"
#include "ResourcePictures.h"
#include "SealedTextViewer.h"
#include "base/BackdropCanvas.h"
#include "base/SuperHTMLViewer.h"
#include "base/SuperPushButton.h"

UpdateWindow::UpdateWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("UpdateWindow"));
  setWindowTitle(QStringLiteral("Software Update"));
  setWindowModality(Qt::ApplicationModal);
  // The design size; the page takes what the window gains.
  setMinimumSize(600, 280);

  AppIcon = new BackdropCanvas(this);
  AppIcon->setFixedSize(64, 64);
  AppIcon->setFocusPolicy(Qt::NoFocus);
  AppIcon->setBackdrop(ResourcePictures::Picture(QStringLiteral("AppIcon")));

  // The notice comes from the update service: the page loads nothing it names.
  Viewer = new SealedTextViewer(this);
  Viewer->setFrameShape(QFrame::NoFrame);
  Viewer->setOpenLinks(false);
  Viewer->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Viewer->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The page never scrolls: text taller than the view is cut off.
  Viewer->viewport()->installEventFilter(this);
  connect(Viewer, &QTextBrowser::anchorClicked, this, &UpdateWindow::LinkClicked);

  OKButton = new SuperPushButton(QStringLiteral("OK"), this);
  OKButton->setDefault(true);
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

  QVBoxLayout* column = DialogLayout::Column(this);
  column->setContentsMargins(20, 20, 20, 20);
  auto* page = new QHBoxLayout;
  page->setSpacing(12);
  page->addWidget(AppIcon, 0, Qt::AlignTop);
  page->addWidget(Viewer, 1);
  column->addLayout(page, 1);
  column->addLayout(DialogLayout::ButtonRow({OKButton}));
}

QString UpdateWindow::Page(const QString& fragment) {
  const QString background = ColorExtensions::MakeWebColor(ColorExtensions::UIColor(17), false);
  const QString text = ColorExtensions::MakeWebColor(ColorExtensions::UIColor(22), false);
  const QString link = ColorExtensions::MakeWebColor(ColorExtensions::UIColor(23), false);
  return QStringLiteral("<html><head><style>body{font-size:10pt; color:") + text + QStringLiteral("}</style>") +
         QStringLiteral("<style>a{color:") + link + QStringLiteral("}</style></head><body bgcolor=") + background +
         u'>' + fragment + QStringLiteral("</body></html>");
}

void UpdateWindow::setHTML(const QString& fragment) {
  QPalette palette = Viewer->palette();
  palette.setColor(QPalette::Base, ColorExtensions::UIColor(17));
  Viewer->setPalette(palette);
  Viewer->setHtml(Page(fragment));
}

bool UpdateWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Viewer->viewport() && event->type() == QEvent::Wheel) return true;
  return QDialog::eventFilter(watched, event);
}

void UpdateWindow::LinkClicked(const QUrl& url) {
  // The window keeps its text; only web addresses leave it, and only for the browser.
  if (SuperHTMLViewer::MayOpenExternally(url)) QDesktopServices::openUrl(url);
}
