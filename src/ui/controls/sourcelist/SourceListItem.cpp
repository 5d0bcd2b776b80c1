#include "SourceListItem.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <atomic>

namespace {
std::atomic<quint64> gTreeRevision{0};

void TreeChanged() { gTreeRevision.fetch_add(1, std::memory_order_relaxed); }

const QColor kDefaultBadgeColor(0x99, 0xAA, 0xC5);
}  // namespace

quint64 SourceListItem::TreeRevision() { return gTreeRevision.load(std::memory_order_relaxed); }

QColor SourceListItem::BadgeColor() const {
  if (!mBadgeColor.isValid() || mBadgeColor.rgba() == qRgba(0, 0, 0, 255)) return kDefaultBadgeColor;
  return mBadgeColor;
}

void SourceListItem::setBadgeColor(const QColor& colour) { mBadgeColor = colour; }

void SourceListItem::setExpanded(bool expanded) {
  const bool stored = Collapsible ? expanded : true;
  if (stored == mExpanded) return;
  mExpanded = stored;
  TreeChanged();
}

void SourceListItem::AppendChild(const SourceListItemPtr& child) {
  mChildren.append(child);
  TreeChanged();
}

void SourceListItem::InsertChild(qsizetype index, const SourceListItemPtr& child) {
  mChildren.insert(qBound<qsizetype>(0, index, mChildren.size()), child);
  TreeChanged();
}

void SourceListItem::RemoveChildAt(qsizetype index) {
  if (index < 0 || index >= mChildren.size()) return;
  mChildren.removeAt(index);
  TreeChanged();
}

void SourceListItem::ClearChildren() {
  if (mChildren.isEmpty()) return;
  mChildren.clear();
  TreeChanged();
}

qint64 SourceListItem::BadgeWidth() const {
  const qint64 total = TotalBadgeCount();
  if (total == 0) return 0;
  if (mExpanded && BadgeCount == 0) return 0;
  const qint64 shown = mExpanded ? BadgeCount : total;
  return QFontMetrics(QGuiApplication::font()).horizontalAdvance(QString::number(shown)) + 15;
}

qint64 SourceListItem::NumberOfChildren() const {
  qint64 count = 0;
  for (const SourceListItemPtr& child : mChildren) count += 1 + child->NumberOfChildren();
  return count;
}

bool SourceListItem::BadgeAdd(const QPixmap& picture, bool atStart) {
  for (const QPixmap& present : std::as_const(BadgeList)) {
    if (present.cacheKey() == picture.cacheKey()) return false;
  }
  if (atStart) {
    BadgeList.prepend(picture);
  } else {
    BadgeList.append(picture);
  }
  return true;
}

bool SourceListItem::BadgeRemove(const QPixmap& picture) {
  for (qsizetype i = 0; i < BadgeList.size(); ++i) {
    if (BadgeList.at(i).cacheKey() == picture.cacheKey()) {
      BadgeList.removeAt(i);
      return true;
    }
  }
  return false;
}

SourceListItemPtr SourceListItem::ChildWithName(const QString& name) const {
  for (const SourceListItemPtr& child : mChildren) {
    if (child->Name.compare(name, Qt::CaseInsensitive) == 0) return child;
  }
  return nullptr;
}

SourceListItemPtr SourceListItem::ChildWithParent(const QString& name, const QString& parentName) const {
  if (parentName.isEmpty() || Name.compare(parentName, Qt::CaseInsensitive) == 0) {
    if (SourceListItemPtr found = ChildWithName(name)) return found;
  }
  for (const SourceListItemPtr& child : mChildren) {
    if (SourceListItemPtr found = child->ChildWithParent(name, parentName)) return found;
  }
  return nullptr;
}

void SourceListItem::CollapseChildren() {
  for (const SourceListItemPtr& child : mChildren) {
    child->setExpanded(false);
    child->CollapseChildren();
  }
}

void SourceListItem::ExpandChildren() {
  for (const SourceListItemPtr& child : mChildren) {
    child->setExpanded(true);
    child->ExpandChildren();
  }
}

qint64 SourceListItem::IndexInParent() const {
  const SourceListItemPtr parent = Parent();
  if (!parent) return -1;
  const QList<SourceListItemPtr>& siblings = parent->mChildren;
  for (qsizetype i = 0; i < siblings.size(); ++i) {
    if (siblings.at(i).get() == this) return i;
  }
  return -1;
}

SourceListItemPtr SourceListItem::MySection() const {
  if (Section || Level < 1 || Level > 3) return nullptr;
  SourceListItemPtr node = Parent();
  for (qint64 step = 1; node && step < Level; ++step) node = node->Parent();
  return node;
}

qint64 SourceListItem::RemoveChild(const SourceListItemPtr& item) {
  if (!item) return 5;
  if (mChildren.isEmpty()) return 13;
  for (qsizetype i = 0; i < mChildren.size(); ++i) {
    if (mChildren.at(i) == item) {
      RemoveChildAt(i);
      return 0;
    }
    if (mChildren.at(i)->RemoveChild(item) == 0) return 0;
  }
  return 14;
}

qint64 SourceListItem::TotalBadgeCount() const {
  qint64 total = BadgeCount;
  for (const SourceListItemPtr& child : mChildren) total += child->TotalBadgeCount();
  return total;
}
