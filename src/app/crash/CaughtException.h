#pragma once
// An exception as the crash reporter describes it: its class, error number, message and the call
// stack recorded where it was thrown (C++ exceptions carry no stack; StackRecorder keeps one for
// every throw of the program).
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <exception>

struct CaughtException {
  QString className;
  qint64 errorNumber = 0;
  QString message;
  // One frame text per entry, index 0 the frame that threw.
  QStringList stack;

  // The exception behind the pointer: a RuntimeException gives its number and message, any
  // std::exception its what(), anything else only its type.
  static CaughtException From(const std::exception_ptr& error);
  // The same for a failure the program describes itself.
  static CaughtException Describe(const QString& className, const QString& message, qint64 errorNumber = 0);
};
