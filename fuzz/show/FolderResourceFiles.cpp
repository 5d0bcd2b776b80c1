// The readers of the JSON files of a show's folder resources (functions and handlers, fixture
// descriptions, plugin metadata and instance files), with the writers that turn what was read
// back into text.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "EditorWindow.h"
#include "FixtureResource.h"
#include "FunctionResource.h"
#include "PluginResource.h"

namespace {
// The readers make no requests; a window that takes none is enough.
class NoWindow : public EditorWindow {
 public:
  void AsyncAdd(std::shared_ptr<AsyncItem>, bool) override {}
  void AsyncContinue(bool) override {}
  bool RequestLoadFile(const QString&, VSWebDAVListener*, const QVariant&) override { return false; }
  bool RequestStoreFile(const QString&, const QByteArray&, VSWebDAVListener*, const QVariant&) override {
    return false;
  }
  bool RequestCreateDirectory(const QString&, VSWebDAVListener*, const QVariant&) override { return false; }
  bool RequestDeletePath(const QString&, VSWebDAVListener*, const QVariant&) override { return false; }
  bool RequestMoveFile(const QString&, const QString&, VSWebDAVListener*, const QVariant&) override { return false; }
  bool RequestStoreResource(const std::shared_ptr<Resource>&, VSWebDAVListener*, const QVariant&) override {
    return false;
  }
  bool GetDirectoryListingFromPath(const QString&, VSWebDAVListener*, const QVariant&) override { return false; }
  void UpdateShowConfig(const QByteArray&) override {}
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static NoWindow window;
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

  FunctionResource function(window);
  if (function.ReadJSON(bytes)) (void)function.JSONText();

  FixtureResource fixture(window);
  bool uuidRead = false;
  fixture.ReadJSON(bytes, &uuidRead);
  (void)fixture.Clone();

  PluginResource plugin(window);
  plugin.ReadMeta(bytes);
  plugin.ReadConfig(bytes);
  (void)plugin.MetaText();
  (void)plugin.InstancesText();
  (void)plugin.Clone();
  return 0;
}
