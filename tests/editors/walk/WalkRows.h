#pragma once
// What the walk's directed rows share: a row for every list page, and the steps and verdicts that
// fail a row with the walk's account of it.
#include <QString>
#include <QTest>
#include <initializer_list>

#include "RecordWalk.h"
#include "WalkPages.h"

namespace WalkRows {
inline void ListPages() {
  QTest::addColumn<QString>("page");
  for (const WalkPage& page : WalkPages::All())
    if (page.InSharedRows() && page.listEditor) QTest::newRow(qPrintable(page.name)) << page.name;
}

// A row for every page in the shared rows, the cue page among them.
inline void RecordPages() {
  QTest::addColumn<QString>("page");
  for (const WalkPage& page : WalkPages::All())
    if (page.InSharedRows()) QTest::newRow(qPrintable(page.name)) << page.name;
}

// A row for every page in the shared rows (`listsOnly`: of those, the list pages) and each of the
// column's values.
inline void RecordPagesBy(const char* column, std::initializer_list<const char*> values, bool listsOnly = false) {
  QTest::addColumn<QString>("page");
  QTest::addColumn<QString>(column);
  for (const WalkPage& page : WalkPages::All()) {
    if (!page.InSharedRows() || (listsOnly && !page.listEditor)) continue;
    for (const char* value : values)
      QTest::addRow("%s, %s", qPrintable(page.name), value) << page.name << QString::fromLatin1(value);
  }
}

// The step of the page's own of that name ("rename stack"), taken.
inline QString PageStep(RecordWalk& walk, const char* name) {
  for (const WalkPage::Step& step : walk.page.steps)
    if (step.name == QLatin1String(name)) return step.take(walk);
  return QStringLiteral("FAULT: the page has no step ") + QLatin1String(name);
}

// The page of the row's "page" column.
inline const WalkPage* Page() {
  QFETCH(QString, page);
  return WalkPages::Named(page);
}

// The walk's account of the fault, printed whole (a verdict's message is cut at 1 KB); the
// fault itself, for the verdict.
inline QString Failed(RecordWalk& walk, const QString& fault) {
  qInfo("%s", qPrintable(walk.Account(fault)));
  return fault.left(900);
}
}  // namespace WalkRows

// Verdicts through QVERIFY2, so that a row whose fault is not mended yet can expect it
// (QEXPECT_FAIL).
#define WALK_STEP(walk, step)                                                                        \
  do {                                                                                               \
    const QString done = (step);                                                                     \
    (walk).steps << done;                                                                            \
    const bool faulty = done.startsWith(QLatin1String("FAULT: "));                                   \
    QVERIFY2(!faulty, faulty ? qPrintable(WalkRows::Failed(walk, done.mid(7))) : "");                \
  } while (false)

#define WALK_CHECK(walk, verdict)                                                          \
  do {                                                                                     \
    const QString fault = (verdict);                                                       \
    QVERIFY2(fault.isEmpty(), fault.isEmpty() ? "" : qPrintable(WalkRows::Failed(walk, fault))); \
  } while (false)
