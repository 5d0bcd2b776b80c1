#include "TypedFields.h"

#include <tuple>

#include "PageResource.h"
#include "TextResources.h"
#include "TriggerResource.h"

namespace {
// The fields each kind's panel writes, in a fixed order: a field's bit is its place here.
constexpr auto FieldsOf(const PageResource*) {
  return std::make_tuple(&PageResource::name, &PageResource::pin, &PageResource::zone, &PageResource::rules);
}
constexpr auto FieldsOf(const TriggerResource*) {
  using T = TriggerResource;
  return std::make_tuple(&T::fn, &T::target, &T::param1, &T::value, &T::optionFlags, &T::playbackIndex,
                         &T::fadeUpTime, &T::fadeDownTime, &T::recordHoldTime, &T::indicatorMode, &T::colors,
                         &T::keycapStr, &T::name, &T::note, &T::zone, &T::rules);
}
constexpr auto FieldsOf(const OutputResource*) { return std::make_tuple(&OutputResource::name); }
constexpr auto FieldsOf(const PortResource*) {
  using P = PortResource;
  return std::make_tuple(&P::name, &P::baud, &P::format, &P::rxProtocol, &P::flags);
}

template <typename Record>
quint64 WrittenAs(const Record& before, const Record& after) {
  quint64 written = 0;
  std::apply(
      [&](auto... fields) {
        quint64 bit = 1;
        ((written |= before.*fields != after.*fields ? bit : 0, bit <<= 1), ...);
      },
      FieldsOf(&before));
  return written;
}

template <typename Record>
void LayOverAs(const Record& typed, quint64 written, Record& read) {
  std::apply(
      [&](auto... fields) {
        quint64 bit = 1;
        ((written & bit ? void(read.*fields = typed.*fields) : void(), bit <<= 1), ...);
      },
      FieldsOf(&typed));
}

// Calls `act` with a null pointer of each kind above in turn, until it returns true.
template <typename Act>
bool ForEachKind(Act&& act) {
  return act(static_cast<const PageResource*>(nullptr)) || act(static_cast<const TriggerResource*>(nullptr)) ||
         act(static_cast<const OutputResource*>(nullptr)) || act(static_cast<const PortResource*>(nullptr));
}
}  // namespace

namespace TypedFields {
quint64 Written(const Resource& before, const Resource& after) {
  quint64 written = 0;
  ForEachKind([&]<typename Record>(const Record*) {
    const auto* first = dynamic_cast<const Record*>(&before);
    const auto* second = dynamic_cast<const Record*>(&after);
    if (first && second) written = WrittenAs(*first, *second);
    return first && second;
  });
  return written;
}

void LayOver(const Resource& typed, quint64 written, Resource& read) {
  ForEachKind([&]<typename Record>(const Record*) {
    const auto* from = dynamic_cast<const Record*>(&typed);
    auto* to = dynamic_cast<Record*>(&read);
    if (from && to) LayOverAs(*from, written, *to);
    return from && to;
  });
}
}  // namespace TypedFields
