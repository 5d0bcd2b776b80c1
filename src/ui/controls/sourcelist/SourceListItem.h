#pragma once
// One node of a source list's tree: the invisible root, a section, or an item down to the third
// level below its section. Plain data: the list reads the fields when it paints or hit-tests a
// row, so a change shows at the list's next repaint or rebuild.
//
// Items are shared (std::shared_ptr): a node owns its children, the parent link is a weak back
// reference, and the list and its host may hold items that are no longer in the tree. Names
// compare without regard to letter case; items and pictures compare by identity (a picture's
// identity is its QPixmap::cacheKey(), shared by copies). A null QPixmap is "no picture".
#include <QColor>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <memory>

class SourceListItem;
using SourceListItemPtr = std::shared_ptr<SourceListItem>;

class SourceListItem {
 public:
  // Whether the children may be reordered by dragging (asked of the dragged item's section and
  // of its parent).
  bool AllowChildDragReordering = true;
  // The item's own number for the count badge.
  qint64 BadgeCount = 0;
  // Small pictures drawn at the right of the row, the first one rightmost.
  QList<QPixmap> BadgeList;
  // What the pictures mean, the tool tip of the pointer resting on them; none when empty.
  QString BadgeToolTip;
  // The row carries the custom button; presses on it are reported only while ButtonActive.
  bool Button = false;
  bool ButtonActive = true;
  QPixmap ButtonHoverImage;
  // Without it no custom button is drawn.
  QPixmap ButtonImage;
  bool Collapsible = false;
  QPixmap DarkButtonHoverImage;
  QPixmap DarkButtonImage;
  QPixmap Icon;
  // 0 for a section and the root, 1 to 3 for items below a section.
  qint64 Level = 0;
  QString Name;
  bool Section = false;
  bool ShowBadge = true;
  // The owner's data; the list never reads it.
  QVariant Tag;

  // Opaque black counts as "not set" and reads as the default RGB 99AAC5.
  QColor BadgeColor() const;
  void setBadgeColor(const QColor& colour);

  bool EjectButton() const { return mEjectButton; }
  void setEjectButton(bool eject) { mEjectButton = eject; }

  // A node that cannot collapse stores true whatever is written, so it stays expanded.
  bool Expanded() const { return mExpanded; }
  void setExpanded(bool expanded);

  SourceListItemPtr Parent() const { return mParent.lock(); }
  void setParent(const SourceListItemPtr& parent) { mParent = parent; }

  // The children in display order. They change only through the operations below, so that
  // anything derived from the tree can tell when it is out of date (TreeRevision).
  const QList<SourceListItemPtr>& Children() const { return mChildren; }
  void AppendChild(const SourceListItemPtr& child);
  // index is held to 0 .. the number of children.
  void InsertChild(qsizetype index, const SourceListItemPtr& child);
  void RemoveChildAt(qsizetype index);
  void ClearChildren();

  // Width in pixels of the count badge: the count shown (own count when expanded, total when
  // collapsed) in decimal in the application's default font, plus 15; 0 when nothing is counted.
  qint64 BadgeWidth() const;
  // Descendants at every depth.
  qint64 NumberOfChildren() const;

  // Adds a picture first (atStart) or last; false when that picture is already there.
  bool BadgeAdd(const QPixmap& picture, bool atStart);
  // False when the picture is not there.
  bool BadgeRemove(const QPixmap& picture);
  // First direct child with the name.
  SourceListItemPtr ChildWithName(const QString& name) const;
  // Depth-first from this node: the first node, visited in pre-order, named parentName (any
  // node when parentName is empty) that has a direct child named name gives that child.
  SourceListItemPtr ChildWithParent(const QString& name, const QString& parentName) const;
  // Write Expanded on every descendant at every depth; the node itself is left alone.
  void CollapseChildren();
  void ExpandChildren();
  // Position in the parent's children; -1 without parent or when the parent no longer lists it.
  qint64 IndexInParent() const;
  // The section above an item (climbing Level parents); none for sections and other levels.
  SourceListItemPtr MySection() const;
  // Removes the item from this node's subtree wherever it lies; the item keeps its own Parent,
  // Level and children. Returns 0 when removed, 5 without item, 13 when this node has no
  // children, 14 when the item is not in the subtree.
  qint64 RemoveChild(const SourceListItemPtr& item);
  // BadgeCount of the node and all its descendants.
  qint64 TotalBadgeCount() const;

  // Changes whenever the children or the expanded state of any item change.
  static quint64 TreeRevision();

 private:
  QColor mBadgeColor = QColor(0, 0, 0);
  bool mEjectButton = false;
  bool mExpanded = false;
  std::weak_ptr<SourceListItem> mParent;
  QList<SourceListItemPtr> mChildren;
};
