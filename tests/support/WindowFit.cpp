#include "WindowFit.h"

#include "DesktopAppearance.h"
#include "TestSupport.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDir>
#include <QFontMetrics>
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
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSplitter>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextLayout>
#include <QGlyphRun>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace {

const QChar kWindowFitEllipsis(0x2026);
// How far a list's texts stand from their cell's edges, as the program's lists draw them.
constexpr int kWindowFitTextInset = 4;

QString WindowFitSize(const QSize& size) { return QStringLiteral("%1×%2").arg(size.width()).arg(size.height()); }

QString WindowFitShownText(const QWidget& widget) {
  if (const auto* label = qobject_cast<const QLabel*>(&widget)) return label->text();
  if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) return button->text();
  if (const auto* box = qobject_cast<const QGroupBox*>(&widget)) return box->title();
  if (widget.inherits("HeadingLabel")) return widget.property("label").toString();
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
    // Wrapping breaks a line between words, never inside one: a word wider than the label is cut.
    if (label.textFormat() == Qt::PlainText || (label.textFormat() == Qt::AutoText && !Qt::mightBeRichText(text))) {
      const QFontMetrics metrics = label.fontMetrics();
      const QRect room = label.contentsRect().adjusted(label.margin(), 0, -label.margin(), 0);
      for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        if (const int width = metrics.horizontalAdvance(word); width > room.width()) {
          problems << WindowFitLine(label, QStringLiteral("its word '%1' needs %2 px, it has %3 and is not elided")
                                               .arg(word)
                                               .arg(width)
                                               .arg(room.width()));
          return;
        }
    }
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
      // A framed label's text keeps as clear of its frame's far end as of the end it is indented
      // from: run up to the frame, it reads as cut.
      const int ends = label.frameWidth() > 0 ? 2 : 1;
      if (label.alignment() & (Qt::AlignLeft | Qt::AlignRight)) room.setWidth(room.width() - ends * indent);
      if (label.alignment() & (Qt::AlignTop | Qt::AlignBottom)) room.setHeight(room.height() - indent);
    }
  }
  if (needed.width() > room.width() || needed.height() > room.height())
    problems << WindowFitLine(label, QStringLiteral("its text needs %1, it has %2 and is not elided")
                                         .arg(WindowFitSize(needed), WindowFitSize(room.size())));
}

// A column heading draws its lines from its middle (or its left) without a cut mark: narrower
// than its widest line, it is sliced.
void WindowFitCheckHeading(const QWidget& heading, QStringList& problems) {
  if (heading.property("label").toString().isEmpty()) return;
  if (const int needed = heading.property("linesWidth").toInt(); needed > heading.width())
    problems << WindowFitLine(heading, QStringLiteral("its heading needs %1 px of width, it has %2 and is cut")
                                           .arg(needed)
                                           .arg(heading.width()));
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
  Qt::LayoutDirection direction = Qt::LeftToRight;  // of the line the text was laid out in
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
           item.font(), painter()->layoutDirection());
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
  void Record(const QRectF& r, const QString& text, const QFont& font,
              Qt::LayoutDirection direction = Qt::LeftToRight) {
    const QPainter* p = painter();
    const QTransform& toDevice = p->deviceTransform();
    const QRectF clip = p->hasClipping() ? toDevice.mapRect(p->clipBoundingRect()) : QRectF(mArea);
    inks.append({toDevice.mapRect(r), clip.intersected(QRectF(mArea)), text, font, direction});
  }

 public:
  QRect mArea;
};

class WindowFitInkDevice : public QPaintDevice {
 public:
  WindowFitInkDevice(const QWidget& like, const QSize& size = QSize())
      : mLike(like), mSize(size.isValid() ? size : like.size()) {
    mEngine.mArea = QRect(QPoint(), mSize);
  }
  QPaintEngine* paintEngine() const override { return &mEngine; }
  mutable WindowFitInkEngine mEngine;

 protected:
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth:
        return mSize.width();
      case PdmHeight:
        return mSize.height();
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
  QSize mSize;
};

// Whether a layout (or one nested in it) places the widget.
bool WindowFitLaidOut(const QLayout& layout, const QWidget& widget) {
  for (int i = 0; i < layout.count(); ++i) {
    QLayoutItem* item = layout.itemAt(i);
    if (item->widget() == &widget) return true;
    if (const QLayout* inner = item->layout(); inner && WindowFitLaidOut(*inner, widget)) return true;
  }
  return false;
}

// The innermost layout under `layout` that places the widget, none where none does.
const QLayout* WindowFitInnermost(const QLayout& layout, const QWidget& widget) {
  for (int i = 0; i < layout.count(); ++i) {
    QLayoutItem* item = layout.itemAt(i);
    if (item->widget() == &widget) return &layout;
    if (const QLayout* inner = item->layout())
      if (const QLayout* found = WindowFitInnermost(*inner, widget)) return found;
  }
  return nullptr;
}

// The least width of a widget's column: its own, and that of what its column of a layout stacks
// above and below it (a heading over a list).
int WindowFitLeastColumnWidth(const QWidget& widget, const QLayout& layout) {
  int least = std::max(widget.minimumWidth(), widget.minimumSizeHint().width());
  const auto* box = qobject_cast<const QBoxLayout*>(WindowFitInnermost(layout, widget));
  if (!box || (box->direction() != QBoxLayout::TopToBottom && box->direction() != QBoxLayout::BottomToTop))
    return least;
  for (int i = 0; i < box->count(); ++i)
    if (const QWidget* stacked = box->itemAt(i)->widget(); stacked && stacked != &widget && stacked->isVisible())
      least = std::max({least, stacked->minimumWidth(), stacked->minimumSizeHint().width()});
  return least;
}

// What a widget (a view's viewport, a header) draws, as WindowFitInkEngine records it.
QList<WindowFitInk> WindowFitInks(QWidget& widget) {
  WindowFitInkDevice device(widget);
  QPainter painter(&device);
  painter.setLayoutDirection(widget.layoutDirection());
  widget.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
  painter.end();
  return device.mEngine.inks;
}

// A text cut where it ends (or begins) with "…"; one inside it is part of the text ("File > New…").
bool WindowFitElided(const QString& text) {
  const QString shown = text.trimmed();
  return shown.endsWith(kWindowFitEllipsis) || shown.endsWith(QLatin1String("...")) ||
         shown.startsWith(kWindowFitEllipsis);
}

// Whether a text has a place inside it where a line may break.
bool WindowFitBreaks(const QString& text) {
  QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
  for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
    if (at < text.size()) return true;
  return false;
}

// A wrapped label that shares a row with other widgets (a note beside a sheet's buttons) and
// takes more than three lines there: squeezed to a few words a line, it belongs on a row of its own.
void WindowFitCheckBesideRow(const QLabel& label, QStringList& problems) {
  const QWidget* parent = label.parentWidget();
  if (!label.wordWrap() || label.text().isEmpty() || !parent || !parent->layout()) return;
  const auto* row = qobject_cast<const QBoxLayout*>(WindowFitInnermost(*parent->layout(), label));
  if (!row || (row->direction() != QBoxLayout::LeftToRight && row->direction() != QBoxLayout::RightToLeft)) return;
  bool shared = false;
  for (int i = 0; i < row->count(); ++i)
    if (const QWidget* beside = row->itemAt(i)->widget(); beside && beside != &label && beside->isVisible())
      shared = true;
  const int lines = label.heightForWidth(label.width()) / std::max(1, label.fontMetrics().lineSpacing());
  if (shared && lines > 3)
    problems << WindowFitLine(label, QStringLiteral("its text takes %1 lines of %2 px beside the other widgets of its row")
                                         .arg(lines)
                                         .arg(label.width()));
}

