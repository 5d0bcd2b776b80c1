// The page's file requests: each checks its path, queues one operation on the show editor
// window's queue and answers "0"; the operation's outcome reaches the page later as a message
// that carries the request's context first. Each is counted from its queuing to its last answer.
#include <QPointer>
#include <memory>
#include <utility>

#include "AsyncItem.h"
#include "EditorWindow.h"
#include "WebLibChoosers.h"
#include "WebLibPaths.h"
#include "WebLibRequest.h"
#include "WebLibViewer.h"

namespace {
QString ContextOf(const QVariant& userData) { return WebLibRequest::ContextText(QJsonValue::fromVariant(userData)); }

// One queued file request in its viewer's count: ended by its last answer, or, when none comes
// (the queue dropped with its window), when the operation holding it goes.
class ViewerFilesRunning {
 public:
  explicit ViewerFilesRunning(std::function<void()> ended) : mEnded(std::move(ended)) {}
  ~ViewerFilesRunning() { End(); }
  ViewerFilesRunning(const ViewerFilesRunning&) = delete;
  ViewerFilesRunning& operator=(const ViewerFilesRunning&) = delete;
  void End() {
    if (const std::function<void()> ended = std::exchange(mEnded, nullptr)) ended();
  }

 private:
  std::function<void()> mEnded;
};
}  // namespace

std::function<void()> WebLibViewer::FileRequestBegun() {
  emit FileRequestsRunningChanged(++mFileRequestsRunning);
  return [self = QPointer<WebLibViewer>(this)] {
    if (self) emit self->FileRequestsRunningChanged(--self->mFileRequestsRunning);
  };
}

EditorWindow* WebLibViewer::FileRequestWindow(const QString& path, WebLibPaths::Use use, Reply& failure) const {
  EditorWindow* window = editorWindow();
  if (!window) {
    failure = Reply::Failed(QStringLiteral("Files can only be read and written in a show editor window."),
                            kNoEditorWindow);
    return nullptr;
  }
  if (path.isEmpty()) {
    failure = Reply::Failed(QStringLiteral("The request names no file."), kEmptyPath);
    return nullptr;
  }
  const QString refusal = WebLibPaths::Refusal(path, use);
  if (!refusal.isEmpty()) {
    failure = Reply::Failed(refusal, kFailed);
    return nullptr;
  }
  return window;
}

WebLibViewer::Reply WebLibViewer::CreateDirectory(const QString& path, const QJsonValue& context) {
  Reply failure;
  EditorWindow* window = FileRequestWindow(path, WebLibPaths::Use::Write, failure);
  if (!window) return failure;
  QPointer<WebLibViewer> self(this);
  const auto running = std::make_shared<ViewerFilesRunning>(FileRequestBegun());
  window->AsyncAdd(AsyncItem::CreateDirectory(
      path,
      [self, running](const QString&, const QVariant& userData, qint64 result) {
        running->End();
        if (self) self->SendMessage(QStringLiteral("handleCreateDirectory"), {ContextOf(userData), result});
      },
      context.toVariant()));
  return Reply::Ok(QStringLiteral("0"));
}

WebLibViewer::Reply WebLibViewer::DeleteFileData(const QString& path, const QJsonValue& context) {
  Reply failure;
  EditorWindow* window = FileRequestWindow(path, WebLibPaths::Use::Read, failure);
  if (!window) return failure;
  QPointer<WebLibViewer> self(this);
  const auto running = std::make_shared<ViewerFilesRunning>(FileRequestBegun());
  window->AsyncAdd(AsyncItem::DeleteFile(
      path, context.toVariant(), [self, path, running](const QString&, qint64 result, const QVariant& userData) {
        running->End();
        if (self) self->SendMessage(QStringLiteral("handleDeleteFileResult"), {ContextOf(userData), path, result});
      }));
  return Reply::Ok(QStringLiteral("0"));
}

