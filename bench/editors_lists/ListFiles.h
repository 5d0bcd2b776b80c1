#pragma once
// The files of a show's macros or groups for the list editors' benchmarks: records 1 to `records`,
// each named after its number.
#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

#include "TextResources.h"

namespace ListBench {
inline QList<std::pair<QString, QByteArray>> Files(bool groups, int records) {
  QList<std::pair<QString, QByteArray>> files;
  for (int id = 1; id <= records; ++id) {
    if (groups) {
      GroupResource group(id);
      group.name = QStringLiteral("Group %1").arg(id);
      group.setMask(QByteArray::fromHex("92000FC0"));
      files.append({QStringLiteral("groups/%1.group").arg(id), group.StringValue()});
    } else {
      MacroResource macro(id);
      macro.name = QStringLiteral("Macro %1").arg(id);
      macro.action = QStringLiteral("Playback 1 Cue %1 Go").arg(id);
      files.append({QStringLiteral("macros/%1.macro").arg(id), macro.StringValue()});
    }
  }
  return files;
}
}  // namespace ListBench