void WindowFitEachBeside(const QWidget& widget,
                         const std::function<bool(const QWidget& branch, QWidget& beside)>& each);

// The width a list beside the widget (or beside one holding it) stands wider than the least its
// column of the page takes: room its page could give the widget.
int WindowFitListSlackBeside(const QWidget& widget);

// A one-line label cut with "…" whose tool tip holds the whole of what it cut (the program's cut
// labels keep it there), while its room now holds it, or three more of its letters: cut to a width
// it had before (while it was hidden, say) and not again; or while a list beside it stands wider
// than it needs to with room that would.
void WindowFitCheckCut(const QLabel& label, QStringList& problems) {
  if (label.wordWrap() || label.toolTip().isEmpty()) return;
  const auto plain = [](const QString& text) {
    if (!Qt::mightBeRichText(text)) return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
  };
  const QString shown = plain(label.text()).trimmed();
  const QString whole = plain(label.toolTip()).trimmed();
  if (!WindowFitElided(shown) || whole.contains(u'\n') || shown == whole) return;
  const bool cutAtEnd = shown.endsWith(kWindowFitEllipsis) && whole.startsWith(shown.chopped(1));
  const bool cutAtStart = shown.startsWith(kWindowFitEllipsis) && whole.endsWith(shown.sliced(1));
  if (!cutAtEnd && !cutAtStart) return;
  // A text that may break onto another line (between words, after an address's hyphen) wraps
  // where its row has no more width; one word that cannot break is cut with "…", and so is the
  // text of a label made to cut its text to one line (an ElidingLabel).
  if (!label.inherits("ElidingLabel") && WindowFitBreaks(whole)) {
    problems << WindowFitLine(label, QStringLiteral("cuts \"%1\" to \"%2\" though it can wrap").arg(whole, shown));
    return;
  }
  const int room = label.contentsRect().width() - 2 * label.margin();
  const QString fits = label.fontMetrics().elidedText(whole, cutAtEnd ? Qt::ElideRight : Qt::ElideLeft, room);
  if (fits == whole || fits.size() >= shown.size() + 3) {
    problems << WindowFitLine(label, QStringLiteral("its text is cut with \"…\" though its %1 px hold \"%2\"")
                                         .arg(room)
                                         .arg(fits));
    return;
  }
  const int slack = WindowFitListSlackBeside(label);
  const QString given =
      label.fontMetrics().elidedText(whole, cutAtEnd ? Qt::ElideRight : Qt::ElideLeft, room + slack);
  if (slack > 0 && (given == whole || given.size() >= shown.size() + 3))
    problems << WindowFitLine(label, QStringLiteral("its text is cut with \"…\" while a list beside it takes %1 px "
                                                    "more than it needs, which would hold \"%2\"")
                                         .arg(slack)
                                         .arg(given));
}

// The header of a view's columns, if it has one.
const QHeaderView* WindowFitColumnHeader(const QAbstractItemView& view) {
  if (const auto* tree = qobject_cast<const QTreeView*>(&view)) return tree->header();
  if (const auto* table = qobject_cast<const QTableView*>(&view)) return table->horizontalHeader();
  return nullptr;
}

