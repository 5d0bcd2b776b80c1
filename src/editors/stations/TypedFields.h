#pragma once
// Which fields of a page or definition (button, contact, output, port) the user wrote, and laying
// those fields over the same record as its file holds it: what was typed on a record whose file
// was not read yet is kept, the rest is what the file holds once read.
#include <QtGlobal>

class Resource;

namespace TypedFields {
// The fields of the record's kind that differ between `before` and `after`, one bit each; none
// for a record of another kind or two records of different kinds.
quint64 Written(const Resource& before, const Resource& after);
// Every field of the record's kind.
inline constexpr quint64 kAll = ~quint64(0);
// Copies the fields named by `written` from `typed` onto `read`, a record of the same kind.
void LayOver(const Resource& typed, quint64 written, Resource& read);
}  // namespace TypedFields
