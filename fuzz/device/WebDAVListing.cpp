// Listing replies come from the controller's file server. Whatever the body holds, reading it
// must end in a list of entries or a refusal: no entry may have an empty path (it would read as
// the end of the listing) or name the listed folder itself, and the dates read must be valid or
// plainly absent. The XML underneath must come out balanced, every element's end after its start,
// or be refused; a document that declares entities is refused before any is expanded.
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
    }
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  CheckScanner(input);
  const auto entries = WebDAVListing::Parse(input, QStringLiteral("/sdcard/shows/"), u"cues/");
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
