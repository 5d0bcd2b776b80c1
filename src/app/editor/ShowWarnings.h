#pragma once
// The show-wide warning flags an editor window puts on its section list: computed anew from the
// show's configuration, the controller and the modules it reports, never stored.
#include <QList>
#include <QString>
#include <QtGlobal>

class ShowConfig;

namespace ShowWarnings {
// Bits of the flag set.
inline constexpr quint32 kChannelsExceeded = 0x4;  // the universes use more channels than the show has
inline constexpr quint32 kModelDiffers = 0x8;      // the controller is not the model the show is written for
inline constexpr quint32 kPortWarning = 0x10;      // a port does not fit the model, its module or the universes

// The flags for a show: none without a tree. realDevice and model are the controller's (an
// offline project is no real device, so its model never differs); moduleMap the module id per
// port as the controller last reported them.
quint32 Flags(const ShowConfig* tree, bool realDevice, qint64 model, const QList<quint8>& moduleMap);

// What the warning of one flag means, in a sentence.
QString Meaning(quint32 flag);
// The tool tip of the warning mark of the flags: what each flag set means and where to look, a
// line each; empty for none.
QString Explanation(quint32 flags);
}  // namespace ShowWarnings
