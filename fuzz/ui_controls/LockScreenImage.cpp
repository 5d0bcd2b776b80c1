// Lock-screen pictures read from a show on the controller: any bytes must leave the well empty or
// holding a picture whose data reads back byte for byte, without a crash or an overrun.
#include <QApplication>
#include <cstddef>
#include <cstdint>

#include "popovers/VSHomeImageWell.h"

namespace {
QApplication& Application() {
  static int argc = 1;
  static char name[] = "fuzz_LockScreenImage";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  return *app;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Application();
  VSHomeImageWell well;
  well.setRawData(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  const QByteArray png = well.rawData();
  if (png.isEmpty() != well.p().isNull()) __builtin_trap();
  if (png.isEmpty()) return 0;
  VSHomeImageWell again;
  again.setRawData(png);
  if (again.rawData() != png) __builtin_trap();
  return 0;
}
