#pragma once
// Two commands for support staff: unpack a project data file into a folder beside it (leaving an
// edit marker in it) and pack a show folder into a project data file beside it. Both warn first,
// and both ask before they replace something that is already there.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>

class QThreadPool;

namespace ProjectDiagnostics {
// "Gala.vs2" -> "Gala (Unpacked)" in the same folder.
QString UnpackFolderPath(const QString& filePath);
// "Gala (Unpacked)" or "Gala (Unpacked)/" -> "Gala (Unpacked).vs2" beside it.
QString CreatedFilePath(const QString& folderPath);
// One record of the edit marker: Base64 of the moment in the locale's medium date and time.
QByteArray EditMarkerRecord(const QDateTime& moment);

// The unpacking and the packing run off the interface thread on workers of their own, and show a
// progress window with Cancel once they take more than a moment (the pack's bar follows its
// bytes); Cancel leaves nothing unpacked, and the file that was there as it was (unless the pack
// was already complete). An unpack replaces the folder that was there only once it is whole, so
// a failed or cancelled one leaves that folder as it was. A file an editor window has open (here
// or in another Vestro Studio, looked for off the interface thread) is not created over: that is
// refused, saying so; a second Create while that look runs starts nothing. `done`, when given,
// hears whether the folder was unpacked and marked, or the file created, once that is over (never
// when the command ended before it began). Work still running when the application quits is
// cancelled, and never waited for.
void UnpackToFolder(std::function<void(bool unpacked)> done = nullptr);
void CreateFromFolder(std::function<void(bool created)> done = nullptr);

// The workers both commands run on; tests hold them up.
QThreadPool& Workers();
}  // namespace ProjectDiagnostics
