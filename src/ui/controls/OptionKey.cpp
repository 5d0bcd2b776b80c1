#include "OptionKey.h"

#include <QGuiApplication>
#include <utility>

namespace OptionKey {
namespace {
std::function<bool()>& Source() {
  static std::function<bool()> source;
  return source;
}
}  // namespace

bool Held() {
  if (Source()) return Source()();
  return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
}

std::function<bool()> SetSource(std::function<bool()> source) { return std::exchange(Source(), std::move(source)); }
}  // namespace OptionKey
