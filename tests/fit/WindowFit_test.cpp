// The fit checker itself: each kind of misfit it is meant to see in a window, and the well-laid-out
// window it must pass.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>
#include <functional>
#include <tuple>
#include <utility>

#include "EventLoopWait.h"
#include "ScrollContainer.h"
#include "TestRegistry.h"
#include "WindowFit.h"
#include "base/ElidingLabel.h"
#include "base/SuperListBox.h"
#include "base/SuperListHeader.h"
#include "decorations/DrawnDecorations.h"

namespace {
using WindowFitBuilder = std::function<void(QWidget& window)>;

// A widget that paints what it is given: a cell's line drawn as a list draws it.
class WindowFitLinePainter : public QWidget {
 public:
  explicit WindowFitLinePainter(std::function<void(QPainter&)> paint) : mPaint(std::move(paint)) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter g(this);
    mPaint(g);
  }

 private:
  std::function<void(QPainter&)> mPaint;
};

// A panel whose layout needs 400 px of height.
QWidget* WindowFitTallPanel() {
  auto* panel = new QWidget;
  auto* layout = new QVBoxLayout(panel);
  auto* tall = new QWidget;
  tall->setMinimumHeight(400);
  layout->addWidget(tall);
  return panel;
}

// A tree headed as the program heads its lists: its headings cut with "…" where the view ends.
QTreeWidget* WindowFitProgramTree() {
  auto* list = new QTreeWidget;
  SuperListHeader::Install(*list);
  return list;
}

// A two-column list in the window, its first column `nameWidth` wide and the second 60.
QTreeWidget* WindowFitNameList(QWidget& window, int nameWidth) {
  auto* layout = new QVBoxLayout(&window);
  auto* list = new QTreeWidget;
  // Flat, as the program's lists of names are: the cut name keeps letters before its "…".
  list->setRootIsDecorated(false);
  list->setColumnCount(2);
  list->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Ch")});
  list->header()->setStretchLastSection(false);
  list->addTopLevelItem(new QTreeWidgetItem({QStringLiteral("Front of House Left"), QStringLiteral("1")}));
  list->setColumnWidth(0, nameWidth);
  list->setColumnWidth(1, 60);
  layout->addWidget(list);
  return list;
}

// A list whose name column is `nameWidth` wide beside a column that stretches to the view's edge
// and shows `other`.
void WindowFitStretchedList(QWidget& window, int nameWidth, const QString& other) {
  QTreeWidget* list = WindowFitNameList(window, nameWidth);
  list->header()->setStretchLastSection(true);
  list->topLevelItem(0)->setText(1, other);
}

// Three columns: a name `nameWidth` wide, a full one of 40 and one that stretches to the view's
// edge and shows `other`; the check asks each column apart what room it holds.
void WindowFitThreeColumns(QWidget& window, int nameWidth, const QString& other) {
  auto* layout = new QVBoxLayout(&window);
  auto* list = new QTreeWidget;
  list->setColumnCount(3);
  list->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Ch"), QStringLiteral("Note")});
  list->header()->setStretchLastSection(true);
  list->addTopLevelItem(new QTreeWidgetItem({QStringLiteral("Front of House Left"),
                                             QStringLiteral("Channel 101"), other}));
  list->setColumnWidth(0, nameWidth);
  list->setColumnWidth(1, 40);
  layout->addWidget(list);
}

// A list of a name cut to 40 px beside three columns, each as wide as its heading needs and
// `more`, and a last one that stretches to the view's edge under a heading that fills it.
void WindowFitRoomInEveryColumn(QWidget& window, int more) {
  auto* layout = new QVBoxLayout(&window);
  auto* list = WindowFitProgramTree();
  const QStringList headings = {QStringLiteral("Name"), QStringLiteral("Fade"), QStringLiteral("Link"),
                                QStringLiteral("Wait"),
                                QStringLiteral("Notes taken by the crew at every rehearsal of the show, and more")};
  list->setRootIsDecorated(false);
  list->setColumnCount(int(headings.size()));
  list->setHeaderLabels(headings);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->addTopLevelItem(new QTreeWidgetItem(
      {QStringLiteral("Front of House Left"), QString(), QString(), QString(), QStringLiteral("Dim")}));
  list->setColumnWidth(0, 40);
  for (int column = 1; column < 4; ++column)
    list->setColumnWidth(column, list->header()->sectionSizeHint(column) + more);
  layout->addWidget(list);
}

// A list sorted by its "Number" column, as wide as its heading asks for with the sort indicator
// (`arrowRoom`) or without it; `sorted` shows the indicator, `pressable` lets the user sort by any
// heading; `rows` gives it a row.
void WindowFitSortedList(QWidget& window, bool arrowRoom, bool sorted, bool pressable, bool rows = true) {
  auto* layout = new QVBoxLayout(&window);
  auto* list = new QTreeWidget;
  list->setColumnCount(3);
  list->setHeaderLabels({QStringLiteral("Number"), QStringLiteral("Name"), QStringLiteral("Script")});
  if (rows) list->addTopLevelItem(new QTreeWidgetItem({QStringLiteral("1"), QStringLiteral("Door"), QStringLiteral("Go")}));
  list->header()->setSectionsClickable(pressable);
  list->header()->setSortIndicatorShown(arrowRoom);
  list->setColumnWidth(0, list->header()->sectionSizeHint(0));
  list->setColumnWidth(1, 120);
  list->header()->setSortIndicatorShown(sorted);
  list->header()->setSortIndicator(0, Qt::AscendingOrder);
  layout->addWidget(list);
}

// A list of four pressable headings too long to stand beside the sort indicator all at once in the
// window, each as wide as its text; the one sorted by with the
// indicator's room (`arrowRoom`) or without it. `ours`: the program's list, which gives the
// indicator's room to the heading it moves to; else a plain tree, whose widths stay as they are
// wherever the user sorts.
void WindowFitNarrowSortedList(QWidget& window, bool arrowRoom, bool ours) {
  constexpr int columns = 4;
  auto* layout = new QHBoxLayout(&window);
  const QStringList headings = {QStringLiteral("Variable"), QStringLiteral("Default Value"),
                                QStringLiteral("Current Value"), QStringLiteral("Non-Volatile")};
  const QStringList row = {QStringLiteral("Level"), QStringLiteral("5"), QStringLiteral("7"), QString()};
  QAbstractItemView* view = nullptr;
  QHeaderView* header = nullptr;
  if (ours) {
    auto* list = new SuperListBox;
    list->setHeaderHidden(false);
    list->setColumnCount(columns);
    list->setHeaderLabels(headings);
    list->setHeadingsPressable(true);
    list->AddRow(row);
    view = list;
    header = list->header();
  } else {
    auto* list = new QTreeWidget;
    list->setColumnCount(columns);
    list->setHeaderLabels(headings);
    list->header()->setSectionsClickable(true);
    list->addTopLevelItem(new QTreeWidgetItem(row));
    view = list;
    header = list->header();
  }
  header->setStretchLastSection(false);
  header->setSortIndicatorShown(false);
  QList<int> widths;
  for (int column = 0; column < columns; ++column) widths << header->sectionSizeHint(column);
  header->setSortIndicatorShown(true);
  header->setSortIndicator(0, Qt::AscendingOrder);
  const int arrow = header->sectionSizeHint(0) - widths[0];
  if (arrowRoom) widths[0] += arrow;
  int together = 0;
  for (const int width : std::as_const(widths)) together += width;
  // The list holds the columns as they are, and not their indicators' room too.
  view->setFixedWidth(together + 2 * view->frameWidth() + (arrowRoom ? 0 : arrow));
  for (int column = 0; column < columns; ++column) header->resizeSection(column, widths[column]);
  view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  layout->addWidget(view);
  layout->addStretch(1);
}

