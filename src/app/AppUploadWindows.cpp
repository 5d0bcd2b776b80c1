#include "AppUploadWindows.h"

#include <utility>

#include "Transfers.h"

void AppUploadWindows::ShowUploadWindow(EditorWindow& window, const QString& dstPath, const QStringList& items,
                                        QWidget* parent, Handlers handlers) {
  Transfers::UploadFiles(window, dstPath, items, std::move(handlers.uploadFinished),
                         std::move(handlers.collapseRowForPath), parent);
}
