#include "bundle/BundleHeaders.h"

#include <cmath>

#include "ShowValueNotations.h"
#include "TransferPaths.h"

namespace {
// Sizes beyond this are no package a controller holds; they count as unknown.
constexpr double kLargestSize = 1e15;
}  // namespace

BundleHeaders BundleHeaders::Read(const QList<QPair<QByteArray, QByteArray>>& headers) {
  BundleHeaders result;
  for (const auto& [name, value] : headers) {
    if (name.compare("Content-Disposition", Qt::CaseInsensitive) == 0) {
      const QList<QByteArray> pieces = value.split('"');
      if (pieces.size() >= 3) {
        result.downloadName = TransferPaths::PlainFileName(QString::fromUtf8(pieces.at(1)));
        break;
      }
    } else if (name.compare("Content-type", Qt::CaseInsensitive) == 0) {
      const qsizetype semicolon = value.indexOf(';');
      if (semicolon >= 1) {
        const double size = StringConversions::LeadingNumber(QString::fromLatin1(value.mid(semicolon + 1)));
        result.approxSize = size >= 1 && size < kLargestSize ? qint64(std::trunc(size)) : 0;
      }
    }
  }
  return result;
}
