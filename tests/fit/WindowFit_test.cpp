// The fit checker itself: each kind of misfit it is meant to see in a window, and the well-laid-out
// window it must pass.
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>

#include "ScrollContainer.h"
#include "TestRegistry.h"
#include "WindowFit.h"
#include "base/SuperListBox.h"

namespace {
using WindowFitBuilder = std::function<void(QWidget& window)>;

// A panel whose layout needs 400 px of height.
QWidget* WindowFitTallPanel() {
  auto* panel = new QWidget;
  auto* layout = new QVBoxLayout(panel);
  auto* tall = new QWidget;
  tall->setMinimumHeight(400);
  layout->addWidget(tall);
  return panel;
}

// A two-column list in the window, its first column `nameWidth` wide and the second 60.
QTreeWidget* WindowFitNameList(QWidget& window, int nameWidth) {
  auto* layout = new QVBoxLayout(&window);
  auto* list = new QTreeWidget;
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

// A list sorted by its "Number" column, as wide as its heading asks for with the sort indicator
// (`arrowRoom`) or without it; `sorted` shows the indicator, `pressable` lets the user sort by any
// heading.
void WindowFitSortedList(QWidget& window, bool arrowRoom, bool sorted, bool pressable) {
  auto* layout = new QVBoxLayout(&window);
  auto* list = new QTreeWidget;
  list->setColumnCount(3);
  list->setHeaderLabels({QStringLiteral("Number"), QStringLiteral("Name"), QStringLiteral("Script")});
  list->header()->setSectionsClickable(pressable);
  list->header()->setSortIndicatorShown(arrowRoom);
  list->setColumnWidth(0, list->header()->sectionSizeHint(0));
  list->setColumnWidth(1, 120);
  list->header()->setSortIndicatorShown(sorted);
  list->header()->setSortIndicator(0, Qt::AscendingOrder);
  layout->addWidget(list);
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
}  // namespace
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
    QTest::newRow("column cut in a full view")
        << WindowFitBuilder([](QWidget& window) { WindowFitNameList(window, 40)->setColumnWidth(1, 400); })
        << QString();
    QTest::newRow("column whole") << WindowFitBuilder([](QWidget& window) { WindowFitNameList(window, 250); })
                                  << QString();
    // A column that stretches to the view's edge holds the room a cut column beside it needs.
    QTest::newRow("column cut beside a roomy stretching one")
        << WindowFitBuilder([](QWidget& window) { WindowFitStretchedList(window, 40, QStringLiteral("1")); })
        << QStringLiteral("row 0 column 0 shows '");
    QTest::newRow("column cut beside a full stretching one") << WindowFitBuilder([](QWidget& window) {
      WindowFitStretchedList(window, 40, QStringLiteral("A long text that fills the rest of the list, and more"));
    }) << QString();
    // The sort indicator takes its room from the heading it marks.
    QTest::newRow("heading cut by its sort indicator")
        << WindowFitBuilder([](QWidget& window) { WindowFitSortedList(window, false, true, false); })
        << QStringLiteral("heading 'Number' needs");
    QTest::newRow("pressable heading without room for the indicator")
        << WindowFitBuilder([](QWidget& window) { WindowFitSortedList(window, false, false, true); })
        << QStringLiteral("heading 'Number' needs");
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
    if (expected.isEmpty()) {
      QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    } else {
      QCOMPARE(problems.size(), 1);
      QVERIFY2(problems.first().contains(expected), qPrintable(problems.first()));
    }
  }

  // A window whose minimum size is larger than the size asked for says so.
  void seesWindowTooLarge() {
    QWidget window;
    window.setMinimumSize(900, 700);
    const QStringList problems = WindowFit::ShowAndCheck(window, QSize(800, 600));
    QCOMPARE(problems.size(), 1);
    QVERIFY2(problems.first().contains(QStringLiteral("cannot be made 800×600")), qPrintable(problems.first()));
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
