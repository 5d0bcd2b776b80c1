// Names that come from outside a transfer: entries a controller lists, file names it announces,
// show names that go into command lines. The input is two texts split at the first zero byte:
// a listed entry of "shows/Gala/", and a name.
#include <cstdlib>

#include "ShowNames.h"
#include "TransferPaths.h"

namespace {
bool Reaches(const QString& name) {
  return name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(u'/') ||
         name.contains(u'\\') || name.contains(QChar(0));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
  const qsizetype split = input.indexOf('\0');
  const QString entry = QString::fromUtf8(split < 0 ? input : input.left(split));
  const QString name = split < 0 ? QString() : QString::fromUtf8(input.mid(split + 1));

  if (const std::optional<QString> child = TransferPaths::ListedChildName(QStringLiteral("shows/Gala/"), entry)) {
    if (Reaches(*child) || !entry.startsWith(QStringLiteral("shows/Gala/") + *child)) std::abort();
  }
  const QString plain = TransferPaths::PlainFileName(name);
  if (!plain.isEmpty() && Reaches(plain)) std::abort();
  // A usable show name is one folder's name and sits between the line's two quotes, alone, with
  // no backslash that could take the closing quote.
  if (const std::optional<QString> line = ShowNames::CommandLine(QStringLiteral("DELETE SHOW"), name)) {
    if (name.isEmpty() || name.contains(u'/') || name == QLatin1String("..") || name == QLatin1String(".") ||
        name.endsWith(u'\\') || line->count(u'"') != 2 || line->contains(u'\n') || line->contains(u'\r'))
      std::abort();
  }
  return 0;
}
