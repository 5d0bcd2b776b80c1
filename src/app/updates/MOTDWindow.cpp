#include "updates/MOTDWindow.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QWebEngineNavigationRequest>
#include <QWebEnginePage>

#include "PreferencesModule.h"
#include "base/SuperHTMLViewer.h"
#include "base/SuperPushButton.h"
#include "updates/MessageOfTheDay.h"

MOTDWindow::MOTDWindow(const QString& url, const QString& title, QWidget* parent)
    : QWidget(parent, Qt::Window), mURL(url), mTitle(title) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("MOTDWindow"));
  setWindowTitle(mTitle);
  resize(800, 600);
  setMinimumSize(400, 400);

  HTMLView = new SuperHTMLViewer(this);
  HTMLView->setGeometry(20, 20, 760, 521);
  CloseButton = new SuperPushButton(QStringLiteral("Close"), this);
  CloseButton->setGeometry(620, 560, 160, 20);
  CloseButton->setDefault(true);
  DontShowButton = new SuperPushButton(QStringLiteral("Don't Show Again"), this);
  DontShowButton->setGeometry(448, 560, 160, 20);
  setTabOrder(HTMLView, DontShowButton);
  setTabOrder(DontShowButton, CloseButton);

  connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
  connect(DontShowButton, &QPushButton::clicked, this, [this] {
    DontShowAgain();
    close();
  });
  // The announced page loads here; a link followed from it goes to the system's browser, so the
  // window never turns into a browser of its own.
  connect(HTMLView->page(), &QWebEnginePage::navigationRequested, this, [](QWebEngineNavigationRequest& request) {
    if (request.navigationType() != QWebEngineNavigationRequest::LinkClickedNavigation || !request.isMainFrame())
      return;
    request.reject();
    if (SuperHTMLViewer::MayOpenExternally(request.url())) QDesktopServices::openUrl(request.url());
  });
  const QUrl address(mURL);
  if (SuperHTMLViewer::MayOpenExternally(address)) HTMLView->load(address);
}

void MOTDWindow::DontShowAgain() {
  PreferencesModule::Prefs* prefs = PreferencesModule::Preferences();
  if (!prefs) return;
  const QString key = QLatin1String(MessageOfTheDay::kHiddenURLsKey);
  prefs->SetStringValue(key, MessageOfTheDay::WithHidden(prefs->StringValue(key, QString()), mURL));
}

void MOTDWindow::keyPressEvent(QKeyEvent* event) {
  // Return and Escape press Close, as in a dialog.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}
