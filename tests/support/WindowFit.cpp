#include "WindowFit.h"

#include "DesktopAppearance.h"
#include "TestSupport.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QMap>
#include <QMenuBar>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QStyleOption>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

const QChar kWindowFitEllipsis(0x2026);

QString WindowFitSize(const QSize& size) { return QStringLiteral("%1×%2").arg(size.width()).arg(size.height()); }

QString WindowFitShownText(const QWidget& widget) {
  if (const auto* label = qobject_cast<const QLabel*>(&widget)) return label->text();
  if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) return button->text();
  if (const auto* box = qobject_cast<const QGroupBox*>(&widget)) return box->title();
  return {};
}

QString WindowFitLine(const QWidget& widget, const QString& what) {
  QString where;
  if (const QWidget* parent = widget.parentWidget()) where = QStringLiteral(" in ") + WindowFit::Describe(*parent);
  return WindowFit::Describe(widget) + where + QStringLiteral(": ") + what;
}

// The text of a caption as drawn: one size for all its lines, mnemonics shown as underlines.
QSize WindowFitTextSize(const QWidget& widget, const QString& text, bool mnemonic) {
  const int flags = Qt::TextExpandTabs | (mnemonic ? Qt::TextShowMnemonic : 0);
  return widget.fontMetrics().size(flags, text);
}

void WindowFitCheckLabel(const QLabel& label, QStringList& problems) {
  const QString text = label.text();
  if (text.isEmpty() || text.contains(kWindowFitEllipsis)) return;
  if (label.wordWrap()) {
    const int needed = label.heightForWidth(label.width());
    if (needed > label.height())
      problems << WindowFitLine(label, QStringLiteral("its wrapped text needs %1 px of height at width %2, it has %3")
                                           .arg(needed)
                                           .arg(label.width())
                                           .arg(label.height()));
    return;
  }
  const bool rich =
      label.textFormat() == Qt::RichText || (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
  QSize needed;
  QRect room = label.contentsRect();
  if (rich) {
    // A rich text's size is its document's; the label's own hint holds it with the margins.
    needed = label.sizeHint();
    room = label.rect();
  } else {
    needed = WindowFitTextSize(label, text, label.buddy() != nullptr);
    const int margin = label.margin();
    room.adjust(margin, margin, -margin, -margin);
    int indent = label.indent();
    if (indent < 0 && label.frameWidth() > 0) indent = label.fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
    if (indent > 0) {
      if (label.alignment() & (Qt::AlignLeft | Qt::AlignRight)) room.setWidth(room.width() - indent);
      if (label.alignment() & (Qt::AlignTop | Qt::AlignBottom)) room.setHeight(room.height() - indent);
    }
  }
  if (needed.width() > room.width() || needed.height() > room.height())
    problems << WindowFitLine(label, QStringLiteral("its text needs %1, it has %2 and is not elided")
                                         .arg(WindowFitSize(needed), WindowFitSize(room.size())));
}

void WindowFitCheckButton(const QAbstractButton& button, QStringList& problems) {
  const QString text = button.text();
  if (text.isEmpty() || text.contains(kWindowFitEllipsis)) return;
  const QStyle* style = button.style();
  const int iconRoom = button.icon().isNull() ? 0 : button.iconSize().width() + 4;
  QSize room = button.size();
  if (const auto* tool = qobject_cast<const QToolButton*>(&button)) {
    if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly) return;
    // A tool button's hint is its icon and text with the style's margins and nothing more.
    const QSize needed = tool->sizeHint();
    if (needed.width() > room.width() || needed.height() > room.height())
      problems << WindowFitLine(button, QStringLiteral("it needs %1 for its text, it has %2 and is not elided")
                                            .arg(WindowFitSize(needed), WindowFitSize(room)));
    return;
  }
  if (const auto* push = qobject_cast<const QPushButton*>(&button)) {
    const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &button);
    const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &button);
    // As the style sizes a push button: its text, the margin once and the frame on both sides.
    int used = 2 * frame + margin + iconRoom;
    if (push->isDefault() || push->autoDefault())
      used += 2 * style->pixelMetric(QStyle::PM_ButtonDefaultIndicator, nullptr, &button);
    if (push->menu()) used += style->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, &button);
    room -= QSize(used, 2 * frame);
  } else if (qobject_cast<const QCheckBox*>(&button)) {
    room.rwidth() -= style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &button) +
                     style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, &button) + iconRoom;
  } else if (qobject_cast<const QRadioButton*>(&button)) {
    room.rwidth() -= style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, &button) +
                     style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, &button) + iconRoom;
  } else {
    // A button that draws itself answers for its own text.
    return;
  }
  const QSize needed = WindowFitTextSize(button, text, true);
  if (needed.width() > room.width() || needed.height() > room.height())
    problems << WindowFitLine(button, QStringLiteral("its text needs %1, it has %2 and is not elided")
                                          .arg(WindowFitSize(needed), WindowFitSize(room)));
}

