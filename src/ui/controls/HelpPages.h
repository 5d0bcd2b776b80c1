#pragma once
// The help page around an HTML body, coloured for the current light or dark appearance.
#include <QString>

namespace HelpExtensions {
// The whole page with the body inserted unchanged. The colours are read at every call, so a
// page built after a change of appearance has the new ones.
QString HelpTextTemplate(const QString& body);
}  // namespace HelpExtensions
