#include "ZoneMenus.h"

namespace {
using ZoneMenus::Menu;

// Appends the zone rows and selects the last zone equal to `zone`.
void AddZones(Menu& menu, QStringList& lines, const QStringList& zones, const QString& zone,
              Qt::CaseSensitivity sensitivity, bool& matched) {
  menu.zones = zones;
  for (qsizetype k = 0; k < zones.size(); ++k) {
    // A name holding a line break would split the menu text; it shows with a space instead.
    QString shown = zones.at(k);
    shown.replace(u'\r', u' ').replace(u'\n', u' ');
    lines << QString::number(k + 1) + u'|' + shown;
    if (zones.at(k).compare(zone, sensitivity) == 0) {
      menu.selected = k + 1;
      matched = true;
    }
  }
}

void AddMissing(Menu& menu, QStringList& lines, const QString& zone) {
  QString shown = zone;
  shown.replace(u'\r', u' ').replace(u'\n', u' ');
  lines << QStringLiteral("-") << QStringLiteral("-2|???: ") + shown;
  menu.selected = ZoneMenus::kMissing;
  menu.missing = zone;
}

// The zone rows of a page or definition menu, and the selection: a zone, following (empty), none
// ("-") or the "???: " row.
void Finish(Menu& menu, QStringList& lines, const QStringList& zones, const QString& zone,
            Qt::CaseSensitivity sensitivity) {
  bool matched = false;
  AddZones(menu, lines, zones, zone, sensitivity, matched);
  if (!matched) {
    if (zone.isEmpty())
      menu.selected = ZoneMenus::kInherit;
    else if (zone == QLatin1String("-"))
      menu.selected = ZoneMenus::kNone;
    else
      AddMissing(menu, lines, zone);
  }
  menu.lines = lines.join(u'\r');
}

QString Shown(const QString& zone) { return zone.isEmpty() ? QStringLiteral("None") : zone; }
}  // namespace

Menu ZoneMenus::StationZoneMenu(const QStringList& zones, const QString& zone) {
  Menu menu;
  QStringList lines{QStringLiteral("0|None")};
  if (!zones.isEmpty()) lines << QStringLiteral("-");
  bool matched = false;
  AddZones(menu, lines, zones, zone, Qt::CaseInsensitive, matched);
  if (!matched) {
    if (zone.isEmpty())
      menu.selected = kInherit;
    else
      AddMissing(menu, lines, zone);
  }
  menu.lines = lines.join(u'\r');
  return menu;
}

Menu ZoneMenus::PageZoneMenu(const QStringList& zones, const QString& zone, const QString& stationZone) {
  Menu menu;
  QStringList lines{QStringLiteral("0|") + Shown(stationZone) + QStringLiteral("  (→Station)")};
  if (!zones.isEmpty()) lines << QStringLiteral("-") << QStringLiteral("254|None") << QStringLiteral("-");
  Finish(menu, lines, zones, zone, Qt::CaseInsensitive);
  return menu;
}

Menu ZoneMenus::DefinitionZoneMenu(const QStringList& zones, const QString& zone, const QString& inheritedZone,
                                   bool onPage) {
  Menu menu;
  QStringList lines;
  if (inheritedZone != QLatin1String("-")) {
    lines << QStringLiteral("0|") + Shown(inheritedZone) + QStringLiteral("  (→") +
                 (onPage ? QStringLiteral("Page") : QStringLiteral("Station")) + u')'
          << QStringLiteral("-");
  }
  lines << QStringLiteral("254|None");
  if (!zones.isEmpty()) lines << QStringLiteral("-");
  Finish(menu, lines, zones, zone, Qt::CaseSensitive);
  return menu;
}

QString ZoneMenus::ZoneForTag(const Menu& menu, qint64 tag, bool stationMenu) {
  if (tag >= 1 && tag <= menu.zones.size()) return menu.zones.at(tag - 1);
  if (tag == kNone && !stationMenu) return QStringLiteral("-");
  // The "???: " row keeps the zone it names (its text is not a zone name); on the station panel
  // it clears the zone, as "None" does.
  if (tag == kMissing && !stationMenu) return menu.missing;
  return QString();
}
