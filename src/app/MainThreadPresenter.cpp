#include "MainThreadPresenter.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

DialogPresenter::Button MainThreadPresenter::ShowModal(const MessageDialog& dialog) {
  QCoreApplication* application = QCoreApplication::instance();
  if (!application || QThread::currentThread() == application->thread()) return mTarget->ShowModal(dialog);
  Button answer = Button::Cancel;
  QMetaObject::invokeMethod(
      application, [this, &dialog, &answer] { answer = mTarget->ShowModal(dialog); }, Qt::BlockingQueuedConnection);
  return answer;
}
