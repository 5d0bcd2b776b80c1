// Every reader of value texts and fade-time images, fed arbitrary input. Besides staying clean
// under the sanitizers, each written form must read back to what it was written from.
#include <cstdint>
#include <cstdlib>

#include "NumberNotations.h"
#include "RuntimeException.h"
#include "ShowValueNotations.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const QString text = QString::fromUtf8(bytes);

  StringConversions::LeadingNumber(text);
  const ResourceExtensions::FadeTimes times = StringConversions::FadeTimesFromString(text);
  StringConversions::FadeTimeString(times);

  const quint32 address = StringConversions::StringToIP(text);
  if (StringConversions::StringToIP(StringConversions::IPToString(address)) != address) abort();

  if (const std::optional<Color> colour = StringConversions::StringToColor(text)) {
    const std::optional<Color> again = StringConversions::StringToColor(StringConversions::ColorToString(*colour));
    if (!again || !(*again == *colour)) abort();
  }

  StringConversions::VersionIsPreRelease(StringConversions::VersionStringToNumber(text));

  for (bool littleEndian : {true, false}) {
    ResourceExtensions::FadeTimes image;
    try {
      image.SetStringValue(littleEndian, bytes);
    } catch (const OutOfBoundsException&) {
      if (bytes.size() >= 16) abort();
      continue;
    }
    if (image.StringValue(littleEndian) != bytes.left(16)) abort();
  }
  return 0;
}
