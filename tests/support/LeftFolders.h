#pragma once
// Working folders as other programs leave them, written straight into the folder of the working
// folders (no lock of this program is taken): for tests of how the looks among many of them grow;
// and where a project's claim lies among them.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include "FileHelpers.h"
#include "WorkingFolders.h"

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

// The lock file of `project`'s claim beside the working folders, which nothing holds on return: a
// folder is made for the project and removed again, its claim going with it. Empty when the claim
// was not seen.
inline QString ClaimFileOf(const QString& project) {
  try {
    const QString show = WorkingFolders::Make(project);
    const QDir root(WorkingFolders::Root());
    const QStringList claims = root.entryList({QStringLiteral("claim-*.lock")}, QDir::Files | QDir::Hidden);
    WorkingFolders::Remove(show);
    return claims.size() == 1 && !root.exists(claims.constFirst()) ? root.filePath(claims.constFirst()) : QString();
  } catch (const FileExtensions::FileError&) {
    return QString();
  }
}
}  // namespace LeftFolders
