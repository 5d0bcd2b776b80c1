#pragma once
// The main road's set-up: a simulated controller on the venue network the test runs in, the
// application object made and opened as the program does it (real discovery, navigator, gate,
// editors and transfers; no internet test), and what a test needs to act as the user: the open
// windows of a kind, clicks and keys on list rows, and pictures of each window in the light and
// the dark desktop appearance.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "ControllerSimulator.h"
#include "DesktopAppearance.h"
#include "EventLoopWait.h"
#include "LibConfigRead.h"
#include "TestSupport.h"
#include "WaitGuard.h"
#include "base/SuperListBox.h"
#include "menus/MenuDispatcher.h"

namespace Road {

// The visible top-level windows of that class, oldest first.
template <typename T>
QList<T*> Windows() {
  QList<T*> found;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (auto* window = qobject_cast<T*>(top); window && window->isVisible()) found << window;
  }
  return found;
}

template <typename T>
T* Window() {
  const QList<T*> windows = Windows<T>();
  return windows.isEmpty() ? nullptr : windows.last();
}

// Clicks a row of a list where its name is, as the user selects it: its window comes to the
// front and the list takes the focus.
inline void ClickRow(SuperListBox& list, qint64 row, int column = 1) {
  list.window()->activateWindow();
  QApplication::setActiveWindow(list.window());
  list.setFocus(Qt::MouseFocusReason);
  list.scrollTo(list.model()->index(int(row), 0));
  const QRect rect = list.RowRect(row);
  const QPoint at(list.header()->sectionViewportPosition(column) + 12, rect.center().y());
  QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// Pictures of the window as the user sees it, in the light and the dark appearance:
// "<output>/main_road/<name>-light.png" and "-dark.png". The window is brought to the front
// first; the appearance in force before comes back after.
inline bool Picture(QWidget* window, const QString& name) {
  const QString folder = TestSupport::OutputDir() + QStringLiteral("/main_road");
  QDir().mkpath(folder);
  bool saved = window != nullptr;
  for (const bool dark : {false, true}) {
    if (!window) break;
    DesktopAppearance::ScopedAppearance appearance(dark);
    window->raise();
    // The palette's change reaches every widget through posted events; the grab paints what
    // they made of it.
    saved = EventLoopWait::PostedHandled() && saved;
    const QString file = folder + u'/' + name + u'-' + DesktopAppearance::Name(dark) + QStringLiteral(".png");
    saved = window->grab().save(file) && saved;
  }
  // The appearance of before has reached every widget again before the road goes on.
  return EventLoopWait::PostedHandled() && saved;
}

// Chooses an item of the window's menu bar as the user does: with the window active, the item is
// decided anew and runs when it is enabled. False when the window has no such item or it is off.
inline bool ChooseMenuItem(QMainWindow* window, const QString& name) {
  QApplication::setActiveWindow(window);
  QList<QAction*> items = window->menuBar()->actions();
  for (qsizetype i = 0; i < items.size(); ++i) {
    QAction* item = items.at(i);
    if (item->menu()) items << item->menu()->actions();
    if (item->objectName() != name) continue;
    MenuDispatcher::UpdateItems({item});
    if (!item->isEnabled()) return false;
    item->trigger();
    return true;
  }
  return false;
}

// GNU tar run over the archive of a project file (the part after its header line and NUL):
// its output, or "" when tar failed.
inline QByteArray Tar(const QString& projectFile, const QStringList& arguments) {
  QFile file(projectFile);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray data = file.readAll();
  const qsizetype archive = data.indexOf('\0') + 1;
  if (archive <= 0) return {};
  QProcess tar;
  tar.start(QStringLiteral("tar"), arguments);
  if (!tar.waitForStarted()) return {};
  tar.write(data.mid(archive));
  tar.closeWriteChannel();
  if (!tar.waitForFinished(WaitGuard::kGuardMs) || tar.exitCode() != 0) return {};
  return tar.readAllStandardOutput();
}

// Picks a row of a closed menu as a keyboard user does: focus, then the arrow keys until the row
// is current (each step is a user change). False when no key reaches it.
inline bool PickRow(QComboBox* menu, int target) {
  if (target < 0 || target >= menu->count()) return false;
  menu->setFocus(Qt::TabFocusReason);
  for (int step = 0; step <= menu->count() && menu->currentIndex() != target; ++step)
    QTest::keyClick(menu, menu->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
  return menu->currentIndex() == target;
}
// The row whose tag (item data) is `tag`.
inline bool PickTag(QComboBox* menu, qint64 tag) {
  for (int row = 0; row < menu->count(); ++row)
    if (menu->itemData(row).isValid() && menu->itemData(row).toLongLong() == tag) return PickRow(menu, row);
  return false;
}
inline bool PickText(QComboBox* menu, const QString& text) { return PickRow(menu, menu->findText(text)); }

// Types over a field's whole text and leaves it, as a user does.
template <typename Field>
void Retype(Field* field, const QString& text) {
  field->setFocus(Qt::TabFocusReason);
  field->selectAll();
  QTest::keyClicks(field, text);
  field->clearFocus();
}

// Drops local files on a widget as the desktop does: the drag enters, then the drop.
inline bool Drop(QWidget* target, const QStringList& paths) {
  QMimeData data;
  QList<QUrl> urls;
  for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
  data.setUrls(urls);
  const QPoint at(target->width() / 2, target->height() / 2);
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
  QCoreApplication::sendEvent(target, &enter);
  if (!enter.isAccepted()) return false;
  QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, {});
  QCoreApplication::sendEvent(target, &drop);
  return drop.isAccepted();
}

// The visible top-level window with that title; none when there is none.
inline QWidget* WindowTitled(const QString& title) {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible() && top->windowTitle() == title) return top;
  return nullptr;
}

// A configuration file as libconfig reads it, the independent reader of what the program stored.
using Config = LibConfigRead;

}  // namespace Road