void WindowFitCheckGroupBox(const QGroupBox& box, QStringList& problems) {
  const QString title = box.title();
  if (title.isEmpty() || title.contains(kWindowFitEllipsis)) return;
  QStyleOptionGroupBox option;
  option.initFrom(&box);
  option.text = title;
  option.lineWidth = 1;
  option.textAlignment = box.alignment();
  option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  if (box.isCheckable()) option.subControls |= QStyle::SC_GroupBoxCheckBox;
  if (box.isFlat()) option.features |= QStyleOptionFrame::Flat;
  const QRect label = box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &box);
  const QSize needed = WindowFitTextSize(box, title, true);
  if (!box.rect().contains(label) || label.width() < needed.width())
    problems << WindowFitLine(box, QStringLiteral("its title needs %1 px, the box is %2 wide")
                                       .arg(needed.width() + label.left())
                                       .arg(box.width()));
}

void WindowFitCheckScrollArea(const QScrollArea& area, QStringList& problems) {
  const QWidget* content = area.widget();
  if (!content || !content->isVisible()) return;
  const QSize view = area.viewport()->size();
  const auto reaches = [](const QScrollBar* bar, Qt::ScrollBarPolicy policy, int overflow) {
    return overflow <= 0 || (policy != Qt::ScrollBarAlwaysOff && bar->maximum() >= overflow);
  };
  const QRect shown = content->geometry();
  // Scrolled content sits at a negative offset; what lies past the far edge must be in reach.
  const int overflowX = shown.right() + 1 - view.width() + area.horizontalScrollBar()->value();
  const int overflowY = shown.bottom() + 1 - view.height() + area.verticalScrollBar()->value();
  // A page reflows to its width: one wider than its view hides what lies past the edge behind a
  // sideways scroll bar, even where the bar can reach it.
  if (overflowX > 0)
    problems << WindowFitLine(
        area, reaches(area.horizontalScrollBar(), area.horizontalScrollBarPolicy(), overflowX)
                  ? QStringLiteral("its content is %1 px wider than its view: it scrolls sideways").arg(overflowX)
                  : QStringLiteral("its content is %1 px wider than its view and cannot be "
                                   "scrolled to")
                        .arg(overflowX));
  if (!reaches(area.verticalScrollBar(), area.verticalScrollBarPolicy(), overflowY))
    problems << WindowFitLine(
        area, QStringLiteral("its content is %1 px taller than its view and cannot be scrolled to").arg(overflowY));
}

// What a view draws in its cells, as a paint engine sees it: each text, picture and round mark
// with its place and the clip it was drawn in (a cell, or a column the owner draws itself).
struct WindowFitInk {
  QRectF box;
  QRectF clip;
  QString text;
  QFont font;
};

class WindowFitInkEngine : public QPaintEngine {
 public:
  WindowFitInkEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState&) override {}
  Type type() const override { return QPaintEngine::User; }
  void drawPixmap(const QRectF& r, const QPixmap&, const QRectF&) override { Record(r, {}, {}); }
  void drawImage(const QRectF& r, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {
    Record(r, {}, {});
  }
  void drawEllipse(const QRectF& r) override { Record(r, {}, {}); }
  void drawTextItem(const QPointF& p, const QTextItem& item) override {
    Record(QRectF(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent()), item.text(),
           item.font());
  }
  // Tiles, lines and fills are grounds and frames, not what a cell shows.
  void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
  void drawLines(const QLineF*, int) override {}
  void drawRects(const QRectF*, int) override {}
  void drawPath(const QPainterPath&) override {}
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
  void drawPoints(const QPointF*, int) override {}

  QList<WindowFitInk> inks;

 private:
  void Record(const QRectF& r, const QString& text, const QFont& font) {
    const QPainter* p = painter();
    const QTransform& toDevice = p->deviceTransform();
    const QRectF clip = p->hasClipping() ? toDevice.mapRect(p->clipBoundingRect()) : QRectF(mArea);
    inks.append({toDevice.mapRect(r), clip.intersected(QRectF(mArea)), text, font});
  }

 public:
  QRect mArea;
};

