// Unpacking and reading of GDTF packages, and the number and name readings every GDTF build uses.
#include <archive.h>
#include <archive_entry.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cmath>
#include <functional>
#include <memory>
#include <new>

#include "GDTFHelpers.h"
#include "ProjectBounds.h"

namespace GDTFHelpers {

namespace {
struct ReaderFree {
  void operator()(archive* a) const { archive_read_free(a); }
};
using Reader = std::unique_ptr<archive, ReaderFree>;

// GDTF packages are zip archives: no other format is read, and no filter, some of which would
// start programs found on PATH.
Reader NewReader() {
  Reader reader(archive_read_new());
  if (!reader) throw std::bad_alloc();
  archive_read_support_format_zip(reader.get());
  return reader;
}

QString ArchiveError(archive* a) {
  const char* text = archive_error_string(a);
  return text ? QString::fromLocal8Bit(text) : QStringLiteral("unknown error");
}

// Whether an archive failed to open for being anything but a zip archive: libarchive gives an
// unrecognised format the error number EFTYPE, or EILSEQ where the system has none.
bool NotZip(archive* reader) {
#ifdef EFTYPE
  return archive_errno(reader) == EFTYPE;
#else
  return archive_errno(reader) == EILSEQ;
#endif
}

// The entry name as a clean relative path, or empty when it would leave the package folder.
QString ConfinedName(const QString& raw) {
  if (raw.isEmpty() || raw.startsWith(u'/') || raw.contains(u'\\')) return QString();
  QStringList kept;
  for (const QString& component : raw.split(u'/', Qt::SkipEmptyParts)) {
    if (component == u"..") return QString();
    if (component != u".") kept << component;
  }
  return kept.join(u'/');
}

// The archiver's bounds on one name, checked before it is split; empty when it keeps them.
QString NameBeyondBounds(const QByteArray& raw) {
  const QString shown = QString::fromUtf8(raw.left(64));
  if (raw.size() > ProjectBounds::kMaxNameBytes)
    return QStringLiteral("entry name longer than %1 bytes = %2…").arg(ProjectBounds::kMaxNameBytes).arg(shown);
  if (raw.count('/') > ProjectBounds::kMaxDepth)
    return QStringLiteral("entry more than %1 folders deep = %2…").arg(ProjectBounds::kMaxDepth).arg(shown);
  return QString();
}

// Hands each regular file of an opened archive to `take`, within `bounds`. Folders give no entry
// (their files create them): the zip reader gives a folder no data and steps over what it claims
// without inflating it. Links and special files are refused.
bool ForEachEntry(archive* reader, const VestroProjectArchiver::UnpackBounds& bounds,
                  const std::function<bool(PackageEntry&&, QString&)>& take, QString& error) {
  qint64 total = 0;
  for (qint64 count = 0;; ++count) {
    archive_entry* entry = nullptr;
    const int status = archive_read_next_header(reader, &entry);
    if (status == ARCHIVE_EOF) return true;
    if (status != ARCHIVE_OK && status != ARCHIVE_WARN) {
      error = QStringLiteral("reader.NextHeader failed = ") + ArchiveError(reader);
      return false;
    }
    if (count >= bounds.entries) {
      error = QStringLiteral("too many entries (more than %1)").arg(bounds.entries);
      return false;
    }
    const char* utf8 = archive_entry_pathname_utf8(entry);
    const QByteArray rawBytes =
        utf8 ? QByteArray(utf8) : QString::fromLocal8Bit(archive_entry_pathname(entry)).toUtf8();
    error = NameBeyondBounds(rawBytes);
    if (!error.isEmpty()) return false;
    const QString raw = QString::fromUtf8(rawBytes);
    const auto type = archive_entry_filetype(entry);
    if (type == AE_IFDIR) continue;
    const QString name = ConfinedName(raw);
    if (name.isEmpty()) {
      error = QStringLiteral("unsafe entry name = ") + raw;
      return false;
    }
    if (type != AE_IFREG || archive_entry_hardlink(entry)) {
      error = QStringLiteral("unsupported entry type = ") + raw;
      return false;
    }
    PackageEntry file{name, QByteArray()};
    char buffer[16384];
    for (;;) {
      const la_ssize_t got = archive_read_data(reader, buffer, sizeof buffer);
      if (got == 0) break;
      if (got < 0) {
        error = QStringLiteral("reader.ReadData failed = ") + ArchiveError(reader);
        return false;
      }
      total += got;
      if (file.data.size() + got > bounds.entryBytes || total > bounds.totalBytes) {
        error = QStringLiteral("entry too large = ") + raw;
        return false;
      }
      file.data.append(buffer, got);
    }
    if (!take(std::move(file), error)) return false;
  }
}

QDateTime YearOne() { return QDateTime(QDate(1, 1, 1), QTime(0, 0, 0)); }

QDateTime RevisionDate(QString text) {
  const qsizetype t = text.indexOf(u'T');
  if (t >= 0) text[t] = u' ';
  QDateTime date = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  if (!date.isValid()) {
    const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (day.isValid()) date = QDateTime(day, QTime(0, 0, 0));
  }
  return date.isValid() ? date : YearOne();
}
}  // namespace

bool ReadPackage(const QByteArray& archiveBytes, std::vector<PackageEntry>& entries, QString& error,
                 const VestroProjectArchiver::UnpackBounds& bounds) {
  Reader reader = NewReader();
  if (archive_read_open_memory(reader.get(), archiveBytes.constData(), size_t(archiveBytes.size())) != ARCHIVE_OK) {
    error = QStringLiteral("reader.OpenMemory failed = ") +
            (NotZip(reader.get()) ? QStringLiteral("not a zip archive") : ArchiveError(reader.get()));
    return false;
  }
  std::vector<PackageEntry> read;
  const bool ok = ForEachEntry(
      reader.get(), bounds, [&](PackageEntry&& entry, QString&) { return read.push_back(std::move(entry)), true; },
      error);
  if (ok) entries = std::move(read);
  return ok;
}

bool UnpackGDTF(const QString& gdtfFile, const QString& destinationFolder, QStringList& errors,
                const VestroProjectArchiver::UnpackBounds& bounds) {
  QString failure;
  const QDir destination(destinationFolder);
  Reader reader = NewReader();
  const QByteArray path = QFile::encodeName(gdtfFile);
  bool ok = archive_read_open_filename(reader.get(), path.constData(), 10240) == ARCHIVE_OK;
  if (!ok) {
    failure = QStringLiteral("reader.OpenFile failed = ") + QDir::toNativeSeparators(gdtfFile);
    if (NotZip(reader.get())) failure += QStringLiteral(": not a zip archive");
  } else if (!destination.exists()) {
    failure = QStringLiteral("destination missing = ") + QDir::toNativeSeparators(destinationFolder);
    ok = false;
  } else {
    ok = ForEachEntry(
        reader.get(), bounds,
        [&](PackageEntry&& entry, QString& error) {
          const QString target = destination.filePath(entry.name);
          // A new file only: the folder is fresh, so an existing name is a repeated entry, and
          // O_EXCL never follows a link planted there.
          QFile file(target);
          if (!QDir().mkpath(QFileInfo(target).absolutePath()) ||
              !file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(entry.data) != entry.data.size() ||
              !file.flush()) {
            error = QStringLiteral("writer.WriteFile failed = ") + QDir::toNativeSeparators(target);
            return false;
          }
          return true;
        },
        failure);
  }
  if (!ok)
    errors << QStringLiteral("An error occurred while unpacking GDTF file \"%1\" (%2)")
                  .arg(QFileInfo(gdtfFile).fileName(), failure);
  return ok;
}

std::unique_ptr<AvailableFixtureDefinition> LoadGDTF(const QString& folder) {
  QFile file(QDir(folder).filePath(QStringLiteral("description.xml")));
  if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxEntryBytes) return nullptr;
  return LoadGDTFDescription(file.readAll(), folder);
}

