// A cue-stack-info reply as a controller might send it, and the content editor page's
// "currentCueData" for the same bytes. A reply is taken only whole (280 bytes, "VS", at most 32
// pairs), and the bytes it writes read back as the same record (the 18 bytes after "VS" are never
// read, so they are not kept); markers are made for any row without reading past the pairs. Page
// data are taken only when the levels are 8 times the mask and not empty.
#include <QJsonObject>
#include <cstddef>
#include <cstdint>

#include "CueContentData.h"
#include "CueStackInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  if (const std::optional<CueStackInfo> info = CueStackInfo::FromBytes(bytes)) {
    if (bytes.size() != CueStackInfo::kSize || info->pairCount > CueStackInfo::kMaxPairs) __builtin_trap();
    const std::optional<CueStackInfo> again = CueStackInfo::FromBytes(info->ToBytes());
    if (!again || again->recordType != info->recordType || again->zonePlayback != info->zonePlayback ||
        again->pairCount != info->pairCount || again->data != info->data)
      __builtin_trap();
    for (const bool cueStack : {true, false}) {
      for (int k = 0; k < info->pairCount; ++k) (void)LiveMarkerText::Entries(info->LiveMarkers(cueStack, info->data[2 * k]));
    }
  }
  const qsizetype half = bytes.size() / 2;
  QJsonObject page;
  page.insert(QStringLiteral("mask"), QString::fromLatin1(bytes.left(half)));
  page.insert(QStringLiteral("levels"), QString::fromLatin1(bytes.mid(half)));
  const std::variant<CueContentData::Contents, QString> read = CueContentData::ReadCurrentCueData(page);
  if (const auto* contents = std::get_if<CueContentData::Contents>(&read)) {
    if (contents->levels.isEmpty() || contents->levels.size() != 8 * contents->mask.size()) __builtin_trap();
  }
  return 0;
}
