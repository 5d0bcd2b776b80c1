#include "WindowFit.h"

#include "TestSupport.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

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