std::unique_ptr<AvailableFixtureDefinition> LoadGDTFDescription(const QByteArray& xml, const QString& directory) {
  std::shared_ptr<const XmlElement> root = XmlElement::Parse(xml);
  if (!root) return nullptr;
  const QList<const XmlElement*> types = root->Children(u"FixtureType");
  if (types.isEmpty()) return nullptr;
  const XmlElement* type = types.first();

  auto definition = std::make_unique<AvailableFixtureDefinition>();
  definition->document = root;
  definition->gdtf = type;
  definition->description = type->Attribute(u"Description");
  definition->longName = type->Attribute(u"LongName");
  definition->manufacturer = type->Attribute(u"Manufacturer");
  definition->name = type->Attribute(u"Name");
  definition->shortName = type->Attribute(u"ShortName");
  definition->thumbnail = type->Attribute(u"Thumbnail");
  definition->directory = directory;
  definition->fixtureTypeID = type->Attribute(u"FixtureTypeID").remove(u'-');

  definition->revisionDate = YearOne();
  for (const XmlElement* revision : type->Path(u"Revisions/Revision")) {
    const QDateTime date = RevisionDate(revision->Attribute(u"Date"));
    if (date > definition->revisionDate) {
      definition->revisionDate = date;
      definition->revisionNote = revision->Attribute(u"Text");
    }
  }

  for (const XmlElement* element : type->Path(u"DMXModes/DMXMode")) {
    auto mode = std::make_unique<DMXMode>();
    mode->name = element->Attribute(u"Name");
    mode->id = ModeID(mode->name);
    mode->uuid = ModeUUID(definition->fixtureTypeID, mode->name);
    mode->fixtureDefinition = definition.get();
    mode->channels = LayOutChannels(*element).highestOffset;
    definition->modes.push_back(std::move(mode));
  }
  return definition;
}

