// Listing replies come from the controller's file server. Whatever the body holds, reading it
// must end in a list of entries or a refusal: no entry may have an empty path (it would read as
// the end of the listing) or name the listed folder itself, and the dates read must be valid or
// plainly absent. The XML underneath must come out balanced, every element's end after its start,
// or be refused; a document that declares entities is refused before any is expanded. Read as it
// arrives, cut into pieces anywhere, a reply must give exactly what it gives read whole.
#include <QHash>
#include <bit>
#include <functional>
#include <random>

#include "transport/WebDAVListing.h"
#include "transport/XmlScanner.h"

namespace {
void Check(bool condition) {
  if (!condition) __builtin_trap();
}

void CheckScanner(QByteArrayView input) {
  XmlScanner xml(input);
  qsizetype depth = 0;
  for (;;) {
    switch (xml.Next()) {
      case XmlScanner::Token::StartElement:
        Check(++depth <= XmlScanner::kMaxDepth);
        Check(!xml.localName().isEmpty());
        break;
      case XmlScanner::Token::EndElement:
        Check(--depth >= 0);
        break;
      case XmlScanner::Token::Text:
        Check(depth > 0);
        break;
      case XmlScanner::Token::EndOfDocument:
        Check(depth == 0);
        return;
      case XmlScanner::Token::Error:
        Check(*xml.error() != '\0');
        return;
      case XmlScanner::Token::NeedMore:
        // Only a document still arriving waits for more.
        Check(false);
        return;
    }
  }
}

// The entries of the input handed over in pieces of the sizes `nextSize` gives, one piece at a
// time; nullopt when it was refused.
std::optional<QList<WebDAVListing::Entry>> ReadInPieces(QByteArrayView input,
                                                        const std::function<qsizetype()>& nextSize) {
  WebDAVListing::Reader reader(QStringLiteral("/sdcard/shows/"), QStringLiteral("cues/"));
  QList<WebDAVListing::Entry> entries;
  qsizetype at = 0;
  do {
    const qsizetype count = qMin(nextSize(), input.size() - at);
    reader.Append(input.sliced(at, count), at + count >= input.size());
    at += count;
    while (reader.Read(1) == WebDAVListing::Reader::Status::More) {
    }
    entries += reader.TakeEntries();
  } while (at < input.size() && reader.status() == WebDAVListing::Reader::Status::NeedMore);
  if (reader.status() != WebDAVListing::Reader::Status::Done) return std::nullopt;
  return entries;
}

// Read in pieces, the input gives exactly what it gives read whole.
void CheckSameAsWhole(const std::optional<QList<WebDAVListing::Entry>>& whole,
                      const std::optional<QList<WebDAVListing::Entry>>& arrived) {
  Check(whole.has_value() == arrived.has_value());
  if (!whole) return;
  Check(whole->size() == arrived->size());
  for (qsizetype i = 0; i < whole->size(); ++i) {
    const WebDAVListing::Entry& a = whole->at(i);
    const WebDAVListing::Entry& b = arrived->at(i);
    Check(a.path == b.path && a.size == b.size && a.isDirectory == b.isDirectory && a.modified == b.modified);
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  CheckScanner(input);
  const auto entries = WebDAVListing::Parse(input, QStringLiteral("/sdcard/shows/"), u"cues/");
  // Every cut at once (a byte a piece), one piece size the input picks, the connection's own
  // size, and sizes drawn piece by piece from 1 byte to twice a response's bound (as many of
  // each order of size), seeded by the input so a failure repeats.
  // (A byte a piece only for inputs of a few responses: past them a cut is the same as within.)
  for (const qsizetype fixed : {qsizetype(1), size > 0 ? qsizetype(data[0] % 61) + 1 : 1, qsizetype(128 * 1024)})
    if (fixed > 1 || input.size() <= 4 * WebDAVListing::kMostResponseBytes)
      CheckSameAsWhole(entries, ReadInPieces(input, [fixed] { return fixed; }));
  std::minstd_rand random(quint32(qHash(input)) | 1u);
  const int widest = std::bit_width(quint32(2 * WebDAVListing::kMostResponseBytes));
  CheckSameAsWhole(entries, ReadInPieces(input, [&] {
                     const quint32 top = quint32(1) << (random() % widest);
                     return qsizetype(1 + random() % top);
                   }));
  if (entries) {
    for (const WebDAVListing::Entry& entry : *entries) {
      Check(entry.size >= 0);
      Check(!entry.path.isEmpty());
      Check(entry.path.compare(u"cues/", Qt::CaseInsensitive) != 0 &&
            entry.path.compare(u"cues", Qt::CaseInsensitive) != 0);
    }
  }
  // The same bytes as a date text.
  const QDateTime date = WebDAVListing::ParseDate(QString::fromLatin1(input.first(qMin<qsizetype>(input.size(), 64))));
  Check(!date.isValid() || (date.date().year() >= -1 && date.date().year() <= 10000));
  return 0;
}
