#pragma once
// Native pop-up menus from the page's menu descriptions: a list of entries with "name" ("-" is a
// separator line), "submenu" (a list, to any depth), "checked", "enabled", "shortcut", "tag",
// "color" (a web colour shown as a diamond swatch) and "icon" (one of four pictures). The value
// reported for a chosen entry is its tag as text, or its name when that text is empty.
#include <QIcon>
#include <QJsonValue>
#include <QString>
#include <memory>

class QAction;
class QMenu;

namespace WebLibMenus {

// The most entries a menu shows, its submenus' entries included: the page's menus hold a dozen, a
// menu taller than the screen scrolls, and each entry Qt adds is looked for among those added
// before (a menu of 200,000 took half a minute). The entries past it are left out, and the list
// they belong to ends in a disabled entry that says how many.
constexpr qsizetype kMostEntries = 256;
// The most characters of an entry's name shown; a longer one is cut and ends in "…". A chosen
// entry still reports its whole name.
constexpr qsizetype kLongestName = 100;
// A shortcut text longer than any key sequence is not shown.
constexpr qsizetype kLongestShortcut = 40;

// The menu of a description; raises std::runtime_error for an entry list, or a "submenu" among the
// entries shown, that is neither a JSON list nor an object. A disabled submenu stays disabled
// while the menu is up.
std::unique_ptr<QMenu> Build(const QJsonValue& entries, qreal devicePixelRatio);

// "1 more entry is not shown." and the like.
QString LeftOutText(qsizetype entries);

// The value the page is told for a chosen entry.
QString ChosenValue(const QAction& action);

// The 16 x 16 diamond swatch of a web colour ("#" optional, six or three hexadecimal digits;
// anything else is black), outlined in black.
QIcon Swatch(const QString& color, qreal devicePixelRatio);

}  // namespace WebLibMenus
