#pragma once
// The operations of this library as the navigator, the show editor window and the device file
// browser start them: one call each. A call opens the operation's window, shows it and returns it
// at once (nullptr when no window opened); the window is modal, deletes itself when it closes and
// reports a completed operation through the callback given, just before it closes. Closing a
// window with its button reports nothing.
#include <QString>
#include <QStringList>
#include <functional>

class ChangePasswordWindow;
class Device;
class DownloadBundleWindow;
class DownloadShowWindow;
class EditorWindow;
class FirmwareUpdateWindow;
class Node;
class QWidget;
class UploadBundleWindow;
class UploadFileWindow;
class UploadShowWindow;
class Vestro;

namespace Transfers {
// The show ("shows/Gala/") as one packaged file "<name>.vs2" in the folder; finished(file).
DownloadBundleWindow* DownloadBundle(Vestro* vestro, const QString& showPath, const QString& folder,
                                     std::function<void(const QString& file)> finished = {}, QWidget* parent = nullptr);
// A packaged ".vs2" show file onto the controller; finished() (the show list is out of date).
UploadBundleWindow* UploadBundle(Vestro* vestro, const QString& file, std::function<void()> finished = {},
                                 QWidget* parent = nullptr);
// The show folder ("shows/Gala/") file by file into the folder; finished(local show folder).
DownloadShowWindow* DownloadFolder(Vestro* vestro, const QString& showPath, const QString& folder,
                                   std::function<void(const QString& showFolder)> finished = {},
                                   QWidget* parent = nullptr);
// A local show folder onto the controller as "shows/" + its name; finished() (the show list is
// out of date).
UploadShowWindow* UploadFolder(Vestro* vestro, const QString& folder, std::function<void()> finished = {},
                               QWidget* parent = nullptr);
// Local files and folders into the folder devicePath ("sounds/") of the show the editor window
// edits, through that window's queue; finished(devicePath) to list it anew; collapseRow(path)
// before an existing folder is replaced.
UploadFileWindow* UploadFiles(EditorWindow& window, const QString& devicePath, const QStringList& items,
                              std::function<void(const QString& devicePath)> finished = {},
                              std::function<void(const QString& path)> collapseRow = {}, QWidget* parent = nullptr);
// The controller's administration password.
ChangePasswordWindow* ChangePassword(Vestro* vestro, QWidget* parent = nullptr);
// New firmware for a controller, touchscreen station or node, after asking which.
FirmwareUpdateWindow* UpdateFirmware(Device* device, QWidget* parent = nullptr);
// The firmware file to a node by TFTP, without asking (the file is still checked).
FirmwareUpdateWindow* SendNodeFirmware(Node* node, const QString& file, QWidget* parent = nullptr);
}  // namespace Transfers
