#include "Transfers.h"

#include "bundle/DownloadBundleWindow.h"
#include "bundle/UploadBundleWindow.h"
#include "catalogue/Node.h"
#include "firmware/FirmwareUpdateWindow.h"
#include "folders/DownloadShowWindow.h"
#include "folders/UploadFileWindow.h"
#include "folders/UploadShowWindow.h"
#include "password/ChangePasswordWindow.h"

namespace Transfers {
namespace {
template <typename Window>
Window* Shown(Window* window) {
  window->show();
  return window;
}
}  // namespace

DownloadBundleWindow* DownloadBundle(Vestro* vestro, const QString& showPath, const QString& folder,
                                     std::function<void(const QString& file)> finished, QWidget* parent) {
  auto* window = new DownloadBundleWindow(vestro, showPath, folder, parent);
  if (finished) {
    QObject::connect(window, &DownloadBundleWindow::NotifyDownloadFinished, window,
                     [finished](DownloadBundleWindow*, const QString& file) { finished(file); });
  }
  return Shown(window);
}

UploadBundleWindow* UploadBundle(Vestro* vestro, const QString& file, std::function<void()> finished, QWidget* parent) {
  auto* window = new UploadBundleWindow(vestro, file, parent);
  if (finished) {
    QObject::connect(window, &UploadBundleWindow::NotifyUploadFinished, window,
                     [finished](UploadBundleWindow*, const QString&, Vestro*) { finished(); });
  }
  return Shown(window);
}

DownloadShowWindow* DownloadFolder(Vestro* vestro, const QString& showPath, const QString& folder,
                                   std::function<void(const QString& showFolder)> finished, QWidget* parent) {
  auto* window = new DownloadShowWindow(vestro, showPath, folder, parent);
  if (finished) {
    QObject::connect(window, &DownloadShowWindow::NotifyDownloadFinished, window,
                     [finished](DownloadShowWindow*, const QString& showFolder) { finished(showFolder); });
  }
  return Shown(window);
}

UploadShowWindow* UploadFolder(Vestro* vestro, const QString& folder, std::function<void()> finished, QWidget* parent) {
  auto* window = new UploadShowWindow(vestro, folder, parent);
  if (finished) {
    QObject::connect(window, &UploadShowWindow::NotifyUploadFinished, window,
                     [finished](UploadShowWindow*, const QString&, Vestro*) { finished(); });
  }
  return Shown(window);
}

UploadFileWindow* UploadFiles(EditorWindow& editor, const QString& devicePath, const QStringList& items,
                              std::function<void(const QString& devicePath)> finished,
                              std::function<void(const QString& path)> collapseRow, QWidget* parent) {
  auto* window = new UploadFileWindow(editor, devicePath, items, parent);
  if (finished) {
    QObject::connect(window, &UploadFileWindow::NotifyUploadFinished, window,
                     [finished](UploadFileWindow*, const QString& path) { finished(path); });
  }
  if (collapseRow) {
    QObject::connect(window, &UploadFileWindow::CollapseRowForPath, window,
                     [collapseRow](UploadFileWindow*, const QString& path) { collapseRow(path); });
  }
  return Shown(window);
}

ChangePasswordWindow* ChangePassword(Vestro* vestro, QWidget* parent) {
  return Shown(new ChangePasswordWindow(vestro, parent));
}

FirmwareUpdateWindow* UpdateFirmware(Device* device, QWidget* parent) {
  return FirmwareUpdateWindow::Open(device, parent);
}

FirmwareUpdateWindow* SendNodeFirmware(Node* node, const QString& file, QWidget* parent) {
  auto* window = new FirmwareUpdateWindow(parent);
  if (window->SendFirmwareFile(node, file, parent)) return window;
  delete window;
  return nullptr;
}
}  // namespace Transfers
