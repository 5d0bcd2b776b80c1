#pragma once
// A zone's record as the controller stores it, read back, and the Zone Settings tab opened as a
// user opens it.
#include <QByteArray>
#include <QList>
#include <QTabBar>
#include <QTest>
#include <memory>

#include "CueZonePanel.h"
#include "CuesEditorPanel.h"
#include "EventLoopWait.h"
#include "ZoneFiles.h"
#include "ZoneResource.h"
#include "base/SuperTextField.h"

namespace CueEditorTest {

using ZoneFiles::ZoneFile;

inline std::shared_ptr<ZoneResource> DecodedZone(const QByteArray& file) {
  auto zone = std::make_shared<ZoneResource>(0);
  zone->SetStringValue(file);
  return zone->valid ? zone : nullptr;
}

// Opens the zone's Zone Settings tab the way a user does, and waits for its record.
inline CueZonePanel* OpenZoneSettings(CuesEditorPanel* panel) {
  QTabBar* tabs = panel->TabButtons();
  if (tabs->count() != 4 || tabs->tabText(3) != QLatin1String("Zone Settings")) return nullptr;
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(3).center());
  CueZonePanel* zone = panel->ZonePanel();
  if (!zone || !EventLoopWait::Until([zone] { return zone->ChannelsField()->isEnabled(); }, 10000)) return nullptr;
  return zone;
}

}  // namespace CueEditorTest
