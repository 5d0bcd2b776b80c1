#pragma once
// The parameters an item starts with when it is chosen in a row's first menu: the whenever
// subjects (101-171), conditions (501-541), actions (901-943), TO items (801-804) and the functions
// of timer and trigger rows (1-255); and the names of the fixed subjects 111-116.
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace ParameterDefaults {
// Reshapes params (parameter 0 holds the new id) in place:
// - functions 1-11 keep the length: parameter 1 takes lastParam1 when that is not empty, and
//   parameter 2 becomes "1" unless it is an integer from 1 to 16384;
// - 51 empties an integer parameter 2 (a script stays), 52 and 53 set parameter 2 to "1" unless it
//   is an integer from 1 to 99999 (macros) or 1 to 999 (pages);
//   parameters the list does not have are left alone;
// - the phrase items get exactly their parameters with their starting values, the clock values
//   from `now` (hour on a 12-hour clock with a separate "1" for PM);
// - any other id (91-93, 255, an unknown one) leaves the list as it is.
void Apply(QStringList& params, const QString& lastParam1, const QDateTime& now);

// "This Button" (111), "This Contact", "This Cue" or "This Preset" (113, by cueIdiom), "This DMX
// Trigger", "This Page", "This Control" (116); empty for every other code.
QString StaticObjectName(qint64 code, bool cueIdiom);
}  // namespace ParameterDefaults
