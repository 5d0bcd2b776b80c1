#pragma once
// Tar archives as any writer may make them, written block by block for the archive tests: GNU and
// pax headers, sparse files in each form, folders and links that carry data, and bzip2 forms of
// archives that decompress to gigabytes from a few kilobytes.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>

namespace HostileArchives {
constexpr qint64 kFixedTime = 1700000000;

// `data` followed by NULs up to a whole tar block.
inline QByteArray Padded(const QByteArray& data) { return data + QByteArray((512 - data.size() % 512) % 512, '\0'); }

inline void Put(QByteArray& block, int at, int width, const QByteArray& value) {
  std::memcpy(block.data() + at, value.constData(), size_t(std::min<qsizetype>(width, value.size())));
}

// `value` in octal digits and a NUL, `width` bytes in all.
inline QByteArray Octal(qint64 value, int width) {
  return QByteArray::number(value, 8).rightJustified(width - 1, '0') + '\0';
}

// The header block with its checksum set over its bytes as they are.
inline QByteArray Checksummed(QByteArray header) {
  std::memset(header.data() + 148, ' ', 8);
  int sum = 0;
  for (const char c : header) sum += uchar(c);
  Put(header, 148, 8, QByteArray::number(sum, 8).rightJustified(6, '0') + '\0' + ' ');
  return header;
}

// One GNU tar header block for `name` of `type` announcing `size` bytes of data.
inline QByteArray TarHeader(const QByteArray& name, char type, qint64 size, const QByteArray& link = QByteArray()) {
  QByteArray header(512, '\0');
  Put(header, 0, 100, name);
  Put(header, 100, 8, Octal(type == '5' || type == 'D' ? 0755 : 0644, 8));
  Put(header, 108, 8, Octal(0, 8));
  Put(header, 116, 8, Octal(0, 8));
  Put(header, 124, 12, Octal(size, 12));
  Put(header, 136, 12, Octal(kFixedTime, 12));
  header[156] = type;
  Put(header, 157, 100, link);
  Put(header, 257, 8, QByteArray("ustar  \0", 8));
  return Checksummed(header);
}

// The same as a POSIX (ustar) header, which a pax archive's entries have.
inline QByteArray UstarHeader(const QByteArray& name, char type, qint64 size, const QByteArray& link = QByteArray()) {
  QByteArray header = TarHeader(name, type, size, link);
  Put(header, 257, 8,
      QByteArray("ustar\0"
                 "00",
                 8));
  return Checksummed(header);
}

// A tar entry, also a folder or link that carries data; a name or link target too long for the
// header goes before it as GNU tar writes it.
inline QByteArray TarEntry(const QByteArray& name, char type, const QByteArray& data = QByteArray(),
                           const QByteArray& link = QByteArray()) {
  QByteArray entry;
  if (name.size() >= 100) entry = TarHeader("././@LongLink", 'L', name.size() + 1) + Padded(name + '\0');
  if (link.size() >= 100) entry += TarHeader("././@LongLink", 'K', link.size() + 1) + Padded(link + '\0');
  return entry + TarHeader(name.left(99), type, data.size(), link.left(99)) + Padded(data);
}

inline QByteArray TarEnd() { return QByteArray(1024, '\0'); }

// A header of `type` that stands before an entry ('L' long name, 'x' extended, 'g' global …)
// with `body` as its data.
inline QByteArray Special(char type, const QByteArray& body) {
  return TarHeader("././@Special", type, body.size()) + Padded(body);
}

// One record of a pax extended header: "length key=value\n", the length counting itself.
inline QByteArray PaxRecord(const QByteArray& key, const QByteArray& value) {
  const QByteArray rest = ' ' + key + '=' + value + '\n';
  qsizetype length = rest.size() + 1;
  while (QByteArray::number(length).size() + rest.size() != length) ++length;
  return QByteArray::number(length) + rest;
}

// `count` folders one inside the other, "d/d/…/", each its own entry.
inline QByteArray NestedFolders(int count) {
  QByteArray archive, name;
  for (int i = 0; i < count; ++i) archive += TarEntry(name += "d/", '5');
  return archive;
}

// What /usr/bin/bzip2 makes of `data`.
inline QByteArray Bzip2(const QByteArray& data) {
  QProcess process;
  process.start(QStringLiteral("/usr/bin/bzip2"), {QStringLiteral("-c")});
  process.write(data);
  process.closeWriteChannel();
  if (!process.waitForFinished(120000) || process.exitCode() != 0) return QByteArray("<failed>");
  return process.readAllStandardOutput();
}

// A bzip2 file that decompresses to `head`, `times` times `body` and `tail`: one stream each,
// the body's repeated, as bzip2 reads streams one after the other. Gigabytes take kilobytes.
inline QByteArray Bzip2Repeated(const QByteArray& head, const QByteArray& body, qint64 times, const QByteArray& tail) {
  return Bzip2(head) + Bzip2(body).repeated(times) + Bzip2(tail);
}

// A GNU sparse file of format 1.0 ("sparse.bin", `realSize` bytes) whose map, read from the
// start of its data, lists `pieces` (offset, length) and then `more` empty pieces ("0\n0\n"
// each), then the pieces' bytes `data`; the archive ends after it. With `compressed` it comes in
// bzip2, the empty pieces repeated in streams of 65,536 each (`more` a multiple of that).
inline QByteArray Sparse10(const QList<std::pair<qint64, qint64>>& pieces, qint64 more, qint64 realSize,
                           const QByteArray& data, bool compressed = false) {
  QByteArray map = QByteArray::number(pieces.size() + more) + '\n';
  for (const auto& [offset, length] : pieces)
    map += QByteArray::number(offset) + '\n' + QByteArray::number(length) + '\n';
  const qint64 mapBytes = map.size() + more * 4;
  const qint64 paddedMap = (mapBytes + 511) / 512 * 512;
  const QByteArray head = Special('x', PaxRecord("GNU.sparse.major", "1") + PaxRecord("GNU.sparse.minor", "0") +
                                           PaxRecord("GNU.sparse.name", "sparse.bin") +
                                           PaxRecord("GNU.sparse.realsize", QByteArray::number(realSize))) +
                          TarHeader("./GNUSparseFile.0/sparse.bin", '0', paddedMap + data.size()) + map;
  const QByteArray tail = QByteArray(paddedMap - mapBytes, '\0') + Padded(data) + TarEnd();
  constexpr qint64 kChunk = 65536;
  if (compressed) return Bzip2Repeated(head, QByteArray("0\n0\n").repeated(kChunk), more / kChunk, tail);
  return head + QByteArray("0\n0\n").repeated(more) + tail;
}

// A sparse file of the old GNU form: the first 4 pieces in its header, the rest in extension
// blocks of 21 after it. Each (offset, length); `extended` marks that an extension block follows.
inline QByteArray OldSparseHeader(const QList<std::pair<qint64, qint64>>& pieces, bool extended, qint64 realSize,
                                  qint64 dataBytes) {
  QByteArray header = TarHeader("sparse.bin", 'S', dataBytes);
  for (int i = 0; i < pieces.size() && i < 4; ++i) {
    Put(header, 386 + 24 * i, 12, Octal(pieces[i].first, 12));
    Put(header, 398 + 24 * i, 12, Octal(pieces[i].second, 12));
  }
  header[482] = extended ? 1 : 0;
  Put(header, 483, 12, Octal(realSize, 12));
  return Checksummed(header);
}
// An extension block of 21 empty pieces; `more` marks that another follows.
inline QByteArray OldSparseExtension(bool more) {
  QByteArray block(512, '\0');
  for (int i = 0; i < 21; ++i) {
    Put(block, 24 * i, 12, Octal(0, 12));
    Put(block, 24 * i + 12, 12, Octal(0, 12));
  }
  block[504] = more ? 1 : 0;
  return block;
}

// Headers of one kind numbered in their names ("f0000017"), made from one block whose name and
// checksum change: quick enough for archives of 100,000 entries.
class NumberedHeaders {
 public:
  NumberedHeaders(const QByteArray& prefix, int digits, char type, bool ustar = true)
      : mPrefix(prefix), mDigits(digits), mBlock(ustar ? UstarHeader(prefix + QByteArray(digits, '0'), type, 0)
                                                        : TarHeader(prefix + QByteArray(digits, '0'), type, 0)) {
    std::memset(mBlock.data() + 148, ' ', 8);
    for (qsizetype i = 0; i < mBlock.size(); ++i)
      if (i < prefix.size() || i >= prefix.size() + digits) mSum += uchar(mBlock.at(i));
  }

