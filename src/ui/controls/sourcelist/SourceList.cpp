#include "SourceList.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHash>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "ColorExtensions.h"
#include "NaturalOrder.h"
#include "StringExtensionsTruncate.h"

namespace {
constexpr qint64 kRowHeight = 20;
// The row painting names its sizes in 72-per-inch points of the original design, one point to
// a pixel; pixel sizes keep the text in its place in 20-pixel rows at any screen resolution.
constexpr int kNameSize = 11;
constexpr int kLabelSize = 10;
constexpr qint64 kNameBaseline = 14;

// The design's own colours; each is shaded where it would not stand out from what it is drawn on.
const QColor kTriangle(0x81, 0x8F, 0x9D);
const QColor kSectionName(0x51, 0x5F, 0x6E);
const QColor kShowHideLabel(0x72, 0x74, 0x81);
const QColor kWhite(0xFF, 0xFF, 0xFF);

// Colour indices of the user-interface colour table.
constexpr qint64 kSourceSelectedText = 0;
constexpr qint64 kGrid = 20;
constexpr qint64 kSourceLabel = 22;
constexpr qint64 kSecondaryFill = 29;
constexpr qint64 kSourceSelection = 30;
constexpr qint64 kSystemFill = 36;
constexpr qint64 kTertiaryLabel = 42;
constexpr qint64 kTertiaryFill = 43;
constexpr qint64 kSourceUnemphasizedSelection = 47;

// Text and glyphs as they show on a background: text readable, triangles at least visible.
QColor Text(const QColor& colour, const QColor& background) { return ColorExtensions::Legible(colour, background); }
QColor Glyph(const QColor& colour, const QColor& background) {
  return ColorExtensions::Legible(colour, background, ColorExtensions::kGraphicContrast);
}
// A shape white text or a white glyph sits on, darkened where the white would not be readable.
QColor UnderWhite(const QColor& shape) { return ColorExtensions::Legible(shape, kWhite); }

QString Quoted(const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

// Horizontal indent of an item row; sections (level 0) and unknown styles have none.
qint64 Indent(qint64 style, qint64 level) {
  if (level < 1 || level > 3) return 0;
  if (style == 0 || style == 1) return (level - 1) * 16;
  if (style == 2) {
    constexpr qint64 kStyle2[] = {15, 29, 45};
    return kStyle2[level - 1];
  }
  return 0;
}

// The disclosure triangles, 8 by 8 pixels with their left edge at x + 3.
QPainterPath ExpandedDisclosedTriangle(qint64 x) {
  QPainterPath path;
  path.moveTo(x + 3, 6);
  path.lineTo(x + 11, 6);
  path.lineTo(x + 7, 14);
  path.closeSubpath();
  return path;
}

QPainterPath CollapsedDisclosedTriangle(qint64 x) {
  QPainterPath path;
  path.moveTo(x + 3, 6);
  path.lineTo(x + 3, 14);
  path.lineTo(x + 11, 10);
  path.closeSubpath();
  return path;
}

void FillTriangle(QPainter& g, bool expanded, qint64 x, const QColor& colour) {
  g.save();
  g.setRenderHint(QPainter::Antialiasing);
  g.fillPath(expanded ? ExpandedDisclosedTriangle(x) : CollapsedDisclosedTriangle(x), colour);
  g.restore();
}

// The triangle box that a press opens or closes: 9 by 9 pixels, bounds included.
bool InTriangleBox(qint64 x, qint64 y, qint64 left) { return x >= left && x <= left + 8 && y >= 6 && y <= 14; }

qint64 PictureWidth(const QPixmap& picture) { return qint64(picture.deviceIndependentSize().width()); }
qint64 PictureHeight(const QPixmap& picture) { return qint64(picture.deviceIndependentSize().height()); }

// Room kept right of the custom button: beside the eject button, beside the count badge, or at
// the row's edge. Drawing, hover and presses all use it.
qint64 CustomButtonGap(const SourceListItem& item) {
  if (item.EjectButton()) return 26;
  if (item.BadgeCount >= 1 && item.ShowBadge) return item.BadgeWidth() + 10;
  return 5;
}

bool InOpenSpan(qint64 x, qint64 low, qint64 high) { return low < x && x < high; }

void SetSizeAndWeight(QPainter& g, int size, bool bold) {
  QFont font = g.font();
  font.setPixelSize(size);
  font.setBold(bold);
  g.setFont(font);
}

bool IsContextual(const QMouseEvent* event) {
#ifdef Q_OS_MACOS
  constexpr Qt::KeyboardModifier kControlKey = Qt::MetaModifier;
#else
  constexpr Qt::KeyboardModifier kControlKey = Qt::ControlModifier;
#endif
  return event->button() == Qt::RightButton ||
         (event->button() == Qt::LeftButton && event->modifiers().testFlag(kControlKey));
}
}  // namespace

struct SourceList::VisibleRows {
  quint64 revision = 0;
  bool valid = false;
  QList<SourceListItemPtr> items;
  QHash<const SourceListItem*, qint64> rowOf;