class WindowFitInkDevice : public QPaintDevice {
 public:
  WindowFitInkDevice(const QWidget& like) : mLike(like) { mEngine.mArea = QRect(QPoint(), like.size()); }
  QPaintEngine* paintEngine() const override { return &mEngine; }
  mutable WindowFitInkEngine mEngine;

 protected:
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth:
        return mLike.width();
      case PdmHeight:
        return mLike.height();
      case PdmDevicePixelRatio:
        return 1;
      case PdmDevicePixelRatioScaled:
        return int(QPaintDevice::devicePixelRatioFScale());
      case PdmNumColors:
        return INT_MAX;
      case PdmDepth:
        return 32;
      case PdmWidthMM:
        return mLike.widthMM();
      case PdmHeightMM:
        return mLike.heightMM();
      case PdmDpiX:
        return mLike.logicalDpiX();
      case PdmDpiY:
        return mLike.logicalDpiY();
      case PdmPhysicalDpiX:
        return mLike.physicalDpiX();
      case PdmPhysicalDpiY:
        return mLike.physicalDpiY();
      default:
        return 0;
    }
  }

 private:
  const QWidget& mLike;
};

bool WindowFitElided(const QString& text) {
  return text.contains(kWindowFitEllipsis) || text.contains(QLatin1String("..."));
}

// The header of a view's columns, if it has one.
const QHeaderView* WindowFitColumnHeader(const QAbstractItemView& view) {
  if (const auto* tree = qobject_cast<const QTreeView*>(&view)) return tree->header();
  if (const auto* table = qobject_cast<const QTableView*>(&view)) return table->horizontalHeader();
  return nullptr;
}

// Whether a column takes the width its neighbours leave: the last one of a header that stretches
// it, or one of the stretching mode.
bool WindowFitStretches(const QHeaderView& header, int logical) {
  if (header.sectionResizeMode(logical) == QHeaderView::Stretch) return true;
  if (!header.stretchLastSection()) return false;
  for (int visual = header.count() - 1; visual >= 0; --visual) {
    const int last = header.logicalIndex(visual);
    if (!header.isSectionHidden(last)) return last == logical;
  }
  return false;
}

// The width a heading needs for its text, in its header's font, and the room the style leaves it
// in a section of `width` while the section shows the sort indicator (QHeaderView draws the arrow
// inside the section, and elides the text 4 pixels short of the label's room).
struct WindowFitHeading {
  int needed = 0;
  int room = 0;
};
WindowFitHeading WindowFitHeadingRoom(const QHeaderView& header, int logical, int width) {
  QStyleOptionHeader option;
  option.initFrom(&header);
  option.state |= QStyle::State_Horizontal;
  option.orientation = Qt::Horizontal;
  option.section = logical;
  option.rect = QRect(0, 0, width, header.height());
  option.text = header.model()->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
  option.icon = qvariant_cast<QIcon>(header.model()->headerData(logical, Qt::Horizontal, Qt::DecorationRole));
  option.sortIndicator = QStyleOptionHeader::SortDown;
  const QStyle* style = header.style();
  const QRect label = style->subElementRect(QStyle::SE_HeaderLabel, &option, &header);
  const QRect arrow = style->subElementRect(QStyle::SE_HeaderArrow, &option, &header);
  int right = label.right() + 1 - 4;
  // A style that does not take the arrow's room from the label draws the arrow over the text.
  if (arrow.isValid() && arrow.left() > label.left()) right = std::min(right, arrow.left());
  const int icon = option.icon.isNull() ? 0 : style->pixelMetric(QStyle::PM_SmallIconSize, &option, &header) +
                                                   style->pixelMetric(QStyle::PM_HeaderMargin, &option, &header);
  return {header.fontMetrics().horizontalAdvance(option.text) + icon, right - label.left()};
}

