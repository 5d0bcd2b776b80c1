#pragma once
// The group wizard's picking of members: a range walked with a pattern of run lengths, members
// to take and members to skip by turns, beginning with a take run and repeated from its start (an
// empty pattern takes the whole range; a run of 0 still covers one member). The preview and the
// change of a group's mask walk it the same way, so the preview lists exactly what a change does.
#include <QByteArray>
#include <QList>
#include <QString>

namespace GroupPattern {
// Members run from 1 to this; the wizard keeps its range within.
inline constexpr qint64 kHighestMember = 16384;

enum class Mode { Add = 0, Subtract = 1, Replace = 2 };

// The members picked from first to last (none when last < first), ascending.
QList<qint64> Picked(qint64 first, qint64 last, const QList<qint64>& pattern);

// The mask after the change: Replace clears every member first; the mask grows to hold `last`
// and never shrinks; picked members are set (Add, Replace) or cleared (Subtract). A range outside
// 1 to kHighestMember changes nothing.
QByteArray Modify(const QByteArray& mask, Mode mode, qint64 first, qint64 last, const QList<qint64>& pattern);

// The preview text of the picked members: the group text, cut to 37 characters and "…" when it
// is longer than 38. Empty for a range outside 1 to kHighestMember.
QString Preview(qint64 first, qint64 last, const QList<qint64>& pattern);
}  // namespace GroupPattern