  void Add(const SourceListItemPtr& node, int depth) {
    if (!rowOf.contains(node.get())) rowOf.insert(node.get(), items.size());
    items.append(node);
    // Sections are depth 0; the rows reach three levels of items below them.
    if (depth >= 3 || !node->Expanded()) return;
    for (const SourceListItemPtr& child : node->Children()) Add(child, depth + 1);
  }
};

SourceList::SourceList(QWidget* parent) : QWidget(parent), mVisible(std::make_unique<VisibleRows>()) {
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  mScrollBar = new QScrollBar(Qt::Vertical, this);
  mScrollBar->setFocusPolicy(Qt::NoFocus);
  mScrollBar->hide();
  connect(mScrollBar, &QScrollBar::valueChanged, this, [this](int value) { ScrollTo(value); });
  Initialise();
}

SourceList::~SourceList() = default;

QString SourceList::EjectIcon() { return QString(QChar(0x23CF)); }

// The tree exists from construction, so no operation can meet a missing root; Open follows when
// the list is first shown.
void SourceList::Initialise() {
  Root = std::make_shared<SourceListItem>();
  Root->Name = QStringLiteral("root");
  HasFocus = true;
}

void SourceList::ResetErrors() {
  mErrorCode = 0;
  mErrorMessage.clear();
}

void SourceList::SetError(qint64 code, const QString& message) {
  mErrorCode = code;
  mErrorMessage = message;
}

const SourceList::VisibleRows& SourceList::Visible() {
  const quint64 revision = SourceListItem::TreeRevision();
  if (!mVisible->valid || mVisible->revision != revision) {
    mVisible->items.clear();
    mVisible->rowOf.clear();
    for (const SourceListItemPtr& section : Root->Children()) mVisible->Add(section, 0);
    mVisible->revision = revision;
    mVisible->valid = true;
  }
  return *mVisible;
}

SourceListItemPtr SourceList::FindSection(const QString& name) const {
  for (const SourceListItemPtr& section : Root->Children()) {
    if (section->Name.compare(name, Qt::CaseInsensitive) == 0) return section;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Building the tree

void SourceList::AppendSection(const QString& name, bool collapsible, bool allowChildDragReordering) {
  ResetErrors();
  if (name.isEmpty()) return SetError(3, QStringLiteral("Section names cannot be nil."));
  if (SectionWithNameExists(name)) {
    return SetError(1, QStringLiteral("Section names must be unique within a source list."));
  }
  auto section = std::make_shared<SourceListItem>();
  section->Name = name;
  section->Collapsible = collapsible;
  section->AllowChildDragReordering = allowChildDragReordering;
  section->setExpanded(true);
  section->Level = 0;
  section->setParent(Root);
  section->Section = true;
  Root->AppendChild(section);
  InsertRow(mRows.size(), name);
  mLastItemIndex = Root->Children().size() - 1;
}

void SourceList::AppendItem(const SourceListItemPtr& item, const QString& sectionName, qint64 level1Index,
                            qint64 level2Index) {
  ResetErrors();
  if (!item) return SetError(5, QStringLiteral("Unable to append the passed item as item = nil."));
  if (item->Name.isEmpty()) return SetError(8, QStringLiteral("Invalid item name."));
  if (item->Icon.isNull()) return SetError(9, QStringLiteral("You must specify an icon for this item."));
  if (!SectionWithNameExists(sectionName)) {
    return SetError(4, QStringLiteral("Unable to append the passed item to the section named ") + Quoted(sectionName) +
                           QStringLiteral(" as this section does not exist in the source list."));
  }
  const SourceListItemPtr section = GetSection(sectionName);
  const QList<SourceListItemPtr>& level1 = section->Children();
  SourceListItemPtr parent;
  if (level1Index == -1 && level2Index == -1) {
    parent = section;
    item->Level = 1;
    item->Collapsible = true;
  } else {
    if (level1Index < 0 || level1Index >= level1.size()) {
      return SetError(7, QStringLiteral("Invalid Level1Index parameter."));
    }
    parent = level1.at(level1Index);
    if (level2Index == -1) {
      item->Level = 2;
      item->Collapsible = true;
    } else {
      if (level2Index < 0 || level2Index >= parent->Children().size()) {
        return SetError(7, QStringLiteral("Invalid Level2Index parameter."));
      }
      parent = parent->Children().at(level2Index);
      item->Level = 3;
      item->Collapsible = false;
    }
    // Deeper items would fall below the rows' three levels.
    item->Section = false;
    item->ClearChildren();
  }
  item->setParent(parent);
  parent->AppendChild(item);
  mLastItemIndex = parent->Children().size() - 1;
  Rebuild();
}

void SourceList::AppendItem(const SourceListItemPtr& item, const SourceListItemPtr& parent) {
  if (!item || !parent) return;
  item->setParent(parent);
  item->Level = parent->Level + 1;
  item->Collapsible = true;
  parent->AppendChild(item);
  mLastItemIndex = parent->Children().size() - 1;
}

void SourceList::AppendItemSorted(const SourceListItemPtr& item, const SourceListItemPtr& parent) {
  if (!item || !parent) return;
  item->setParent(parent);
  item->Level = parent->Level + 1;
  item->Collapsible = true;
  const QList<SourceListItemPtr>& children = parent->Children();
  for (qsizetype i = 0; i < children.size(); ++i) {
    if (NaturalOrder::NaturalSort(children.at(i)->Name, item->Name) > 0) return parent->InsertChild(i, item);
  }
  parent->AppendChild(item);
}

SourceListItemPtr SourceList::ChildWithParent(const QString& name, const QString& parentName) const {
  return Root->ChildWithParent(name, parentName);
}

void SourceList::Clear() {
  Root->ClearChildren();
  Rebuild();
}

SourceListItemPtr SourceList::GetSection(const QString& name) {
  ResetErrors();
  SourceListItemPtr section = FindSection(name);
  if (!section) SetError(4, QStringLiteral("There is no section named ") + Quoted(name) + QLatin1Char('.'));
  return section;
}

void SourceList::InsertEmptySection(const QString& name, qint64 index, bool collapsible) {
  ResetErrors();
  if (name.isEmpty()) return SetError(3, QStringLiteral("Section names cannot be nil."));
  if (SectionWithNameExists(name)) {
    return SetError(1, QStringLiteral("Section names must be unique within a source list."));
  }
  if (index < 0 || index > Root->Children().size()) {
    return SetError(10, QStringLiteral("Cannot insert section as specified index is invalid."));
  }
  auto section = std::make_shared<SourceListItem>();
  section->Name = name;
  section->Collapsible = collapsible;
  section->setExpanded(true);
  section->Level = 0;
  section->setParent(Root);
  section->Section = true;
  Root->InsertChild(index, section);
  InsertRow(RowNumberOfItem(section), name);
  mLastItemIndex = index;
}

void SourceList::InsertSection(const SourceListItemPtr& section, qint64 index) {
  ResetErrors();
  // A missing section is no better than one without a name.
  if (!section || section->Name.isEmpty()) return SetError(3, QStringLiteral("Section names cannot be nil."));
  if (SectionWithNameExists(section->Name)) {
    return SetError(1, QStringLiteral("Section names must be unique within a source list."));
  }
  if (index < 0 || index > Root->Children().size()) {
    return SetError(10, QStringLiteral("Cannot insert section as specified index is invalid."));
  }
  section->Level = 0;
  section->setParent(Root);
  section->Section = true;
  Root->InsertChild(index, section);
  InsertRow(RowNumberOfItem(section), section->Name);
  mLastItemIndex = index;
  Rebuild();
}

void SourceList::InsertItem(const SourceListItemPtr& item, const QString& sectionName, qint64 level1Index,
                            qint64 level2Index, qint64 level3Index) {
  ResetErrors();
  const SourceListItemPtr section = FindSection(sectionName);
  if (!section) {
    return SetError(4, QStringLiteral("Unable to insert item as the section named ") + Quoted(sectionName) +
                           QStringLiteral(" does not exist in the source list."));
  }
  if (!item) return SetError(5, QStringLiteral("Unable to insert the passed item as item = nil."));
  if (item->Name.isEmpty()) return SetError(8, QStringLiteral("Unable to insert item as it's name is invalid"));
  const QList<SourceListItemPtr>& level1 = section->Children();
  SourceListItemPtr parent;
  qint64 position = 0;
  qint64 level = 1;
  if (level2Index == -1) {
    if (level1Index < 0 || level1Index > level1.size()) {
      return SetError(10, QStringLiteral("Unable to insert item as Level1Index is invalid."));
    }
    parent = section;
    position = level1Index;
  } else {
    if (level1Index < 0 || level1Index >= level1.size()) return SetError(7, QStringLiteral("Invalid Level1Index."));
    parent = level1.at(level1Index);
    if (level3Index == -1) {
      if (level2Index < 0 || level2Index > parent->Children().size()) {
        return SetError(10, QStringLiteral("Unable to insert item as Level2Index is invalid."));
      }
      position = level2Index;
      level = 2;
    } else {
      if (level2Index < 0 || level2Index >= parent->Children().size()) {
        return SetError(11, QStringLiteral("There is no item at the specified Level2Index."));
      }
      parent = parent->Children().at(level2Index);
      if (level3Index < 0 || level3Index > parent->Children().size()) {
        return SetError(10, QStringLiteral("Unable to insert item as Level3Index is invalid."));
      }
      position = level3Index;
      level = 3;
    }
  }
  item->Level = level;
  item->setParent(parent);
  parent->InsertChild(position, item);
  Rebuild();
}

void SourceList::RemoveItem(const SourceListItemPtr& item) {
  ResetErrors();
  if (!item) return SetError(5, QStringLiteral("Unable to remove item from source list as item = nil."));
  if (item == Root) return SetError(12, QStringLiteral("You cannot remove the root item."));
  switch (Root->RemoveChild(item)) {
    case 13:
      return SetError(13, QStringLiteral("Unable to remove item as the source list is empty."));
    case 14:
      return SetError(14, QStringLiteral("Unable to remove item as it is not present in the source list."));
    default:
      return;
  }
}

void SourceList::RemoveItem(const QString& sectionName, qint64 level1Index, qint64 level2Index, qint64 level3Index) {
  ResetErrors();
  const SourceListItemPtr section = FindSection(sectionName);
  if (!section) {
    return SetError(4, QStringLiteral("Unable to remove item as the section named ") + Quoted(sectionName) +
                           QStringLiteral(" does not exist in the source list."));
  }
  const QList<SourceListItemPtr>& level1 = section->Children();
  const auto inRange = [](qint64 index, const SourceListItemPtr& node) {
    return index >= 0 && index < node->Children().size();
  };
  SourceListItemPtr parent = section;
  qint64 index = level1Index;
  if (level2Index == -1) {
    if (!inRange(level1Index, section)) {
      return SetError(11, QStringLiteral("There is no item at the specified Level1Index."));
    }
  } else {
    if (!inRange(level1Index, section)) return SetError(7, QStringLiteral("Invalid Level1Index."));
    parent = level1.at(level1Index);
    if (!inRange(level2Index, parent)) {
      return SetError(11, QStringLiteral("There is no item at the specified Level2Index."));
    }
    index = level2Index;
    if (level3Index != -1) {
      parent = parent->Children().at(level2Index);
      if (!inRange(level3Index, parent)) {
        return SetError(11, QStringLiteral("There is no item at the specified Level3Index."));
      }
      index = level3Index;
    }
  }
  parent->RemoveChildAt(index);
  Rebuild();
}

void SourceList::RemoveSection(const QString& name) {
  ResetErrors();
  const QList<SourceListItemPtr>& sections = Root->Children();
  for (qsizetype i = 0; i < sections.size(); ++i) {
    if (sections.at(i)->Name.compare(name, Qt::CaseInsensitive) == 0) {
      Root->RemoveChildAt(i);
      return Rebuild();
    }
  }
  SetError(4, QStringLiteral("Cannot remove section named ") + Quoted(name) +
                  QStringLiteral(" as it does not exist in the source list."));
}

// ---------------------------------------------------------------------------------------------
// Collapse and expand

SourceListItemPtr SourceList::NodeAtIndex(const QString& sectionName, qint64 level1Index, qint64 level2Index) {
  ResetErrors();
  if (!SectionWithNameExists(sectionName)) {
    SetError(
        4, QStringLiteral("There is no section named ") + Quoted(sectionName) + QStringLiteral(" in the source list."));
    return nullptr;
  }
  const SourceListItemPtr section = GetSection(sectionName);
  const QString invalid = QStringLiteral("Invalid Level1Index.");
  if (level1Index < 0 || level1Index >= section->Children().size()) {
    SetError(10, invalid);
    return nullptr;
  }
  SourceListItemPtr node = section->Children().at(level1Index);
  if (level2Index == -1) return node;
  if (level2Index < 0 || level2Index >= node->Children().size()) {
    SetError(10, invalid);
    return nullptr;
  }
  return node->Children().at(level2Index);
}

void SourceList::CollapseItemAtIndex(bool collapseChildren, const QString& sectionName, qint64 level1Index,
                                     qint64 level2Index) {
  const SourceListItemPtr node = NodeAtIndex(sectionName, level1Index, level2Index);
  if (!node) return;
  node->setExpanded(false);
  if (collapseChildren) node->CollapseChildren();
  Rebuild();
}

void SourceList::ExpandItemAtIndex(bool expandChildren, const QString& sectionName, qint64 level1Index,
                                   qint64 level2Index) {
  const SourceListItemPtr node = NodeAtIndex(sectionName, level1Index, level2Index);
  if (!node) return;
  node->setExpanded(true);
  if (expandChildren) node->ExpandChildren();
  Rebuild();
}

void SourceList::CollapseItemAtRow(qint64 row) {
  const SourceListItemPtr item = ItemAtRowNumber(row);
  if (item) item->setExpanded(false);
  Rebuild();
  emit CollapsedItem(item);
}

void SourceList::ExpandItemAtRow(qint64 row) {
  const SourceListItemPtr item = ItemAtRowNumber(row);
  if (item) item->setExpanded(true);
  Rebuild();
  emit ExpandedItem(item);
}

void SourceList::CollapseSection(const QString& name) {
  ResetErrors();
  const SourceListItemPtr section = FindSection(name);
  if (!section) {
    return SetError(4, QStringLiteral("Unable to collapse section ") + Quoted(name) +
                           QStringLiteral(" as there is no section with this name in the source list."));
  }
  if (!section->Collapsible) {
    return SetError(6, QStringLiteral("Section ") + Quoted(name) + QStringLiteral(" is not collapsible."));
  }
  section->setExpanded(false);
  Rebuild();
  emit CollapsedItem(section);
}

void SourceList::ExpandSection(const QString& name) {
  ResetErrors();
  const SourceListItemPtr section = FindSection(name);
  if (!section) {
    return SetError(4, QStringLiteral("Unable to expand section ") + Quoted(name) +
                           QStringLiteral(" as there is no section with this name in the source list."));
  }
  section->setExpanded(true);
  Rebuild();
  emit ExpandedItem(section);
}

void SourceList::ExpandItem(const SourceListItemPtr& item) {
  if (item) item->setExpanded(true);
  Rebuild();
  emit ExpandedItem(item);
}

// ---------------------------------------------------------------------------------------------
// Rows and selection

SourceListItemPtr SourceList::ItemAtRowNumber(qint64 row) {
  ResetErrors();
  if (row < 0 || row > RowCount()) {
    SetError(2, QStringLiteral("ItemAtRowNumber: invalid row number"));
    return nullptr;
  }
  if (SectionCount() == 0) return nullptr;
  const VisibleRows& visible = Visible();
  return row < visible.items.size() ? visible.items.at(row) : nullptr;
}

qint64 SourceList::RowNumberOfItem(const SourceListItemPtr& item) {
  ResetErrors();
  if (!item) {
    SetError(2, QStringLiteral("RowNumberOfItem: item = nil."));
    return -1;
  }
  if (SectionCount() == 0) return -1;
  return Visible().rowOf.value(item.get(), -1);
}

void SourceList::Rebuild() {
  mRows.clear();
  mListIndex = -1;
  if (SectionCount() > 0) {
    for (const SourceListItemPtr& node : Visible().items) mRows.append(node->Name);
  }
  ScrollTo(mScrollY);
  update();
}

qint64 SourceList::SectionCount() {
  ResetErrors();
  return Root->Children().size();
}

bool SourceList::SectionWithNameExists(const QString& name) {
  if (SectionCount() == 0) return false;
  return FindSection(name) != nullptr;
}

void SourceList::AnnounceSelection(const SourceListItemPtr& item) {
  for (SourceListItemPtr ancestor = item->Parent(); ancestor; ancestor = ancestor->Parent()) {
    if (!ancestor->Expanded()) ExpandItem(ancestor);
  }
  LastItemClicked = item;
  emit SelectedItemChanged(item);
}

bool SourceList::SelectItem(const SourceListItemPtr& item) {
  if (!item || item->Section) return false;
  AnnounceSelection(item);
  const qint64 row = RowNumberOfItem(item);
  SetSelectedRow(row);
  ScrollRowIntoView(row);
  return true;
}

bool SourceList::SelectRow(qint64 row) {
  const SourceListItemPtr item = ItemAtRowNumber(row);
  if (!item || item->Section) return false;
  AnnounceSelection(item);
  SetSelectedRow(row);
  ScrollRowIntoView(row);
  return true;
}

SourceListItemPtr SourceList::SelectedItem() { return mListIndex < 0 ? nullptr : ItemAtRowNumber(mListIndex); }

QString SourceList::RowText(qint64 row) const { return row >= 0 && row < mRows.size() ? mRows.at(row) : QString(); }

void SourceList::SetSelectedRow(qint64 row) {
  const qint64 previous = mListIndex;
  mListIndex = row >= 0 && row < RowCount() ? row : -1;
  if (previous >= 0) RepaintRow(previous);
  if (mListIndex >= 0) RepaintRow(mListIndex);
}

void SourceList::InsertRow(qint64 row, const QString& text) {
  row = qBound<qint64>(0, row, mRows.size());
  mRows.insert(row, text);
  if (mListIndex >= row) ++mListIndex;
  update();
}

SourceListItemPtr SourceList::ItemUnderMouse() {
  if (mMouseX < 0 || mMouseY < 0) return nullptr;
  const qint64 row = mMouseY / RowHeight();
  if (row > RowCount() - 1) return nullptr;
  return ItemAtRowNumber(row);
}

// ---------------------------------------------------------------------------------------------
// Scrolling

void SourceList::ScrollTo(qint64 offset) {
  const qint64 limit = qMax<qint64>(0, RowCount() * RowHeight() - height());
  offset = qBound<qint64>(0, offset, limit);
  if (offset == mScrollY) return;
  // The pointer stays where it is on the screen, so it now lies over other list coordinates.
  if (mMouseY >= 0) mMouseY = qMax<qint64>(0, mMouseY + offset - mScrollY);
  mScrollY = offset;
  UpdateScrollBar();
  update();
}

void SourceList::ScrollRowIntoView(qint64 row) {
  if (row < 0 || row >= RowCount()) return;
  const qint64 top = row * RowHeight();
  if (top < mScrollY) {
    ScrollTo(top);
  } else if (top + RowHeight() > mScrollY + height()) {
    ScrollTo(top + RowHeight() - height());
  }
}

void SourceList::RepaintRow(qint64 row) {
  if (row < 0) return update();
  update(QRect(0, int(row * RowHeight() - mScrollY), width(), int(RowHeight())));
}

qint64 SourceList::RowAtListY(qint64 y) const { return y < 0 ? -1 : y / RowHeight(); }

void SourceList::wheelEvent(QWheelEvent* event) {
  qint64 delta = event->pixelDelta().y();
  if (delta == 0) delta = event->angleDelta().y() * QApplication::wheelScrollLines() * RowHeight() / 120;
  const qint64 before = mScrollY;
  ScrollTo(mScrollY - delta);
  if (mScrollY == before) return event->ignore();
  event->accept();
  TrackPointer(event->position().toPoint());
}

void SourceList::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ScrollTo(mScrollY);
  UpdateScrollBar();
}

qint64 SourceList::RowHeight() const { return Scaled(kRowHeight); }

int SourceList::Scaled(qint64 designSize) const {
  // The design's sizes belong to the desktop's 10 point font (13 pixels); a larger font scales them.
  const double scale = std::max(1.0, QFontInfo(font()).pixelSize() / 13.0);
  return int(std::lround(double(designSize) * scale));
}

qint64 SourceList::CellWidth() const {
  return mScrollBar && mScrollBar->isVisibleTo(this) ? width() - mScrollBar->width() : width();
}

void SourceList::UpdateScrollBar() {
  if (!mScrollBar) return;
  const qint64 content = RowCount() * RowHeight();
  const bool needed = content > height();
  const int barWidth = mScrollBar->sizeHint().width();
  mScrollBar->setGeometry(width() - barWidth, 0, barWidth, height());
  const QSignalBlocker quiet(mScrollBar);
  mScrollBar->setRange(0, int(std::max<qint64>(0, content - height())));
  mScrollBar->setPageStep(std::max(1, height()));
  mScrollBar->setSingleStep(int(RowHeight()));
  mScrollBar->setValue(int(mScrollY));
  if (mScrollBar->isVisibleTo(this) != needed) {
    mScrollBar->setVisible(needed);
    update();
  }
}

QSize SourceList::sizeHint() const {
  // Every row's name whole: its indent, icon and name, and the room its badge or buttons take.
  QFont font = this->font();
  font.setPixelSize(Scaled(kNameSize));
  font.setBold(true);
  const QFontMetrics metrics(font);
  qint64 widest = 0;
  for (qint64 row = 0; row < RowCount(); ++row) {
    const SourceListItemPtr item = const_cast<SourceList*>(this)->ItemAtRowNumber(row);
    if (!item) continue;
    const qint64 room = item->Section ? 30 : Indent(Style, item->Level) + 35 + 47 +
                                                 (item->Button ? PictureWidth(item->ButtonImage) : 0);
    widest = std::max<qint64>(widest, room + metrics.horizontalAdvance(item->Name));
  }
  const int bar = mScrollBar ? mScrollBar->sizeHint().width() : 0;
  return QSize(int(widest) + bar, int(RowCount() * RowHeight()));
}

// ---------------------------------------------------------------------------------------------
// Pointer, keys and focus

void SourceList::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (mOpened) return;
  mOpened = true;
  emit Open();
}

void SourceList::StorePointer(const QPoint& position) {
  mMouseX = position.x();
  mMouseY = position.y() + mScrollY;
}

// Stores the pointer and repaints the row it left and the row it is over, so that the hover
// looks follow it.
void SourceList::TrackPointer(const QPoint& position) {
  StorePointer(position);
  const qint64 row = RowAtListY(mMouseY);
  if (row >= 0 && row < RowCount()) {
    RepaintRow(LastRowInvalidated);
    RepaintRow(row);
    LastRowInvalidated = row;
  }
}

void SourceList::mouseMoveEvent(QMouseEvent* event) {
  const QPoint position = event->position().toPoint();
  TrackPointer(position);
  emit MouseMove(position.x(), position.y());
  if (!mDragging && mDragRow >= 0 && event->buttons().testFlag(Qt::LeftButton) &&
      (position - mDragStart).manhattanLength() >= QApplication::startDragDistance()) {
    mDragging = true;
    ItemBeingDragged = ItemAtRowNumber(mDragRow);
    emit DraggingItem(ItemBeingDragged);
  }
}

void SourceList::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  if (mDragging) DragReorderRows(RowAtListY(event->position().toPoint().y() + mScrollY));
  mDragging = false;
  mDragRow = -1;
}

