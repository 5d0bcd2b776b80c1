#pragma once
// Paths the page names are files of the open show and nothing else: relative to the show folder,
// without "." or ".." steps, back-slashes, control characters, a drive or a URL scheme. What the
// page writes must also be a file a project file can hold (ProjectBounds), or the show could be
// saved but never opened again.
#include <QString>

namespace WebLibPaths {
// What a request does with its path: reads or removes what is there, lists a folder (the path
// "/", the show folder itself, too), or writes a file or makes a folder.
enum class Use { Read, List, Write };

// Empty when the path may be used so; otherwise the reason, for the page.
QString Refusal(const QString& path, Use use = Use::Read);
}  // namespace WebLibPaths
