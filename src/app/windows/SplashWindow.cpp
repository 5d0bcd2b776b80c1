#include "windows/SplashWindow.h"

#include <QDateTime>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include "App.h"
#include "AppIdentity.h"
#include "ResourcePictures.h"
#include "base/BackdropCanvas.h"
#include "updates/VersionChecker.h"

namespace {
QPointer<SplashWindow> gSplash;

void StartAutomaticCheck(App* app) { new VersionChecker(false, app); }
}  // namespace

SplashWindow* SplashWindow::Shared() {
  if (!gSplash) {
    gSplash = new SplashWindow();
    gSplash->show();
  }
  return gSplash;
}

SplashWindow* SplashWindow::Open() { return gSplash; }

QString SplashWindow::FooterText(const QString& version, const QDate& buildDate, int currentYear) {
  QString text = QStringLiteral("Version [version] ([date])  •  ") + QString::fromUtf8(AppIdentity::kCopyrightTemplate);
  text.replace(QStringLiteral("[version]"), version);
  text.replace(QStringLiteral("[date]"), QLocale(QLocale::English).toString(buildDate, QStringLiteral("MMM d, yyyy")));
  text.replace(QStringLiteral("[year]"), QString::number(currentYear));
  return text;
}

SplashWindow::SplashWindow(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("SplashWindow"));
  // The start-up picture has no frame, so its title is seen only by the desktop's tools.
  setWindowTitle(QStringLiteral("Splash"));
  // Escape reaches the About window.
  setFocusPolicy(Qt::StrongFocus);
  setFixedSize(640, 359);

  PreReleaseBanner = new BackdropCanvas(this);
  PreReleaseBanner->setGeometry(533, 0, 107, 107);
  PreReleaseBanner->setBackdrop(ResourcePictures::Picture(QStringLiteral("PreRelease")));
  PreReleaseBanner->setVisible(AppIdentity::kStageCode != 3);

  DeveloperLabel = new QLabel(QStringLiteral("DEBUG BUILD"), this);
  DeveloperLabel->setGeometry(50, 239, 540, 59);
  QFont big = DeveloperLabel->font();
  big.setPointSize(48);
  big.setBold(true);
  DeveloperLabel->setFont(big);
  DeveloperLabel->setAlignment(Qt::AlignCenter);
  DeveloperLabel->setStyleSheet(QStringLiteral("color: #FF0000"));
  DeveloperLabel->hide();

  FooterLabel = new QLabel(this);
  FooterLabel->setGeometry(0, 325, 640, 34);
  QFont small = FooterLabel->font();
  small.setPointSizeF(small.pointSizeF() * 0.85);
  FooterLabel->setFont(small);
  FooterLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  FooterLabel->setWordWrap(true);
  // The picture's footer band is dark, so the grey text reads well on it whatever the appearance.
  FooterLabel->setStyleSheet(QStringLiteral("color: #B3B3B3; background: transparent"));
  FooterLabel->setText(FooterText(AppIdentity::Version(), AppIdentity::BuildDateTime().date(),
                                  QDate::currentDate().year()));

  mTimer = new QTimer(this);
  mTimer->setSingleShot(true);
  connect(mTimer, &QTimer::timeout, this, &SplashWindow::TimerAction);
  mTimer->start(kStartupMs);

  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - rect().center());
  }
}

void SplashWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  painter.drawImage(QPoint(0, 0), ResourcePictures::Picture(QStringLiteral("Splash")));
}

void SplashWindow::TimerAction() {
  App* app = App::Instance();
  // The start-up's splash always hands over to the main window, also when About took it over
  // meanwhile; an About window made later only waits to be dismissed.
  if (mStartup && app) {
    if (app->internetTestFinished) {
      if (app->internetIsReachable) StartAutomaticCheck(app);
    } else {
      // The internet test is still running: the check starts when it finds the internet.
      QObject::connect(app, &App::InternetTestFinished, app, [app](bool reachable) {
        if (reachable) StartAutomaticCheck(app);
      }, Qt::SingleShotConnection);
    }
  }
  const bool startup = mStartup;
  mStartup = false;
  if (!mAboutMode) close();
  if (startup && app) app->NavigatorWindow();
}

void SplashWindow::setAboutMode(bool value) {
  mAboutMode = value;
  setWindowTitle(value ? QStringLiteral("About Vestro Studio") : QStringLiteral("Splash"));
}

void SplashWindow::keyPressEvent(QKeyEvent* event) {
  if (mAboutMode && event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void SplashWindow::mousePressEvent(QMouseEvent* event) {
  QWidget::mousePressEvent(event);
  if (mAboutMode) close();
}

void SplashWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && mAboutMode && !isActiveWindow() && isVisible()) close();
}
