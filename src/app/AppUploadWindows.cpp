#include "AppUploadWindows.h"

#include "Transfers.h"

void AppUploadWindows::ShowUploadWindow(Vestro* vestro, const QString& dstPath, const QStringList& items,
                                        QWidget* parent, Handlers handlers) {
  // dstPath is a full device path: the window's requests need no prefix of their own.
  Transfers::UploadFiles(vestro, dstPath, items, std::move(handlers.uploadFinished),
                         std::move(handlers.collapseRowForPath), QString(), parent);
}