QString ModeID(const QString& modeName) {
  return QString::fromLatin1(QCryptographicHash::hash(modeName.toUtf8(), QCryptographicHash::Md5).toHex().toUpper());
}

quint32 ModeUUID(const QString& fixtureTypeID, const QString& modeName) {
  const QByteArray digest = QCryptographicHash::hash(modeName.toUtf8(), QCryptographicHash::Md5);
  quint32 uuid = 0;
  auto hexDigit = [](QChar c) { return (c >= u'0' && c <= u'9') || (c.toLower() >= u'a' && c.toLower() <= u'f'); };
  for (int i = 0; i < 4; ++i) {
    const QString pair = fixtureTypeID.mid(2 * i, 2);
    const bool whole = pair.size() == 2 && hexDigit(pair[0]) && hexDigit(pair[1]);
    uuid = (uuid << 8) | ((whole ? pair.toUInt(nullptr, 16) : 0u) ^ quint8(digest[i]));
  }
  return uuid;
}

double LeadingNumber(QStringView text) {
  qsizetype i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  const qsizetype start = i;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;
  const qsizetype digitsStart = i;
  while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) ++i;
  bool digits = i > digitsStart;
  if (i < text.size() && text[i] == u'.') {
    const qsizetype fraction = ++i;
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) ++i;
    digits = digits || i > fraction;
  }
  if (!digits) return 0;
  // Parsed in the C locale, so a German or French user gets the same values.
  const double value = text.mid(start, i - start).toString().toDouble();
  return std::isfinite(value) ? value : 0;
}

qint64 LeadingInteger(QStringView text) {
  const double value = std::trunc(LeadingNumber(text));
  constexpr double kLimit = 9.2e18;
  return value >= kLimit ? qint64(kLimit) : value <= -kLimit ? -qint64(kLimit) : qint64(value);
}

qint64 DMXValue(QStringView text, int byteCount) {
  const qint64 value = LeadingInteger(text);
  const qsizetype slash = text.indexOf(u'/');
  if (slash < 0 || byteCount < 1 || byteCount > 4) return value;
  QStringView count = text.mid(slash + 1).trimmed();
  const bool shift = count.endsWith(u's');
  if (shift) count.chop(1);
  bool ok = false;
  const int given = count.toInt(&ok);
  if (!ok || given < 1 || given > 4 || value < 0) return value;
  const quint64 raw = quint64(value) & ((quint64(1) << (8 * given)) - 1);
  if (given >= byteCount) return qint64(raw >> (8 * (given - byteCount)));
  if (shift) return qint64(raw << (8 * (byteCount - given)));
  // Mirroring repeats the given bytes, most significant first, into the missing ones: 255/1 on a
  // 16-bit channel is 65535, so full stays full.
  quint64 result = 0;
  for (int i = 0; i < byteCount; ++i) result = (result << 8) | ((raw >> (8 * (given - 1 - i % given))) & 0xFF);
  return qint64(result);
}

bool IsSafeMediaName(const QString& name) {
  if (name.isEmpty() || name == u"." || name == u"..") return false;
  for (QChar c : name)
    if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 32 || c.unicode() == 127) return false;
  return true;
}

}  // namespace GDTFHelpers