// The width a heading needs for its text, in its header's font, and the room the style leaves it
// in a section of `width`, beside the sort indicator where `indicator` says it shows (QHeaderView
// draws the arrow inside the section, and elides the text 4 pixels short of the label's room).
struct WindowFitHeading {
  int needed = 0;
  int room = 0;
};
WindowFitHeading WindowFitHeadingRoom(const QHeaderView& header, int logical, int width, bool indicator = true) {
  QStyleOptionHeader option;
  option.initFrom(&header);
  option.state |= QStyle::State_Horizontal;
  option.orientation = Qt::Horizontal;
  option.section = logical;
  option.rect = QRect(0, 0, width, header.height());
  option.text = header.model()->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
  option.icon = qvariant_cast<QIcon>(header.model()->headerData(logical, Qt::Horizontal, Qt::DecorationRole));
  option.sortIndicator = indicator ? QStyleOptionHeader::SortDown : QStyleOptionHeader::None;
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

// Where the ink stands in its view: across, the middle of its clip, the cell it was drawn in (a
// text that runs past its cell is clipped to it, however far its box runs); down, its middle.
QPoint WindowFitInkCell(const WindowFitInk& ink) {
  return QPoint(ink.clip.toAlignedRect().center().x(), ink.box.toAlignedRect().center().y());
}

// Whether a view's cell text is cut: ended (or begun) with "…", or, where the view's model holds
// a text with no "…" of its own, with one inside it (a file's name cut in its middle).
bool WindowFitCellCut(const QAbstractItemView& view, const WindowFitInk& ink) {
  if (WindowFitElided(ink.text)) return true;
  if (!ink.text.contains(kWindowFitEllipsis)) return false;
  const QString whole = view.indexAt(WindowFitInkCell(ink)).data(Qt::DisplayRole).toString();
  return !whole.isEmpty() && !whole.contains(kWindowFitEllipsis);
}

// Whether a text stands across columns of its view: in one clip over several (a row spanned
// whole), or drawn in two cells, each its part.
bool WindowFitAcrossCells(const QAbstractItemView& view, const QList<WindowFitInk>& inks, const WindowFitInk& text) {
  const QHeaderView* header = WindowFitColumnHeader(view);
  if (!header || header->count() < 2) return false;
  const auto column = [header](qreal x) { return header->logicalIndexAt(int(x)); };
  const int first = column(text.clip.left() + 1);
  if (first != column(text.clip.right() - 1)) return true;
  return std::any_of(inks.cbegin(), inks.cend(), [&](const WindowFitInk& part) {
    return part.text == text.text && part.box == text.box && column(part.clip.center().x()) != first;
  });
}

// Whether more of a drawn text's line follows it in its cell: a "…" drawn as a piece of its own (a
// range "128…255" whose ellipsis the font draws apart) stands inside the text, where a cut one ends
// what its cell shows.
bool WindowFitGoesOn(const QList<WindowFitInk>& inks, const WindowFitInk& text) {
  return std::any_of(inks.cbegin(), inks.cend(), [&text](const WindowFitInk& next) {
    return !next.text.trimmed().isEmpty() && next.clip == text.clip && next.box.left() >= text.box.right() - 1 &&
           next.box.left() < text.clip.right() && next.box.top() < text.box.bottom() &&
           next.box.bottom() > text.box.top();
  });
}

// Whether a "…" drawn alone on its line of its cell ends whole parts of the cell's text `full` (a
// line printed in runs, its mark where the next part did not fit): the line shows letters before
// it, the last of them no label (its ":") whose value the mark stands for, and where `full` holds
// them, it goes on after them with its next part (after a "," or ";"), not inside a value.
bool WindowFitMarkEndsWholeParts(const QList<WindowFitInk>& inks, const WindowFitInk& mark, const QString& full) {
  QList<const WindowFitInk*> before;
  for (const WindowFitInk& other : inks)
    if (&other != &mark && !other.text.isEmpty() && other.clip == mark.clip && other.box.top() < mark.box.bottom() &&
        other.box.bottom() > mark.box.top() && other.box.right() <= mark.box.left() + 1)
      before << &other;
  std::sort(before.begin(), before.end(),
            [](const WindowFitInk* a, const WindowFitInk* b) { return a->box.left() < b->box.left(); });
  QString shown;
  for (const WindowFitInk* part : std::as_const(before)) shown += part->text;
  if (shown.trimmed().isEmpty() || shown.trimmed().endsWith(u':')) return false;
  for (const QString& line : full.split(u'\n')) {
    const QString start = line.trimmed();
    if (!start.startsWith(shown.trimmed())) continue;
    const QString rest = start.mid(shown.trimmed().size()).trimmed();
    return rest.isEmpty() || rest.startsWith(u',') || rest.startsWith(u';');
  }
  return true;
}

// Whether the header is wide enough for every heading beside the sort indicator at once, beside
// what the cells below each heading show: a column whose cells cut a text needs all its width, and
// the room the indicator would take beside the other headings is that text's.
bool WindowFitAllBesideIndicator(const QHeaderView& header) {
  auto* view = qobject_cast<QAbstractItemView*>(header.parentWidget());
  const QList<WindowFitInk> inks =
      view && view->viewport() ? WindowFitInks(*view->viewport()) : QList<WindowFitInk>();
  int together = 0;
  for (int logical = 0; logical < header.count(); ++logical) {
    const int width = header.sectionSize(logical);
    if (header.isSectionHidden(logical) || width <= 0) continue;
    const WindowFitHeading heading = WindowFitHeadingRoom(header, logical, width);
    int need = width - heading.room + heading.needed;
    const int left = header.sectionViewportPosition(logical);
    for (const WindowFitInk& ink : inks) {
      const int across = WindowFitInkCell(ink).x();
      if (ink.text.trimmed().isEmpty() || across < left || across >= left + width) continue;
      if (WindowFitCellCut(*view, ink) && !WindowFitGoesOn(inks, ink) && !WindowFitAcrossCells(*view, inks, ink))
        need = std::max(need, width);
      else if (!WindowFitAcrossCells(*view, inks, ink))
        need = std::max(need, int(std::ceil(ink.box.right())) - left + kWindowFitTextInset);
    }
    together += need;
  }
  return together <= header.viewport()->width();
}

// Whether the header's list lays its columns out again as the sort indicator moves, giving the
// indicator's room to the heading it stands on (the program's list does): elsewhere the widths stay
// as they are wherever the user sorts.
bool WindowFitIndicatorRoomMoves(const QHeaderView& header) {
  const QWidget* view = header.parentWidget();
  return view && view->inherits("SuperListBox");
}

// Whether a heading keeps the sort indicator's room beside its text: the one sorted by, and every
// pressable one, unless the header is the program's list's and has no room for them all.
bool WindowFitKeepsIndicator(const QHeaderView& header, int logical, bool allBesideIt) {
  const bool sorted = header.isSortIndicatorShown() && header.sortIndicatorSection() == logical;
  return sorted || (header.sectionsClickable() && (allBesideIt || !WindowFitIndicatorRoomMoves(header)));
}

// Headings cut by the sort indicator: a section shows the arrow while the list is sorted by it, and
// every section of a header the user can press may come to show it. Only where the list lays its
// columns out again as the indicator moves, and is too narrow for every heading beside it at once
// and what the cells show, is the one it stands on the only one that needs its room.
void WindowFitCheckHeader(const QHeaderView& header, QStringList& problems) {
  if (header.orientation() != Qt::Horizontal || !header.model()) return;
  const bool allBesideIt = WindowFitAllBesideIndicator(header);
  for (int logical = 0; logical < header.count(); ++logical) {
    if (header.isSectionHidden(logical) || !WindowFitKeepsIndicator(header, logical, allBesideIt)) continue;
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
  // A heading that shows at either edge of the view (its section scrolled past it, or laid out
  // right to left) ends in "…" where the user sees it end, as a cell's text does, not sliced
  // through a letter by the edge.
  const int edge = header.viewport()->width();
  const QList<WindowFitInk> inks = WindowFitInks(*header.viewport());
  for (const WindowFitInk& ink : inks) {
    if (ink.text.trimmed().isEmpty() || ink.box.right() <= 0 || ink.box.left() >= edge) continue;
    const qreal past = std::max(ink.box.right() - edge, -ink.box.left());
    if (past > 1)
      problems << WindowFitLine(header, QStringLiteral("heading '%1' runs %2 px past the view's edge, cut there "
                                                       "without \"…\"")
                                            .arg(ink.text)
                                            .arg(std::ceil(past)));
  }
  // A heading cut ends in "…" where it reads to its end, whichever way the view is laid out: at
  // the right of a Latin heading, at the left of a Hebrew one.
  for (int logical = 0; logical < header.count(); ++logical) {
    if (header.isSectionHidden(logical)) continue;
    const int at = header.sectionViewportPosition(logical);
    const int width = header.sectionSize(logical);
    QList<WindowFitInk> drawn;
    for (const WindowFitInk& ink : inks)
      if (!ink.text.trimmed().isEmpty() && ink.box.center().x() >= at && ink.box.center().x() < at + width)
        drawn.append(ink);
    const auto mark = std::find_if(drawn.cbegin(), drawn.cend(),
                                   [](const WindowFitInk& ink) { return ink.text.endsWith(kWindowFitEllipsis); });
    if (mark == drawn.cend()) continue;
    const QString text = header.model()->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
    const bool rightToLeft = text.isRightToLeft();
    for (const WindowFitInk& ink : std::as_const(drawn)) {
      if (rightToLeft ? ink.box.left() >= mark->box.left() : ink.box.right() <= mark->box.right()) continue;
      problems << WindowFitLine(header, QStringLiteral("heading '%1' is cut with its \"…\" at its %2, where it "
                                                       "does not read to its end")
                                            .arg(text, rightToLeft ? QStringLiteral("right") : QStringLiteral("left")));
      break;
    }
  }
}

// The width a view leaves unused beside its cells, worked out once for all its drawn texts: beyond
// its last column; in each column, beyond what it shows and its heading needs; and in each column
// an owner draws inside one cell, the least room its cells leave beside what they show. Which of
// these a cut text may take depends only on the column it stands in (WindowFitSpareWidth).
struct WindowFitRoom {
  const QHeaderView* header = nullptr;
  int beyond = 0;
  // Each column and the room it holds beyond its cells' texts, tick boxes and heading.
  QList<std::pair<int, int>> columns;
  // A drawn column is the clips of one left and right edge; its cells, one per row, span what
  // they show.
  struct Drawn {
    int left = 0;
    int right = 0;
    QSet<int> rows;  // the tops of the rows it draws in
    int least = 0;
  };
  QList<Drawn> drawn;
};

// Whether a row shows other texts beside this one, left or right of it: an owner's blocks side by
// side in one cell are columns of the owner's, a table, not a list of one column.
bool WindowFitBesideInRow(const QAbstractItemView& view, const QList<WindowFitInk>& inks, const WindowFitInk& ink) {
  const QModelIndex row = view.indexAt(WindowFitInkCell(ink));
  return std::any_of(inks.cbegin(), inks.cend(), [&](const WindowFitInk& other) {
    return !other.text.trimmed().isEmpty() && view.indexAt(WindowFitInkCell(other)) == row &&
           (other.box.left() >= ink.box.right() || other.box.right() <= ink.box.left());
  });
}

WindowFitRoom WindowFitViewRoom(const QAbstractItemView& view, const QList<WindowFitInk>& inks) {
  WindowFitRoom room;
  const int viewWidth = view.viewport()->width();
  if (const QHeaderView* header = WindowFitColumnHeader(view); header && header->count() > 0) {
    room.header = header;
    room.beyond = std::max(0, viewWidth - header->length());
    const QAbstractItemModel* model = view.model();
    for (int logical = 0; logical < header->count(); ++logical) {
      if (header->isSectionHidden(logical)) continue;
      const int left = header->sectionViewportPosition(logical);
      const int width = header->sectionSize(logical);
      if (width <= 0 || left >= viewWidth || left + width <= 0) continue;
      bool shows = false;
      int used = 0;
      for (const WindowFitInk& ink : inks) {
        const int across = WindowFitInkCell(ink).x();
        if (ink.box.isEmpty() || across < left || across >= left + width) continue;
        shows = true;
        // A text ends short of its cell's edge by the inset the lists keep.
        const int inset = ink.text.isEmpty() ? 0 : kWindowFitTextInset;
        used = std::max(used, int(std::ceil(std::min(ink.box.right(), ink.clip.right()))) - left + inset);
        // A column that cuts a text of its own uses its width: what lies after its "…" is where
        // its next letters did not fit.
        if (WindowFitCellCut(view, ink) && !WindowFitGoesOn(inks, ink) && !WindowFitAcrossCells(view, inks, ink))
          used = width;
      }
      // A tick box the style draws in the cell is no text, and takes its room.
      const int rows = model ? model->rowCount(view.rootIndex()) : 0;
      for (int row = 0; row < rows && row < 200; ++row)
        if (model->index(row, logical, view.rootIndex()).data(Qt::CheckStateRole).isValid()) {
          shows = true;
          used = std::max(
              used, view.style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &view) + 2 * kWindowFitTextInset);
          break;
        }
      const QString heading = header->model()->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
      if (!header->isHidden() && !heading.trimmed().isEmpty()) {
        shows = true;
        // The heading keeps its text, beside the sort indicator's room where it keeps that, and
        // then the size the header asks for its section. The indicator stands on one heading at
        // a time: the room it would take beside the others is a cut text's to take (a list lays
        // its columns out again as the indicator moves).
        const bool arrow = WindowFitKeepsIndicator(*header, logical, false);
        const WindowFitHeading shown = WindowFitHeadingRoom(*header, logical, width, arrow);
        used = std::max({used, width - shown.room + shown.needed, arrow ? header->sectionSizeHint(logical) : 0});
      }
      // A column that shows nothing the check can see (a mark the owner fills in) is left as it is.
      if (!shows) continue;
      // A column the header sizes to its contents is as narrow as the header measures them (with
      // the margins and the indicator's room it keeps): it holds nothing to give.
      if (header->sectionResizeMode(logical) == QHeaderView::ResizeToContents) used = width;
      room.columns.append({logical, std::max(0, std::min(width, viewWidth - left) - used)});
    }
  }
  // Each drawn text's cell is asked for once: where its clip is across, where it is down.
  QMap<std::pair<int, int>, QMap<int, std::pair<qreal, qreal>>> columns;
  for (const WindowFitInk& ink : inks) {
    const QRect clip = ink.clip.toAlignedRect();
    const QRect cell = view.visualRect(view.indexAt(WindowFitInkCell(ink))).intersected(view.viewport()->rect());
    if (!cell.isValid() || clip.width() + 1 >= cell.width()) continue;
    auto& rows = columns[{clip.left(), clip.right()}];
    const auto shown = rows.constFind(clip.top());
    rows[clip.top()] = shown == rows.constEnd() ? std::pair(ink.box.left(), ink.box.right())
                                                : std::pair(std::min(shown->first, ink.box.left()),
                                                            std::max(shown->second, ink.box.right()));
  }
  for (auto column = columns.cbegin(); column != columns.cend(); ++column) {
    WindowFitRoom::Drawn drawn;
    drawn.left = column.key().first;
    drawn.right = column.key().second;
    const qreal left = drawn.left, right = drawn.right + 1;
    qreal least = right - left;
    for (auto row = column.value().cbegin(); row != column.value().cend(); ++row) {
      drawn.rows.insert(row.key());
      const auto [first, last] = row.value();
      least = std::min(least, (right - left) - (std::min(last, right) - std::max(first, left)));
    }
    drawn.least = int(least);
    room.drawn.append(drawn);
  }
  return room;
}

// The room of the view a cut text could have had: beyond the last column and what every other
// column holds beyond its own texts and heading, together; none of its own column's.
int WindowFitSpareWidth(const WindowFitRoom& room, const WindowFitInk& cut) {
  int spare = room.beyond;
  if (room.header) {
    const int cutColumn = room.header->logicalIndexAt(WindowFitInkCell(cut).x());
    for (const auto& [logical, holds] : room.columns)
      if (logical != cutColumn) spare += holds;
  }
  // The drawn columns beside the cut text's; one some rows draw elsewhere is no column of the
  // view's.
  const QRectF& cutClip = cut.clip;
  QList<const WindowFitRoom::Drawn*> beside;
  QSet<int> drawnRows;
  for (const WindowFitRoom::Drawn& drawn : room.drawn) {
    if (drawn.left < cutClip.right() && drawn.right > cutClip.left()) continue;
    beside << &drawn;
    drawnRows.unite(drawn.rows);
  }
  for (const WindowFitRoom::Drawn* drawn : std::as_const(beside))
    if (drawn->rows.size() >= drawnRows.size()) spare = std::max(spare, drawn->least);
  return spare;
}

// The width of a cell beside the cut text's in its row (the column before or after it) where
// nothing is drawn, in a list that lets a line run on through that column's empty cells: another
// row draws one line in both columns, each cell its part. A text cut beside such a cell could run
// on through it too.
int WindowFitEmptyNeighbour(const QAbstractItemView& view, const QList<WindowFitInk>& inks, const WindowFitInk& cut) {
  const QHeaderView* header = WindowFitColumnHeader(view);
  const QModelIndex index = view.indexAt(WindowFitInkCell(cut));
  if (!header || !index.isValid()) return 0;
  const auto column = [header](const QRectF& clip) { return header->logicalIndexAt(clip.toAlignedRect().center().x()); };
  int widest = 0;
  const int visual = header->visualIndex(index.column());
  for (const int next : {visual - 1, visual + 1}) {
    const int logical = header->logicalIndex(next);
    if (logical < 0 || header->isSectionHidden(logical)) continue;
    const QRect cell = view.visualRect(index.siblingAtColumn(logical)).intersected(view.viewport()->rect());
    if (!cell.isValid()) continue;
    const bool drawn = std::any_of(inks.cbegin(), inks.cend(), [&cell](const WindowFitInk& ink) {
      return ink.box.intersected(ink.clip).intersects(QRectF(cell));
    });
    const bool runsThrough = std::any_of(inks.cbegin(), inks.cend(), [&](const WindowFitInk& part) {
      if (part.text.trimmed().isEmpty() || column(part.clip) != logical) return false;
      return std::any_of(inks.cbegin(), inks.cend(), [&](const WindowFitInk& other) {
        return other.text == part.text && other.box == part.box && column(other.clip) == index.column();
      });
    });
    if (!drawn && runsThrough) widest = std::max(widest, cell.width());
  }
  return widest;
}

// Each widget a layout (or a splitter) places beside the widget or beside one holding it (in the
// same band of the page, left or right of it), with the one beside it, until `each` answers false.
void WindowFitEachBeside(const QWidget& widget,
                         const std::function<bool(const QWidget& branch, QWidget& beside)>& each) {
  for (const QWidget* branch = &widget; branch && !branch->isWindow(); branch = branch->parentWidget()) {
    const QWidget* parent = branch->parentWidget();
    const QLayout* layout = parent ? parent->layout() : nullptr;
    const auto* splitter = qobject_cast<const QSplitter*>(parent);
    if (!layout && !splitter) continue;
    const QRect place = branch->geometry();
    for (QObject* object : parent->children()) {
      auto* other = qobject_cast<QWidget*>(object);
      if (!other || other == branch || other->isWindow() || !other->isVisible() ||
          !(layout ? WindowFitLaidOut(*layout, *other) : splitter->indexOf(other) >= 0))
        continue;
      const QRect at = other->geometry();
      if (at.bottom() < place.top() || at.top() > place.bottom() ||
          (at.right() >= place.left() && at.left() <= place.right()))
        continue;
      if (!each(*branch, *other)) return;
    }
  }
}

// The least width a list's column of its page takes.
int WindowFitLeastWidth(const QWidget& list) {
  const QLayout* placing = list.parentWidget() ? list.parentWidget()->layout() : nullptr;
  return placing ? WindowFitLeastColumnWidth(list, *placing) : std::max(list.minimumWidth(), list.minimumSizeHint().width());
}

int WindowFitListSlackBeside(const QWidget& widget) {
  int slack = 0;
  WindowFitEachBeside(widget, [&slack](const QWidget&, QWidget& beside) {
    auto* list = qobject_cast<QAbstractItemView*>(&beside);
    if (!list || qobject_cast<const QHeaderView*>(list)) return true;
    const int least = WindowFitLeastWidth(*list);
    slack = std::max(slack, list->width() - least);
    return true;
  });
  return slack;
}

// The room the page's other columns beside the view hold: a list beside the view (or beside a
// widget holding it) that is wider than its own texts need and could be narrower.
int WindowFitRoomBeside(const QAbstractItemView& view) {
  int room = 0;
  WindowFitEachBeside(view, [&room](const QWidget&, QWidget& beside) {
    auto* list = qobject_cast<QAbstractItemView*>(&beside);
    if (!list || qobject_cast<const QHeaderView*>(list)) return true;
    // Its texts and pictures (a row's arrow at its end) use the width up to where they end.
    qreal used = 0;
    for (const WindowFitInk& ink : WindowFitInks(*list->viewport()))
      if (ink.text.isEmpty() || !ink.text.trimmed().isEmpty())
        used = std::max(used, std::min(ink.box.right(), ink.clip.right()));
    const int least = WindowFitLeastWidth(*list);
    const int unused = list->viewport()->width() - int(std::ceil(used)) - 2 * kWindowFitTextInset;
    room = std::max(room, std::min(unused, list->width() - least));
    return true;
  });
  return room;
}

// A view that scrolls sideways though nothing it draws, in its cells or its headings' texts, lies
// past its edge: the bar scrolls only room nothing uses (an empty list's columns, the room of a
// heading's sort indicator).
void WindowFitCheckSidewaysBar(const QAbstractItemView& view, QStringList& problems) {
  QScrollBar* bar = view.horizontalScrollBar();
  if (!bar->isVisible() || bar->maximum() <= 0) return;
  const int before = bar->value();
  bar->setValue(bar->maximum());
  // With the bar at its end, what lay past the view's edge shows from here on.
  const qreal past = view.viewport()->width() - bar->maximum();
  QList<WindowFitInk> inks = WindowFitInks(*view.viewport());
  const QHeaderView* header = WindowFitColumnHeader(view);
  QList<WindowFitInk> headings;
  if (header && header->isVisible()) headings = WindowFitInks(*header->viewport());
  bar->setValue(before);
  const auto lies = [past](const WindowFitInk& ink, bool pictures) {
    if (ink.text.trimmed().isEmpty() && !(pictures && ink.text.isEmpty())) return false;
    return std::min(ink.box.right(), ink.clip.right()) > past + 1;
  };
  const bool drawn = std::any_of(inks.cbegin(), inks.cend(), [&lies](const WindowFitInk& ink) { return lies(ink, true); }) ||
                     std::any_of(headings.cbegin(), headings.cend(), [&lies](const WindowFitInk& ink) { return lies(ink, false); });
  if (!drawn)
    problems << WindowFitLine(view, QStringLiteral("it scrolls sideways by %1 px, and nothing it draws lies past its edge")
                                        .arg(bar->maximum()));
}

// An empty list's text (its banner in place of rows) wrapped to more than three lines in a column
// narrower than a pane beside it: what to do reads in pieces where the page has the room to say it.
void WindowFitCheckBanner(const QAbstractItemView& view, const QList<WindowFitInk>& inks, QStringList& problems) {
  if (!view.model() || view.model()->rowCount(view.rootIndex()) > 0) return;
  QSet<int> lines;
  for (const WindowFitInk& ink : inks)
    if (!ink.text.trimmed().isEmpty()) lines.insert(int(std::lround(ink.box.top())));
  if (lines.size() <= 3) return;
  WindowFitEachBeside(view, [&](const QWidget& branch, QWidget& pane) {
    if (pane.width() <= branch.width()) return true;
    problems << WindowFitLine(view, QStringLiteral("its empty-list text runs to %1 lines in a column %2 px wide beside %3, "
                                                   "%4 px wide")
                                        .arg(lines.size())
                                        .arg(branch.width())
                                        .arg(WindowFit::Describe(pane))
                                        .arg(pane.width()));
    return false;
  });
}

// A cell's line cut with "…" in a word that cannot break (a name of one long word), its row's tool
// tip holding the word whole: no wrapping shows more of it.
bool WindowFitWordCutWithTip(const QModelIndex& index, const WindowFitInk& ink) {
  const QString kept = QString(ink.text).remove(kWindowFitEllipsis).trimmed();
  const QString full = index.data(Qt::DisplayRole).toString();
  const qsizetype at = kept.isEmpty() ? -1 : full.indexOf(kept);
  if (at < 0) return false;
  QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, full);
  breaks.setPosition(at);
  const qsizetype end = breaks.toNextBoundary();
  const QString word = full.mid(at, end - at).trimmed();
  return word.size() > kept.size() && index.data(Qt::ToolTipRole).toString().contains(word);
}

