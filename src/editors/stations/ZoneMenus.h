#pragma once
// The zone menus of the station, page and definition panels: the show's zones (tags 1, 2, ... in
// the window's order), the rows for no zone and for following the station or page, and a
// "???: " row (tag -2) for a zone the show does not have, which stays selected until the user
// picks another. A chosen row is read back by its tag, never by its text, so a zone name that
// could not be shown exactly still stores as it is.
#include <QString>
#include <QStringList>

namespace ZoneMenus {
inline constexpr qint64 kInherit = 0;   // station: "None"; page and definition: follow
inline constexpr qint64 kNone = 254;    // page and definition: no zone ("-")
inline constexpr qint64 kMissing = -2;  // the record's zone, not a zone of the show

struct Menu {
  QString lines;  // SuperPopupMenu::BuildMenu text
  qint64 selected = kInherit;
  QStringList zones;  // the show's zones the rows were made from, zone k at k - 1
  QString missing;    // the record's zone shown in the "???: " row
};

// The station's zone: "None", then the show's zones; names matched without regard to case.
Menu StationZoneMenu(const QStringList& zones, const QString& zone);
// A page's zone: following the station (showing the station's zone or "None"), "None" ("-"), then
// the zones; names matched without regard to case.
Menu PageZoneMenu(const QStringList& zones, const QString& zone, const QString& stationZone);
// A definition's zone: following the page or station (none for shared controls, whose
// inherited zone is "-"), "None" ("-"), then the zones; names matched exactly.
Menu DefinitionZoneMenu(const QStringList& zones, const QString& zone, const QString& inheritedZone, bool onPage);

// What a record's zone becomes when the row with the tag is chosen: empty for following (and for
// the station's "None" and the "???: " row), "-" for "None", a zone's name for its row.
QString ZoneForTag(const Menu& menu, qint64 tag, bool stationMenu);
}  // namespace ZoneMenus