void SourceList::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) {
    return QWidget::mousePressEvent(event);
  }
  const bool contextual = IsContextual(event);
  const QPoint position = event->position().toPoint();
  const bool selected = PressAt(position, contextual);
  mDragging = false;
  mDragRow = selected && EnableDragReorder && !contextual ? RowAtListY(mMouseY) : -1;
  mDragStart = position;
}

void SourceList::mouseDoubleClickEvent(QMouseEvent* event) {
  // The second press of a double press arrives here in place of a press.
  mousePressEvent(event);
  if (event->button() == Qt::LeftButton && LastItemClicked) emit DoubleClickedItem(LastItemClicked);
}

bool SourceList::PressAt(const QPoint& position, bool contextual) {
  // The press itself tells where the pointer is: the list may have scrolled since the last move.
  StorePointer(position);
  if (MouseDown()) return false;
  const qint64 row = RowAtListY(mMouseY);
  if (CellPressed(row, mMouseX, mMouseY - row * RowHeight(), contextual)) return false;
  SetSelectedRow(row);
  return true;
}

// A press below the last row or on a section that cannot collapse keeps the last pressed item
// selected and goes no further.
bool SourceList::MouseDown() {
  const SourceListItemPtr item = ItemUnderMouse();
  if (item && !(item->Section && !item->Collapsible)) return false;
  if (LastItemClicked) {
    const qint64 row = RowNumberOfItem(LastItemClicked);
    if (row >= 0) SetSelectedRow(row);
  }
  return true;
}