// Headings cut by the sort indicator: a section shows the arrow while the list is sorted by it, and
// every section of a header the user can press may come to show it.
void WindowFitCheckHeader(const QHeaderView& header, QStringList& problems) {
  if (header.orientation() != Qt::Horizontal || !header.model()) return;
  for (int logical = 0; logical < header.count(); ++logical) {
    const bool sorted = header.isSortIndicatorShown() && header.sortIndicatorSection() == logical;
    if (header.isSectionHidden(logical) || (!sorted && !header.sectionsClickable())) continue;
    const int width = header.sectionSize(logical);
    const int at = header.sectionViewportPosition(logical);
    if (width <= 0 || at + width <= 0 || at >= header.width()) continue;
    const QString text = header.model()->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
    if (text.trimmed().isEmpty()) continue;
    const WindowFitHeading heading = WindowFitHeadingRoom(header, logical, width);
    if (heading.needed > heading.room)
      problems << WindowFitLine(header, QStringLiteral("heading '%1' needs %2 px beside its sort indicator, the "
                                                       "section leaves it %3 (%4 wide)")
                                            .arg(text)
                                            .arg(heading.needed)
                                            .arg(heading.room)
                                            .arg(width));
  }
}

// The room a stretching column holds beyond what it shows: its width less the widest of its cells'
// texts and its heading. A cell cut in another column could have had it.
int WindowFitStretchSpare(const QAbstractItemView& view, const QHeaderView& header, const QList<WindowFitInk>& inks,
                          const QRectF& cut) {
  int spare = 0;
  const int cutColumn = header.logicalIndexAt(int(cut.center().x()));
  for (int logical = 0; logical < header.count(); ++logical) {
    if (logical == cutColumn || header.isSectionHidden(logical) || !WindowFitStretches(header, logical)) continue;
    const int left = header.sectionViewportPosition(logical);
    const int width = header.sectionSize(logical);
    if (width <= 0) continue;
    int used = 0;
    for (const WindowFitInk& ink : inks) {
      if (ink.box.isEmpty() || ink.box.center().x() < left || ink.box.center().x() >= left + width) continue;
      used = std::max(used, int(std::ceil(ink.box.right())) - left);
    }
    const QString heading = header.model()->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
    if (!header.isHidden() && !heading.trimmed().isEmpty()) {
      // The heading keeps its text beside the sort indicator's room.
      const WindowFitHeading room = WindowFitHeadingRoom(header, logical, width);
      used = std::max(used, width - room.room + room.needed);
    }
    spare = std::max(spare, std::min(width, view.viewport()->width() - left) - used);
  }
  return spare;
}

// The width the view leaves unused beside a cut text: beyond its last column, in a stretching
// column beyond what it shows, and in the columns an owner draws inside one cell, the least room
// each such column's cells leave beside what they show. Other columns of the view's own are not
// asked to give up their room: the header sets them.
int WindowFitSpareWidth(const QAbstractItemView& view, const QList<WindowFitInk>& inks, const WindowFitInk& cut) {
  int spare = 0;
  const QRectF& cutClip = cut.clip;
  if (const QHeaderView* header = WindowFitColumnHeader(view); header && header->count() > 0) {
    spare = std::max(0, view.viewport()->width() - header->length());
    spare = std::max(spare, WindowFitStretchSpare(view, *header, inks, cut.box));
  }
  // A drawn column is the clips of one left and right edge; its cells, one per row, span what
  // they show.
  QMap<std::pair<int, int>, QMap<int, std::pair<qreal, qreal>>> columns;
  for (const WindowFitInk& ink : inks) {
    const QRect clip = ink.clip.toAlignedRect();
    // The cell the ink was drawn in: where its clip is across, where it is down.
    const QPoint at(clip.center().x(), ink.box.toAlignedRect().center().y());
    const QRect cell = view.visualRect(view.indexAt(at)).intersected(view.viewport()->rect());
    const bool drawnColumn = cell.isValid() && clip.width() + 1 < cell.width();
    if (!drawnColumn || (clip.left() < cutClip.right() && clip.right() > cutClip.left())) continue;
    auto& rows = columns[{clip.left(), clip.right()}];
    const auto shown = rows.constFind(clip.top());
    rows[clip.top()] = shown == rows.constEnd() ? std::pair(ink.box.left(), ink.box.right())
                                                : std::pair(std::min(shown->first, ink.box.left()),
                                                            std::max(shown->second, ink.box.right()));
  }
  // A column some rows draw elsewhere is no column of the view's.
  QSet<int> drawnRows;
  for (const auto& rows : std::as_const(columns))
    for (auto row = rows.cbegin(); row != rows.cend(); ++row) drawnRows.insert(row.key());
  for (auto column = columns.cbegin(); column != columns.cend(); ++column) {
    if (column.value().size() < drawnRows.size()) continue;
    const qreal left = column.key().first, right = column.key().second + 1;
    qreal least = right - left;
    for (const auto& [first, last] : column.value())
      least = std::min(least, (right - left) - (std::min(last, right) - std::max(first, left)));
    spare = std::max(spare, int(least));
  }
  return spare;
}

