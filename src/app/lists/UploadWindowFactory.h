#pragma once
// Opens the window that uploads local files and folders into a folder on the device (the transfer
// library's upload window, which asks before it replaces a folder that exists). The application
// installs the factory at start-up; tests install their own. With none installed, items dropped
// on the file browser are not uploaded and the alert sound says so.
#include <QString>
#include <QStringList>
#include <functional>

#include "Installable.h"

class EditorWindow;
class QWidget;

class UploadWindowFactory : public Installable<UploadWindowFactory> {
 public:
  // Paths below are relative to the show folder ("web/img/").
  struct Handlers {
    // An item at that path is about to be replaced by a folder of the upload.
    std::function<void(const QString& path)> collapseRowForPath;
    // The upload has ended; dstPath holds what it brought.
    std::function<void(const QString& dstPath)> uploadFinished;
  };
  virtual ~UploadWindowFactory() = default;

  // Shows the upload window over `parent`, uploading `items` (local files and folders) into
  // dstPath (ending in "/") of the show the editor window edits, through that window's queue.
  virtual void ShowUploadWindow(EditorWindow& window, const QString& dstPath, const QStringList& items, QWidget* parent,
                                Handlers handlers) = 0;
};