void SourceList::DeselectAndRepaint(qint64 row) {
  if (mListIndex == row) mListIndex = -1;
  RepaintRow(row);
}

bool SourceList::CellPressed(qint64 row, qint64 x, qint64 y, bool contextual) {
  const SourceListItemPtr item = ItemAtRowNumber(row);
  if (!item) return false;
  LastItemClicked = item;
  const qint64 w = CellWidth();
  const qint64 indent = Indent(Style, item->Level);
  const auto toggleRow = [&] {
    if (item->Expanded()) {
      CollapseItemAtRow(row);
    } else {
      ExpandItemAtRow(row);
    }
    DeselectAndRepaint(row);
  };

  if (item->Collapsible && item->Section) {
    if (Style == 0) {
      if (InOpenSpan(x, w - 32, w - 5) && !contextual) {
        if (item->Expanded()) {
          CollapseSection(item->Name);
        } else {
          ExpandSection(item->Name);
        }
      }
    } else if (Style == 1 || Style == 2) {
      if (InTriangleBox(x, y, Style == 1 ? 3 : 6) && !contextual) {
        toggleRow();
        return true;
      }
      if (x <= 0) {
        DeselectAndRepaint(row);
        return true;
      }
    }
  } else if (item->Collapsible) {
    if (InTriangleBox(x, y, indent + 3) && !contextual) {
      toggleRow();
      return true;
    }
    if (x <= indent) {
      DeselectAndRepaint(row);
      return true;
    }
  }

  if (item->EjectButton() && InOpenSpan(x, w - 21, w - 5) && !contextual) {
    emit ClickedEjectButton(item);
    DeselectAndRepaint(row);
    return true;
  }

  if (item->Button && item->ButtonActive && !item->ButtonImage.isNull() && !contextual) {
    const qint64 gap = CustomButtonGap(*item);
    if (InOpenSpan(x, w - PictureWidth(item->ButtonImage) - gap, w - gap)) {
      emit ClickedButton(item);
      DeselectAndRepaint(row);
      return true;
    }
  }

  if (!contextual) {
    if (!item->Section) emit SelectedItemChanged(item);
    return false;
  }
  emit ContextualClickedItem(item);
  mListIndex = -1;
  RepaintRow(row);
  return true;
}

