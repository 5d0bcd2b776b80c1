#include "firmware/FirmwareChecks.h"

#include "NumberNotations.h"
#include "catalogue/DeviceExtensions.h"

namespace FirmwareChecks {
namespace {
quint64 Number(const char* version) { return StringConversions::VersionStringToNumber(QString::fromLatin1(version)); }
}  // namespace

bool NeedsDowngradeWarning(quint64 newVersion, quint64 currentVersion) {
  static const quint64 kLogCache = Number("1.4.1d0");
  return newVersion < kLogCache && currentVersion >= kLogCache;
}

bool IsVestro3Slot(qint64 model) {
  const qint64 variant = model & 0xF0;
  return DeviceExtensions::IsVestro3(model) && (variant == 0xA0 || variant == 0xB0);
}

bool RefusesDowngrade(qint64 model, quint64 newVersion) {
  static const quint64 kSlotMinimum = Number("5.1.0d0");
  return IsVestro3Slot(model) && newVersion < kSlotMinimum;
}

bool IsErrorPage(const QByteArray& body) {
  const QByteArray start = body.trimmed().left(512).toLower();
  return start.startsWith("<!doctype html") || start.contains("<html");
}
}  // namespace FirmwareChecks