// A cell's text broken over two lines inside a word: the line ends in a letter or digit and the
// next one, drawn under it in the same cell, goes on with one where the model's text runs on
// without a blank. A break where a camel-case name starts its next word ("Weather|Forecast") is
// between words, and so is one the script allows (between the letters of Han or kana).
void WindowFitCheckBrokenWords(const QAbstractItemView& view, const QList<WindowFitInk>& inks, QStringList& problems) {
  for (qsizetype at = 0; at + 1 < inks.size(); ++at) {
    const WindowFitInk& line = inks.at(at);
    const WindowFitInk& next = inks.at(at + 1);
    if (line.text.isEmpty() || next.text.isEmpty() || line.clip != next.clip ||
        next.box.top() < line.box.bottom() - 1)
      continue;
    const QChar end = line.text.back();
    const QChar start = next.text.front();
    if (!end.isLetterOrNumber() || !start.isLetterOrNumber() || (end.isLower() && start.isUpper())) continue;
    // The script's own rules may break there: between the letters of one written without blanks.
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, line.text + next.text);
    breaks.setPosition(line.text.size());
    if (breaks.isAtBoundary()) continue;
    const QString whole = view.indexAt(WindowFitInkCell(line)).data(Qt::DisplayRole).toString();
    if (!whole.contains(line.text + next.text)) continue;
    problems << WindowFitLine(view, QStringLiteral("breaks '%1' over two lines inside a word ('%2' | '%3')")
                                        .arg(whole.section(u'\n', 0, 0), line.text, next.text));
    return;
  }
}

