#pragma once
// The help pages around an HTML body, coloured for the current light or dark appearance.
#include <QString>

namespace HelpExtensions {
// The whole page with the body inserted unchanged. The colours are read at every call, so a
// page built after a change of appearance has the new ones.
QString HelpTextTemplate(const QString& body);

// The page a help popover shows around a help text (inserted unchanged), in the same colours;
// its text sits in the element of class "wrapper", whose height the popover is fitted to.
QString HelpPopoverPage(const QString& helpText);
}  // namespace HelpExtensions