// Moves the dragged item among its siblings to the place of the item at the drop row; true when
// the drop is refused and nothing moved.
bool SourceList::DragReorderRows(qint64 newPosition) {
  const SourceListItemPtr dragged = ItemBeingDragged;
  if (!dragged || dragged->Section) return true;
  const SourceListItemPtr section = dragged->MySection();
  const SourceListItemPtr parent = dragged->Parent();
  if (!section || !section->AllowChildDragReordering || !parent || !parent->AllowChildDragReordering) return true;
  const SourceListItemPtr target = ItemAtRowNumber(newPosition);
  if (!target || target == dragged) return true;
  if (target->MySection() != section || target->Parent() != parent || target->Level != dragged->Level) return true;
  const qint64 index = target->IndexInParent();
  if (index == -1) return true;
  RemoveItem(dragged);
  parent->InsertChild(index, dragged);
  ItemBeingDragged.reset();
  Rebuild();
  return false;
}

void SourceList::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  RepaintRow(RowNumberOfItem(ItemUnderMouse()));
  emit MouseEnter();
}

void SourceList::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  RepaintRow(RowNumberOfItem(ItemUnderMouse()));
  mMouseX = -1;
  mMouseY = -1;
  emit MouseExit();
}

void SourceList::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  HasFocus = true;
  update();
  emit GotFocus();
}