// Cell text cut (ending in "…", or running past its cell where the view cannot scroll to it) while
// the view, or the page beside it, has the room to show it whole or a few more of its letters:
// room a column of the view holds beyond its texts, a cell beside it in its row that draws
// nothing, or a list beside the view wider than its own texts.
void WindowFitCheckItemView(const QAbstractItemView& view, QStringList& problems) {
  QWidget* viewport = view.viewport();
  // A header is its view's: its sections follow the columns.
  if (qobject_cast<const QHeaderView*>(&view) || !viewport || viewport->width() <= 0 || viewport->height() <= 0) return;
  WindowFitCheckSidewaysBar(view, problems);
  const QList<WindowFitInk> inks = WindowFitInks(*viewport);
  WindowFitCheckBanner(view, inks, problems);
  WindowFitCheckBrokenWords(view, inks, problems);
  // Room the page beside a view held at its maximum width could give it, or a list beside it.
  int besideRoom = WindowFitRoomBeside(view);
  if (const QWidget* parent = view.parentWidget();
      parent && view.maximumWidth() < QWIDGETSIZE_MAX && view.width() >= view.maximumWidth())
    besideRoom = std::max(besideRoom, parent->width() - parent->minimumSizeHint().width());
  const bool scrolls =
      view.horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && view.horizontalScrollBar()->maximum() > 0;
  const WindowFitRoom room = WindowFitViewRoom(view, inks);
  const QHeaderView* columns = WindowFitColumnHeader(view);
  int shownColumns = 0;
  if (columns)
    for (int logical = 0; logical < columns->count(); ++logical)
      if (!columns->isSectionHidden(logical) && columns->sectionSize(logical) > 0) ++shownColumns;
  const bool oneColumn = !columns || shownColumns <= 1;
  QStringList found;
  for (const WindowFitInk& ink : inks) {
    if (ink.text.trimmed().isEmpty() || !ink.box.intersects(QRectF(viewport->rect()))) continue;
    const QFontMetricsF metrics(ink.font);
    const QModelIndex index = view.indexAt(WindowFitInkCell(ink));
    const bool elided = WindowFitCellCut(view, ink) && !WindowFitGoesOn(inks, ink);
    // A cell cut down to its mark alone says nothing of what it holds, whatever the room; a mark
    // drawn apart after the whole parts its line shows (a line printed in runs) ends that line.
    if (elided && ink.text.trimmed() == kWindowFitEllipsis &&
        index.data(Qt::DisplayRole).toString().trimmed() != kWindowFitEllipsis &&
        !WindowFitMarkEndsWholeParts(inks, ink, index.data(Qt::DisplayRole).toString())) {
      const QString line = WindowFitLine(view, QStringLiteral("shows nothing but \"…\" of a text at %1,%2 (%3 px)")
                                                   .arg(int(ink.box.x()))
                                                   .arg(int(ink.box.y()))
                                                   .arg(int(ink.clip.width())));
      if (!found.contains(line)) found << line;
      continue;
    }
    // A line drawn across the list's cells (a section's heading, an empty row's line) says
    // something: cut, it cannot be read, whatever the room.
    if (elided && WindowFitAcrossCells(view, inks, ink)) {
      const QString line = WindowFitLine(view, QStringLiteral("shows the line '%1' across its cells cut to %2 px")
                                                   .arg(ink.text)
                                                   .arg(int(ink.clip.width())));
      if (!found.contains(line)) found << line;
      continue;
    }
    // Room for three more letters is room a user sees wasted, whether or not the text would be whole.
    const qreal letters = 3 * metrics.averageCharWidth();
    qreal need = 0;
    bool clipped = false;
    if (elided) {
      // The rest of the text where the view's model holds it, at most a few letters; else room for
      // three of the widest: a cell drawn by its owner keeps margins and marks that draw nothing now.
      need = 3 * metrics.horizontalAdvance(QLatin1Char('M'));
      const QString full = index.data(Qt::DisplayRole).toString();
      const QString kept = QString(ink.text).remove(kWindowFitEllipsis).remove(QLatin1String("...")).trimmed();
      if (!kept.isEmpty() && full.size() > kept.size() && full.startsWith(kept))
        need = std::min(letters, metrics.horizontalAdvance(full) - ink.box.width());
    } else if (!scrolls && ink.box.right() > ink.clip.right() + 1) {
      // A line an owner draws across cells, each drawing its part, is shown whole where the clips
      // of its parts meet up to its end.
      qreal shown = ink.clip.right();
      for (bool grew = true; grew && shown <= ink.box.right() + 1;) {
        grew = false;
        for (const WindowFitInk& part : inks)
          if (part.text == ink.text && part.box == ink.box && part.clip.left() <= shown + 1 && part.clip.right() > shown) {
            shown = part.clip.right();
            grew = true;
          }
      }
      if (shown + 1 >= ink.box.right()) continue;
      need = std::min(letters, ink.box.right() - shown);
      clipped = true;
    } else {
      continue;
    }
    const int inView = std::max(WindowFitSpareWidth(room, ink), WindowFitEmptyNeighbour(view, inks, ink));
    const int spare = std::max(inView, besideRoom);
    if (spare < need) {
      // A list of one column (of pages, of plugins) has nothing beside its words to take their
      // room from: its rows wrap, or it is given their width. One whose owner draws columns of
      // its own in its cells (each in a clip of its own) is a table of the owner's.
      if (elided && oneColumn && room.drawn.isEmpty() && !WindowFitBesideInRow(view, inks, ink) &&
          !WindowFitWordCutWithTip(index, ink)) {
        const QString line = WindowFitLine(view, QStringLiteral("a list of one column cuts '%1' with \"…\" to %2 px")
                                                     .arg(ink.text)
                                                     .arg(int(ink.clip.width())));
        if (!found.contains(line)) found << line;
        continue;
      }
      // Where there is no room, a text cut at its cell's edge says it is cut with "…"; cut
      // mid-letter without it, it reads as whole.
      if (clipped) {
        const QString line =
            WindowFitLine(view, QStringLiteral("shows '%1' cut at its cell's edge (%2 px) without \"…\"")
                                    .arg(ink.text)
                                    .arg(int(ink.clip.width())));
        if (!found.contains(line)) found << line;
      }
      continue;
    }
    const QString where = index.isValid() ? QStringLiteral("row %1 column %2").arg(index.row()).arg(index.column())
                                          : QStringLiteral("at %1,%2").arg(ink.box.x()).arg(ink.box.y());
    const QString line = WindowFitLine(
        view, QStringLiteral("%1 shows '%2' cut to %3 px while %4 px of the %5 are unused")
                  .arg(where, ink.text)
                  .arg(int(ink.clip.width()))
                  .arg(spare)
                  .arg(spare > inView ? QStringLiteral("window beside it") : QStringLiteral("view's width")));
    if (!found.contains(line)) found << line;
  }
  problems << found;
}