// A list that draws its own columns in one cell, as the port table does: a name cut to 24 px
// and a value elided to its own column.
void WindowFitOwnColumns(QWidget& window, int valueRoom) {
  auto* layout = new QVBoxLayout(&window);
  auto* list = new SuperListBox;
  list->setHeaderHidden(true);
  list->setColumnCount(1);
  list->AddRow({QStringLiteral(" ")});
  list->PaintCellText = [valueRoom](QPainter& g, qint64, qint64, qint64, qint64 y, bool) {
    g.save();
    g.setClipRect(QRect(0, 0, 24, 30));
    g.drawText(QPointF(0, y), g.fontMetrics().elidedText(QStringLiteral("Port A"), Qt::ElideRight, 24));
    g.restore();
    g.setClipRect(QRect(28, 0, valueRoom, 30));
    g.drawText(QPointF(28, y), g.fontMetrics().elidedText(QStringLiteral("Universe 2"), Qt::ElideRight, valueRoom));
    return true;
  };
  layout->addWidget(list);
}

// A list of three columns, each `width` wide, none stretching; its one row's first cells are cut,
// its last shows `last` and its last heading reads `heading`.
void WindowFitWideColumns(QWidget& window, int width, const QString& last, const QString& heading, bool rows) {
  auto* layout = new QVBoxLayout(&window);
  auto* list = WindowFitProgramTree();
  list->setColumnCount(3);
  list->setHeaderLabels({QStringLiteral("Number"), QStringLiteral("Name"), heading});
  list->header()->setStretchLastSection(false);
  const QString cut = QStringLiteral("Front of House Left, upstage and more");
  if (rows) list->addTopLevelItem(new QTreeWidgetItem({cut, cut, last}));
  for (int column = 0; column < 3; ++column) list->setColumnWidth(column, width);
  layout->addWidget(list);
}

// A fixture list: number, name and profile. Its first row's name cell holds `name` and its
// profile is cut to the room its column leaves; its second row draws one line in both the name and
// the profile cells, each its part, as an empty row of the patch list does.
void WindowFitPatchList(QWidget& window, const QString& name) {
  auto* layout = new QVBoxLayout(&window);
  auto* list = new SuperListBox;
  list->setHeaderHidden(false);
  list->setColumnCount(3);
  list->setHeaderLabels({QStringLiteral("Fixture"), QStringLiteral("Name"), QStringLiteral("Profile")});
  list->AddRow({QStringLiteral("1"), name, QString()});
  list->AddRow({QStringLiteral("\u2013"), QString(), QString()});
  list->setColumnWidth(0, 60);
  list->setColumnWidth(1, 120);
  list->PaintCellText = [list](QPainter& g, qint64 row, qint64 column, qint64 x, qint64 y, bool) {
    if (column == 0) return false;
    if (row == 1) {
      g.drawText(QPointF(column == 2 ? x - list->columnWidth(1) : x, y), QStringLiteral("496 Unpatched Channels"));
      return true;
    }
    const int room = list->columnWidth(int(column)) - 8;
    const QString text = column == 1 ? list->CellText(row, 1) : QStringLiteral("RGB PAR, 4 Channel, 8 bit, with a long mode");
    g.drawText(QPointF(x, y), g.fontMetrics().elidedText(text, Qt::ElideRight, room));
    return true;
  };
  layout->addWidget(list);
}

// The program's list without rows whose last heading runs past the view's edge: its columns
// 150 px wide but the last, 300 px, none stretching, the list not scrolling.
void WindowFitHeadingPastTheEdge(QWidget& window) {
  auto* layout = new QVBoxLayout(&window);
  auto* list = new SuperListBox;
  list->setHeaderHidden(false);
  list->setColumnCount(3);
  list->setHeaderLabels({QStringLiteral("Fixture"), QStringLiteral("Name"), QStringLiteral("Fixture Profile and its Mode")});
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QHeaderView* header = list->header();
  header->setStretchLastSection(false);
  header->resizeSection(0, 150);
  header->resizeSection(1, 150);
  header->resizeSection(2, 300);
  layout->addWidget(list);
}

// A list of three full columns whose first row is a section, headed `heading` across the row.
void WindowFitSectionedList(QWidget& window, const QString& heading) {
  auto* layout = new QVBoxLayout(&window);
  auto* list = new SuperListBox;
  list->setHeaderHidden(false);
  list->setColumnCount(3);
  list->setHeaderLabels({QStringLiteral("Fixture"), QStringLiteral("Channel"), QStringLiteral("Name")});
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->AddRow({QStringLiteral("-") + heading, QString(), QString()});
  list->SetRowSpanned(0, true);
  list->AddRow({QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("Front wash")});
  list->setColumnWidth(0, 50);
  list->setColumnWidth(1, 60);
  list->setFixedWidth(260);
  layout->addWidget(list);
}

// An empty list held at 150 px beside a pane that takes the rest, saying `empty` in its banner.
void WindowFitBannerBeside(QWidget& window, const QString& empty) {
  auto* layout = new QHBoxLayout(&window);
  auto* list = new SuperListBox;
  list->setEmptyText(empty);
  list->setFixedWidth(150);
  layout->addWidget(list);
  layout->addWidget(new QWidget, 1);
}

// A page's list of sections (at most `sectionWidth` wide, short names, under `heading`) sharing
// the page with a list whose text is cut.
void WindowFitSectionsBeside(QWidget& window, int sectionWidth, const QString& heading = QString()) {
  auto* layout = new QHBoxLayout(&window);
  auto* column = new QVBoxLayout;
  if (!heading.isEmpty()) column->addWidget(new QLabel(heading));
  auto* sections = new QListWidget;
  sections->addItems({QStringLiteral("Setup"), QStringLiteral("Ports")});
  sections->setMinimumWidth(60);
  sections->setMaximumWidth(sectionWidth);
  column->addWidget(sections);
  layout->addLayout(column, 1);
  auto* list = new QTreeWidget;
  list->setHeaderHidden(true);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->addTopLevelItem(new QTreeWidgetItem({QStringLiteral("496 Unpatched Channels in the second universe")}));
  layout->addWidget(list, 1);
}

// Draws a row's text as the lines its item holds (Qt::UserRole), one under the other, as a list
// that wraps its rows' texts itself does.
class WindowFitLinesDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return QSize(option.rect.width(), int(index.data(Qt::UserRole).toStringList().size() + 1) *
                                          option.fontMetrics.height());
  }
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    int top = option.rect.top() + option.fontMetrics.ascent();
    for (const QString& line : index.data(Qt::UserRole).toStringList()) {
      painter->drawText(QPoint(option.rect.left() + 4, top), line);
      top += option.fontMetrics.height();
    }
  }
};

// Draws a cell's text as a line printed in runs: its parts (between ", "), each a label ("Name: ")
// and its value, one after the other while each fits whole, then the mark " …" apart when the line
// leaves parts out. `labelStays`: a part's label is drawn though its value has no room (the mark
// stands for the value).
class WindowFitPartsDelegate : public QStyledItemDelegate {
 public:
  WindowFitPartsDelegate(bool labelStays, QObject* parent) : QStyledItemDelegate(parent), mLabelStays(labelStays) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QRect room = option.rect.adjusted(4, 0, -4, 0);
    const QFontMetrics& metrics = option.fontMetrics;
    const int mark = metrics.horizontalAdvance(QStringLiteral(" …"));
    const int baseline = option.rect.top() + metrics.ascent();
    painter->save();
    painter->setClipRect(option.rect);
    int x = room.left();
    const QStringList parts = index.data().toString().split(QStringLiteral(", "));
    for (qsizetype at = 0; at < parts.size(); ++at) {
      const QString part = (at > 0 ? QStringLiteral(", ") : QString()) + parts[at];
      const qsizetype colon = part.indexOf(QStringLiteral(": "));
      const QString label = colon < 0 ? QString() : part.left(colon + 2);
      const bool last = at + 1 == parts.size();
      if (x + metrics.horizontalAdvance(part) + (last ? 0 : mark) <= room.right()) {
        painter->drawText(QPoint(x, baseline), part);
        x += metrics.horizontalAdvance(part);
        continue;
      }
      if (mLabelStays && !label.isEmpty() && x + metrics.horizontalAdvance(label) + mark <= room.right()) {
        painter->drawText(QPoint(x, baseline), label);
        x += metrics.horizontalAdvance(label);
      }
      painter->drawText(QPoint(x, baseline), QStringLiteral(" …"));
      break;
    }
    painter->restore();
  }

 private:
  bool mLabelStays = false;
};

