#pragma once
// Paths the page names are files of the open show and nothing else: relative to the show folder,
// without "." or ".." steps, back-slashes, control characters, a drive or a URL scheme.
#include <QString>

namespace WebLibPaths {
// Empty when the path may be used; otherwise the reason, for the page. With `showFolder` the
// path "/" (the show folder itself, for listings) is allowed too.
QString Refusal(const QString& path, bool showFolder = false);
}  // namespace WebLibPaths