// Tabs cut with "…": a tab narrower than its text and the style's room around it, in a bar that
// cuts its tabs rather than scrolling them.
void WindowFitCheckTabs(const QTabBar& bar, QStringList& problems) {
  if (bar.elideMode() == Qt::ElideNone) return;
  QStringList cut;
  for (int tab = 0; tab < bar.count(); ++tab) {
    const QString text = bar.tabText(tab);
    if (!bar.isTabVisible(tab) || text.isEmpty()) continue;
    QStyleOptionTab option;
    option.initFrom(&bar);
    const int frame = bar.style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, &bar);
    const int icon = bar.tabIcon(tab).isNull() ? 0 : bar.iconSize().width() + 4;
    int buttons = 0;
    for (const QTabBar::ButtonPosition side : {QTabBar::LeftSide, QTabBar::RightSide})
      if (const QWidget* button = bar.tabButton(tab, side)) buttons += button->width();
    const int needed = WindowFitTextSize(bar, text, true).width() + frame + icon + buttons;
    const int width = bar.tabRect(tab).width();
    if (width < needed) cut << QStringLiteral("'%1' needs %2 px, it has %3").arg(text).arg(needed).arg(width);
  }
  if (!cut.isEmpty())
    problems << WindowFitLine(bar, QStringLiteral("its tabs are cut with \"…\": %1").arg(cut.join(QStringLiteral("; "))));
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
    // A picture button draws one frame of its strip from its top left: at another height it shows
    // parts of two frames, and narrower it cuts the frame's picture (buttons in a row may share the
    // pixel of their touching borders).
    if (const QSize frame = child->property("frameSize").toSize();
        child->inherits("SuperSpriteButton") && frame.isValid() && !child->geometry().isEmpty() &&
        (child->height() != frame.height() || child->width() < frame.width() - 1 || child->width() > frame.width()))
      problems << WindowFitLine(
          *child, QStringLiteral("is %1, its pictures' frames are %2").arg(WindowFitSize(child->size()), WindowFitSize(frame)));
    if (const auto* label = qobject_cast<const QLabel*>(child)) {
      WindowFitCheckLabel(*label, problems);
      WindowFitCheckCut(*label, problems);
      WindowFitCheckBesideRow(*label, problems);
    }
    if (child->inherits("HeadingLabel")) WindowFitCheckHeading(*child, problems);
    if (const auto* button = qobject_cast<const QAbstractButton*>(child)) WindowFitCheckButton(*button, problems);
    if (const auto* box = qobject_cast<const QGroupBox*>(child)) WindowFitCheckGroupBox(*box, problems);
    if (const auto* area = qobject_cast<const QScrollArea*>(child)) WindowFitCheckScrollArea(*area, problems);
    if (const auto* view = qobject_cast<const QAbstractItemView*>(child)) WindowFitCheckItemView(*view, problems);
    if (const auto* header = qobject_cast<const QHeaderView*>(child)) WindowFitCheckHeader(*header, problems);
    if (const auto* tabs = qobject_cast<const QTabBar*>(child)) WindowFitCheckTabs(*tabs, problems);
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