// Cell text cut (ending in "…", or running past its cell where the view cannot scroll to it) while
// the view, or the page beside it, has the room to show it whole.
void WindowFitCheckItemView(const QAbstractItemView& view, QStringList& problems) {
  QWidget* viewport = view.viewport();
  // A header is its view's: its sections follow the columns.
  if (qobject_cast<const QHeaderView*>(&view) || !viewport || viewport->width() <= 0 || viewport->height() <= 0) return;
  WindowFitInkDevice device(*viewport);
  viewport->render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
  const QList<WindowFitInk>& inks = device.mEngine.inks;
  // Room the page beside a view held at its maximum width could give it.
  int besideRoom = 0;
  if (const QWidget* parent = view.parentWidget();
      parent && view.maximumWidth() < QWIDGETSIZE_MAX && view.width() >= view.maximumWidth())
    besideRoom = std::max(0, parent->width() - parent->minimumSizeHint().width());
  const bool scrolls =
      view.horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && view.horizontalScrollBar()->maximum() > 0;
  QStringList found;
  for (const WindowFitInk& ink : inks) {
    if (ink.text.trimmed().isEmpty() || !ink.box.intersects(QRectF(viewport->rect()))) continue;
    const QFontMetricsF metrics(ink.font);
    const QModelIndex index = view.indexAt(ink.box.center().toPoint());
    qreal need = 0;
    if (WindowFitElided(ink.text)) {
      // The whole text where the view's model holds it, else room for a few more letters: a cell
      // drawn by its owner keeps margins and marks that draw nothing now.
      need = 3 * metrics.horizontalAdvance(QLatin1Char('M'));
      const QString full = index.data(Qt::DisplayRole).toString();
      const QString kept = QString(ink.text).remove(kWindowFitEllipsis).remove(QLatin1String("...")).trimmed();
      if (!full.isEmpty() && full != ink.text && full.startsWith(kept))
        need = std::max(need, metrics.horizontalAdvance(full) - ink.box.width());
    } else if (!scrolls && ink.box.right() > ink.clip.right() + 1) {
      need = ink.box.right() - ink.clip.right();
    } else {
      continue;
    }
    const int spare = std::max(WindowFitSpareWidth(view, inks, ink), besideRoom);
    if (spare < need) continue;
    const QString where = index.isValid() ? QStringLiteral("row %1 column %2").arg(index.row()).arg(index.column())
                                          : QStringLiteral("at %1,%2").arg(ink.box.x()).arg(ink.box.y());
    const QString line = WindowFitLine(
        view, QStringLiteral("%1 shows '%2' cut to %3 px while %4 px of the %5 are unused")
                  .arg(where, ink.text)
                  .arg(int(ink.clip.width()))
                  .arg(spare)
                  .arg(spare == besideRoom ? QStringLiteral("window beside it") : QStringLiteral("view's width")));
    if (!found.contains(line)) found << line;
  }
  problems << found;
}

// The vertical bar of a drawn scrolling container (a canvas beside a bar of its own, as the editors'
// property areas) when `parent` is its canvas: the canvas scrolls its panels up and down.
const QScrollBar* WindowFitCanvasBar(const QWidget& parent) {
  const QWidget* container = parent.parentWidget();
  if (!container || !container->inherits("ScrollContainer") || qobject_cast<const QScrollBar*>(&parent)) return nullptr;
  for (const QObject* object : container->children())
    if (const auto* bar = qobject_cast<const QScrollBar*>(object); bar && bar->orientation() == Qt::Vertical)
      return bar;
  return nullptr;
}

// Whether a layout (or one nested in it) places the widget.
bool WindowFitLaidOut(const QLayout& layout, const QWidget& widget) {
  for (int i = 0; i < layout.count(); ++i) {
    QLayoutItem* item = layout.itemAt(i);
    if (item->widget() == &widget) return true;
    if (const QLayout* inner = item->layout(); inner && WindowFitLaidOut(*inner, widget)) return true;
  }
  return false;
}

