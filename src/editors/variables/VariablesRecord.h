#pragma once
// The variables list a controller sends in its live "VARL" record: the running show's variables
// with their current values, the volatile ones first, then after the entry "*" = "*" the ones
// that keep their value over a restart.
//
// Record: "VARL", a big-endian 32-bit length of the whole record, two 16-bit fields, then the
// list. Each entry is a name and a value, each ended by a NUL byte, padded with zero bytes up to a
// multiple of four; an empty name ends the list.
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

struct LiveVariable {
  QString name;
  QString value;
  bool nonVolatile = false;
  bool operator==(const LiveVariable& other) const = default;
};

namespace VariablesRecord {
inline constexpr qsizetype kHeaderSize = 12;

// The list of a whole record; none when its length field is below the header or beyond the
// bytes received, so nothing is read outside the record.
std::optional<QList<LiveVariable>> Read(const QByteArray& record);

// The entries of a list (the bytes after the header). An entry whose name or value is not ended
// within the list ends it: a value cut short is never taken as the variable's value.
QList<LiveVariable> ReadList(const QByteArray& list);
}  // namespace VariablesRecord
