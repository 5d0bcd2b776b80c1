#include "ShowRecordKinds.h"

#include <functional>
#include <vector>

#include "InputTriggerResources.h"
#include "PageResource.h"
#include "StationResource.h"
#include "StringHelpers.h"
#include "TextResources.h"
#include "TriggerResource.h"

namespace {
using Make = std::function<std::shared_ptr<Resource>()>;

struct Kind {
  const char* className;  // null: not made by class name
  const char* extension;  // null: not found by extension
  Make make;
};

template <typename Record, typename... Args>
Make Maker(Args... args) {
  return [=] { return std::static_pointer_cast<Resource>(std::make_shared<Record>(args...)); };
}

const std::vector<Kind>& Kinds() {
  static const std::vector<Kind> kinds = {
      {"TriggerResource", nullptr, Maker<TriggerResource>(qint64(-1))},
      {"StationResource", nullptr, Maker<StationResource>()},
      {"PageResource", "page", Maker<PageResource>()},
      {"MacroResource", "macro", Maker<MacroResource>(qint64(-1))},
      {"ScriptResource", "script", Maker<ScriptResource>(qint64(-1))},
      {"RuleResource", "rule", Maker<RuleResource>()},
      {"GroupResource", "group", Maker<GroupResource>(qint64(-1))},
      {"OutputResource", "output", Maker<OutputResource>(qint64(-1))},
      {"PortResource", "port", Maker<PortResource>(qint64(-1))},
      {"DMXTrigResource", "dmxtrig", Maker<DMXTrigResource>()},
      {nullptr, "midi", Maker<MIDIResource>()},
      {nullptr, "serial", Maker<SerialResource>(qint64(-1))},
      {"TimecodeResource", "tcevent", Maker<TimecodeResource>()},
  };
  return kinds;
}
}  // namespace

namespace ShowRecordKinds {

std::shared_ptr<Resource> FromClassName(const QString& className) {
  for (const Kind& kind : Kinds()) {
    if (kind.className && className.compare(QLatin1String(kind.className), Qt::CaseInsensitive) == 0) {
      return kind.make();
    }
  }
  return nullptr;
}

std::shared_ptr<Resource> FromFileName(const QString& fileName) {
  const QString file = StringExtensions::PathFile(fileName);
  if (file.compare(QLatin1String("station.cfg"), Qt::CaseInsensitive) == 0) return std::make_shared<StationResource>();
  const QString extension = StringExtensions::PathExtension(file);
  if (const std::optional<qint64> triggerKind = TriggerResource::KindOfExtension(extension)) {
    auto trigger = std::make_shared<TriggerResource>(-1);
    trigger->resType = *triggerKind;
    return trigger;
  }
  for (const Kind& kind : Kinds()) {
    if (kind.extension && extension.compare(QLatin1String(kind.extension), Qt::CaseInsensitive) == 0) {
      return kind.make();
    }
  }
  return nullptr;
}

}  // namespace ShowRecordKinds