void SourceList::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  HasFocus = false;
  update();
  emit LostFocus();
}

// The arrows move from the last pressed or selected item and step over one section header.
void SourceList::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key != Qt::Key_Up && key != Qt::Key_Down) return QWidget::keyPressEvent(event);
  const qint64 step = key == Qt::Key_Up ? -1 : 1;
  const qint64 row = RowNumberOfItem(LastItemClicked);
  if (!SelectRow(row + step)) SelectRow(row + 2 * step);
  event->accept();
}

// ---------------------------------------------------------------------------------------------
// Painting

bool SourceList::Active() const { return isActiveWindow(); }

bool SourceList::Emphasized() const { return Active() && isEnabled() && HasFocus; }

QColor SourceList::BaseColour() const {
  const bool dark = ColorExtensions::IsDarkAppearance();
  const bool lively = Active() && isEnabled();
  return ColorExtensions::UIColor(lively ? (dark ? kSecondaryFill : kSystemFill)
                                         : (dark ? kTertiaryFill : kSecondaryFill));
}

bool SourceList::ShowsSelection(qint64 row) {
  if (row != mListIndex) return false;
  const SourceListItemPtr item = ItemAtRowNumber(row);
  return item && !item->Section;
}

QColor SourceList::RowBackground(qint64 row) {
  if (!ShowsSelection(row)) return BaseColour();
  return ColorExtensions::UIColor(Emphasized() ? kSourceSelection : kSourceUnemphasizedSelection);
}

void SourceList::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QRect area = event->rect();
  UpdateScrollBar();
  const QSize cell{int(CellWidth()), int(RowHeight())};
  const qint64 first = (area.top() + mScrollY) / RowHeight();
  const qint64 last = (area.bottom() + mScrollY) / RowHeight();
  // Every row slot in view gets its background, also past the last row, so the list is filled.
  for (qint64 row = first; row <= last; ++row) {
    painter.save();
    painter.translate(0, double(row * RowHeight() - mScrollY));
    painter.setClipRect(QRect(QPoint(0, 0), cell));
    PaintCellBackground(painter, row, 0, cell);
    if (row < RowCount()) PaintCellText(painter, row, 0, cell);
    painter.restore();
  }
}

void SourceList::PaintCellBackground(QPainter& g, qint64 row, qint64 column, const QSize& cell) {
  g.fillRect(QRect(QPoint(0, 0), cell), BaseColour());
  if (ShowsSelection(row)) HighlightRow(g, cell);
  g.setPen(ColorExtensions::UIColor(kGrid));
  g.drawLine(cell.width() - 1, 0, cell.width() - 1, cell.height() - 1);
  emit CellBackgroundPaint(&g, row, column);
}

