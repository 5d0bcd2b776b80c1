#include "catalogue/FirmwareExtensions.h"

#include <QDir>
#include <QMutex>
#include <QRegularExpression>
#include <tuple>

#include "DebugExtensions.h"
#include "FileHelpers.h"
#include "NumberNotations.h"

namespace FirmwareExtensions {
namespace {
QMutex gFolderLock;
// The folder found last, with the resources folder it was found in: a changed resources folder
// (tests point it elsewhere) is looked up afresh.
std::optional<QFileInfo> gFolder;
QString gFolderResources;
}  // namespace

QFileInfo GetFirmwareFolder() {
  const QString resources = FileExtensions::GetResourcesFolder().filePath();
  const QMutexLocker locked(&gFolderLock);
  if (gFolder && gFolderResources == resources && QFileInfo::exists(gFolder->filePath())) return *gFolder;
  gFolder = QFileInfo(resources + QStringLiteral("/Firmware"));
  gFolderResources = resources;
  return *gFolder;
}

std::optional<QFileInfo> GetFirmwareFile(const QString& baseName, const QString& extension) {
  QFileInfo folder;
  try {
    folder = GetFirmwareFolder();
  } catch (const FileExtensions::FileError&) {
    DebugExtensions::Log(QStringLiteral("Warning: No firmware folder in Resources"));
    return std::nullopt;
  }
  std::optional<QFileInfo> best;
  // Ranked by whether the name holds a version, then by the version's number.
  std::tuple<bool, quint64> bestRank;
  const QFileInfoList entries = QDir(folder.filePath()).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& entry : entries) {
    const QString name = entry.fileName();
    if (!name.startsWith(baseName, Qt::CaseInsensitive) || !name.endsWith(extension, Qt::CaseInsensitive)) continue;
    const QString version = GetVersionStrFromFileName(name);
    const std::tuple<bool, quint64> rank{!version.isEmpty(), StringConversions::VersionStringToNumber(version)};
    // Listed by name, so of two equal versions the first name wins.
    if (!best || rank > bestRank) {
      best = entry.isSymLink() ? QFileInfo(entry.canonicalFilePath()) : entry;
      bestRank = rank;
    }
  }
  if (!best) DebugExtensions::Log(QStringLiteral("Warning: No firmware file found in Resources"));
  return best;
}

QString GetVersionStrFromFileName(const QString& fileName) {
  static const QRegularExpression kName(QStringLiteral(R"(^([A-Za-z]+)([\.0-9dab]+)(\.v2f|\.v3f|\.t7f|\.n2f)$)"),
                                        QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch match = kName.match(fileName);
  return match.hasMatch() ? match.captured(2) : QString();
}
}  // namespace FirmwareExtensions
