#pragma once
// Working folders as other programs leave them, written straight into the folder of the working
// folders (no lock of this program is taken): for tests of how the looks among many of them grow.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

namespace LeftFolders {
inline bool Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// `count` folders in `root`, "other00000" on, each marked changed since its record, which names
// the project file "Other <n>.vs2" in `projects` (which need not exist), with a show holding one
// file.
inline bool WriteOthers(const QString& root, int count, const QString& projects) {
  for (int i = 0; i < count; ++i) {
    const QString folder = root + QStringLiteral("/other%1").arg(i, 5, 10, QLatin1Char('0'));
    const QString project = projects + QStringLiteral("/Other %1.vs2").arg(i);
    const QByteArray record = "{\"project\": \"" + project.toUtf8() + "\", \"show\": \"Other.vs2\"}";
    if (!QDir().mkpath(folder + QStringLiteral("/Other.vs2")) ||
        !Write(folder + QStringLiteral("/project.json"), record) || !Write(folder + QStringLiteral("/changed"), {}) ||
        !Write(folder + QStringLiteral("/Other.vs2/show.cfg"), "x"))
      return false;
  }
  return true;
}
}  // namespace LeftFolders