// A list of one row showing `whole` as the lines `lines`.
void WindowFitLinesList(QWidget& window, const QString& whole, const QStringList& lines) {
  auto* layout = new QVBoxLayout(&window);
  auto* list = new QListWidget;
  list->setItemDelegate(new WindowFitLinesDelegate(list));
  auto* row = new QListWidgetItem(whole, list);
  row->setData(Qt::UserRole, lines);
  layout->addWidget(list);
}

// A name cut to its first six letters beside a list of at most `listWidth` whose least is 60 px;
// or beside a column holding the list with a row under it, as a window's navigation is beside its
// pages: the list's width is its column's, not the name's page's.
void WindowFitNameBesideList(QWidget& window, int listWidth, const QString& name, bool inColumn = false) {
  auto* layout = new QHBoxLayout(&window);
  auto* list = new QListWidget;
  list->addItem(QStringLiteral("Plugin"));
  list->setMinimumWidth(60);
  list->setMaximumWidth(listWidth);
  if (inColumn) {
    auto* column = new QWidget;
    auto* rows = new QVBoxLayout(column);
    rows->addWidget(list, 1);
    rows->addWidget(new QLabel(QStringLiteral("Online")));
    layout->addWidget(column, 1);
  } else {
    layout->addWidget(list, 1);
  }
  auto* label = new ElidingLabel(name);
  label->setFixedWidth(label->fontMetrics().horizontalAdvance(name.left(6) + QChar(0x2026)) + 2);
  layout->addWidget(label);
  layout->addStretch(1);
}
}  // namespace
// The runs of a line as drawn and what the judge of a cut found in them, for a failure's message.
QString WindowFitJudged(const QList<WindowFit::DrawnText>& runs, const QString& found) {
  QStringList texts;
  for (const WindowFit::DrawnText& run : runs) texts << run.text;
  return QStringLiteral("drawn as '%1': %2")
      .arg(texts.join(QStringLiteral("' '")), found.isEmpty() ? QStringLiteral("no problem seen") : found);
}

// No problem where none is `expected`; else the one problem, which says what `expected` says.
void WindowFitCompare(const QStringList& problems, const QString& expected) {
  if (expected.isEmpty()) {
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
  } else {
    QVERIFY2(problems.size() == 1, qPrintable(problems.join(QLatin1Char('\n'))));
    QVERIFY2(problems.first().contains(expected), qPrintable(problems.first()));
  }
}

Q_DECLARE_METATYPE(WindowFitBuilder)

class WindowFitTest : public QObject {
  Q_OBJECT