  QByteArray operator()(qint64 number) const {
    QByteArray block = mBlock;
    const QByteArray digits = QByteArray::number(number).rightJustified(mDigits, '0');
    int sum = mSum;
    for (qsizetype i = 0; i < mDigits; ++i) {
      block[mPrefix.size() + i] = digits.at(i);
      sum += uchar(digits.at(i));
    }
    Put(block, 148, 8, QByteArray::number(sum, 8).rightJustified(6, '0') + '\0' + ' ');
    return block;
  }

 private:
  QByteArray mPrefix;
  int mDigits;
  QByteArray mBlock;
  int mSum = 0;
};

// The project data file's form: the header line, its NUL and the archive.
inline QByteArray Container(const QByteArray& archive) {
  return QByteArray("Vestro 2 Data File v1.1, Created by Vestro Studio v2.0.0") + '\0' + archive;
}

// The same written to `path` a piece at a time, for archives of hundreds of megabytes: `count`
// entries, each what `entry` makes of its number, and the archive's end. A write falls short only
// when the file system refuses more (full, or a quota): that is told, so a failure says whose it is.
inline bool WriteContainer(const QString& path, qint64 count, const std::function<QByteArray(qint64)>& entry) {
  QFile file(path);
  const auto written = [&file](const QByteArray& piece) {
    if (file.write(piece) == piece.size()) return true;
    qWarning("writing %s fell short: %s", qPrintable(file.fileName()), qPrintable(file.errorString()));
    return false;
  };
  if (!file.open(QIODevice::WriteOnly) || !written(Container(QByteArray()))) return false;
  QByteArray piece;
  for (qint64 i = 0; i < count; ++i) {
    piece += entry(i);
    if (piece.size() < (1 << 20)) continue;
    if (!written(piece)) return false;
    piece.clear();
  }
  piece += TarEnd();
  return written(piece) && file.flush();
}
}  // namespace HostileArchives
