#include "SentUnanswered.h"

#include <algorithm>

#include "Resource.h"

bool SentUnanswered::Holds(const Resource& read, const QList<std::shared_ptr<Resource>>& sent) {
  const std::optional<QByteArray>& bytes = read.LoadedImage();
  if (!bytes) return false;
  // A read of a record fetches only its Range(): what the sent image put there.
  const std::optional<ByteRange> range = read.Range();
  return std::any_of(sent.cbegin(), sent.cend(), [&](const std::shared_ptr<Resource>& copy) {
    if (!copy) return false;
    // A copy past its record's bounds has no image: no file holds it, whatever was sent.
    QByteArray image;
    try {
      image = copy->StringValue();
    } catch (const RecordLimitException&) {
      return false;
    }
    return *bytes == (range ? image.mid(range->start, range->length) : image);
  });
}

QList<std::shared_ptr<Resource>> SentUnanswered::To(const QString& path, const QList<std::shared_ptr<Resource>>& sent) {
  QList<std::shared_ptr<Resource>> to;
  for (const std::shared_ptr<Resource>& copy : sent)
    if (copy && copy->Path().compare(path, Qt::CaseInsensitive) == 0) to << copy;
  return to;
}
