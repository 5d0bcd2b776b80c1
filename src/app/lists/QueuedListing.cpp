#include "lists/QueuedListing.h"

#include <QDateTime>
#include <QPointer>

#include "AsyncItem.h"
#include "EditorWindow.h"
#include "transport/VSWebDAVListener.h"

void QueuedListing::Add(EditorWindow& window, const QString& folder, QObject* owner, VSWebDAVListener* listener,
                        const QVariant& tag) {
  window.AsyncAdd(AsyncItem::GetDirectory(
      folder,
      [alive = QPointer<QObject>(owner), listener, folder, tag](const QString& name, const QDateTime& modified,
                                                                qint64 size, bool isDirectory, const QVariant&,
                                                                qint64 result) {
        if (!alive) return;
        if (result == AsyncItem::kResultSuccess) {
          // The name as the reply gave it, relative to the folder.
          const QString entry = name.endsWith(u'/') ? name.chopped(1) : name;
          if (!entry.isEmpty())
            listener->FILE_ReceiveDirectoryItem(folder + entry + (isDirectory ? QStringLiteral("/") : QString()),
                                                modified, size, isDirectory, tag);
        } else if (result == AsyncItem::kResultEndOfListing) {
          listener->FILE_ReceiveDirectoryItem(QString(), QDateTime(), 0, false, tag);
        } else {
          listener->FILE_ReceiveError(result, folder, tag);
        }
      },
      QVariant()));
}
