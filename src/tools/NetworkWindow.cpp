#include "NetworkWindow.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "LEDIndicator.h"
#include "NetworkInterfaceListing.h"
#include "discovery/NetworkUtilities.h"
#include "ToolWindowMenus.h"

NetworkWindow::NetworkWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle(QStringLiteral("Network Information"));
  setAttribute(Qt::WA_DeleteOnClose);
  ToolWindowMenus::AnswerFileClose(this);
  setMinimumSize(300, 300);
  resize(400, 446);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(20, 14, 20, 20);
  layout->addWidget(new QLabel(QStringLiteral("Current Network Status:"), this));
  auto* status = new QHBoxLayout;
  status->setContentsMargins(24, 0, 0, 0);
  mStatusLED = new LEDIndicator(this);
  mStatusLED->setFixedSize(16, 16);
  mStatusLabel = new QLabel(this);
  mProgressIndicator = new QProgressBar(this);
  mProgressIndicator->setRange(0, 0);
  mProgressIndicator->setTextVisible(false);
  mProgressIndicator->setMaximumSize(48, 16);
  status->addWidget(mStatusLED);
  status->addWidget(mStatusLabel, 1);
  status->addWidget(mProgressIndicator);
  layout->addLayout(status);
  auto* description =
      new QLabel(QStringLiteral("The following is a list of the available network interfaces on this computer:"), this);
  description->setWordWrap(true);
  layout->addWidget(description);
  mNetworkTextArea = new QPlainTextEdit(this);
  mNetworkTextArea->setReadOnly(true);
  mNetworkTextArea->setLineWrapMode(QPlainTextEdit::NoWrap);
  layout->addWidget(mNetworkTextArea, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(new QLabel(QStringLiteral("Display:"), this));
  mModeMenu = new QComboBox(this);
  mModeMenu->addItem(QStringLiteral("Normal"));
  mModeMenu->addItem(QStringLiteral("Advanced"));
  mModeMenu->setMinimumWidth(120);
  bottom->addWidget(mModeMenu);
  bottom->addStretch(1);
  mRefreshButton = new QPushButton(QStringLiteral("Refresh"), this);
  mRefreshButton->setMinimumWidth(80);
  bottom->addWidget(mRefreshButton);
  layout->addLayout(bottom);

  connect(mModeMenu, &QComboBox::currentIndexChanged, this, [this] { Update(); });
  connect(mRefreshButton, &QPushButton::clicked, this, [this] {
    mNetworkTextArea->clear();
    CheckForInternet();
    Update();
  });
  CheckForInternet();
  Update();
}

void NetworkWindow::CheckForInternet() {
  // The checker outlives a closed window: it reports to nobody and deletes itself. The
  // application owns it meanwhile, so a quit waits for its probe.
  auto* checker = new NetworkUtilities::InternetReachabilityChecker(QCoreApplication::instance());
  connect(
      checker, &NetworkUtilities::InternetReachabilityChecker::InternetReachable, this,
      [this](NetworkUtilities::InternetReachabilityChecker*, bool reachable) { InternetReachableHandler(reachable); });
  connect(checker, &QThread::finished, checker, &QObject::deleteLater);
  checker->StartChecking();
  mProgressIndicator->show();
  mStatusLED->onColor = QColor(0, 0, 0);
  mStatusLabel->setText(QStringLiteral("Checking Internet Status"));
}

void NetworkWindow::Update() {
  mNetworkTextArea->setPlainText(
      NetworkInterfaceListing::ListingText(NetworkInterfaceListing::Records(), mModeMenu->currentIndex() > 0));
}

void NetworkWindow::InternetReachableHandler(bool reachable) {
  mProgressIndicator->hide();
  mStatusLED->onColor = reachable ? QColor(0, 255, 0) : QColor(255, 0, 0);
  mStatusLabel->setText(reachable ? QStringLiteral("Connected to Internet") : QStringLiteral("No Internet Connection"));
}
