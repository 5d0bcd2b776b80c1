#include "crash/CaughtException.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "RuntimeException.h"
#include "crash/StackRecorder.h"

namespace {
QString TypeName(const std::type_info* type) {
  if (!type) return QStringLiteral("unknown exception");
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(type->name(), nullptr, nullptr, &status),
                                                  std::free);
  return QString::fromLatin1(status == 0 && readable ? readable.get() : type->name());
}
}  // namespace

CaughtException CaughtException::From(const std::exception_ptr& error) {
  CaughtException caught;
  if (!error) return Describe(QStringLiteral("unknown exception"), QString());
  try {
    std::rethrow_exception(error);
  } catch (const RuntimeException& e) {
    caught.className = TypeName(&typeid(e));
    caught.errorNumber = e.ErrorNumber();
    caught.message = e.Message();
    caught.stack = StackRecorder::StackOf(&e);
  } catch (const std::exception& e) {
    caught.className = TypeName(&typeid(e));
    caught.message = QString::fromLocal8Bit(e.what());
    caught.stack = StackRecorder::StackOf(&e);
  } catch (...) {
    caught.className = TypeName(abi::__cxa_current_exception_type());
  }
  return caught;
}

CaughtException CaughtException::Describe(const QString& className, const QString& message, qint64 errorNumber) {
  CaughtException caught;
  caught.className = className;
  caught.message = message;
  caught.errorNumber = errorNumber;
  caught.stack = StackRecorder::CurrentStack();
  return caught;
}
