#include "WebLibAnswerTimer.h"

#include "WebLibViewer.h"

QString WebLibAnswerTimer::LimitText() { return QStringLiteral("%1 seconds").arg(kAnswerMs / 1000); }

WebLibAnswerTimer::WebLibAnswerTimer(QObject* parent) : QObject(parent) {
  mTimer.setSingleShot(true);
  mTimer.setInterval(kAnswerMs);
  mTimer.setTimerType(Qt::PreciseTimer);
  connect(&mTimer, &QTimer::timeout, this, [this] {
    mWaiting = false;
    emit timeout();
  });
}

void WebLibAnswerTimer::Watch(WebLibViewer* viewer) {
  if (mViewer) disconnect(mViewer, nullptr, this, nullptr);
  mViewer = viewer;
  if (viewer)
    connect(viewer, &WebLibViewer::FileRequestsRunningChanged, this, &WebLibAnswerTimer::RequestsRunningChanged);
}

void WebLibAnswerTimer::start() {
  mWaiting = true;
  if (mViewer && mViewer->fileRequestsRunning() > 0)
    mTimer.stop();
  else
    mTimer.start();
}

void WebLibAnswerTimer::stop() {
  mWaiting = false;
  mTimer.stop();
}

void WebLibAnswerTimer::RequestsRunningChanged(int running) {
  if (!mWaiting) return;
  if (running > 0)
    mTimer.stop();
  else
    mTimer.start();
}