namespace {
QList<WindowFit::DrawnText> WindowFitTextsOf(const QList<WindowFitInk>& inks) {
  QList<WindowFit::DrawnText> texts;
  for (const WindowFitInk& ink : inks)
    if (!ink.text.isEmpty()) texts.append({ink.text, ink.clip, ink.box, ink.font, ink.direction});
  return texts;
}
}  // namespace

QList<WindowFit::DrawnText> WindowFit::DrawnTexts(QWidget& widget) { return WindowFitTextsOf(WindowFitInks(widget)); }

QList<WindowFit::DrawnText> WindowFit::DrawnTexts(const QWidget& like, const QSize& size,
                                                  const std::function<void(QPainter&)>& paint) {
  WindowFitInkDevice device(like, size);
  QPainter painter(&device);
  paint(painter);
  painter.end();
  return WindowFitTextsOf(device.mEngine.inks);
}

namespace {

// Whether the runs of a line, in reading order, stand across as the line's text laid out in its
// direction puts them: left to right on a left-to-right line, its "…" last at the right; a
// right-to-left part, or a line laid out right to left, standing as its letters do.
QString WindowFitAcrossProblem(const QString& line, const QList<WindowFit::DrawnText>& runs) {
  if (runs.size() < 2) return {};
  QTextLayout layout(line, runs.first().font);
  QTextOption option;
  option.setTextDirection(runs.first().direction);
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  // Where each run's letters would stand, and where they stand.
  QList<std::pair<qreal, qsizetype>> laid;  // a run's left as laid out, and its place as read
  qsizetype from = 0;
  for (qsizetype i = 0; i < runs.size(); ++i) {
    std::optional<qreal> left;
    for (const QGlyphRun& glyphs : layout.glyphRuns(int(from), int(runs[i].text.size())))
      if (const qreal at = glyphs.boundingRect().left(); !left || at < *left) left = at;
    from += runs[i].text.size();
    if (left) laid.append({*left, i});
  }
  std::stable_sort(laid.begin(), laid.end());
  QList<qsizetype> standing;  // the runs by where they stand, left to right
  for (const auto& [left, at] : std::as_const(laid)) standing.append(at);
  QList<qsizetype> drawn = standing;
  std::stable_sort(drawn.begin(), drawn.end(),
                   [&runs](qsizetype a, qsizetype b) { return runs[a].box.left() < runs[b].box.left(); });
  for (qsizetype i = 0; i < drawn.size(); ++i)
    if (drawn[i] != standing[i])
      return QStringLiteral("'%1' stands where a %2 line of '%3' puts '%4'")
          .arg(runs[drawn[i]].text,
               runs.first().direction == Qt::RightToLeft ? QStringLiteral("right-to-left")
                                                        : QStringLiteral("left-to-right"),
               line, runs[standing[i]].text);
  return {};
}

}  // namespace

bool WindowFit::HasStrongLetter(const QString& text) {
  return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
    return c.direction() == QChar::DirL || c.direction() == QChar::DirR || c.direction() == QChar::DirAL;
  });
}

QString WindowFit::DirectionProblem(const DrawnText& text, const QString& whole) {
  const bool rightToLeft = whole.isEmpty() ? text.text.isRightToLeft() : whole.isRightToLeft();
  const Qt::LayoutDirection own = rightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
  if (text.direction == own) return QString();
  return QStringLiteral("'%1' laid out %2").arg(text.text, text.direction == Qt::RightToLeft ? "right to left" : "left to right");
}

