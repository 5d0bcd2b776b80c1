#pragma once
// The program's QApplication: it delivers every event inside a guard, so that an exception that
// no handler caught reaches the application object's crash reporter instead of ending the program.
#include <QApplication>
#include <exception>
#include <functional>

class VestroStudioApplication : public QApplication {
  Q_OBJECT

 public:
  VestroStudioApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

namespace UnhandledExceptions {
// Runs the delivery; an exception escaping it is given to the application object (when there is
// one) and the event counts as not handled. An exception the reporter could not take is thrown on.
bool Guard(const std::function<bool()>& deliver);
}  // namespace UnhandledExceptions
