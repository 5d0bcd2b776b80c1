#include "AppUploadWindows.h"

#include "Transfers.h"

void AppUploadWindows::ShowUploadWindow(Vestro* vestro, const QString& showPath, const QString& dstPath,
                                        const QStringList& items, QWidget* parent, Handlers handlers) {
  // The show folder is the requests' prefix: an offline project's file service works below it.
  Transfers::UploadFiles(vestro, dstPath, items, std::move(handlers.uploadFinished),
                         std::move(handlers.collapseRowForPath), showPath, parent, std::move(handlers.changed));
}