 private slots:
  void seesMisfits_data() {
    QTest::addColumn<WindowFitBuilder>("build");
    QTest::addColumn<QString>("expected");
    QTest::newRow("laid out") << WindowFitBuilder([](QWidget& window) {
      auto* layout = new QVBoxLayout(&window);
      layout->addWidget(new QLabel(QStringLiteral("Automatically check for:")));
      auto* wrapped = new QLabel(QString(QStringLiteral("A long explanation that wraps. ")).repeated(12));
      wrapped->setWordWrap(true);
      layout->addWidget(wrapped);
      layout->addWidget(new QCheckBox(QStringLiteral("New versions")));
      layout->addWidget(new QGroupBox(QStringLiteral("Updates")));
      layout->addWidget(new QPushButton(QStringLiteral("Apply")));
    }) << QString();
    QTest::newRow("child outside") << WindowFitBuilder([](QWidget& window) {
      auto* child = new QWidget(&window);
      child->setGeometry(300, 10, 200, 20);
    }) << QStringLiteral("reaches outside its parent");
    QTest::newRow("label cut") << WindowFitBuilder([](QWidget& window) {
      auto* label = new QLabel(QStringLiteral("Automatically check for:"), &window);
      label->setGeometry(0, 0, 40, 30);
    }) << QStringLiteral("its text needs");
    QTest::newRow("label elided") << WindowFitBuilder([](QWidget& window) {
      auto* label = new QLabel(QStringLiteral("Automatically…"), &window);
      label->setGeometry(0, 0, 40, 30);
    }) << QString();
    // A meter laid over the cell of its level text: the text fits its cell but cannot be read.
    QTest::newRow("label covered by a neighbour") << WindowFitBuilder([](QWidget& window) {
      auto* grid = new QGridLayout(&window);
      auto* meter = new QFrame;
      meter->setFrameShape(QFrame::Box);
      grid->addWidget(meter, 0, 0, 1, 2);
      grid->addWidget(new QLabel(QStringLiteral("-5.0 dBFS")), 0, 1);
    }) << QStringLiteral("covers");
    QTest::newRow("wrapped label too low") << WindowFitBuilder([](QWidget& window) {
      auto* label = new QLabel(QString(QStringLiteral("A long explanation that wraps. ")).repeated(8), &window);
      label->setWordWrap(true);
      label->setGeometry(0, 0, 200, 20);
    }) << QStringLiteral("wrapped text needs");
    // A word wider than its wrapping label runs past its edge: wrapping breaks between words only.
    QTest::newRow("wrapped label's word cut") << WindowFitBuilder([](QWidget& window) {
      auto* label = new QLabel(QStringLiteral("WeatherForecastForStations"), &window);
      label->setWordWrap(true);
      label->setGeometry(0, 0, 60, 60);
    }) << QStringLiteral("its word 'WeatherForecastForStations' needs");
    QTest::newRow("button cut") << WindowFitBuilder([](QWidget& window) {
      auto* button = new QPushButton(QStringLiteral("Remove Selected Items"), &window);
      button->setGeometry(0, 0, 60, 30);
    }) << QStringLiteral("its text needs");
    QTest::newRow("check box cut") << WindowFitBuilder([](QWidget& window) {
      auto* box = new QCheckBox(QStringLiteral("Check for new firmware"), &window);
      box->setGeometry(0, 0, 60, 30);
    }) << QStringLiteral("its text needs");
    QTest::newRow("group title cut") << WindowFitBuilder([](QWidget& window) {
      auto* box = new QGroupBox(QStringLiteral("Automatic updates of everything"), &window);
      box->setGeometry(0, 0, 60, 60);
    }) << QStringLiteral("its title needs");
    QTest::newRow("scroll area cannot reach") << WindowFitBuilder([](QWidget& window) {
      auto* area = new QScrollArea(&window);
      area->setGeometry(0, 0, 200, 100);
      area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      auto* content = new QWidget;
      content->resize(500, 50);
      area->setWidget(content);
    }) << QStringLiteral("wider than its view");
    QTest::newRow("scroll area scrolls down") << WindowFitBuilder([](QWidget& window) {
      auto* area = new QScrollArea(&window);
      area->setGeometry(0, 0, 200, 100);
      auto* content = new QWidget;
      content->resize(150, 500);
      area->setWidget(content);
    }) << QString();
    // A page wider than its view: what lies past its edge is behind a sideways scroll bar.
    QTest::newRow("scroll area scrolls sideways") << WindowFitBuilder([](QWidget& window) {
      auto* area = new QScrollArea(&window);
      area->setGeometry(0, 0, 200, 100);
      area->setWidgetResizable(true);
      auto* content = new QWidget;
      content->setMinimumWidth(500);
      area->setWidget(content);
    }) << QStringLiteral("it scrolls sideways");
    // The editors' property areas: a canvas beside a bar of its own.
    QTest::newRow("canvas scrolls") << WindowFitBuilder([](QWidget& window) {
      auto* container = new ScrollContainer(&window);
      container->setGeometry(0, 0, 200, 100);
      container->EmbedPanel(WindowFitTallPanel(), 0, 0, true);
    }) << QString();
    QTest::newRow("canvas cannot reach") << WindowFitBuilder([](QWidget& window) {
      auto* container = new ScrollContainer(&window);
      container->setGeometry(0, 0, 200, 100);
      container->EmbedPanel(WindowFitTallPanel(), 0, 0, true);
      container->setScrollBarVisible(false);
    }) << QStringLiteral("cannot scroll to it");
    // Item views: a cut cell text is a fault only while the view or the window has the room for it.
    QTest::newRow("column cut beside unused width")
        << WindowFitBuilder([](QWidget& window) { WindowFitNameList(window, 40); })
        << QStringLiteral("row 0 column 0 shows '");
    // Cut in its middle (a file's name keeping its ending), a name is as cut as at its end.
    QTest::newRow("column cut in its middle beside unused width") << WindowFitBuilder([](QWidget& window) {
      WindowFitNameList(window, 80)->setTextElideMode(Qt::ElideMiddle);
    }) << QStringLiteral("row 0 column 0 shows '");
    QTest::newRow("column cut in a full view") << WindowFitBuilder([](QWidget& window) {
      QTreeWidget* list = WindowFitNameList(window, 40);
      list->topLevelItem(0)->setText(1,
                                     QStringLiteral("A long text that fills the rest of the list, and more, and more"));
      list->header()->setStretchLastSection(true);
      list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }) << QString();
    // Cut to its mark alone, a cell says nothing of what it holds, though the view has no room.
    QTest::newRow("cell cut to its mark alone in a full view") << WindowFitBuilder([](QWidget& window) {
      QTreeWidget* list = WindowFitNameList(window, 40);
      // Its branch's room leaves the name a mark's width.
      list->setRootIsDecorated(true);
      list->topLevelItem(0)->setText(1,
                                     QStringLiteral("A long text that fills the rest of the list, and more, and more"));
      list->header()->setStretchLastSection(true);
      list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }) << QStringLiteral("shows nothing but");
    // The mark drawn apart after the whole parts its line shows ends that line: the cell says what
    // it holds. A label drawn whole beside the mark its value was cut to says nothing of the value.
    for (const bool labelStays : {false, true})
      QTest::newRow(labelStays ? "label whole beside its value cut to the mark in a full view"
                               : "line ending in its mark drawn apart in a full view")
          << WindowFitBuilder([labelStays](QWidget& window) {
               QTreeWidget* list = WindowFitNameList(window, 40);
               list->setItemDelegateForColumn(1, new WindowFitPartsDelegate(labelStays, list));
               list->topLevelItem(0)->setText(
                   1, QStringLiteral("Ch: 1, Cmd: On, Universe: ") + QStringLiteral("1-170 ").repeated(60).trimmed());
               list->header()->setStretchLastSection(true);
               list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
             })
          << (labelStays ? QStringLiteral("shows nothing but") : QString());
    // A column of its own width holds room beyond its short texts and heading as a stretching one
    // does; and the room of several columns, each too little alone, is room together.
    QTest::newRow("column cut beside a wide column of short texts") << WindowFitBuilder([](QWidget& window) {
      QTreeWidget* list = WindowFitNameList(window, 40);
      list->setColumnWidth(1, 400);
      list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }) << QStringLiteral("row 0 column 0 shows '");
    QTest::newRow("column cut beside columns with a little room each")
        << WindowFitBuilder([](QWidget& window) { WindowFitRoomInEveryColumn(window, 20); })
        << QStringLiteral("row 0 column 0 shows '");
    QTest::newRow("column cut beside full columns")
        << WindowFitBuilder([](QWidget& window) { WindowFitRoomInEveryColumn(window, 0); }) << QString();
    QTest::newRow("column whole") << WindowFitBuilder([](QWidget& window) { WindowFitNameList(window, 250); })
                                  << QString();
    // A column that stretches to the view's edge holds the room a cut column beside it needs.
    QTest::newRow("column cut beside a roomy stretching one")
        << WindowFitBuilder([](QWidget& window) { WindowFitStretchedList(window, 40, QStringLiteral("1")); })
        << QStringLiteral("row 0 column 0 shows '");
    QTest::newRow("column cut beside a full stretching one") << WindowFitBuilder([](QWidget& window) {
      WindowFitStretchedList(window, 40, QStringLiteral("A long text that fills the rest of the list, and more, and more"));
    }) << QString();
    // A text that runs past its cell stands in its cell's column, however far it runs.
    QTest::newRow("text running past its cell beside a roomy stretching one")
        << WindowFitBuilder([](QWidget& window) {
             WindowFitStretchedList(window, 40, QStringLiteral("1"));
             auto* list = window.findChild<QTreeWidget*>();
             list->setTextElideMode(Qt::ElideNone);
             list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
           })
        << QStringLiteral("row 0 column 0 shows 'Front of House Left'");
    // Without room, a text runs past its cell's edge only where the view scrolls to it: cut
    // there, it ends in "…".
    QTest::newRow("text running past the list's edge") << WindowFitBuilder([](QWidget& window) {
      auto* layout = new QVBoxLayout(&window);
      auto* list = new QListWidget;
      list->setTextElideMode(Qt::ElideNone);
      list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      list->addItem(QStringLiteral("A long text that runs on past the list's edge, and more, and more, and more"));
      layout->addWidget(list);
    }) << QStringLiteral("cut at its cell's edge");
    // A middle column cut beside a roomy stretching one is reported; beside a stretching column
    // that cuts its own text it is not, and that column has no room of its own to give.
    QTest::newRow("middle column cut beside a roomy stretching one")
        << WindowFitBuilder([](QWidget& window) { WindowFitThreeColumns(window, 150, QStringLiteral("1")); })
        << QStringLiteral("row 0 column 1 shows '");
    QTest::newRow("middle column cut beside a full stretching one") << WindowFitBuilder([](QWidget& window) {
      WindowFitThreeColumns(window, 150, QStringLiteral("A long text that fills the rest of the list, and more, and more"));
    }) << QString();
    // The sort indicator takes its room from the heading it marks.
    QTest::newRow("heading cut by its sort indicator")
        << WindowFitBuilder([](QWidget& window) { WindowFitSortedList(window, false, true, false); })
        << QStringLiteral("heading 'Number' needs");
    QTest::newRow("pressable heading without room for the indicator")
        << WindowFitBuilder([](QWidget& window) { WindowFitSortedList(window, false, false, true); })
        << QStringLiteral("heading 'Number' needs");
    // The program's list too narrow for every heading beside the indicator: only the one it stands
    // on needs the indicator's room (the list moves that room with it), and the list scrolls
    // sideways for none of theirs (a plain list: seesPlainHeadingsCutByTheIndicator).
    QTest::newRow("narrow list's pressable headings without room for the indicator")
        << WindowFitBuilder([](QWidget& window) { WindowFitNarrowSortedList(window, true, true); }) << QString();
    QTest::newRow("narrow list's sorted heading without room for the indicator")
        << WindowFitBuilder([](QWidget& window) { WindowFitNarrowSortedList(window, false, true); })
        << QStringLiteral("heading 'Variable' needs");

    // The program's list's heading cut by the view's edge shows "…" there.
    QTest::newRow("the program's heading past the view's edge")
        << WindowFitBuilder([](QWidget& window) { WindowFitHeadingPastTheEdge(window); }) << QString();
    QTest::newRow("heading beside its sort indicator")
        << WindowFitBuilder([](QWidget& window) { WindowFitSortedList(window, true, true, true); }) << QString();
    QTest::newRow("unpressable heading without its indicator")
        << WindowFitBuilder([](QWidget& window) { WindowFitSortedList(window, false, false, false); }) << QString();
    QTest::newRow("drawn column cut beside a roomy one")
        << WindowFitBuilder([](QWidget& window) { WindowFitOwnColumns(window, 300); }) << QStringLiteral("shows 'P");
    QTest::newRow("drawn column cut beside a full one")
        << WindowFitBuilder([](QWidget& window) { WindowFitOwnColumns(window, 60); }) << QString();
    QTest::newRow("list held narrow beside a free page") << WindowFitBuilder([](QWidget& window) {
      auto* layout = new QHBoxLayout(&window);
      auto* list = new QListWidget;
      list->setTextElideMode(Qt::ElideRight);
      list->addItem(QStringLiteral("Ports/Modules"));
      list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      list->setMaximumWidth(60);
      layout->addWidget(list);
      layout->addWidget(new QWidget, 1);
    }) << QStringLiteral("window beside it");
    // A sideways scroll bar is for what lies past the view's edge: cells or headings.
    QTest::newRow("empty list scrolls sideways")
        << WindowFitBuilder([](QWidget& window) { WindowFitWideColumns(window, 150, QString(), QStringLiteral("Note"), false); })
        << QStringLiteral("nothing it draws lies past its edge");
    QTest::newRow("list scrolls sideways to a text past its edge") << WindowFitBuilder([](QWidget& window) {
      WindowFitWideColumns(window, 150, QStringLiteral("A note that runs on past the list's edge, and more"), QStringLiteral("Note"), true);
    }) << QString();
    QTest::newRow("empty list scrolls sideways to a heading") << WindowFitBuilder([](QWidget& window) {
      WindowFitWideColumns(window, 150, QString(), QStringLiteral("A heading that runs on past the edge"), false);
    }) << QString();
    // An empty list's banner says what to do where it reads whole.
    QTest::newRow("banner squeezed beside a pane") << WindowFitBuilder([](QWidget& window) {
      WindowFitBannerBeside(window, QStringLiteral("No plugins are installed. Drop a plugin package or a plugin folder "
                                                   "here, or press + to add one."));
    }) << QStringLiteral("empty-list text runs to");
    QTest::newRow("short banner beside a pane")
        << WindowFitBuilder([](QWidget& window) { WindowFitBannerBeside(window, QStringLiteral("No plugins.")); })
        << QString();
    // A cut text beside room: an empty cell of its row, room for a few more letters in a stretching
    // column, a list beside the view wider than its texts.
    QTest::newRow("text cut beside an empty cell")
        << WindowFitBuilder([](QWidget& window) { WindowFitPatchList(window, QString()); })
        << QStringLiteral("row 0 column 2 shows '");
    QTest::newRow("line across the cells cut")
        << WindowFitBuilder([](QWidget& window) { WindowFitSectionedList(window, QStringLiteral("Universe 1 (Stage)   (512 Channels, 1 thru 512), and more")); })
        << QStringLiteral("shows the line '");
    QTest::newRow("line across the cells whole")
        << WindowFitBuilder([](QWidget& window) { WindowFitSectionedList(window, QStringLiteral("Universe 1 (Stage)")); })
        << QString();
    QTest::newRow("text cut beside a full cell")
        << WindowFitBuilder([](QWidget& window) { WindowFitPatchList(window, QStringLiteral("Front wash")); })
        << QString();
    QTest::newRow("column cut beside a stretching one with room for a few letters") << WindowFitBuilder([](QWidget& window) {
      WindowFitStretchedList(window, 40, QStringLiteral("A text that leaves some room at its end"));
    }) << QStringLiteral("row 0 column 0 shows '");
    QTest::newRow("text cut beside a roomy list of sections")
        << WindowFitBuilder([](QWidget& window) { WindowFitSectionsBeside(window, 200); })
        << QStringLiteral("window beside it");
    QTest::newRow("text cut beside a list of sections as wide as its heading")
        << WindowFitBuilder([](QWidget& window) {
             WindowFitSectionsBeside(window, 200, QStringLiteral("The sections of this page, all of them"));
           })
        << QStringLiteral("a list of one column cuts '496 Unpatched");
    // Even with no room beside it, a list of one column keeps its words: its rows wrap.
    QTest::newRow("text cut beside a list of sections as wide as it needs")
        << WindowFitBuilder([](QWidget& window) { WindowFitSectionsBeside(window, 60); })
        << QStringLiteral("a list of one column cuts '496 Unpatched");
    // A label that cuts a text which could wrap, as a one-word name (which cannot) is not.
    QTest::newRow("label cut though it could wrap") << WindowFitBuilder([](QWidget& window) {
      auto* layout = new QVBoxLayout(&window);
      const QString whole = QStringLiteral("https://weather-plugins.example.com/forecast");
      auto* label = new QLabel(whole.left(12) + QChar(0x2026));
      label->setToolTip(whole);
      label->setMaximumWidth(label->sizeHint().width());
      layout->addWidget(label);
    }) << QStringLiteral("though it can wrap");
    QTest::newRow("one word cut with its whole in the tip") << WindowFitBuilder([](QWidget& window) {
      auto* layout = new QVBoxLayout(&window);
      const QString whole = QStringLiteral("WeatherForecastForStationsEverywhere");
      auto* label = new QLabel(whole.left(12) + QChar(0x2026));
      label->setToolTip(whole);
      label->setMaximumWidth(label->sizeHint().width());
      layout->addWidget(label);
    }) << QString();
    // A framed count whose text runs up to its frame's far end, and one clear of it as of its start.
    for (const bool clear : {false, true})
      QTest::newRow(clear ? "framed label clear of its frame" : "framed label up to its frame")
          << WindowFitBuilder([clear](QWidget& window) {
               auto* label = new QLabel(QStringLiteral("1 plugin"), &window);
               label->setFrameShape(QFrame::StyledPanel);
               label->setIndent(6);
               label->setGeometry(0, 0, label->sizeHint().width() + (clear ? label->indent() : 0), 30);
             })
          << (clear ? QString() : QStringLiteral("its text needs"));
    // A name cut beside a list that could be narrower, and beside one at its least.
    const QString name = QStringLiteral("WeatherForecastForStations");
    QTest::newRow("name cut beside a list wider than its least")
        << WindowFitBuilder([name](QWidget& window) { WindowFitNameBesideList(window, 300, name); })
        << QStringLiteral("while a list beside it takes");
    QTest::newRow("name cut beside a list at its least")
        << WindowFitBuilder([name](QWidget& window) { WindowFitNameBesideList(window, 60, name); }) << QString();
    QTest::newRow("name cut beside a column holding a wide list")
        << WindowFitBuilder([name](QWidget& window) { WindowFitNameBesideList(window, 300, name, true); }) << QString();
    // A row's text broken over lines inside a word (of letters, or letters and digits), and
    // between words: of a camel-case name, or between the letters of a script written without blanks.
    const QString plugin = QStringLiteral("天気予報ステーション用プラグイン");
    const QList<std::tuple<const char*, QString, QStringList, bool>> breaks = {
        {"cell broken inside a word",
         name,
         {QStringLiteral("WeatherFo"), QStringLiteral("recastForS"), QStringLiteral("tations")},
         true},
        {"cell broken between words", name, {QStringLiteral("WeatherForecast"), QStringLiteral("ForStations")}, false},
        {"cell broken between letters of kana",
         plugin,
         {QStringLiteral("天気予報ステーション用プ"), QStringLiteral("ラグイン")},
         false},
        {"cell broken inside a Latin word among kana",
         QStringLiteral("天気予報Forecastプラグイン"),
         {QStringLiteral("天気予報Fore"), QStringLiteral("castプラグイン")},
         true},
        {"cell broken beside a digit inside a word",
         QStringLiteral("Plugin2024Edition"),
         {QStringLiteral("Plugin20"), QStringLiteral("24Edition")},
         true}};
    for (const auto& [row, whole, lines, broken] : breaks)
      QTest::newRow(row) << WindowFitBuilder([whole = whole, lines = lines](QWidget& window) {
        WindowFitLinesList(window, whole, lines);
      }) << (broken ? QStringLiteral("inside a word") : QString());
    // Tabs whose names the bar cuts, where one that scrolls keeps them whole.
    for (const bool scrolls : {false, true}) {
      QTest::newRow(scrolls ? "tabs scrolled whole" : "tabs cut") << WindowFitBuilder([scrolls](QWidget& window) {
        auto* layout = new QVBoxLayout(&window);
        auto* tabs = new QTabBar;
        for (const char* name : {"Overview", "Instances", "Information", "Code"}) tabs->addTab(QString::fromLatin1(name));
        tabs->setElideMode(scrolls ? Qt::ElideNone : Qt::ElideRight);
        tabs->setUsesScrollButtons(scrolls);
        tabs->setMaximumWidth(tabs->sizeHint().width() / 2);
        layout->addWidget(tabs);
        layout->addStretch(1);
      }) << (scrolls ? QString() : QStringLiteral("its tabs are cut with \"…\""));
    }
    // A column heading draws no cut mark: narrower than its widest line, it is sliced.
    const QList<std::tuple<const char*, QString, int, bool>> headings = {
        {"heading sliced", QStringLiteral("Function"), -1, true},
        {"heading's longer line sliced", QStringLiteral("Name/\\nChannels"), -1, true},
        {"heading whole", QStringLiteral("Function"), 0, false},
        {"two-line heading whole", QStringLiteral("Name/\\nChannels"), 0, false}};
    for (const auto& [row, text, spare, sliced] : headings)
      QTest::newRow(row) << WindowFitBuilder([text = text, spare = spare](QWidget& window) {
        auto* heading = new HeadingLabel(&window);
        heading->setLabel(text);
        heading->setGeometry(0, 0, heading->LinesWidth() + spare, 40);
      }) << (sliced ? QStringLiteral("its heading needs") : QString());
    QTest::newRow("toolbar extension") << WindowFitBuilder([](QWidget& window) {
      auto* layout = new QVBoxLayout(&window);
      auto* bar = new QToolBar;
      bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
      for (int item = 0; item < 20; ++item) bar->addAction(QStringLiteral("Action %1").arg(item));
      layout->addWidget(bar);
    }) << QStringLiteral("extension button");
  }
  void seesMisfits() {
    QFETCH(WindowFitBuilder, build);
    QFETCH(QString, expected);
    QWidget window;
    build(window);
    const QStringList problems = WindowFit::ShowAndCheck(window, QSize(400, 300));
    WindowFitCompare(problems, expected);
  }

