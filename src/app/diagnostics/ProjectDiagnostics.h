#pragma once
// Two commands for support staff: unpack a project data file into a folder beside it (leaving an
// edit marker in it) and pack a show folder into a project data file beside it. Both warn first,
// and both ask before they replace something that is already there.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>

namespace ProjectDiagnostics {
// "Gala.vs2" -> "Gala (Unpacked)" in the same folder.
QString UnpackFolderPath(const QString& filePath);
// "Gala (Unpacked)" or "Gala (Unpacked)/" -> "Gala (Unpacked).vs2" beside it.
QString CreatedFilePath(const QString& folderPath);
// One record of the edit marker: Base64 of the moment in the locale's medium date and time.
QByteArray EditMarkerRecord(const QDateTime& moment);

// The unpacking itself runs off the interface thread; `done`, when given, hears whether the folder
// was unpacked and marked, once it is over (never when the command ended before unpacking). An
// unpack still running when the application quits is cancelled.
void UnpackToFolder(std::function<void(bool unpacked)> done = nullptr);
void CreateFromFolder();
}  // namespace ProjectDiagnostics