// The accent colour while the list has the focus, a neutral one otherwise.
void SourceList::HighlightRow(QPainter& g, const QSize& cell) {
  g.fillRect(QRect(QPoint(0, 0), cell), RowBackground(mListIndex));
}

void SourceList::PaintCellText(QPainter& g, qint64 row, qint64 column, const QSize& cell) {
  const SourceListItemPtr item = ItemAtRowNumber(row);
  if (!item) return SetError(2, QStringLiteral("CellTextPaint: item = nil."));
  if (item->Section) {
    DrawSection(item, g, cell);
  } else {
    DrawItem(item, g, row, cell);
  }
  // x and y: where a plain list box puts a cell's text, its left edge and the name's baseline.
  emit CellTextPaint(&g, row, column, 0, Scaled(kNameBaseline));
}

void SourceList::DrawSection(const SourceListItemPtr& item, QPainter& g, const QSize& cell) {
  if (Style < 0 || Style > 2) return;
  SetSizeAndWeight(g, Scaled(kNameSize), true);
  const qint64 textHeight = g.fontMetrics().height();
  const QColor background = BaseColour();
  if (Style == 0) {
    g.setPen(Text(kSectionName, background));
    g.drawText(QPointF(1, double(textHeight + 2)), item->Name);
    if (item->Collapsible && ItemUnderMouse() == item) {
      SetSizeAndWeight(g, Scaled(kLabelSize), true);
      const QString label = item->Expanded() ? QStringLiteral("Hide") : QStringLiteral("Show");
      const qint64 x = cell.width() - g.fontMetrics().horizontalAdvance(label) - 5;
      g.setPen(Text(kShowHideLabel, background));
      g.drawText(QPointF(double(x), double(g.fontMetrics().height() + 2)), label);
    }
    return;
  }
  const QColor colour = Text(Style == 1 ? kSectionName : ColorExtensions::UIColor(kTertiaryLabel), background);
  qint64 x = Style == 1 ? 1 : 7;
  if (item->Collapsible) {
    const qint64 offset = Style == 1 ? 0 : 3;
    FillTriangle(g, item->Expanded(), offset, Style == 1 ? Glyph(kTriangle, background) : colour);
    x = Style == 1 ? 15 : 18;
  }
  g.setPen(colour);
  g.drawText(QPointF(double(x), double(textHeight + 1)), item->Name);
}

void SourceList::DrawItem(const SourceListItemPtr& item, QPainter& g, qint64 row, const QSize& cell) {
  const qint64 indent = Indent(Style, item->Level);
  const bool selected = row == mListIndex;
  const QColor background = RowBackground(row);
  // On the accent colour the row's marks take the highlighted text's colour.
  const bool onAccent = selected && Emphasized();
  // Having children is what NumberOfChildren > 0 tells, without counting the whole subtree.
  if (!item->Children().isEmpty()) {
    FillTriangle(g, item->Expanded(), indent,
                 onAccent ? ColorExtensions::UIColor(kSourceSelectedText) : Glyph(kTriangle, background));
  }
  DrawBadgeList(g, item, cell);
  if (item->EjectButton()) DrawEjectButton(g, item, selected, cell);
  if (item->ShowBadge && !item->EjectButton() && item->TotalBadgeCount() > 0) DrawBadge(item, g, selected, cell);
  if (item->Button) DrawCustomButton(g, item, cell);

  // Only the icon and the name fade in an inactive window; the name no further than it stays readable.
  SetSizeAndWeight(g, Scaled(kNameSize), selected);
  QColor name = onAccent ? ColorExtensions::UIColor(kSourceSelectedText)
                         : Text(ColorExtensions::UIColor(kSourceLabel), background);
  if (!Active()) name = Text(ColorExtensions::Mix(background, name, 0.5), background);
  g.setPen(name);
  g.setOpacity(Active() ? 1.0 : 0.5);
  if (!item->Icon.isNull())
    g.drawPixmap(int(indent + 14), int((cell.height() - PictureHeight(item->Icon)) / 2), item->Icon);
  g.setOpacity(1.0);

  const qint64 w = CellWidth();
  const bool customButton = item->Button && !item->ButtonImage.isNull();
  const qint64 buttonWidth = customButton ? PictureWidth(item->ButtonImage) : 0;
  // The name starts 35 pixels into the indent and keeps 5 from the edge.
  qint64 room = w - indent - 40;
  if (item->EjectButton()) {
    room = w - indent - 65 - buttonWidth;
  } else if (item->ShowBadge) {
    room = w - indent - item->BadgeWidth() - (customButton ? 55 + buttonWidth : 47);
  } else if (customButton) {
    room = w - indent - buttonWidth - 45;
  }
  // With no room left the name is not drawn at all rather than as a lone ellipsis over buttons.
  if (room <= 0) return;
  g.drawText(QPointF(double(indent + 35), double(Scaled(kNameBaseline))),
             StringExtensions::Truncate(item->Name, g.fontMetrics(), room));
}

void SourceList::DrawBadge(const SourceListItemPtr& item, QPainter& g, bool selected, const QSize& cell) {
  const qint64 count = item->Expanded() ? item->BadgeCount : item->TotalBadgeCount();
  if (count == 0) return;
  SetSizeAndWeight(g, Scaled(kNameSize), true);
  const qint64 bubbleWidth = item->BadgeWidth();
  const qint64 bubbleHeight = g.fontMetrics().height() + 1;
  if (bubbleWidth <= 0) return;

  // White digits on the badge's colour, or the style's digits on a white bubble in a selected row;
  // the coloured one of the pair is darkened where the digits would not be readable.
  QColor digits = Qt::black;
  QColor bubbleColour = kWhite;
  if (!selected) {
    digits = kWhite;
    bubbleColour = UnderWhite(item->BadgeColor());
  } else {
    const bool focused = Emphasized();
    if (Style == 0) digits = focused ? QColor(0x1C, 0x58, 0xAE) : QColor(0x84, 0x98, 0xB6);
    if (Style == 1) digits = focused ? QColor(0x1C, 0x58, 0xAE) : QColor(0x9B, 0x9B, 0x9B);
    if (Style == 2) digits = focused ? QColor(0x82, 0x96, 0xB6) : QColor(0x9C, 0x9C, 0x9C);
    digits = Text(digits, kWhite);
  }

  g.save();
  // The bubble sits 5 pixels from the right edge, centred vertically; what it holds stays inside.
  g.translate(double(cell.width() - bubbleWidth - 5), double(qint64(cell.height() / 2.0 - bubbleHeight / 2.0)));
  const QRectF bubble(0, 0, double(bubbleWidth), double(bubbleHeight));
  g.setClipRect(bubble, Qt::IntersectClip);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(Qt::NoPen);
  g.setBrush(bubbleColour);
  g.drawRoundedRect(bubble, 6.5, 6.5);

  QFont font(QStringLiteral("Arial"));
  font.setBold(true);
  font.setPixelSize(Scaled(kNameSize));
  g.setFont(font);
  g.setPen(digits);
  const QString text = QString::number(count);
  const qint64 textWidth = g.fontMetrics().horizontalAdvance(text);
  g.drawText(QPointF(bubbleWidth / 2.0 - textWidth / 2.0, Scaled(kNameSize) / 2.0 + bubbleHeight / 2.0 - 1), text);
  g.restore();
}