WebLibViewer::Reply WebLibViewer::GetDirectory(const QString& path, const QJsonValue& context) {
  Reply failure;
  EditorWindow* window = FileRequestWindow(path, WebLibPaths::Use::List, failure);
  if (!window) return failure;
  QPointer<WebLibViewer> self(this);
  const auto running = std::make_shared<ViewerFilesRunning>(FileRequestBegun());
  window->AsyncAdd(AsyncItem::GetDirectory(
      path,
      [self, running](const QString& name, const QDateTime&, qint64, bool, const QVariant& userData, qint64 result) {
        // An entry; the end of the listing, or its failure, is the last answer.
        if (result != AsyncItem::kResultSuccess) running->End();
        if (!self) return;
        const QString reply = QStringLiteral("handleGetDirectoryItem");
        if (result == AsyncItem::kResultSuccess)
          self->SendMessage(reply, {ContextOf(userData), name});
        else if (result == AsyncItem::kResultEndOfListing)
          self->SendMessage(reply, {ContextOf(userData), QString()});
        else
          // A failed listing ends too: an empty name, and the error number.
          self->SendMessage(reply, {ContextOf(userData), QString(), result});
      },
      context.toVariant()));
  return Reply::Ok(QStringLiteral("0"));
}

WebLibViewer::Reply WebLibViewer::LoadFileData(const QString& path, const QJsonValue& context) {
  Reply failure;
  EditorWindow* window = FileRequestWindow(path, WebLibPaths::Use::Read, failure);
  if (!window) return failure;
  QPointer<WebLibViewer> self(this);
  const auto running = std::make_shared<ViewerFilesRunning>(FileRequestBegun());
  window->AsyncAdd(AsyncItem::LoadFile(
      path,
      [self, path, running](const QString&, const QByteArray& contents, const QVariant& userData, qint64 result) {
        running->End();
        if (self)
          self->SendMessage(QStringLiteral("handleLoadFile"),
                            {ContextOf(userData), path, QString::fromLatin1(contents.toBase64()), result});
      },
      context.toVariant()));
  return Reply::Ok(QStringLiteral("0"));
}

WebLibViewer::Reply WebLibViewer::SaveFileData(const QString& path, const QString& data, const QJsonValue& context) {
  Reply failure;
  EditorWindow* window = FileRequestWindow(path, WebLibPaths::Use::Write, failure);
  if (!window) return failure;
  // Refused before it is decoded: the page may hand over any amount, and a file of the page's
  // own never comes near what a chosen file may hold.
  const Reply tooLarge =
      Reply::Failed(QStringLiteral("The data for \"%1\" is larger than %2 MB; nothing was stored.")
                        .arg(path)
                        .arg(WebLibChoosers::kMaxFileBytes >> 20),
                    kFailed);
  if (data.size() > WebLibChoosers::kMaxFileBase64) return tooLarge;
  const QByteArray::FromBase64Result decoded =
      QByteArray::fromBase64Encoding(data.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (decoded && decoded.decoded.size() > WebLibChoosers::kMaxFileBytes) return tooLarge;
  bool latin1 = true;
  for (const QChar c : data) latin1 = latin1 && c.unicode() < 0x80;
  if (!decoded || !latin1)
    return Reply::Failed(QStringLiteral("The data for \"%1\" is not valid Base64; nothing was stored.").arg(path),
                         kFailed);
  QPointer<WebLibViewer> self(this);
  const auto running = std::make_shared<ViewerFilesRunning>(FileRequestBegun());
  window->AsyncAdd(AsyncItem::StoreFile(path, *decoded, context.toVariant(),
                                        [self, path, running](const QString&, qint64 result, const QVariant& userData) {
                                          running->End();
                                          if (self)
                                            self->SendMessage(QStringLiteral("handleSaveFileResult"),
                                                              {ContextOf(userData), path, result});
                                        }));
  return Reply::Ok(QStringLiteral("0"));
}
