#include "crash/StackCleaner.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace StackCleaner {
namespace {
// Frames of the process start-up and of the throw itself, which say nothing about the error.
bool IsMachineryFrame(const QString& function) {
  static const QStringList kNames = {
      QStringLiteral("main"),
      QStringLiteral("_start"),
      QStringLiteral("__libc_start_main"),
      QStringLiteral("__libc_start_call_main"),
      QStringLiteral("__libc_start_main_impl"),
      QStringLiteral("QCoreApplication::exec()"),
      QStringLiteral("__wrap___cxa_throw"),
      QStringLiteral("__cxa_throw"),
  };
  return kNames.contains(function);
}

// The symbol of a frame text: between the last "(" before the address part and the "+" or "-" of
// its offset. Symbols hold no parentheses, a module path may.
QString SymbolOf(const QString& frame) {
  QString text = frame;
  const qsizetype address = text.lastIndexOf(QStringLiteral(" ["));
  if (address >= 0) text.truncate(address);
  if (!text.endsWith(u')')) return QString();
  const qsizetype open = text.lastIndexOf(u'(');
  if (open < 0) return QString();
  QString symbol = text.mid(open + 1, text.size() - open - 2);
  const qsizetype offset = std::max(symbol.lastIndexOf(u'+'), symbol.lastIndexOf(u'-'));
  if (offset >= 0) symbol.truncate(offset);
  return symbol;
}

QString Demangled(const QString& symbol) {
  if (!symbol.startsWith(QLatin1String("_Z"))) return symbol;
  int status = 0;
  const QByteArray mangled = symbol.toLatin1();
  std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(mangled.constData(), nullptr, nullptr, &status),
                                                  std::free);
  return status == 0 && readable ? QString::fromLatin1(readable.get()) : symbol;
}

// One line per frame: control characters become blanks.
QString OneLine(QString text) {
  for (QChar& c : text) {
    if (c.category() == QChar::Other_Control) c = u' ';
  }
  return text;
}
}  // namespace

QString CleanMangledFunction(const QString& frame) {
  const QString symbol = SymbolOf(frame);
  if (symbol.isEmpty()) return QString();
  const QString function = OneLine(Demangled(symbol));
  if (IsMachineryFrame(function)) return QString();
  return function;
}

QStringList CleanStack(const QStringList& frames) {
  QStringList lines;
  const qsizetype last = frames.size() - 1;
  for (qsizetype k = last; k >= 0; --k) {
    const QString cleaned = CleanMangledFunction(frames.at(k));
    if (!cleaned.isEmpty()) lines.append(QStringLiteral("(%1)  ").arg(last - k) + cleaned);
  }
  return lines;
}
}  // namespace StackCleaner
