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

// The menu of a description; raises std::runtime_error for an entry list, or a "submenu", that
// is neither a JSON list nor an object. A disabled submenu stays disabled while the menu is up.
std::unique_ptr<QMenu> Build(const QJsonValue& entries, qreal devicePixelRatio);

// The value the page is told for a chosen entry.
QString ChosenValue(const QAction& action);

// The 16 x 16 diamond swatch of a web colour ("#" optional, six or three hexadecimal digits;
// anything else is black), outlined in black.
QIcon Swatch(const QString& color, qreal devicePixelRatio);

}  // namespace WebLibMenus
