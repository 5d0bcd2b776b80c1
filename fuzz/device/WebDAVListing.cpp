// Listing replies come from the controller's file server. Whatever the body holds, reading it
// must end in a list of entries or a refusal: no entry may have an empty path (it would read as
// the end of the listing) or name the listed folder itself, and the dates read must be valid or
// plainly absent. The XML underneath must come out balanced, every element's end after its start,
// or be refused; a document that declares entities is refused before any is expanded. Read as it
// arrives, in pieces of any size, a reply must give exactly what it gives read whole.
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

// The entries of the input handed over `size` bytes at a time; nullopt when it was refused.
std::optional<QList<WebDAVListing::Entry>> ReadInPieces(QByteArrayView input, qsizetype size) {
  WebDAVListing::Reader reader(QStringLiteral("/sdcard/shows/"), QStringLiteral("cues/"));
  QList<WebDAVListing::Entry> entries;
  qsizetype at = 0;
  do {
    const qsizetype count = qMin(size, input.size() - at);
    reader.Append(input.sliced(at, count), at + count >= input.size());
    at += count;
    while (reader.Read(1) == WebDAVListing::Reader::Status::More) {
    }
    entries += reader.TakeEntries();
  } while (at < input.size() && reader.status() == WebDAVListing::Reader::Status::NeedMore);
  if (reader.status() != WebDAVListing::Reader::Status::Done) return std::nullopt;
  return entries;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  CheckScanner(input);
  const auto entries = WebDAVListing::Parse(input, QStringLiteral("/sdcard/shows/"), u"cues/");
  const auto arrived = ReadInPieces(input, size > 0 ? qsizetype(data[0] % 61) + 1 : 1);
  Check(entries.has_value() == arrived.has_value());
  if (entries) {
    Check(entries->size() == arrived->size());
    for (qsizetype i = 0; i < entries->size(); ++i) Check(entries->at(i).path == arrived->at(i).path);
  }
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
