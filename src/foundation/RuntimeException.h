#pragma once
// The base of every error the program raises itself: an error number and a message.
#include <QByteArray>
#include <QString>
#include <exception>

class RuntimeException : public std::exception {
 public:
  explicit RuntimeException(QString message = QString(), int errorNumber = 0)
      : mMessage(std::move(message)), mErrorNumber(errorNumber), mWhat(mMessage.toUtf8()) {}
  const QString& Message() const { return mMessage; }
  int ErrorNumber() const { return mErrorNumber; }
  const char* what() const noexcept override { return mWhat.constData(); }

 private:
  QString mMessage;
  int mErrorNumber;
  QByteArray mWhat;
};

// An index or offset outside a byte block, list or text.
class OutOfBoundsException : public RuntimeException {
 public:
  using RuntimeException::RuntimeException;
};
