#include "WebLibMenus.h"

#include <QAction>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeySequence>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <stdexcept>

#include "ColorExtensions.h"
#include "ResourcePictures.h"
#include "StringHelpers.h"
#include "base/GraphicsExtensions.h"

namespace WebLibMenus {
namespace {
// Where an action keeps what the page gave it.
const char* const kTag = "weblibTag";
const char* const kName = "weblibName";

QJsonArray EntryList(const QJsonValue& entries) {
  if (entries.isArray()) return entries.toArray();
  if (entries.isObject()) return QJsonArray{entries};
  throw std::runtime_error("a menu is a list of entries");
}

QString TextOf(const QJsonObject& entry, const char* key) {
  const QJsonValue value = entry.value(QLatin1String(key));
  if (value.isString()) return value.toString();
  if (value.isDouble()) return QString::number(value.toDouble(), 'g', 17);
  return {};
}

bool FlagOf(const QJsonObject& entry, const char* key, bool fallback) {
  const QJsonValue value = entry.value(QLatin1String(key));
  if (value.isBool()) return value.toBool();
  if (value.isDouble()) return value.toDouble() != 0;
  if (value.isString()) return value.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
  return fallback;
}

QIcon NamedIcon(const QString& name) {
  static const QStringList pictures = {QStringLiteral("Menu_Input"), QStringLiteral("Menu_Output"),
                                       QStringLiteral("Menu_Live"), QStringLiteral("Menu_Defaults")};
  if (!pictures.contains(name)) return {};
  const QImage picture = ResourcePictures::Picture(name);
  return picture.isNull() ? QIcon() : QIcon(QPixmap::fromImage(picture));
}

// Fills the menu from the entries while `room` lasts: each entry takes one, and a submenu's
// entries take theirs from the same room.
void Fill(QMenu& menu, const QJsonValue& entries, qreal ratio, qsizetype& room) {
  const QJsonArray list = EntryList(entries);
  qsizetype taken = 0;
  for (const QJsonValue& value : list) {
    if (room == 0) break;
    --room;
    ++taken;
    const QJsonObject entry = value.toObject();
    const QString name = TextOf(entry, "name");
    if (name == QLatin1String("-")) {
      menu.addSeparator();
      continue;
    }
    QString caption = StringExtensions::CutText(name, kLongestName);
    caption.replace(QLatin1Char('&'), QLatin1String("&&"));
    QAction* action = nullptr;
    if (entry.contains(QLatin1String("submenu"))) {
      QMenu* submenu = menu.addMenu(caption);
      Fill(*submenu, entry.value(QLatin1String("submenu")), ratio, room);
      action = submenu->menuAction();
    } else {
      action = menu.addAction(caption);
      action->setCheckable(FlagOf(entry, "checked", false));
      action->setChecked(FlagOf(entry, "checked", false));
      const QString shortcut = TextOf(entry, "shortcut");
      if (!shortcut.isEmpty() && shortcut.size() <= kLongestShortcut) {
        action->setShortcut(QKeySequence::fromString(shortcut));
        action->setShortcutVisibleInContextMenu(true);
      }
    }
    action->setEnabled(FlagOf(entry, "enabled", true));
    action->setProperty(kTag, entry.value(QLatin1String("tag")).toVariant());
    action->setProperty(kName, name);
    const QString color = TextOf(entry, "color");
    if (!color.isEmpty()) action->setIcon(Swatch(color, ratio));
    const QIcon picture = NamedIcon(TextOf(entry, "icon"));
    if (!picture.isNull()) action->setIcon(picture);
  }
  if (taken < list.size()) menu.addAction(LeftOutText(list.size() - taken))->setEnabled(false);
}
}  // namespace

std::unique_ptr<QMenu> Build(const QJsonValue& entries, qreal devicePixelRatio) {
  auto menu = std::make_unique<QMenu>();
  menu->setTitle(QStringLiteral("Menu"));
  qsizetype room = kMostEntries;
  Fill(*menu, entries, devicePixelRatio, room);
  return menu;
}

QString LeftOutText(qsizetype entries) {
  return entries == 1 ? QStringLiteral("1 more entry is not shown.")
                      : QStringLiteral("%1 more entries are not shown.").arg(entries);
}

QString ChosenValue(const QAction& action) {
  const QJsonValue tag = QJsonValue::fromVariant(action.property(kTag));
  QString text;
  if (tag.isString())
    text = tag.toString();
  else if (tag.isDouble())
    text = QString::number(tag.toDouble(), 'g', 17);
  else if (tag.isBool())
    text = tag.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  else if (tag.isObject())
    text = QString::fromUtf8(QJsonDocument(tag.toObject()).toJson(QJsonDocument::Compact));
  else if (tag.isArray())
    text = QString::fromUtf8(QJsonDocument(tag.toArray()).toJson(QJsonDocument::Compact));
  return text.isEmpty() ? action.property(kName).toString() : text;
}

QIcon Swatch(const QString& color, qreal devicePixelRatio) {
  const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1;
  QPixmap picture(QSize(16, 16) * ratio);
  picture.setDevicePixelRatio(ratio);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(0.5, 0.5);
  const QPainterPath diamond = Polygons::PlaybackDiamond();
  painter.fillPath(diamond, ColorExtensions::WebColor(color));
  painter.setPen(QPen(Qt::black, 2));
  painter.drawPath(diamond);
  painter.end();
  return QIcon(picture);
}

}  // namespace WebLibMenus
