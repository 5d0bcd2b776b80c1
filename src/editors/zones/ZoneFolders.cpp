#include "ZoneFolders.h"

#include "ListWords.h"
#include "StringHelpers.h"
#include "TalvicNames.h"

namespace {
const QString kZonePresets = QString::fromLatin1(ZoneFolders::kPresetsFolder);

QString ZonePathWithoutSlash(QString path) {
  if (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'))) path.chop(1);
  return path;
}
}  // namespace

namespace ZoneFolders {

QString NameProblem(const QString& name) {
  if (name.isEmpty()) return QStringLiteral("A zone needs a name.");
  if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
    return QStringLiteral("A zone name cannot hold \"/\" or \"\\\".");
  if (name == QLatin1String(".") || name == QLatin1String(".."))
    return QStringLiteral("A zone name cannot be \".\" or \"..\".");
  return TalvicNames::Problem(name, QStringLiteral("A zone name"));
}

std::optional<QString> FolderOf(const QString& name) {
  if (!NameProblem(name).isEmpty()) return std::nullopt;
  return FolderShown(name);
}

QString FolderShown(const QString& name) { return kZonePresets + name + QLatin1Char('/'); }

QString ZoneOfListedFolder(const QString& path, bool isDirectory) {
  if (!isDirectory || !path.startsWith(kZonePresets, Qt::CaseInsensitive)) return QString();
  const QString name = ZonePathWithoutSlash(path.mid(kZonePresets.size()));
  if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) return QString();
  return name;
}

ZoneEntry EntryOfZoneFolder(const QString& path) {
  if (!path.startsWith(kZonePresets, Qt::CaseInsensitive)) return {};
  const QString rest = path.mid(kZonePresets.size());
  const qsizetype slash = rest.indexOf(QLatin1Char('/'));
  if (slash <= 0) return {};
  const QString leaf = rest.mid(slash + 1);
  // The folder itself and what its sub-folders hold are neither; a sub-folder is no preset.
  if (leaf.isEmpty() || ZonePathWithoutSlash(leaf).contains(QLatin1Char('/'))) return {rest.left(slash)};
  const bool preset = !leaf.endsWith(QLatin1Char('/')) && leaf.endsWith(QLatin1String(".preset"), Qt::CaseInsensitive);
  return {rest.left(slash), preset, !preset};
}

QString NoRecordHere(const QString& name) {
  return QStringLiteral("The folder ") + StringExtensions::PathInQuotes(FolderShown(name)) +
         QStringLiteral(" holds no zone record (\"0.zone\"), so it is no zone.");
}

QString NoRecordRemedy() {
  return QStringLiteral(
      "Another client may be making one there; if not, Delete Zone takes the folder away with all it holds.");
}

QString NoRecordNote(const QString& name) { return NoRecordHere(name) + u' ' + NoRecordRemedy(); }

QString NoRecordGoes(bool listed, qint64 presets, qint64 others) {
  const QString head = QStringLiteral("It holds no zone record; ");
  if (!listed) return head + QStringLiteral("all it holds is deleted with it.");
  if (presets == 0 && others == 0) return QStringLiteral("It holds no zone record, and nothing else.");
  const auto counted = [](qint64 count, const char* one) {
    return QString::number(count) + u' ' + QLatin1String(one) + (count == 1 ? QString() : QStringLiteral("s"));
  };
  QString goes = presets > 0 ? counted(presets, "preset") : QString();
  if (others > 0) goes += (goes.isEmpty() ? QString() : QStringLiteral(" and ")) + counted(others, presets > 0 ? "other file" : "file");
  return head + QStringLiteral("its ") + goes + QStringLiteral(" ") + (presets + others == 1 ? QStringLiteral("is") : QStringLiteral("are")) +
         QStringLiteral(" deleted with it.");
}

QString Caption(qsizetype zones) {
  return ListWords::Caption(
      zones, {ListWords::Empty(QStringLiteral("Zones"), QStringLiteral("Zone")), QStringLiteral(" zone"), QStringLiteral(" zones")});
}

}  // namespace ZoneFolders
