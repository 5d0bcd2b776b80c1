#include "base/SuperListHeader.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionHeaderV2>
#include <QTableView>
#include <QTreeView>
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "ColorExtensions.h"
#include "base/GraphicsExtensions.h"
#include "StringExtensionsTruncate.h"

namespace {
// The colour table's orange, which marks what needs the user's eye.
constexpr qint64 kOrange = 39;
}  // namespace

SuperListHeader::SuperListHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent), mNotice(new QLabel(this)) {
  // Outside text (a folder's name, a controller's reason) is never read as markup.
  mNotice->setTextFormat(Qt::PlainText);
  mNotice->setWordWrap(true);
  mNotice->setContentsMargins(6, 3, 6, 3);
  mNotice->setAutoFillBackground(true);
  mNotice->hide();
  ColourNotice();
}

void SuperListHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  if (!rect.isValid()) return;
  QStyleOptionHeaderV2 option;
  initStyleOption(&option);
  initStyleOptionForIndex(&option, logicalIndex);
  option.rect = rect.intersected(viewport()->rect());
  if (option.rect.isEmpty()) return;
  // The heading is cut to the label's room in what shows of the section, the room the header
  // itself leaves a heading (4 px short of the label's end).
  const QRect label = style()->subElementRect(QStyle::SE_HeaderLabel, &option, this);
  const QString heading = model()->headerData(logicalIndex, orientation()).toString();
  option.text = StringExtensions::Truncate(heading, option.fontMetrics, label.width() - 4);
  // The heading's letters are laid out in its own direction, whichever way the view is: in the
  // view's, the "…" of a Latin heading cut in a right-to-left view would stand at its left, of a
  // Hebrew one in a left-to-right view at its right, where neither reads to its end. Where the
  // section stands and where its label aligns still follow the view, as its cells do: the label's
  // alignment is resolved by the view's direction, not by the painter's, which the heading's is.
  option.textAlignment = QStyle::visualAlignment(option.direction, option.textAlignment) | Qt::AlignAbsolute;
  const GraphicsExtensions::TextDirection direction(*painter, heading);
  style()->drawControl(QStyle::CE_Header, &option, painter, this);
}

SuperListHeader* SuperListHeader::Install(QTreeView& view) {
  auto* header = new SuperListHeader(&view);
  header->TakeSettings(*view.header());
  const QByteArray sections = view.header()->count() > 0 ? view.header()->saveState() : QByteArray();
  view.setHeader(header);
  if (!sections.isEmpty()) header->restoreState(sections);
  return header;
}

SuperListHeader* SuperListHeader::Install(QTableView& view) {
  auto* header = new SuperListHeader(&view);
  header->TakeSettings(*view.horizontalHeader());
  const QByteArray sections = view.horizontalHeader()->count() > 0 ? view.horizontalHeader()->saveState() : QByteArray();
  view.setHorizontalHeader(header);
  if (!sections.isEmpty()) header->restoreState(sections);
  return header;
}

void SuperListHeader::TakeSettings(const QHeaderView& header) {
  // A menu the header offers (which columns show, in Qt's file dialog) stays with the new one.
  setContextMenuPolicy(header.contextMenuPolicy());
  addActions(header.actions());
  setSectionsMovable(header.sectionsMovable());
  setSectionsClickable(header.sectionsClickable());
  setHighlightSections(header.highlightSections());
  setStretchLastSection(header.stretchLastSection());
  setCascadingSectionResizes(header.cascadingSectionResizes());
  setDefaultAlignment(header.defaultAlignment());
  setSortIndicatorShown(header.isSortIndicatorShown());
}

void SuperListHeader::SetHeadingsShown(bool shown) {
  mHeadingsShown = shown;
  ShowWhileItHolds();
  Arrange();
}

void SuperListHeader::SetNotice(const QString& text) {
  if (text == mNotice->text()) return;
  mNotice->setText(text);
  ShowWhileItHolds();
  Arrange();
}

void SuperListHeader::ShowWhileItHolds() { setVisible(mHeadingsShown || !mNotice->text().isEmpty()); }

QString SuperListHeader::notice() const { return mNotice->text(); }

int SuperListHeader::HeadingsHeight() const { return QHeaderView::sizeHint().height(); }

int SuperListHeader::NoticeHeight() const {
  return mNotice->text().isEmpty() ? 0 : mNotice->heightForWidth(std::max(1, width()));
}

