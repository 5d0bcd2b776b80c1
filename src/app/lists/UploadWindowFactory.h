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
  struct Handlers {
    // An item on the device at that full path is about to be replaced by a folder of the upload.
    std::function<void(const QString& fullPath)> collapseRowForPath;
    // The upload has ended; dstPath (a full device path) holds what it brought.
    std::function<void(const QString& dstPath)> uploadFinished;
  };
  virtual ~UploadWindowFactory() = default;

  // Shows the upload window over `parent`, uploading `items` (local files and folders) through
  // the controller into dstPath, a full device path ending in "/".
  virtual void ShowUploadWindow(Vestro* vestro, const QString& dstPath, const QStringList& items, QWidget* parent,
                                Handlers handlers) = 0;
};
