#pragma once
// A timer's recurring-date restriction: one bit set per kind (days of the week, months, days of
// the month, years 2014-2045), items numbered from the most significant bit of the low 32 bits,
// and for the days of the week an occurrence byte in bits 8-15 (0 every matching weekday, 1-5 the
// nth in the month, -1..-5 the last to the 5th from last). Texts, the ready-made patterns of the
// editor's Select menu and the timer record's fields all come from here.
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class TimerResource;

namespace DatePattern {
enum Kind : qint64 { DaysOfWeek = 0, Months = 1, DaysOfMonth = 2, Years = 3 };

// Kinds 0-3 are known; every other kind has no items.
bool KnownKind(qint64 kind);
// Items of the kind: 7, 12, 31, 32 (0 for an unknown kind).
int ItemCount(qint64 kind);
// The bit of item 0 counted from the most significant end: 24, 16, 0, 0.
int FirstBit(qint64 kind);
// The caption of item i in the editor ("Sunday", "January", "1", "2014").
QString ItemCaption(qint64 kind, int item);

// Bit b of the low 32 bits counted from the most significant end (0x80000000 >> b); bits of 32
// or more are never set and never changed.
bool BitTest(quint32 value, int bit);
void BitSet(quint32& value, int bit, bool on);

// The occurrence byte of a day-of-the-week pattern.
constexpr quint8 FrequencyByte(qint64 value) { return quint8(value >> 8); }
constexpr quint32 WithFrequencyByte(quint32 value, quint8 byte) { return (value & 0xFFFF00FFu) | quint32(byte) << 8; }
// "1st ", "Last ", "2nd from Last ", ... ; "" for 0 and "? " for a byte without a meaning.
QString FrequencyPrefix(quint8 byte);

// The pattern as the date button shows it; empty when it includes every item of its kind
// (AnyText is shown then). "Unknown Type (k)" for an unknown kind and "Unknown (value)" for a
// pattern without items.
QString Text(qint64 kind, qint64 value);
// "Any Day of the Week", "Any Month", "Any Day", "Any Year", else "Any (k)".
QString AnyText(qint64 kind);

// A ready-made pattern of the editor's Select menu.
struct Preset {
  QString name;  // "-" for a separator
  quint32 value = 0;
};
// The Select menu of the kind in menu order, separators included; empty for an unknown kind.
QList<Preset> Presets(qint64 kind);

// The rows of the editor's frequency menu: "Any", separator, "1st" ... "5th", separator,
// "Last", "2nd from Last" ... "5th from Last".
QStringList FrequencyRows();
// The row showing a byte (0 for 0 and for bytes without a meaning) and the byte of a row (0 for
// "Any" and separators).
int FrequencyRow(quint8 byte);
quint8 FrequencyOfRow(int row);

// The timer record's fields of the first date slot, as the active-days panel stores a pattern of
// the kind and reads it back. Unknown kinds store nothing and read 0.
void Store(qint64 kind, qint64 value, TimerResource& timer);
qint64 Load(qint64 kind, const TimerResource& timer);
}  // namespace DatePattern
