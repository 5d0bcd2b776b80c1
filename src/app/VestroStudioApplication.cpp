#include "VestroStudioApplication.h"
#include "DesktopStyle.h"

#include "App.h"
#include "crash/CaughtException.h"

namespace UnhandledExceptions {
bool Guard(const std::function<bool()>& deliver) {
  try {
    return deliver();
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    App* app = App::Instance();
    if (!app || !app->Event_UnhandledException(CaughtException::From(error))) std::rethrow_exception(error);
    return false;
  }
}
}  // namespace UnhandledExceptions

VestroStudioApplication::VestroStudioApplication(int& argc, char** argv) : QApplication(argc, argv) {
  // The desktop's style, with check-box frames that show in the dark palette.
  setStyle(new DesktopStyle);
}

bool VestroStudioApplication::notify(QObject* receiver, QEvent* event) {
  return UnhandledExceptions::Guard([&] { return QApplication::notify(receiver, event); });
}
