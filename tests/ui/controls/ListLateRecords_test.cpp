// A list whose records are read after it was first laid out, as a record page lists them: each row
// comes while its record loads (only its number shown, the summary its owner draws measured at 0),
// then its record arrives with a name and a summary of any length, in any order, while the list is
// resized, down to narrower than its headings. Seeded random histories against what the list was
// given: the last column always shows its heading's first letters and "…"; it never reaches past
// the list's viewport while the view has room for every heading (a list that does not scroll
// sideways has nothing past it), and where it has not the list shows its scroll bar, which it
// shows at no other time, and the keys scroll the list sideways to its end. No cell the owner
// draws is given room past the viewport's edge while no bar reaches there, so its "…" stands
// where the user sees the text end.
#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QList>
#include <QPainter>
#include <QPointF>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QString>
#include <QStringList>
#include <QTest>
#include <algorithm>
#include <optional>

#include "EventLoopWait.h"
#include "StringExtensionsTruncate.h"
#include "TestRegistry.h"
#include "base/SuperListBox.h"

namespace {
constexpr int kSummaryColumn = 3;
// Narrower than the headings need, where the columns before the last reach past the edge too.
constexpr int kNarrowest = 40;

// What the owner holds of a row: nothing while its record loads.
struct Record {
  bool loaded = false;
  QString name;
  QString summary;
};

QString Words(QRandomGenerator& random, int most) {
  static const QStringList words = {QStringLiteral("Channel 9"), QStringLiteral("Change"), QStringLiteral("Action:"),
                                    QStringLiteral("Button 1 On"), QStringLiteral("Delay:"), QStringLiteral("500 ms"),
                                    QStringLiteral("Stage door"), QStringLiteral("house crew")};
  QStringList picked;
  const int count = 1 + int(random.bounded(most));
  for (int i = 0; i < count; ++i) picked << words[random.bounded(words.size())];
  return picked.join(QStringLiteral(", "));
}

// Where a cell's drawing may reach, in the viewport: its clip's right edge.
double ClipRight(const QPainter& g) { return g.transform().mapRect(g.clipBoundingRect()).right(); }
}  // namespace

