#include "popovers/HeaderMask.h"

#include <array>

namespace {
constexpr std::array<const char*, 16> kRows = {
    "Device Name", "Long Date + Time", "Short Date + Time", "Long Date + Time",
    "Short Date + Time", "Long Date", "Short Date", "Time",
    "Time", "User String", "IP Address", "Timecode",
    "IO Status", "CPU Load", "Show Path", "Show Name"};
}  // namespace

QString HeaderMask::RowText(int bit) {
  return bit >= 0 && bit < int(kRows.size()) ? QString::fromLatin1(kRows[bit]) : QString();
}

QStringList HeaderMask::Rows(quint32 mask) {
  QStringList rows;
  for (int bit = 0; bit < int(kRows.size()); ++bit)
    if (mask & (1u << bit)) rows << RowText(bit);
  return rows;
}

quint32 HeaderMask::ShownForm(quint32 mask) {
  const quint32 form = mask & kDateTimeForms;
  switch (form) {
    case 8:
      return 2;
    case 16:
      return 4;
    case 256:
      return 128;
    default:
      return form;
  }
}

QString HeaderMask::FormMenu() {
  return QStringLiteral("2|Long + Time\r4|Short + Time\r32|Long Date\r64|Short Date\r128|Time Only");
}

QList<HeaderMask::Item> HeaderMask::CheckboxItems() {
  return {{"Device Name", 1},   {"User String", 512}, {"IP Address", 1024}, {"Timecode", 2048},
          {"IO Status", 4096},  {"CPU Load", 8192},   {"Show Path", 16384}, {"Show Name", 32768}};
}