QSize SuperListHeader::sizeHint() const {
  QSize size = QHeaderView::sizeHint();
  size.setHeight((mHeadingsShown ? size.height() : 0) + NoticeHeight());
  return size;
}

void SuperListHeader::Arrange() {
  const bool notice = !mNotice->text().isEmpty();
  // The headings keep the top of the heading; the notice stands below them, over the width.
  const int headings = mHeadingsShown ? HeadingsHeight() : 0;
  const int noticeHeight = NoticeHeight();
  setViewportMargins(0, 0, 0, std::max(0, height() - headings));
  mNotice->setGeometry(0, headings, width(), noticeHeight);
  mNotice->setVisible(notice);
  updateGeometry();
  // The list places its heading and rows again by the new height.
  emit geometriesChanged();
}

void SuperListHeader::resizeEvent(QResizeEvent* event) {
  QHeaderView::resizeEvent(event);
  // A new width may wrap the notice in another number of lines.
  const int headings = mHeadingsShown ? HeadingsHeight() : 0;
  setViewportMargins(0, 0, 0, std::max(0, height() - headings));
  mNotice->setGeometry(0, headings, width(), NoticeHeight());
  if (event->oldSize().width() != width() && !mNotice->text().isEmpty()) {
    updateGeometry();
    emit geometriesChanged();
  }
}

void SuperListHeader::changeEvent(QEvent* event) {
  QHeaderView::changeEvent(event);
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) ColourNotice();
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) Arrange();
}

int SuperListHeader::EdgeDividerAt(int x) const {
  const int edge = isRightToLeft() ? 0 : viewport()->width();
  if (std::abs(x - edge) > style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this)) return -1;
  const int logical = logicalIndexAt(isRightToLeft() ? 0 : edge - 1);
  if (logical < 0 || sectionResizeMode(logical) != QHeaderView::Interactive) return -1;
  const int left = sectionViewportPosition(logical);
  const bool past = isRightToLeft() ? left < 0 : left + sectionSize(logical) > edge;
  return past ? logical : -1;
}

void SuperListHeader::mousePressEvent(QMouseEvent* event) {
  const int divider = event->button() == Qt::LeftButton && orientation() == Qt::Horizontal
                          ? EdgeDividerAt(event->position().toPoint().x())
                          : -1;
  if (divider >= 0) {
    // Held until the pointer moves: a press let go where it was is a click on the section.
    mEdgeDrag = divider;
    mEdgePress.reset(event->clone());
    mEdgeMoved = false;
    event->accept();
    return;
  }
  QHeaderView::mousePressEvent(event);
}

void SuperListHeader::mouseMoveEvent(QMouseEvent* event) {
  const int x = event->position().toPoint().x();
  if (mEdgeDrag >= 0) {
    mEdgeMoved = mEdgeMoved || x != mEdgePress->position().toPoint().x();
    if (!mEdgeMoved) return;
    // The section ends where the pointer is: at its right, or at its left laid out right to left.
    const int left = sectionViewportPosition(mEdgeDrag);
    const int size = isRightToLeft() ? left + sectionSize(mEdgeDrag) - x : x - left;
    resizeSection(mEdgeDrag, std::max(minimumSectionSize(), size));
    event->accept();
    return;
  }
  QHeaderView::mouseMoveEvent(event);
  if (event->buttons() == Qt::NoButton && orientation() == Qt::Horizontal && EdgeDividerAt(x) >= 0)
    viewport()->setCursor(Qt::SplitHCursor);
}

void SuperListHeader::mouseReleaseEvent(QMouseEvent* event) {
  if (mEdgeDrag >= 0) {
    mEdgeDrag = -1;
    const std::unique_ptr<QMouseEvent> press = std::move(mEdgePress);
    if (mEdgeMoved) {
      event->accept();
      return;
    }
    // A click there sorts, or does what a click on the section does, as anywhere else on it.
    QHeaderView::mousePressEvent(press.get());
  }
  QHeaderView::mouseReleaseEvent(event);
}

void SuperListHeader::ColourNotice() {
  // A wash of orange over the list's own background, the text readable on it.
  QPalette colours = mNotice->palette();
  const QColor base = palette().color(QPalette::Base);
  const QColor band = ColorExtensions::Mix(base, ColorExtensions::UIColor(kOrange), 0.25);
  colours.setColor(QPalette::Window, band);
  colours.setColor(QPalette::WindowText, ColorExtensions::Legible(palette().color(QPalette::Text), band));
  mNotice->setPalette(colours);
}