// Texts covered by a neighbour: two widgets the parent's layout places side by side overlap only
// when the layout was squeezed below the room they need, and what lies beneath is cut.
void WindowFitCheckOverlaps(const QWidget& parent, QStringList& problems) {
  const QLayout* layout = parent.layout();
  if (!layout) return;
  QList<const QWidget*> placed;
  for (const QObject* object : parent.children()) {
    const auto* child = qobject_cast<const QWidget*>(object);
    if (child && !child->isWindow() && child->isVisible() && !child->geometry().isEmpty() &&
        WindowFitLaidOut(*layout, *child))
      placed << child;
  }
  for (const QWidget* text : std::as_const(placed)) {
    if (WindowFitShownText(*text).isEmpty()) continue;
    for (const QWidget* other : std::as_const(placed)) {
      if (other == text) continue;
      const QRect shared = text->geometry().intersected(other->geometry());
      // A pixel of touching frames is not a cut.
      if (shared.width() > 1 && shared.height() > 1)
        problems << WindowFitLine(
            *text, QStringLiteral("%1 covers %2 of it").arg(WindowFit::Describe(*other), WindowFitSize(shared.size())));
    }
  }
}

void WindowFitWalk(const QWidget& parent, QStringList& problems) {
  WindowFitCheckOverlaps(parent, problems);
  const auto* scrollArea = qobject_cast<const QAbstractScrollArea*>(parent.parentWidget());
  const bool scrolled = scrollArea && scrollArea->viewport() == &parent;
  const QScrollBar* canvasBar = WindowFitCanvasBar(parent);
  for (const QObject* object : parent.children()) {
    const auto* child = qobject_cast<const QWidget*>(object);
    if (!child || child->isWindow() || !child->isVisible()) continue;
    const QRect frame = child->geometry();
    if (canvasBar && !frame.isEmpty()) {
      // Across the canvas nothing scrolls; down it, the bar must reach what lies below.
      const int overflow = frame.bottom() + 1 - parent.height() + canvasBar->value();
      if (frame.left() < 0 || frame.right() >= parent.width())
        problems << WindowFitLine(*child, QStringLiteral("at %1 wide %2 reaches outside its scrolling canvas (%3 wide)")
                                              .arg(frame.x())
                                              .arg(frame.width())
                                              .arg(parent.width()));
      else if (overflow > 0 && (!canvasBar->isVisible() || canvasBar->maximum() < overflow))
        problems << WindowFitLine(
            *child,
            QStringLiteral("its bottom is %1 px below its canvas and the bar cannot scroll to it").arg(overflow));
    } else if (!scrolled && !frame.isEmpty() && !parent.rect().contains(frame))
      problems << WindowFitLine(*child, QStringLiteral("at %1,%2 size %3 reaches outside its parent (%4)")
                                            .arg(frame.x())
                                            .arg(frame.y())
                                            .arg(WindowFitSize(frame.size()), WindowFitSize(parent.size())));
    if (child->objectName() == QLatin1String("qt_toolbar_ext_button"))
      problems << WindowFitLine(*child,
                                QStringLiteral("the toolbar hides some of its items behind its extension button"));
    if (child->objectName() == QLatin1String("qt_menubar_ext_button"))
      problems << WindowFitLine(*child,
                                QStringLiteral("the menu bar hides some of its menus behind its extension button"));
    if (const auto* label = qobject_cast<const QLabel*>(child)) WindowFitCheckLabel(*label, problems);
    if (const auto* button = qobject_cast<const QAbstractButton*>(child)) WindowFitCheckButton(*button, problems);
    if (const auto* box = qobject_cast<const QGroupBox*>(child)) WindowFitCheckGroupBox(*box, problems);
    if (const auto* area = qobject_cast<const QScrollArea*>(child)) WindowFitCheckScrollArea(*area, problems);
    if (const auto* view = qobject_cast<const QAbstractItemView*>(child)) WindowFitCheckItemView(*view, problems);
    if (const auto* header = qobject_cast<const QHeaderView*>(child)) WindowFitCheckHeader(*header, problems);
    WindowFitWalk(*child, problems);
  }
}

