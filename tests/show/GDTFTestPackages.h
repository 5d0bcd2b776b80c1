#pragma once
// GDTF packages for the import tests: zip archives made in memory from (name, contents) pairs,
// and description texts.
#include <archive.h>
#include <archive_entry.h>

#include <QByteArray>
#include <QList>
#include <utility>

namespace GDTFTestPackages {

// An archive in the format `setFormat` sets, compressed by `addFilter` when given, made in memory.
// A name ending in "@" becomes a symbolic link to its contents.
inline QByteArray MakeArchive(const QList<std::pair<QByteArray, QByteArray>>& files, int (*setFormat)(archive*),
                              int (*addFilter)(archive*) = nullptr) {
  qsizetype capacity = 1 << 16;
  for (const auto& file : files) capacity += file.first.size() + file.second.size() + 256;
  QByteArray out(capacity, '\0');
  size_t used = 0;
  archive* writer = archive_write_new();
  setFormat(writer);
  if (addFilter) addFilter(writer);
  archive_write_open_memory(writer, out.data(), size_t(out.size()), &used);
  for (const auto& [name, data] : files) {
    archive_entry* entry = archive_entry_new();
    const bool link = name.endsWith('@');
    const QByteArray path = link ? name.chopped(1) : name;
    archive_entry_set_pathname(entry, path.constData());
    if (link) {
      archive_entry_set_filetype(entry, AE_IFLNK);
      archive_entry_set_symlink(entry, data.constData());
      archive_entry_set_perm(entry, 0777);
    } else {
      archive_entry_set_filetype(entry, AE_IFREG);
      archive_entry_set_perm(entry, 0644);
      archive_entry_set_size(entry, data.size());
    }
    archive_write_header(writer, entry);
    if (!link) archive_write_data(writer, data.constData(), size_t(data.size()));
    archive_entry_free(entry);
  }
  archive_write_close(writer);
  archive_write_free(writer);
  out.truncate(qsizetype(used));
  return out;
}

inline QByteArray MakeZip(const QList<std::pair<QByteArray, QByteArray>>& files) {
  return MakeArchive(files, archive_write_set_format_zip);
}

// A GDTF description with the given fixture type attributes and body.
inline QByteArray Description(const QByteArray& typeAttributes, const QByteArray& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GDTF DataVersion=\"1.1\"><FixtureType " + typeAttributes + ">" +
         body + "</FixtureType></GDTF>";
}

}  // namespace GDTFTestPackages
