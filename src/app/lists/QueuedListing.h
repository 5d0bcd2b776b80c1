#pragma once
// A folder listed on the window's queue, behind the changes asked for before it and before those
// asked for after: a listing beside them could find a folder a change is moving or filling as it
// was before that change, and take away the rows of what the change made.
#include <QObject>
#include <QString>
#include <QVariant>

class EditorWindow;
class VSWebDAVListener;

namespace QueuedListing {
// Lists `folder` (ending in "/") on the window's queue. Each entry goes to the listener's
// FILE_ReceiveDirectoryItem as `folder` and its name (a folder's ending in "/"; one deeper down
// than the one level asked for keeps the "/" inside its name), then one with an empty path, or the
// failure to FILE_ReceiveError; each with `tag`, and only while `owner` (the listener) is there.
void Add(EditorWindow& window, const QString& folder, QObject* owner, VSWebDAVListener* listener, const QVariant& tag);
}  // namespace QueuedListing