class ListLateRecordsTest : public QObject {
  Q_OBJECT
 private slots:
  void lastColumnStaysWithinTheList_data() {
    QTest::addColumn<quint32>("seed");
    for (const quint32 seed : {1u, 7u, 42u, 2027u, 90210u, 31337u}) QTest::addRow("seed %u", seed) << seed;
  }
  void lastColumnStaysWithinTheList() {
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    SuperListBox list;
    list.setColumnCount(4);
    list.setHeaderLabels({QStringLiteral(" "), QStringLiteral("Channel"), QStringLiteral("Name"),
                          QStringLiteral("Details")});
    list.setHeaderHidden(false);
    list.header()->setMinimumSectionSize(0);
    list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list.setHeadingsPressable(true);
    // A hidden first column, a number, a name by percentage, and the summary taking the rest.
    list.SetColumnWidths(QStringLiteral("0,74,40%"));
    QList<Record> records;
    QStringList faults;
    const QFont summaryFont = list.font();
    list.CellDrawnText = [&](qint64 row, qint64 column) -> std::optional<SuperListBox::DrawnText> {
      if (column != kSummaryColumn || row < 0 || row >= records.size()) return std::nullopt;
      if (!records[row].loaded) return SuperListBox::DrawnText{};
      return SuperListBox::DrawnText{0, {{records[row].summary, summaryFont}}};
    };
    // The owner draws the names and summaries, as an owner does: within the room its painter's
    // clip leaves.
    list.PaintCellText = [&](QPainter& g, qint64 row, qint64 column, qint64 x, qint64 y, bool) {
      if (column < 2 || row < 0 || row >= records.size()) return false;
      if (!records[row].loaded) return true;
      const double right = ClipRight(g);
      if (right > list.viewport()->width() + 0.5 && !list.horizontalScrollBar()->isVisible())
        faults << QStringLiteral("column %1 may be drawn to %2 px in a viewport of %3 px")
                      .arg(column)
                      .arg(right)
                      .arg(list.viewport()->width());
      const int room = std::max(0, int(g.clipBoundingRect().width()) - int(x) - 2);
      if (column == kSummaryColumn) g.setFont(summaryFont);
      g.drawText(QPointF(double(x), double(y)),
                 StringExtensions::Truncate(column == kSummaryColumn ? records[row].summary : records[row].name,
                                            g.fontMetrics(), room));
      return true;
    };
    // The least a user reads the last column by: its heading's first letters and "…".
    const double shortHeading =
        QFontMetricsF(list.header()->font()).horizontalAdvance(QStringLiteral("De") + QChar(0x2026));
    // The room every heading needs whole.
    int headings = 0;
    for (int column = 1; column <= kSummaryColumn; ++column) headings += list.header()->sectionSizeHint(column);
    const auto check = [&](const QString& step) {
      const int view = list.viewport()->width();
      const int left = list.header()->sectionViewportPosition(kSummaryColumn);
      const int width = list.header()->sectionSize(kSummaryColumn);
      const QScrollBar* sideways = list.horizontalScrollBar();
      if (width < shortHeading)
        faults << QStringLiteral("after %1 the last column is %2 px wide (its heading cut needs %3 px) in %4 px")
                      .arg(step)
                      .arg(width)
                      .arg(shortHeading)
                      .arg(view);
      if (left + width > view && (view >= headings || sideways->maximum() - sideways->value() < left + width - view))
        faults << QStringLiteral("after %1 the last column spans %2 to %3 px in a viewport of %4 px, scrolled %5 of %6")
                      .arg(step)
                      .arg(left)
                      .arg(left + width)
                      .arg(view)
                      .arg(sideways->value())
                      .arg(sideways->maximum());
      // The mouse reaches what lies past the edge too: by the bar, shown only then.
      if ((list.header()->length() > view) != sideways->isVisible())
        faults << QStringLiteral("after %1 the columns take %2 px of a viewport of %3 px and the scroll bar %4")
                      .arg(step)
                      .arg(list.header()->length())
                      .arg(view)
                      .arg(sideways->isVisible() ? QStringLiteral("shows") : QStringLiteral("is hidden"));
      // The frame a user sees next: drawn before anything else the event loop holds.
      list.viewport()->repaint();
    };
    list.resize(kNarrowest + int(random.bounded(600)), 240);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QVERIFY(EventLoopWait::Turn());
    // The listing: rows whose records are still to be read.
    const int count = 3 + int(random.bounded(6));
    for (int row = 0; row < count; ++row) {
      records.append(Record());
      list.AddRow({QString(), QString::number(row + 1), QString(), QString()});
    }
    QCoreApplication::sendPostedEvents();
    check(QStringLiteral("the listing"));
    QList<int> unread;
    for (int row = 0; row < count; ++row) unread << row;
    while (!unread.isEmpty()) {
      QString step;
      if (random.bounded(3) == 0) {
        const int width = kNarrowest + int(random.bounded(600));
        list.resize(width, 240);
        step = QStringLiteral("a resize to %1 px").arg(width);
      } else {
        const int row = unread.takeAt(random.bounded(unread.size()));
        Record& record = records[row];
        record.loaded = true;
        record.name = random.bounded(2) ? QStringLiteral("Stage door with a long name for the house crew")
                                        : QStringLiteral("Desk");
        record.summary = Words(random, 8);
        // The row's cells change together, as a record read fills them.
        list.SetCellText(row, 2, record.name);
        list.SetCellText(row, kSummaryColumn, record.summary);
        step = QStringLiteral("row %1's record (%2 characters of summary)").arg(row).arg(record.summary.size());
      }
      // The turn the change's sharing of the width comes in, then the frame drawn with it.
      QCoreApplication::sendPostedEvents();
      check(step);
    }
    QVERIFY(EventLoopWait::Turn());
    check(QStringLiteral("the last turn"));
    // At its narrowest the list's last column lies past the edge: Right scrolls to its end, a step
    // a press, and Left back to the start.
    list.resize(kNarrowest, 240);
    QCoreApplication::sendPostedEvents();
    check(QStringLiteral("the narrowest resize"));
    const auto lastEnd = [&] {
      return list.header()->sectionViewportPosition(kSummaryColumn) + list.header()->sectionSize(kSummaryColumn);
    };
    const int presses = list.header()->length() / std::max(1, list.horizontalScrollBar()->singleStep()) + 1;
    for (int press = 0; press < presses && lastEnd() > list.viewport()->width(); ++press)
      QTest::keyClick(&list, Qt::Key_Right);
    QVERIFY2(lastEnd() <= list.viewport()->width(),
             qPrintable(QStringLiteral("after %1 presses of Right the last column ends at %2 px in %3 px")
                            .arg(presses)
                            .arg(lastEnd())
                            .arg(list.viewport()->width())));
    for (int press = 0; press < presses && list.horizontalScrollBar()->value() > 0; ++press)
      QTest::keyClick(&list, Qt::Key_Left);
    QCOMPARE(list.horizontalScrollBar()->value(), 0);
    faults.removeDuplicates();
    // The first few say where it went wrong.
    QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 6).join(u'\n')));
  }
};

VS_TEST(ListLateRecordsTest)
#include "ListLateRecords_test.moc"
