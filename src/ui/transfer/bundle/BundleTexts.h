#pragma once
// Numbers in the bundle windows' status texts, grouped by the locale's thousands separator.
#include <QString>
#include <QtGlobal>

namespace BundleTexts {
// bytes / 1024 to the nearest whole number: "1,234" (no unit).
QString Kilobytes(qint64 bytes);
// part / whole as a whole percentage with "%": "45%"; "0%" when whole is not positive.
QString Percent(qint64 part, qint64 whole);
}  // namespace BundleTexts
