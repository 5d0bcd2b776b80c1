// The factories by class name and by file name. Cue, zone and timer records are made here; every
// other record kind is looked up through ShowRecordKinds.
#include "CueResource.h"
#include "Resource.h"
#include "ShowRecordKinds.h"
#include "StringHelpers.h"
#include "TimerResource.h"
#include "ZoneResource.h"

std::shared_ptr<Resource> Resource::FromClassName(const QString& className) {
  const auto is = [&className](const char* name) {
    return className.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
  };
  if (is("CueResource")) return std::make_shared<CueResource>(-1);
  if (is("TimerResource")) return std::make_shared<TimerResource>();
  if (is("ZoneResource")) return std::make_shared<ZoneResource>(-1);
  return ShowRecordKinds::FromClassName(className);
}

std::shared_ptr<Resource> Resource::FromPath(const QString& path) {
  const QString extension = StringExtensions::PathExtension(path);
  const auto is = [&extension](const char* name) {
    return extension.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
  };
  std::shared_ptr<Resource> record;
  if (is("cue") || is("preset")) {
    record = std::make_shared<CueResource>(-1);
  } else if (is("timer")) {
    record = std::make_shared<TimerResource>();
  } else if (is("zone")) {
    record = std::make_shared<ZoneResource>(-1);
  } else {
    record = ShowRecordKinds::FromFileName(path);
  }
  if (record) record->directory = StringExtensions::PathDir(path);
  return record;
}