QString WindowFit::CutProblem(const QString& whole, const QList<DrawnText>& drawn, qint64 room) {
  if (drawn.isEmpty()) return QStringLiteral("nothing of '%1' is drawn").arg(whole);
  // The lines of the cell, top to bottom: a run belongs to the line its middle stands in.
  QList<DrawnText> runs = drawn;
  std::stable_sort(runs.begin(), runs.end(),
                   [](const DrawnText& a, const DrawnText& b) { return a.box.top() < b.box.top(); });
  QList<QList<DrawnText>> lines;
  for (const DrawnText& run : std::as_const(runs)) {
    if (lines.isEmpty() || run.box.center().y() > lines.last().first().box.bottom()) lines.emplace_back();
    lines.last().append(run);
  }
  // Across a line, each run starts where the one before it ends; a gap or an overlap is another
  // text.
  for (QList<DrawnText>& line : lines) {
    std::stable_sort(line.begin(), line.end(),
                     [](const DrawnText& a, const DrawnText& b) { return a.box.left() < b.box.left(); });
    for (qsizetype i = 1; i < line.size(); ++i) {
      const DrawnText& before = line[i - 1];
      const DrawnText& run = line[i];
      const qreal gap = run.box.left() - before.box.right();
      if (gap > 1)
        return QStringLiteral("'%1' and '%2' are drawn apart, at %3 and %4 px")
            .arg(before.text, run.text)
            .arg(before.box.right())
            .arg(run.box.left());
      if (gap < -1 && run.text == before.text && run.box.left() == before.box.left())
        return QStringLiteral("'%1' is drawn twice, at %2 px").arg(run.text).arg(run.box.left());
      if (gap < -1)
        return QStringLiteral("'%1' and '%2' are drawn over each other: '%2' starts at %3 px, %4 px before '%1' ends")
            .arg(before.text, run.text)
            .arg(run.box.left())
            .arg(-gap);
    }
  }
  // The runs read in reading order, not in the order they stand across: a right-to-left part
  // stands right of what follows it, and a line laid out right to left ends left, its "…" too. So
  // each next run is the one the text goes on with; the mark, the end of a cut, comes last; a run
  // the text does not go on with is read where it stands. The blanks a line breaks at are not
  // drawn.
  QString shown;
  QStringList read;          // each line, as read
  QList<DrawnText> inOrder;  // the runs of the line being read, as read
  for (QList<DrawnText>& line : lines) {
    while (!shown.isEmpty() && shown.size() < whole.size() && whole[shown.size()].isSpace()) shown += whole[shown.size()];
    QString& last = read.emplace_back();
    while (!line.isEmpty()) {
      const QStringView rest = QStringView(whole).mid(std::min(shown.size(), whole.size()));
      const auto goesOn = [&rest](const DrawnText& run) { return rest.startsWith(run.text); };
      const auto ends = [&rest](const DrawnText& run) {
        return run.text.endsWith(kWindowFitEllipsis) && rest.startsWith(QStringView(run.text).chopped(1));
      };
      auto next = std::find_if(line.begin(), line.end(), goesOn);
      if (next == line.end()) next = std::find_if(line.begin(), line.end(), ends);
      if (next == line.end()) next = line.begin();
      shown += next->text;
      last += next->text;
      inOrder.append(*next);
      line.erase(next);
    }
    if (const QString problem = WindowFitAcrossProblem(last, inOrder); !problem.isEmpty()) return problem;
    inOrder.clear();
  }
  // Each run names the font the text asked for, whichever font drew it; its metrics take the
  // fallbacks too. The room is each line's, the blanks a line ends in hanging past it.
  const QFontMetrics metrics(runs.first().font);
  const auto wide = [&metrics](const QString& text) { return qint64(metrics.horizontalAdvance(text)); };
  for (const QString& line : std::as_const(read))
    if (const QString ink = QString(line).remove(QRegularExpression(QStringLiteral(" +$"))); wide(ink) > room)
      return QStringLiteral("'%1' takes %2 px of %3").arg(ink).arg(wide(ink)).arg(room);
  if (shown == whole) return {};
  if (wide(whole) <= room) return QStringLiteral("'%1' is not '%2', which %3 px hold").arg(shown, whole).arg(room);
  const QString kept = shown.chopped(std::min<qsizetype>(1, shown.size()));
  if (!shown.endsWith(kWindowFitEllipsis) || !whole.startsWith(kept))
    return QStringLiteral("'%1' is not a start of '%2' cut with \"…\"").arg(shown, whole);
  QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, whole);
  graphemes.setPosition(kept.size());
  if (!graphemes.isAtBoundary()) return QStringLiteral("'%1' parts a letter of '%2' from its marks").arg(shown, whole);
  if (kept.endsWith(u' ')) return QStringLiteral("'%1' keeps the blanks before \"…\"").arg(shown);
  const QString& last = read.last();
  // The next letter, after the blanks the cut drops, would not fit with the mark; blanks alone to
  // the end are nothing lost.
  qsizetype next = kept.size();
  while (next < whole.size() && whole[next] == u' ') ++next;
  if (next == whole.size()) return {};
  graphemes.setPosition(next);
  const QString longer = last.chopped(1) + whole.mid(kept.size(), graphemes.toNextBoundary() - kept.size()) + kWindowFitEllipsis;
  if (wide(longer) <= room)
    return QStringLiteral("'%1' is cut short: %2 px hold '%3'").arg(last).arg(room).arg(longer);
  return {};
}

QStringList WindowFit::OnScreenProblems(const QWidget& window) {
  const QScreen* screen = window.screen();
  const QWindow* handle = window.windowHandle();
  if (!screen || !handle) return {};
  const QRect area = screen->availableGeometry();
  const QMargins frame = handle->frameMargins();
  QStringList problems;
  const QSize least = window.minimumSize().grownBy(frame);
  if (least.width() > area.width() || least.height() > area.height())
    problems << WindowFitLine(window, QStringLiteral("asks for a minimum of %1 with its frame on a screen of %2")
                                          .arg(WindowFitSize(least), WindowFitSize(area.size())));
  const QRect outer = window.frameGeometry();
  if (!area.contains(outer))
    problems << WindowFitLine(window, QStringLiteral("opens at %1,%2 size %3 with its frame, outside its screen's %4")
                                          .arg(outer.x())
                                          .arg(outer.y())
                                          .arg(WindowFitSize(outer.size()), WindowFitSize(area.size())));
  return problems;
}

QStringList WindowFit::ShowAndCheck(QWidget& window, const QSize& size) {
  if (!window.isVisible()) window.show();
  Settle(window);
  QStringList problems;
  // The whole screen's size is the window at its largest there: its frame fills the screen's
  // available area, as when it is maximised.
  QSize wanted = size;
  if (const QScreen* screen = window.screen();
      screen && window.windowHandle() && !size.isEmpty() && size == screen->availableGeometry().size())
    wanted = size.shrunkBy(window.windowHandle()->frameMargins());
  if (!wanted.isEmpty()) window.resize(wanted);
  Settle(window);
  if (!wanted.isEmpty() && (window.width() > wanted.width() || window.height() > wanted.height()))
    problems << WindowFitLine(
        window,
        QStringLiteral("cannot be made %1, it stays %2").arg(WindowFitSize(wanted), WindowFitSize(window.size())));
  return problems + Problems(window);
}

QStringList WindowFit::RunAt(QWidget& window, const QSize& size, qreal pointSize, const QString& pictureName) {
  const ScopedFontSize font(pointSize);
  const QStringList problems = ShowAndCheck(window, size);
  if (!pictureName.isEmpty()) SavePicture(window, pictureName);
  return problems;
}

std::pair<int, int> WindowFit::InkColumns(const QSize& size, const std::function<void(QPainter&)>& paint) {
  QImage picture(size, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  QPainter g(&picture);
  g.setClipRect(picture.rect());
  paint(g);
  g.end();
  std::pair<int, int> ink{-1, -1};
  for (int x = 0; x < picture.width(); ++x)
    for (int y = 0; y < picture.height(); ++y)
      if (qAlpha(picture.pixel(x, y)) > 0) {
        if (ink.first < 0) ink.first = x;
        ink.second = x;
        break;
      }
  return ink;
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