bool SourceList::event(QEvent* event) {
  // The rows' colours tell an active window from an inactive one. Its window's activation reaches
  // the list as these events (ActivationChange goes to the window alone), and Qt repaints for them
  // only where the palette's inactive colours differ from its active ones.
  if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) update();
  if (event->type() != QEvent::ToolTip) return QWidget::event(event);
  const auto* help = static_cast<QHelpEvent*>(event);
  const qint64 row = RowAtListY(help->pos().y() + mScrollY);
  // Read from the rows without touching the error state the host reads.
  const VisibleRows& visible = Visible();
  const SourceListItemPtr item =
      row >= 0 && row < RowCount() && row < visible.items.size() ? visible.items.at(row) : nullptr;
  // The pictures lie at the right of the row, as DrawBadgeList places them.
  qint64 left = CellWidth();
  if (item)
    for (const QPixmap& picture : std::as_const(item->BadgeList)) left -= PictureWidth(picture) + 2;
  if (item && !item->BadgeToolTip.isEmpty() && help->pos().x() >= left && help->pos().x() < CellWidth()) {
    const QRect badges(int(left), int(row * RowHeight() - mScrollY), int(CellWidth() - left), int(RowHeight()));
    QToolTip::showText(help->globalPos(), item->BadgeToolTip, this, badges);
  } else {
    QToolTip::hideText();
    event->ignore();
  }
  return true;
}

void SourceList::DrawBadgeList(QPainter& g, const SourceListItemPtr& item, const QSize& cell) {
  qint64 x = cell.width();
  for (const QPixmap& picture : std::as_const(item->BadgeList)) {
    x -= PictureWidth(picture) + 2;
    g.drawPixmap(int(x), int((cell.height() - PictureHeight(picture)) / 2), picture);
  }
}

void SourceList::DrawEjectButton(QPainter& g, const SourceListItemPtr& item, bool selected, const QSize& cell) {
  QFont font = g.font();
  // The second face has the eject symbol where the first is not installed.
  font.setFamilies({QStringLiteral("Lucida Grande"), QStringLiteral("DejaVu Sans")});
  g.setFont(font);
  if (Style < 0 || Style > 2) return;
  SetSizeAndWeight(g, Style == 0 ? 12 : 14, g.font().bold());
  const qint64 w = CellWidth();
  const bool hover = ItemUnderMouse() == item && InOpenSpan(mMouseX, w - 20, w - 7);
  const qint64 textHeight = g.fontMetrics().height();

  // A white glyph sits on a circle darkened where it would not be readable; a glyph without a
  // circle is readable on its row.
  const QColor background = RowBackground(RowNumberOfItem(item));
  QColor circle;
  QColor glyph = kWhite;
  QRect circleArea;
  if (Style == 0) {
    circleArea = QRect(cell.width() - 21, 3, 14, 14);
    if (!selected) {
      circle = UnderWhite(hover ? QColor(0x64, 0x82, 0xA0) : QColor(0x99, 0xAA, 0xC5));
    } else {
      circle = hover ? QColor(0x1C, 0x58, 0xAE) : kWhite;
      if (!hover) glyph = QColor(0x1C, 0x58, 0xAE);
    }
  } else {
    circleArea = QRect(cell.width() - 22, 1, 18, 18);
    if (hover) {
      circle = UnderWhite(selected ? QColor(0x36, 0x5A, 0x7C) : QColor(0x7F, 0x82, 0x85));
    } else if (selected && Emphasized()) {
      glyph = ColorExtensions::UIColor(kSourceSelectedText);
    } else {
      glyph = Text(QColor(0x4D, 0x4F, 0x51), background);
    }
  }
  if (circle.isValid()) {
    g.save();
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(circle);
    g.drawEllipse(circleArea);
    g.restore();
  }
  g.setPen(glyph);
  g.drawText(QPointF(double(cell.width() - 19), double(textHeight - (Style == 0 ? 1 : 2))), EjectIcon());
}

void SourceList::DrawCustomButton(QPainter& g, const SourceListItemPtr& item, const QSize& cell) {
  if (item->ButtonImage.isNull()) return;
  const qint64 w = CellWidth();
  const qint64 gap = CustomButtonGap(*item);
  const qint64 imageWidth = PictureWidth(item->ButtonImage);
  const bool hover = !item->ButtonHoverImage.isNull() && ItemUnderMouse() == item &&
                     InOpenSpan(mMouseX, w - imageWidth - gap, w - gap);
  const bool dark = ColorExtensions::IsDarkAppearance();
  const QPixmap& light = hover ? item->ButtonHoverImage : item->ButtonImage;
  const QPixmap& darkPicture = hover ? item->DarkButtonHoverImage : item->DarkButtonImage;
  const QPixmap& picture = dark && !darkPicture.isNull() ? darkPicture : light;
  // A dark picture takes the place its light counterpart would have.
  g.drawPixmap(int(cell.width() - PictureWidth(light) - gap), int((cell.height() - PictureHeight(light)) / 2), picture);
}
