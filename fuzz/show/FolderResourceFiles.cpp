// The readers of the JSON files of a show's folder resources (functions and handlers, fixture
// descriptions, plugin metadata and instance files), with the writers that turn what was read
// back into text.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "../../tests/show/ShowTestDoubles.h"
#include "FixtureResource.h"
#include "FunctionResource.h"
#include "PluginResource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The readers make no requests; a window that takes none is enough.
  static NullEditorWindow window;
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
