// Every control that draws its own text, rendered in the light and the dark desktop palette: at
// sampled text areas the strongest ink reaches the text contrast against the background it is
// drawn on, and marks that are not text (disclosure triangles) stand out enough to be seen.
#include <QScrollBar>
#include <QTest>
#include <functional>

#include "ChannelGrid.h"
#include "ColorExtensions.h"
#include "DrawnControlTestSupport.h"
#include "EventLoopWait.h"
#include "ListControlFillerBar.h"
#include "ModuleChooser.h"
#include "SourceListTestSupport.h"
#include "TestRegistry.h"
#include "base/StatusBubbleControl.h"
#include "base/SuperListBox.h"
#include "graphs/BarGraph.h"

using namespace DrawnControlTest;

namespace {
// A control as drawn, with the areas that hold text and the areas that hold marks.
struct Rendered {
  QImage image;
  QList<std::pair<QString, QRect>> text;
  QList<std::pair<QString, QRect>> marks;
};

QRect Row(int row, int left, int width) { return QRect(left, row * 20, width, 20); }

// The editor window's section list, style 2, with the selection on a row with a triangle or on
// one with an eject button, the list focused or not.
Rendered SourceListRows(bool focused, const QString& selected) {
  SourceList list;
  list.Style = 2;
  list.AppendSection(QStringLiteral("LIVE"), true, true);
  list.AppendSection(QStringLiteral("RESOURCES"), true, true);
  list.AppendItem(SourceListTest::Item(QStringLiteral("Stage")), QStringLiteral("LIVE"), -1, -1);
  list.AppendItem(SourceListTest::Item(QStringLiteral("Cue lists")), QStringLiteral("RESOURCES"), -1, -1);
  list.AppendItem(SourceListTest::Item(QStringLiteral("Main stack")), QStringLiteral("RESOURCES"), 0, -1);
  list.AppendItem(SourceListTest::Item(QStringLiteral("SD card")), QStringLiteral("RESOURCES"), -1, -1);
  list.ChildWithParent(QStringLiteral("SD card"), QString())->setEjectButton(true);
  list.ExpandItemAtIndex(true, QStringLiteral("RESOURCES"), 0, -1);
  Rendered shot;
  if (!SourceListTest::ShowActive(list, 220, 140)) return shot;
  QFocusEvent focus(focused ? QEvent::FocusIn : QEvent::FocusOut);
  QApplication::sendEvent(&list, &focus);
  list.SelectItem(list.ChildWithParent(selected, QString()));
  // Rows: 0 LIVE, 1 Stage, 2 RESOURCES, 3 Cue lists, 4 Main stack, 5 SD card.
  shot.image = SourceListTest::Snapshot(list);
  shot.text = {{"heading LIVE", Row(0, 18, 120)},    {"heading RESOURCES", Row(2, 18, 120)},
               {"item Stage", Row(1, 50, 120)},      {"item Cue lists", Row(3, 50, 120)},
               {"item Main stack", Row(4, 64, 110)}, {"item SD card", Row(5, 50, 100)},
               {"eject glyph", Row(5, 220 - 22, 20)}};
  shot.marks = {{"heading triangle", QRect(6, 6, 9, 9)}, {"item triangle", QRect(18, 3 * 20 + 6, 9, 9)}};
  return shot;
}

Rendered StatusBubbles() {
  QWidget window;
  window.resize(360, 72);
  QList<StatusBubbleControl*> bubbles;
  for (qint64 status : {StatusBubbleControl::kGood, StatusBubbleControl::kWarning, StatusBubbleControl::kError}) {
    auto* bubble = new StatusBubbleControl(&window);
    bubble->setGeometry(0, int(status) * 24, 360, 20);
    bubble->status = status;
    bubble->setCaption(QStringLiteral("Selected model does not match live hardware."));
    bubbles << bubble;
  }
  window.show();
  Rendered shot{Grab(window), {}, {}};
  for (int i = 0; i < 3; ++i) shot.text.append({QStringLiteral("caption %1").arg(i), QRect(22, i * 24 + 3, 300, 14)});
  return shot;
}

Rendered ChannelGridCells() {
  QScrollBar scrollBar(Qt::Vertical);
  ChannelGrid grid;
  grid.resize(549, 211);
  grid.scrollControl = &scrollBar;
  QByteArray levels(512, '\0');
  for (int i = 0; i < 512; ++i) levels[i] = char((i * 37) % 256);
  grid.values = levels;
  grid.setStartingRow(4);
  Rendered shot{Grab(grid), {}, {}};
  for (int column = 0; column < 20; column += 3) {
    const QPoint cell(6 + 26 * column, 6);
    shot.text.append({QStringLiteral("number %1").arg(column), QRect(cell, QSize(24, 14))});
    shot.text.append({QStringLiteral("level %1").arg(column), QRect(cell + QPoint(0, 14), QSize(24, 14))});
  }
  return shot;
}

Rendered FillerBar() {
  ListControlFillerBar bar;
  bar.resize(300, 21);
  bar.SetText(QStringLiteral("12 universes"));
  bar.setAltText(QStringLiteral("Drop files here"));
  return {Grab(bar), {{"left caption", QRect(1, 1, 120, 19)}, {"right caption", QRect(180, 1, 119, 19)}}, {}};
}

Rendered ListBoxRows() {
  QWidget window;
  auto* list = new SuperListBox(&window);
  list->setColumnCount(2);
  list->SetDefaultRowHeight(20);
  list->setGeometry(0, 0, 260, 100);
  list->SetColumnWidths(QStringLiteral("60%,40%"));
  list->AddRows({{"-Outputs", ""}, {"DMX 1", "512"}, {"DMX 2", "128"}});
  window.resize(260, 100);
  window.show();
  if (!EventLoopWait::WindowActive(&window)) return {};
  list->setSelectedRow(1);
  const QImage image = Grab(*list);
  const QPoint origin = list->viewport()->pos();
  const auto cell = [&](int row, int column) {
    const QRect rect = list->visualItemRect(list->topLevelItem(row)).translated(origin);
    return QRect(list->columnViewportPosition(column) + origin.x(), rect.top(), list->columnWidth(column),
                 rect.height());
  };
  return {image,
          {{"section", cell(0, 0)},
           {"selected name", cell(1, 0)},
           {"selected value", cell(1, 1)},
           {"name", cell(2, 0)},
           {"value", cell(2, 1)}},
          {}};
}

Rendered BarGraphNumbers() {
  BarGraphControl control;
  control.resize(396, 48);
  control.segments = 32;
  control.setLimitIndex(31);
  control.setValue(9);
  Rendered shot{Grab(control), {}, {}};
  for (qint64 i : {0, 9, 10, 25, 31}) {
    const QRect r = control.SegmentRect(i).toRect().adjusted(1, 1, -1, -1);
    shot.text.append({QStringLiteral("segment %1").arg(i + 1), r});
  }
  return shot;
}

Rendered ModuleTiles() {
  ModuleChooser chooser;
  chooser.resize(552, 104);
  chooser.moduleCount = 8;
  chooser.moduleType = {20, 0, 21, 22, 11, 12, 13};
  chooser.setSelectedIndex(2);
  chooser.LayoutModules();
  Rendered shot{Grab(chooser), {}, {}};
  for (int i = 0; i < 8; ++i) {
    const QRectF tile = chooser.button[i];
    shot.text.append({QStringLiteral("labels of %1").arg(QChar(u'A' + i)),
                      QRect(int(tile.left()) + 3, 104 - 32, int(tile.width()) - 6, 28)});
  }
  return shot;
}

using Renderer = std::function<Rendered()>;
}  // namespace
Q_DECLARE_METATYPE(Renderer)

