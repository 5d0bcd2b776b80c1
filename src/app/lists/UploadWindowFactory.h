#pragma once
// Opens the window that uploads local files and folders into a folder on the device (the transfer
// library's upload window, which asks before it replaces a folder that exists). The application
// installs the factory at start-up; tests install their own. With none installed, items dropped
// on the file browser are not uploaded and the alert sound says so.
#include <QString>
#include <QStringList>
#include <functional>

#include "Installable.h"

class QWidget;
class Vestro;

class UploadWindowFactory : public Installable<UploadWindowFactory> {
 public:
  // Paths below are relative to the show folder ("web/img/").
  struct Handlers {
    // An item at that path is about to be replaced by a folder of the upload.
    std::function<void(const QString& path)> collapseRowForPath;
    // The upload has ended; dstPath holds what it brought.
    std::function<void(const QString& dstPath)> uploadFinished;
    // The upload changed the show at the path (an item arrived, or a folder it replaces was
    // deleted), told as it happens: also an upload cancelled later has made these changes.
    std::function<void(const QString& path)> changed;
  };
  virtual ~UploadWindowFactory() = default;

  // Shows the upload window over `parent`, uploading `items` (local files and folders) through
  // the controller into dstPath (ending in "/") of the show folder showPath (on the controller,
  // or an offline project's folder).
  virtual void ShowUploadWindow(Vestro* vestro, const QString& showPath, const QString& dstPath,
                                const QStringList& items, QWidget* parent, Handlers handlers) = 0;
};