  // A heading whose section runs past the view's edge, at its right, past its left edge while the
  // list is scrolled sideways, and past its left edge where the application is laid out right to
  // left: the program's header ends it in "…" where the user sees it end, and where the heading
  // reads to its end (a Latin one at its right, a Hebrew one at its left, however the view is laid
  // out); a plain header slices it through a letter at the edge, which the check sees.
  void seesHeadingsCutByTheViewsEdge_data() {
    QTest::addColumn<bool>("programHeader");
    QTest::addColumn<int>("scrolled");
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("expected");
    const QString cut = QStringLiteral("cut there without \"…\"");
    const QString latin = QStringLiteral("Fixture Profile and its Mode");
    const QString hebrew = QStringLiteral("\u05E4\u05E8\u05D5\u05E4\u05D9\u05DC \u05D4\u05D2\u05D5\u05E3 "
                                          "\u05D5\u05D4\u05DE\u05E6\u05D1 \u05E9\u05DC\u05D5");
    for (const bool program : {true, false}) {
      const char* header = program ? "program's header" : "plain header";
      const QString expected = program ? QString() : cut;
      QTest::newRow(qPrintable(QStringLiteral("%1, right edge").arg(header)))
          << program << 0 << false << latin << expected;
      QTest::newRow(qPrintable(QStringLiteral("%1, scrolled past the left edge").arg(header)))
          << program << 180 << false << latin << expected;
      QTest::newRow(qPrintable(QStringLiteral("%1, right to left").arg(header)))
          << program << 0 << true << latin << expected;
    }
    QTest::newRow("program's header, a Hebrew heading at the right edge") << true << 0 << false << hebrew << QString();
    QTest::newRow("program's header, a Hebrew heading right to left") << true << 0 << true << hebrew << QString();
  }
  void seesHeadingsCutByTheViewsEdge() {
    QFETCH(bool, programHeader);
    QFETCH(int, scrolled);
    QFETCH(bool, rightToLeft);
    QFETCH(QString, heading);
    QFETCH(QString, expected);
    struct Direction {
      ~Direction() { QApplication::setLayoutDirection(Qt::LeftToRight); }
    } direction;
    if (rightToLeft) QApplication::setLayoutDirection(Qt::RightToLeft);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* list = programHeader ? WindowFitProgramTree() : new QTreeWidget;
    list->setColumnCount(3);
    list->setHeaderLabels({QStringLiteral("Fixture"), QStringLiteral("Name"), heading});
    list->setHorizontalScrollBarPolicy(scrolled > 0 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    list->header()->setStretchLastSection(false);
    for (const auto& [column, width] : {std::pair(0, 150), std::pair(1, 150), std::pair(2, 300)})
      list->setColumnWidth(column, width);
    layout->addWidget(list);
    window.resize(400, 300);
    window.show();
    WindowFit::Settle(window);
    list->horizontalScrollBar()->setValue(scrolled);
    QCOMPARE(list->horizontalScrollBar()->value(), scrolled);
    const QStringList problems = WindowFit::ShowAndCheck(window, QSize(400, 300));
    WindowFit::SavePicture(window, QStringLiteral("headings-at-the-edge-%1").arg(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')).remove(QLatin1Char(','))));
    WindowFitCompare(problems, expected);
  }

  // A plain list keeps its widths wherever the user sorts: in one too narrow for every heading
  // beside the sort indicator, each pressable heading without the indicator's room is cut once
  // the list is sorted by it.
  void seesPlainHeadingsCutByTheIndicator() {
    QWidget window;
    WindowFitNarrowSortedList(window, true, false);
    const QStringList problems = WindowFit::ShowAndCheck(window, QSize(400, 300));
    const QString all = problems.join(QLatin1Char('\n'));
    QVERIFY2(problems.size() == 3, qPrintable(all));
    for (const QString& heading :
         {QStringLiteral("Default Value"), QStringLiteral("Current Value"), QStringLiteral("Non-Volatile")})
      QVERIFY2(all.contains(QStringLiteral("heading '") + heading + QStringLiteral("' needs")), qPrintable(all));
  }

  // A window whose minimum size is larger than the size asked for says so.
  void seesWindowTooLarge() {
    QWidget window;
    window.setMinimumSize(900, 700);
    const QStringList problems = WindowFit::ShowAndCheck(window, QSize(800, 600));
    QCOMPARE(problems.size(), 1);
    QVERIFY2(problems.first().contains(QStringLiteral("cannot be made")), qPrintable(problems.first()));
  }

  // A window stands on its screen: its frame within the available area, and its minimum with the
  // frame no larger than the area.
  void seesWindowOffScreen_data() {
    QTest::addColumn<QSize>("least");
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QString>("expected");
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QTest::newRow("on the screen") << QSize(200, 100) << QRect(area.topLeft() + QPoint(10, 10), QSize(300, 200))
                                   << QString();
    QTest::newRow("filling the screen") << QSize(200, 100) << area << QString();
    QTest::newRow("below the screen's edge")
        << QSize(200, 100) << QRect(area.bottomLeft() - QPoint(0, 100), QSize(300, 200))
        << QStringLiteral("outside its screen");
    QTest::newRow("right of the screen's edge")
        << QSize(200, 100) << QRect(area.topRight() - QPoint(100, 0), QSize(300, 200))
        << QStringLiteral("outside its screen");
    QTest::newRow("minimum as large as the screen")
        << area.size() << QRect(area.topLeft(), QSize(300, 200)) << QStringLiteral("asks for a minimum of");
  }
  void seesWindowOffScreen() {
    QFETCH(QSize, least);
    QFETCH(QRect, frame);
    QFETCH(QString, expected);
    QWidget window;
    window.show();
    QVERIFY(EventLoopWait::WindowExposed(&window));
    const QMargins margins = window.windowHandle()->frameMargins();
    window.setMinimumSize(least);
    window.setGeometry(frame.marginsRemoved(margins));
    WindowFit::Settle(window);
    const QStringList problems = WindowFit::OnScreenProblems(window);
    if (expected.isEmpty()) {
      QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    } else {
      QVERIFY2(!problems.isEmpty() && problems.join(QLatin1Char('\n')).contains(expected),
               qPrintable(problems.join(QLatin1Char('\n'))));
    }
  }

  // A cut is judged exactly: whole where the text fits, else its longest start with "…", between
  // graphemes, the spaces before the mark dropped. Spaces dropped at the text's end lose nothing;
  // a word dropped after a space that the room holds is a cut short, and a no-break space is a
  // letter the cut keeps.
  void judgesACut_data() {
    QTest::addColumn<QString>("whole");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("roomOf");  // the room is this text's width, plus `extra` pixels
    QTest::addColumn<int>("extra");
    QTest::addColumn<bool>("problem");
    const QString e(QChar(0x2026));
    const QString marked = QStringLiteral("ba\u1AB0cd");  // a mark the font lacks, drawn with room
    QTest::newRow("whole, fitting") << "Front wash" << "Front wash" << "Front wash" << 0 << false;
    QTest::newRow("cut, though it fits") << "Front wash" << QString("Front w" + e) << "Front wash" << 0 << true;
    QTest::newRow("the longest start") << "Front wash" << QString("Front w" + e) << QString("Front w" + e) << 0 << false;
    QTest::newRow("a letter short") << "Front wash" << QString("Front " + e) << QString("Front w" + e) << 0 << true;
    QTest::newRow("only trailing spaces dropped")
        << "Front     " << QString("Front" + e) << QString("Front" + e) << 0 << false;
    QTest::newRow("a word after a space dropped")
        << "Front wash" << QString("Front" + e) << QString("Front w" + e) << 0 << true;
    QTest::newRow("a word after spaces, not held")
        << "Front   wash" << QString("Front" + e) << QString("Front   w" + e) << -1 << false;
    QTest::newRow("a space kept before the mark")
        << "Front wash" << QString("Front " + e) << QString("Front " + e) << 0 << true;
    QTest::newRow("a no-break space dropped that fits")
        << "Front\u00A0wash" << QString("Front" + e) << QString("Front\u00A0" + e) << 0 << true;
    QTest::newRow("a no-break space kept") << "Front\u00A0wash" << QString("Front\u00A0" + e)
                                           << QString("Front\u00A0" + e) << 0 << false;
    QTest::newRow("a letter parted from its mark") << marked << QString("ba" + e) << QString("ba" + e) << 0 << true;
    // Where a font draws the mark with no room, the letter and its mark fit where the letter does.
    const QFontMetrics metrics{QFont(QStringLiteral("DejaVu Sans"))};
    if (metrics.horizontalAdvance(marked.left(3)) > metrics.horizontalAdvance(marked.left(2)))
      QTest::newRow("a letter cut with its mark") << marked << QString("b" + e) << QString("ba" + e) << 0 << false;
    QTest::newRow("a letter with its mark, held") << marked << QString("b" + e) << QString(marked.left(3) + e) << 0
                                                  << true;
    QTest::newRow("a lone mark where a letter fits") << "Front wash" << e << QString("F" + e) << 0 << true;
    QTest::newRow("past the room") << "Front wash" << QString("Front w" + e) << QString("Front w" + e) << -1 << true;
    QTest::newRow("not a start") << "Front wash" << QString("Back" + e) << QString("Front w" + e) << 0 << true;
  }
  void judgesACut() {
    QFETCH(QString, whole);
    QFETCH(QString, shown);
    QFETCH(QString, roomOf);
    QFETCH(int, extra);
    QFETCH(bool, problem);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(14);
    const qint64 room = QFontMetrics(font).horizontalAdvance(roomOf) + extra;
    const QString found = WindowFit::CutProblem(whole, {WindowFit::DrawnText{shown, {}, {}, font}}, room);
    QVERIFY2(found.isEmpty() != problem, qPrintable(found.isEmpty() ? QStringLiteral("no problem seen") : found));
  }

  // A cell's line as Qt draws it: in a run for each font it takes (CJK and math letters come from
  // fonts other than the Latin ones'), judged together. The line is drawn as one text, or in two
  // draws split at `split` letters with `gap` px between them (an owner drawing its parts; less
  // than none overlaps), drawn `backwards` (the second part first) or the first part drawn `twice`
  // at its place. A problem seen `tells` what it is (any problem when that is empty).
  void judgesTheRunsOfALine_data() {
    QTest::addColumn<QString>("whole");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("roomOf");
    QTest::addColumn<int>("split");
    QTest::addColumn<int>("gap");
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<bool>("twice");
    QTest::addColumn<bool>("problem");
    QTest::addColumn<QString>("tells");
    const QString e = QStringLiteral("\u2026");
    const QString cjk = QStringLiteral("舞台 Front wash");
    const QString cjkInside = QStringLiteral("Front 舞台袖 wash");
    const QString math = QStringLiteral("Front \U0001D49C wash");
    QTest::newRow("Latin and CJK, whole") << cjk << cjk << cjk << 0 << 0 << false << false << false << QString();
    QTest::newRow("Latin and CJK, the longest start")
        << cjk << QString("舞台 Front w" + e) << QString("舞台 Front w" + e) << 0 << 0 << false << false << false
        << QString();
    QTest::newRow("Latin and CJK, cut short") << cjk << QString("舞台 Fro" + e) << QString("舞台 Front w" + e) << 0 << 0
                                              << false << false << true << QString();
    QTest::newRow("cut inside the CJK") << cjkInside << QString("Front 舞台" + e) << QString("Front 舞台" + e) << 0 << 0
                                        << false << false << false << QString();
    QTest::newRow("Latin and CJK, not a start") << cjk << QString("舞台 Back" + e) << QString("舞台 Front w" + e) << 0
                                                << 0 << false << false << true << QString();
    QTest::newRow("Latin and a math letter, whole")
        << math << math << math << 0 << 0 << false << false << false << QString();
    QTest::newRow("drawn in two parts that meet")
        << cjk << cjk << cjk << 3 << 0 << false << false << false << QString();
    QTest::newRow("drawn in two parts apart")
        << cjk << cjk << QString(cjk + "    ") << 3 << 12 << false << false << true << QString("apart");
    QTest::newRow("parts given right first") << cjk << cjk << cjk << 3 << 0 << true << false << false << QString();
    QTest::newRow("cut, parts given right first") << cjk << QString("舞台 Front w" + e) << QString("舞台 Front w" + e)
                                                  << 3 << 0 << true << false << false << QString();
    QTest::newRow("parts overlap by 3 px") << cjk << cjk << cjk << 3 << -3 << false << false << true << QString("over");
    QTest::newRow("parts given right first overlap")
        << cjk << cjk << cjk << 3 << -3 << true << false << true << QString("over");
    QTest::newRow("drawn twice at one place")
        << cjk << cjk << cjk << 0 << 0 << false << true << true << QString("twice");
    QTest::newRow("cut drawn twice at one place") << cjk << QString("舞台 Front w" + e) << QString("舞台 Front w" + e)
                                                  << 0 << 0 << false << true << true << QString("twice");
  }
  void judgesTheRunsOfALine() {
    QFETCH(QString, whole);
    QFETCH(QString, shown);
    QFETCH(QString, roomOf);
    QFETCH(int, split);
    QFETCH(int, gap);
    QFETCH(bool, backwards);
    QFETCH(bool, twice);
    QFETCH(bool, problem);
    QFETCH(QString, tells);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(14);
    const QFontMetricsF metrics(font);
    const qint64 room = QFontMetrics(font).horizontalAdvance(roomOf);
    WindowFitLinePainter cell([&](QPainter& g) {
      g.setFont(font);
      g.setClipRect(QRectF(4, 0, qreal(room), 30));
      const QString first = shown.left(split ? split : shown.size());
      const auto drawSecond = [&] {
        if (split) g.drawText(QPointF(4 + metrics.horizontalAdvance(first) + gap, 20), shown.mid(split));
      };
      if (backwards) drawSecond();
      g.drawText(QPointF(4, 20), first);
      if (twice) g.drawText(QPointF(4, 20), first);
      if (!backwards) drawSecond();
    });
    cell.resize(int(room) + 40, 30);
    const QList<WindowFit::DrawnText> runs = WindowFit::DrawnTexts(cell);
    const QString found = WindowFit::CutProblem(whole, runs, room);
    QVERIFY2(found.isEmpty() != problem, qPrintable(WindowFitJudged(runs, found)));
    QVERIFY2(found.contains(tells), qPrintable(found));
  }

  // A line is read in reading order, and its runs stand across as the line laid out in its
  // direction puts them: a right-to-left part (Hebrew, with a number inside, which stands left of
  // the words before it) and a line laid out right to left (its "…" drawn left of a Latin name)
  // read as they are written, while on a left-to-right line a later run drawn left of an earlier
  // one, or a "…" anywhere but at the right end, is out of place; a cell of two lines reads line
  // after line, the blank it breaks at not drawn, and its second line holds the cut. Each of
  // `lines` is drawn one under the other, in the line's `rightToLeft` direction, its runs (parted by
  // "|") each drawn on from where the one before ends; a problem found `tells` what it is.
  void judgesReadingOrderAndLines_data() {
    QTest::addColumn<QString>("whole");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("roomOf");
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<QString>("tells");
    const QString e = QStringLiteral("\u2026");
    const QString hebrew = QStringLiteral("\u05D1\u05DE\u05D4 12 \u05E9\u05DE\u05D0\u05DC");
    const QString longer = hebrew + QStringLiteral(" \u05E7\u05D3\u05DE\u05D9");
    const QString cut = hebrew.left(9) + e;
    const QString sound;
    QTest::newRow("Hebrew with a number, whole") << hebrew << QStringList{hebrew} << hebrew << false << sound;
    QTest::newRow("Hebrew with a number, the longest start")
        << longer << QStringList{cut} << cut << false << sound;
    QTest::newRow("Hebrew with a number, cut short")
        << longer << QStringList{hebrew.left(8) + e} << cut << false << "cut short";
    QTest::newRow("Hebrew with a number, not a start")
        << longer << QStringList{QStringLiteral("12") + e} << cut << false << "not a start";
    QTest::newRow("Latin laid out right to left, whole")
        << "Front wash" << QStringList{"Front wash"} << "Front wash" << true << sound;
    QTest::newRow("Latin laid out right to left, the longest start")
        << "Front wash" << QStringList{"Front w" + e} << QString("Front w" + e) << true << sound;
    QTest::newRow("Latin laid out right to left, cut short")
        << "Front wash" << QStringList{"Fro" + e} << QString("Front w" + e) << true << "cut short";
    QTest::newRow("left to right, the runs in order")
        << "Front wash" << QStringList{"Front |wash"} << "Front wash" << false << sound;
    QTest::newRow("left to right, the later run drawn first")
        << "Front wash" << QStringList{"wash|Front "} << "Front wash" << false << "stands where";
    QTest::newRow("left to right, the mark drawn first")
        << "Front wash" << QStringList{e + "|Front w"} << QString("Front w" + e) << false << "stands where";
    QTest::newRow("left to right, the mark between two runs")
        << "Front wash" << QStringList{"Front |" + e + "|w"} << QString("Front w" + e) << false << "stands where";
    QTest::newRow("two lines, whole") << "Front wash left" << QStringList{"Front wash", "left"} << "Front wash"
                                      << false << sound;
    QTest::newRow("two lines, the second cut")
        << "Front wash left side of the stage" << QStringList{"Front wash", "left side" + e} << "Front wash"
        << false << sound;
    QTest::newRow("two lines, the second cut short")
        << "Front wash left side of the stage" << QStringList{"Front wash", "lef" + e} << "Front wash" << false
        << "cut short";
    QTest::newRow("two lines, one past the room")
        << "Front wash left" << QStringList{"Front wash left", "left"} << "Front wash" << false << "takes";
  }
  void judgesReadingOrderAndLines() {
    QFETCH(QString, whole);
    QFETCH(QStringList, lines);
    QFETCH(QString, roomOf);
    QFETCH(bool, rightToLeft);
    QFETCH(QString, tells);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(14);
    const QFontMetricsF metrics(font);
    const qint64 room = QFontMetrics(font).horizontalAdvance(roomOf);
    const int height = QFontMetrics(font).height();
    WindowFitLinePainter cell([&](QPainter& g) {
      g.setFont(font);
      g.setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
      g.setClipRect(QRectF(4, 0, qreal(room), 2 * height + 8));
      for (qsizetype at = 0; at < lines.size(); ++at) {
        qreal left = 4;
        for (const QString& run : lines[at].split(u'|')) {
          g.drawText(QRectF(left, 4 + at * height, qreal(room), height), Qt::AlignLeft | Qt::AlignVCenter, run);
          left += metrics.horizontalAdvance(run);
        }
      }
    });
    cell.resize(int(room) + 40, 2 * height + 8);
    const QList<WindowFit::DrawnText> runs = WindowFit::DrawnTexts(cell);
    const QString found = WindowFit::CutProblem(whole, runs, room);
    QVERIFY2(found.isEmpty() == tells.isEmpty(), qPrintable(WindowFitJudged(runs, found)));
    QVERIFY2(found.contains(tells), qPrintable(found));
  }

  // The font size reaches widgets without a font of their own, and comes back after.
  void fontSizeFollows() {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* label = new QLabel(QStringLiteral("Preferences"));
    layout->addWidget(label);
    const qreal before = label->font().pointSizeF();
    {
      WindowFit::ScopedFontSize font(before + 6);
      QCOMPARE(label->font().pointSizeF(), before + 6);
    }
    QCOMPARE(label->font().pointSizeF(), before);
  }
};
VS_TEST(WindowFitTest)
#include "WindowFit_test.moc"