class TextContrastTest : public QObject {
  Q_OBJECT
 private slots:
  void textIsReadable_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<Renderer>("render");
    const QList<std::pair<const char*, Renderer>> controls = {
        {"source list, neutral selection on a triangle", [] { return SourceListRows(false, "Cue lists"); }},
        {"source list, accent selection on a triangle", [] { return SourceListRows(true, "Cue lists"); }},
        {"source list, neutral selection on an eject button", [] { return SourceListRows(false, "SD card"); }},
        {"source list, accent selection on an eject button", [] { return SourceListRows(true, "SD card"); }},
        {"status bubbles", StatusBubbles},
        {"channel grid", ChannelGridCells},
        {"list caption bar", FillerBar},
        {"list box", ListBoxRows},
        {"bar graph selector", BarGraphNumbers},
        {"module chooser", ModuleTiles},
    };
    for (const auto& [name, render] : controls) {
      for (const bool dark : {false, true}) QTest::addRow("%s, %s", name, dark ? "dark" : "light") << dark << render;
    }
  }
  void textIsReadable() {
    QFETCH(bool, dark);
    QFETCH(Renderer, render);
    ScopedAppearance appearance(dark);
    const Rendered shot = render();
    QVERIFY(!shot.image.isNull());
    Keep(shot.image, QStringLiteral("TextContrast-%1").arg(QString::fromLatin1(QTest::currentDataTag())));
    const auto check = [&](const QList<std::pair<QString, QRect>>& areas, double needed) {
      for (const auto& [what, area] : areas) {
        const DesktopAppearance::TextSample sample = DesktopAppearance::MeasureText(shot.image, area);
        QVERIFY2(sample.inkPixels > 0, qPrintable(what + QStringLiteral(": nothing drawn")));
        QVERIFY2(sample.ratio >= needed, qPrintable(what + QStringLiteral(": ") + sample.Describe()));
      }
    };
    check(shot.text, DesktopAppearance::kTextContrast);
    check(shot.marks, ColorExtensions::kGraphicContrast);
  }
};

VS_TEST(TextContrastTest)
#include "TextContrast_test.moc"
