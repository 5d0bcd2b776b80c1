#pragma once
// Shared by the help icon and help popover tests: a help table of the test's own and the help
// popovers currently open.
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include "HelpExtensions.h"
#include "TestSupport.h"
#include "help/HelpPopover.h"

namespace HelpTest {

// Replaces the help-text database with the given rows ("key\ttext[\tlink...]") for one scope,
// then restores the shipped table.
struct ScopedHelpTable {
  explicit ScopedHelpTable(const QStringList& rows) {
    QFile table(folder.filePath(QStringLiteral("Help Text.tsv")));
    if (!table.open(QIODevice::WriteOnly)) qFatal("cannot write the help table");
    table.write("Key\tText\tLink 1\tLink 2\n");
    for (const QString& row : rows) table.write(row.toUtf8() + '\n');
    table.close();
    HelpExtensions::HelpTextDatabaseInit(folder.path());
  }
  ~ScopedHelpTable() { HelpExtensions::HelpTextDatabaseInit(TestSupport::ResourcesDir()); }
  QTemporaryDir folder;
};

// Help popovers still open, in the order they were created.
inline QList<HelpPopover*> OpenPopovers() {
  QList<HelpPopover*> popovers;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (auto* popover = qobject_cast<HelpPopover*>(window); popover && popover->isVisible()) popovers << popover;
  return popovers;
}

// Runs the event loop until the pending help request has had its chance to open.
inline void Settle() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// Closes every popover and the helper window and lets them be deleted, so no test leaves
// windows (or leaks) behind.
inline void CloseAll() {
  for (HelpPopover* popover : OpenPopovers()) popover->close();
  HelpPopoverHelper::Instance().close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

}  // namespace HelpTest
