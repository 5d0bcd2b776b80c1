#pragma once
// Shared by the source-list tests: items with icons, solid pictures, a standard tree, and
// pointer, wheel and key events delivered the way the application delivers them.
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include "ColorExtensions.h"
#include "DesktopAppearance.h"
#include "EventLoopWait.h"
#include "sourcelist/SourceList.h"

namespace SourceListTest {
inline QPixmap Solid(int width, int height, QColor colour) {
  QPixmap picture(width, height);
  picture.fill(colour);
  return picture;
}

inline SourceListItemPtr Item(const QString& name) {
  auto item = std::make_shared<SourceListItem>();
  item->Name = name;
  item->Icon = Solid(16, 16, QColor(0xFF, 0, 0));
  return item;
}

inline SourceListItemPtr Arg(const QSignalSpy& spy, int index = 0) {
  return qvariant_cast<SourceListItemPtr>(spy.at(index).at(0));
}

// The tree the row tests share:
//   0 LIVE, 1 Stage, 2 Playbacks, 3 RESOURCES, 4 Cues, 5 A, 6 B, 7 Groups, 8 TRIGGERS (collapsed,
//   holding Timers).
inline void BuildShowTree(SourceList& list) {
  list.AppendSection(QStringLiteral("LIVE"), true, true);
  list.AppendSection(QStringLiteral("RESOURCES"), true, true);
  list.AppendSection(QStringLiteral("TRIGGERS"), true, true);
  list.AppendItem(Item(QStringLiteral("Stage")), QStringLiteral("LIVE"), -1, -1);
  list.AppendItem(Item(QStringLiteral("Playbacks")), QStringLiteral("LIVE"), -1, -1);
  list.AppendItem(Item(QStringLiteral("Cues")), QStringLiteral("RESOURCES"), -1, -1);
  list.AppendItem(Item(QStringLiteral("Groups")), QStringLiteral("RESOURCES"), -1, -1);
  list.AppendItem(Item(QStringLiteral("A")), QStringLiteral("RESOURCES"), 0, -1);
  list.AppendItem(Item(QStringLiteral("B")), QStringLiteral("RESOURCES"), 0, -1);
  list.AppendItem(Item(QStringLiteral("Timers")), QStringLiteral("TRIGGERS"), -1, -1);
  list.ExpandItemAtIndex(false, QStringLiteral("RESOURCES"), 0, -1);
  list.CollapseSection(QStringLiteral("TRIGGERS"));
}

inline QStringList Rows(const SourceList& list) {
  QStringList rows;
  for (qint64 row = 0; row < list.RowCount(); ++row) rows << list.RowText(row);
  return rows;
}

inline QStringList Names(const SourceListItemPtr& parent) {
  QStringList names;
  for (const SourceListItemPtr& child : parent->Children()) names << child->Name;
  return names;
}

inline void Mouse(QWidget* widget, QEvent::Type type, QPoint position, Qt::MouseButton button, Qt::MouseButtons buttons,
                  Qt::KeyboardModifiers modifiers = {}) {
  QMouseEvent event(type, QPointF(position), QPointF(widget->mapToGlobal(position)), button, buttons, modifiers);
  QApplication::sendEvent(widget, &event);
}

inline void MoveTo(QWidget* widget, QPoint position, Qt::MouseButtons buttons = Qt::NoButton) {
  Mouse(widget, QEvent::MouseMove, position, Qt::NoButton, buttons);
}

// A press and release at the position, after the pointer moved there.
inline void Click(QWidget* widget, QPoint position, Qt::MouseButton button = Qt::LeftButton,
                  Qt::KeyboardModifiers modifiers = {}) {
  MoveTo(widget, position);
  Mouse(widget, QEvent::MouseButtonPress, position, button, button, modifiers);
  Mouse(widget, QEvent::MouseButtonRelease, position, button, Qt::NoButton, modifiers);
}

inline void Drag(QWidget* widget, QPoint from, QPoint to) {
  MoveTo(widget, from);
  Mouse(widget, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  MoveTo(widget, (from + to) / 2, Qt::LeftButton);
  MoveTo(widget, to, Qt::LeftButton);
  Mouse(widget, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

inline void Wheel(QWidget* widget, QPoint position, int notches) {
  QWheelEvent event(QPointF(position), QPointF(widget->mapToGlobal(position)), QPoint(), QPoint(0, 120 * notches),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(widget, &event);
}

// True when the key was consumed.
inline bool Key(QWidget* widget, int key) {
  QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
  event.ignore();
  QApplication::sendEvent(widget, &event);
  return event.isAccepted();
}

// Shows the list as the active window, so that it draws its active look.
inline bool ShowActive(SourceList& list, int width, int height) {
  list.resize(width, height);
  list.show();
  list.activateWindow();
  return EventLoopWait::WindowActive(&list);
}

inline QImage Snapshot(SourceList& list) { return list.grab().toImage().convertToFormat(QImage::Format_RGB32); }

// True when some pixel of the area is the colour, each channel within `tolerance` (text is drawn
// antialiased, so only its fully covered pixels carry the exact colour).
inline bool HasColour(const QImage& image, const QRect& area, QColor colour, int tolerance = 0) {
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (qAbs(c.red() - colour.red()) <= tolerance && qAbs(c.green() - colour.green()) <= tolerance &&
          qAbs(c.blue() - colour.blue()) <= tolerance) {
        return true;
      }
    }
  }
  return false;
}

using DesktopAppearance::ScopedAppearance;
}  // namespace SourceListTest
