// What a page can reach of its window and of the controller, checked by the compiler: from code
// that is none of the few the device names (as a page's is), the device's file requests do not
// compile, and an item cannot be put at the head of the window's queue. Each check has its
// counterpart that does compile, so that a check made false by a mistake in it is seen.
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

#include "AsyncItem.h"
#include "EditorWindow.h"
#include "TestDeviceFiles.h"
#include "controller/Vestro.h"

namespace {
template <typename Device>
concept StoresFiles = requires(Device& device, VSWebDAVListener* listener) {
  device.RequestStoreFile(QString(), QString(), QByteArray(), listener, QVariant());
};
template <typename Device>
concept CopiesFiles = requires(Device& device, VSWebDAVListener* listener) {
  device.RequestCopyFile(QString(), QString(), QString(), listener, QVariant());
};
template <typename Device>
concept MovesFiles = requires(Device& device, VSWebDAVListener* listener) {
  device.RequestMoveFile(QString(), QString(), QString(), listener, QVariant());
};
template <typename Device>
concept DeletesFiles = requires(Device& device, VSWebDAVListener* listener) {
  device.RequestDeletePath(QString(), QString(), listener, QVariant());
};
template <typename Device>
concept MakesFolders = requires(Device& device, VSWebDAVListener* listener) {
  device.RequestCreateDirectory(QString(), QString(), listener, QVariant());
};
template <typename Device>
concept StoresRecords = requires(Device& device, VSWebDAVListener* listener) {
  device.RequestStoreResource(QString(), Vestro::RecordImage(), listener, QVariant());
};
template <typename Device>
concept ReadsFiles = requires(Device& device, VSWebDAVListener* listener) {
  device.RequestLoadFile(QString(), QString(), listener, QVariant());
};
template <typename Device>
concept ReadsRecords = requires(Device& device, VSWebDAVListener* listener, VSWebDAVRecord* record) {
  device.RequestLoadResource(QString(), QString(), record, std::nullopt, listener, QVariant());
};
template <typename Device>
concept ListsFolders = requires(Device& device, VSWebDAVListener* listener) {
  device.GetDirectoryListingFromPath(QString(), QString(), listener, QVariant());
};
// Any of them, through a pointer to the member as well.
template <typename Device>
concept NamesARequest = requires {
  &Device::RequestDeletePath;
}
|| requires { &Device::RequestStoreFile; };

// The controller a page reaches (EditorWindow::vestro) takes none of them.
static_assert(!StoresFiles<Vestro> && !CopiesFiles<Vestro> && !MovesFiles<Vestro> && !DeletesFiles<Vestro> &&
              !MakesFolders<Vestro> && !StoresRecords<Vestro> && !ReadsFiles<Vestro> && !ReadsRecords<Vestro> &&
              !ListsFolders<Vestro> && !NamesARequest<Vestro>);
// The door the device opens to the tests takes every one.
static_assert(StoresFiles<TestDeviceFiles> && CopiesFiles<TestDeviceFiles> && MovesFiles<TestDeviceFiles> &&
              DeletesFiles<TestDeviceFiles> && MakesFolders<TestDeviceFiles> && StoresRecords<TestDeviceFiles> &&
              ReadsFiles<TestDeviceFiles> && ReadsRecords<TestDeviceFiles> && ListsFolders<TestDeviceFiles> &&
              NamesARequest<TestDeviceFiles>);

// A page queues an item at the end of its window's queue, and nowhere else; the queue's own steps
// (its going on, the window's raw folder) are its items' alone.
template <typename Window>
concept QueuesAtTheEnd = requires(Window& window, std::shared_ptr<AsyncItem> item) {
  window.AsyncAdd(item);
};
template <typename Window>
concept QueuesAtTheHead = requires(Window& window, std::shared_ptr<AsyncItem> item) {
  window.AsyncAdd(item, true);
};
template <typename Window>
concept DrivesTheQueue = requires(Window& window) {
  window.AsyncContinue(true);
};
template <typename Window>
concept ReachesTheFolder = requires(Window& window) {
  window.folder();
};
static_assert(QueuesAtTheEnd<EditorWindow>);
static_assert(!QueuesAtTheHead<EditorWindow> && !DrivesTheQueue<EditorWindow> && !ReachesTheFolder<EditorWindow>);
}  // namespace
