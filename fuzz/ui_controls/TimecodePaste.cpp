// Clipboard text pasted into a timecode field: any text must leave the field as it was, in its
// normal form for a new valid value, or showing an uncommitted text with the value unchanged;
// never storing a part beyond a timecode's range, never crashing or overrunning.
#include <QApplication>
#include <QClipboard>
#include <cstddef>
#include <cstdint>

#include "TimeTexts.h"
#include "base/SystemBeep.h"
#include "base/TimecodeTextField.h"

namespace {
QApplication& Application() {
  static int argc = 1;
  static char name[] = "fuzz_TimecodePaste";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    SystemBeep::SetBeep([] {});
    return new QApplication(argc, argv);
  }();
  return *app;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Application();
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  (void)TimecodeTextField::StringToTimecode(text);
  TimecodeTextField field;
  field.setTimecode(0x01020304);
  field.setCursorPosition(int(size % 12));
  QGuiApplication::clipboard()->setText(text);
  field.EditPaste();
  if (field.hasUncommittedText()) {
    if (field.timecode() != 0x01020304) __builtin_trap();
  } else if (field.text() != StringConversions::LTCString(field.timecode())) {
    __builtin_trap();
  }
  const quint32 value = field.timecode();
  if (value != 0x01020304 && ((value >> 24) > 23 || (value >> 16 & 0xFF) > 59 || (value >> 8 & 0xFF) > 59 ||
                              (value & 0xFF) > 29))
    __builtin_trap();
  return 0;
}