// Qt tells only some widgets of a new application font; every window is told here, and its
// children follow it.
void WindowFitSetApplicationFont(const QFont& font) {
  QApplication::setFont(font);
  for (QWidget* window : QApplication::topLevelWidgets()) {
    QEvent change(QEvent::ApplicationFontChange);
    QCoreApplication::sendEvent(window, &change);
  }
}

}  // namespace

void WindowFit::Settle(QWidget& window) {
  for (int turn = 0; turn < 3; ++turn) {
    if (QLayout* layout = window.layout()) layout->activate();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
  }
}

WindowFit::ScopedFontSize::ScopedFontSize(qreal pointSize) : mPrevious(QApplication::font()) {
  QFont font = mPrevious;
  font.setPointSizeF(pointSize);
  WindowFitSetApplicationFont(font);
}

WindowFit::ScopedFontSize::~ScopedFontSize() { WindowFitSetApplicationFont(mPrevious); }

QString WindowFit::Describe(const QWidget& widget) {
  QString line = QString::fromLatin1(widget.metaObject()->className());
  if (!widget.objectName().isEmpty()) line += QStringLiteral(" \"%1\"").arg(widget.objectName());
  const QString text = WindowFitShownText(widget);
  if (!text.isEmpty()) line += QStringLiteral(" '%1'").arg(text.left(40));
  return line;
}

QStringList WindowFit::Problems(const QWidget& window) {
  QStringList problems;
  WindowFitWalk(window, problems);
  return problems;
}

QStringList WindowFit::ShowAndCheck(QWidget& window, const QSize& size) {
  if (!window.isVisible()) window.show();
  Settle(window);
  if (!size.isEmpty()) window.resize(size);
  Settle(window);
  QStringList problems;
  if (!size.isEmpty() && (window.width() > size.width() || window.height() > size.height()))
    problems << WindowFitLine(
        window,
        QStringLiteral("cannot be made %1, it stays %2").arg(WindowFitSize(size), WindowFitSize(window.size())));
  return problems + Problems(window);
}

QStringList WindowFit::RunAt(QWidget& window, const QSize& size, qreal pointSize, const QString& pictureName) {
  const ScopedFontSize font(pointSize);
  const QStringList problems = ShowAndCheck(window, size);
  if (!pictureName.isEmpty()) SavePicture(window, pictureName);
  return problems;
}

QString WindowFit::SavePicture(QWidget& window, const QString& name) {
  const QString path = QDir(TestSupport::OutputDir()).filePath(name + QStringLiteral(".png"));
  return window.grab().save(path) ? path : QString();
}

QList<QSize> WindowFit::ShotSizes(const QSize& defaultSize) {
  QList<QSize> sizes = {QSize(800, 600)};
  if (!sizes.contains(defaultSize)) sizes << defaultSize;
  sizes << QSize(1600, 1000);
  return sizes;
}

QList<qreal> WindowFit::ShotPoints() { return {10.0, 12.0}; }

void WindowFit::AddPaletteAndFontRows() {
  QTest::addColumn<bool>("dark");
  QTest::addColumn<qreal>("points");
  for (const bool dark : {false, true})
    for (const qreal points : ShotPoints())
      QTest::newRow(qPrintable(QStringLiteral("%1-%2pt").arg(DesktopAppearance::Name(dark)).arg(points)))
          << dark << points;
}

QStringList WindowFit::Shoot(QWidget& window, const QString& name, const QSize& defaultSize, const ShotCheck& each,
                             const std::function<void()>& settle) {
  QStringList problems;
  for (const QSize& size : ShotSizes(defaultSize)) {
    for (const qreal points : ShotPoints()) {
      const ScopedFontSize font(points);
      const QString sizeName =
          size.isEmpty() ? QStringLiteral("default") : QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
      const QString shot = QStringLiteral("%1-%2-%3pt").arg(name, sizeName).arg(points);
      // An empty size is the size the window asks for in this font.
      if (!window.isVisible()) window.show();
      Settle(window);
      const QSize wanted = size.isEmpty() ? window.sizeHint() : size;
      if (settle) {
        window.resize(wanted);
        Settle(window);
        settle();
      }
      const QStringList found = ShowAndCheck(window, wanted);
      for (const QString& line : std::as_const(found)) problems << shot + QStringLiteral(": ") + line;
      SavePicture(window, shot);
      if (each) each(window.grab().toImage(), shot);
    }
  }
  return problems;
}
