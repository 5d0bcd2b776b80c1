#include "SentUnanswered.h"

#include <algorithm>

#include "Resource.h"

bool SentUnanswered::Holds(const Resource& read, const QList<std::shared_ptr<Resource>>& sent) {
  return std::any_of(sent.cbegin(), sent.cend(),
                     [&read](const std::shared_ptr<Resource>& copy) { return copy && read.IsEqualTo(copy.get()); });
}
