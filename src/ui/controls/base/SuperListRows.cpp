#include "base/SuperListRows.h"

#include <QModelIndexList>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

QString SuperListRow::text(int column) const {
  return column >= 0 && column < mCells.size() ? mCells.at(column).text : QString();
}

const QString& SuperListRow::textOf(int column) const {
  static const QString kNone;
  return column >= 0 && column < mCells.size() ? mCells.at(column).text : kNone;
}

QVariant SuperListRow::data(int column, int role) const {
  if (column < 0 || column >= mCells.size()) return QVariant();
  const Cell& cell = mCells.at(column);
  if (role == Qt::DisplayRole || role == Qt::EditRole) return cell.text;
  for (const auto& [key, value] : cell.values)
    if (key == role) return value;
  return QVariant();
}

bool SuperListRow::Set(int column, int role, const QVariant& value) {
  if (column < 0) return false;
  if (column >= mCells.size()) {
    if (!value.isValid() || ((role == Qt::DisplayRole || role == Qt::EditRole) && value.toString().isEmpty()))
      return false;
    mCells.resize(column + 1);
  }
  Cell& cell = mCells[column];
  if (role == Qt::DisplayRole || role == Qt::EditRole) {
    const QString text = value.toString();
    if (cell.text == text) return false;
    cell.text = text;
    return true;
  }
  for (qsizetype i = 0; i < cell.values.size(); ++i) {
    auto& [key, held] = cell.values[i];
    if (key != role) continue;
    if (!value.isValid()) {
      cell.values.removeAt(i);
      return true;
    }
    // Values that compare equal may still differ in kind (a row's data handed anew): kept as given.
    const bool same = held.metaType() == value.metaType() && held == value;
    held = value;
    return !same;
  }
  if (!value.isValid()) return false;
  cell.values.append({role, value});
  return true;
}

SuperListRows::SuperListRows(QObject* parent) : QAbstractTableModel(parent) {}

SuperListRows::~SuperListRows() { Free(mRoot); }

// ---- The rows' tree ----------------------------------------------------------------------------
// A tree whose rows in order are the list's: each row has the rows before it below on its left
// and those after it on its right, and counts itself and those below it. Each row has a rank, and
// no row ranks below one beneath it: as the ranks are drawn at random, the tree is some log n rows
// deep, whatever the order the rows come in.

void SuperListRows::Relink(Link row) {
  ++mOrderSteps;
  row->mCount = 1 + CountOf(row->mLeft) + CountOf(row->mRight);
  if (row->mLeft) row->mLeft->mParent = row;
  if (row->mRight) row->mRight->mParent = row;
}

void SuperListRows::Split(Link tree, qint64 at, Link& before, Link& after) {
  if (!tree) {
    before = after = nullptr;
    return;
  }
  if (CountOf(tree->mLeft) < at) {
    Split(tree->mRight, at - CountOf(tree->mLeft) - 1, tree->mRight, after);
    before = tree;
  } else {
    Split(tree->mLeft, at, before, tree->mLeft);
    after = tree;
  }
  Relink(tree);
  if (before) before->mParent = nullptr;
  if (after) after->mParent = nullptr;
}

SuperListRows::Link SuperListRows::Join(Link before, Link after) {
  if (!before || !after) return before ? before : after;
  if (before->mRank > after->mRank) {
    before->mRight = Join(before->mRight, after);
    Relink(before);
    return before;
  }
  after->mLeft = Join(before, after->mLeft);
  Relink(after);
  return after;
}

SuperListRows::Link SuperListRows::Build(const std::vector<Link>& rows) {
  if (rows.empty()) return nullptr;
  // The rows on the tree's right edge so far, from the top: a row ranked above the lowest of
  // them takes those it outranks below its left.
  std::vector<Link> edge;
  for (Link row : rows) {
    ++mOrderSteps;
    row->mLeft = row->mRight = row->mParent = nullptr;
    Link below = nullptr;
    while (!edge.empty() && edge.back()->mRank < row->mRank) {
      below = edge.back();
      edge.pop_back();
    }
    row->mLeft = below;
    if (!edge.empty()) edge.back()->mRight = row;
    edge.push_back(row);
  }
  // Counted from the bottom up: every row after those below it.
  std::vector<Link> downwards{edge.front()};
  for (size_t i = 0; i < downwards.size(); ++i) {
    if (downwards[i]->mLeft) downwards.push_back(downwards[i]->mLeft);
    if (downwards[i]->mRight) downwards.push_back(downwards[i]->mRight);
  }
  for (auto row = downwards.rbegin(); row != downwards.rend(); ++row) Relink(*row);
  edge.front()->mParent = nullptr;
  return edge.front();
}

std::vector<SuperListRows::Link> SuperListRows::Rows(Link tree) const {
  std::vector<Link> rows;
  rows.reserve(size_t(CountOf(tree)));
  std::vector<Link> up;
  for (Link row = tree; row || !up.empty();) {
    while (row) {
      up.push_back(row);
      row = row->mLeft;
    }
    row = up.back();
    up.pop_back();
    ++mOrderSteps;
    rows.push_back(row);
    row = row->mRight;
  }
  return rows;
}

SuperListRows::Link SuperListRows::At(qint64 place) const {
  Link row = mRoot;
  while (row) {
    const qint64 before = CountOf(row->mLeft);
    if (place < before) {
      row = row->mLeft;
    } else if (place == before) {
      return row;
    } else {
      place -= before + 1;
      row = row->mRight;
    }
  }
  return nullptr;
}

qint64 SuperListRows::Where(const SuperListRow* row) const {
  qint64 place = CountOf(row->mLeft);
  for (; row->mParent; row = row->mParent)
    if (row == row->mParent->mRight) place += CountOf(row->mParent->mLeft) + 1;
  return place;
}

void SuperListRows::TakeOut(Link row) {
  Link before = nullptr;
  Link rest = nullptr;
  Link after = nullptr;
  Split(mRoot, Where(row), before, rest);
  Split(rest, 1, rest, after);
  Q_ASSERT(rest == row);
  mRoot = Join(before, after);
}

void SuperListRows::PutIn(Link row, qint64 at) {
  row->mLeft = row->mRight = row->mParent = nullptr;
  Relink(row);
  Link before = nullptr;
  Link after = nullptr;
  Split(mRoot, at, before, after);
  mRoot = Join(Join(before, row), after);
}

void SuperListRows::Free(Link tree) {
  std::vector<Link> left{tree};
  while (!left.empty()) {
    Link row = left.back();
    left.pop_back();
    if (!row) continue;
    left.push_back(row->mLeft);
    left.push_back(row->mRight);
    delete row;
  }
}

QList<const SuperListRow*> SuperListRows::PersistentRows() const {
  QList<const SuperListRow*> rows;
  for (const QModelIndex& index : persistentIndexList()) rows.append(Row(index.row()));
  return rows;
}

void SuperListRows::FollowPersistentRows(const QList<const SuperListRow*>& rows) {
  const QModelIndexList from = persistentIndexList();
  QModelIndexList to;
  to.reserve(from.size());
  for (qsizetype i = 0; i < from.size(); ++i)
    to.append(rows.value(i) ? createIndex(int(Where(rows.at(i))), from.at(i).column()) : QModelIndex());
  changePersistentIndexList(from, to);
}

// ---- QAbstractItemModel ------------------------------------------------------------------------

int SuperListRows::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(RowCount()); }

int SuperListRows::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : mColumns; }

QModelIndex SuperListRows::index(int row, int column, const QModelIndex& parent) const {
  ++mReads.indexes;
  return QAbstractTableModel::index(row, column, parent);
}

QVariant SuperListRows::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= RowCount()) return QVariant();
  ++mReads.values;
  return Row(index.row())->data(index.column(), role);
}

bool SuperListRows::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || index.row() >= RowCount()) return false;
  SetValue(index.row(), index.column(), role, value);
  return true;
}

Qt::ItemFlags SuperListRows::flags(const QModelIndex& index) const {
  if (!index.isValid() || index.row() >= RowCount()) return Qt::NoItemFlags;
  return Row(index.row())->mFlags;
}

QVariant SuperListRows::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::EditRole)) return QVariant();
  return mHeadings.value(section);
}

bool SuperListRows::removeRows(int row, int count, const QModelIndex& parent) {
  if (parent.isValid() || row < 0 || count <= 0 || row + count > RowCount()) return false;
  Remove(row, count);
  return true;
}

void SuperListRows::SetColumnCount(int columns) {
  columns = std::max(columns, 0);
  if (columns == mColumns) return;
  if (columns > mColumns) {
    beginInsertColumns(QModelIndex(), mColumns, columns - 1);
    mColumns = columns;
    endInsertColumns();
  } else {
    beginRemoveColumns(QModelIndex(), columns, mColumns - 1);
    mColumns = columns;
    endRemoveColumns();
  }
  if (mHeadings.size() > mColumns) mHeadings.resize(mColumns);
}

void SuperListRows::SetHeadings(const QStringList& headings) {
  if (headings.size() > mColumns) SetColumnCount(int(headings.size()));
  for (qsizetype column = 0; column < headings.size(); ++column) {
    if (mHeadings.size() <= column) mHeadings.append(QString());
    mHeadings[column] = headings.at(column);
  }
  emit headerDataChanged(Qt::Horizontal, 0, std::max(0, mColumns - 1));
}

const SuperListRow* SuperListRows::Row(qint64 row) const {
  if (row < 0 || row >= RowCount()) return nullptr;
  const SuperListRow* found = nullptr;
  for (const Cursor& cursor : mCursors) {
    if (!cursor.row) continue;
    found = cursor.row;
    if (row == cursor.place + 1) {
      // The next row: the first on the right, or the first row above whose left it is in.
      if (found->mRight) {
        for (found = found->mRight; found->mLeft;) found = found->mLeft;
      } else {
        while (found->mParent->mRight == found) found = found->mParent;
        found = found->mParent;
      }
    } else if (row == cursor.place - 1) {
      // The one before, the other way round.
      if (found->mLeft) {
        for (found = found->mLeft; found->mRight;) found = found->mRight;
      } else {
        while (found->mParent->mLeft == found) found = found->mParent;
        found = found->mParent;
      }
    } else if (row != cursor.place) {
      found = nullptr;
    }
    if (found) break;
  }
  if (!found) found = At(row);
  // The last two rows asked for, the last first.
  if (mCursors[0].row != found) mCursors[1] = mCursors[0];
  mCursors[0] = {found, row};
  return found;
}

qint64 SuperListRows::PlaceOf(const SuperListRow* row) const {
  if (!row || !mHeld.contains(row)) return -1;
  return Where(row);
}

QString SuperListRows::Text(qint64 row, int column) const {
  const SuperListRow* held = Row(row);
  return held ? held->text(column) : QString();
}

const QString& SuperListRows::TextOf(qint64 row, int column) const {
  static const QString kNone;
  const SuperListRow* held = Row(row);
  return held ? held->textOf(column) : kNone;
}

void SuperListRows::SetText(qint64 row, int column, const QString& text) {
  SetValue(row, column, Qt::DisplayRole, text);
}

QVariant SuperListRows::Value(qint64 row, int column, int role) const {
  const SuperListRow* held = Row(row);
  return held ? held->data(column, role) : QVariant();
}

void SuperListRows::SetValue(qint64 row, int column, int role, const QVariant& value) {
  // A cell past the columns keeps its value for when they are added, as the row's other cells do.
  if (row < 0 || row >= RowCount() || column < 0) return;
  // The rows are the model's own: only handed out to be read.
  if (!const_cast<Link>(Row(row))->Set(column, role, value) || column >= mColumns) return;
  const QModelIndex changed = createIndex(int(row), column);
  const QList<int> roles =
      role == Qt::DisplayRole || role == Qt::EditRole ? QList<int>{Qt::DisplayRole, Qt::EditRole} : QList<int>{role};
  emit dataChanged(changed, changed, roles);
}

void SuperListRows::SetFlags(qint64 row, Qt::ItemFlags flags) {
  if (row < 0 || row >= RowCount() || Row(row)->mFlags == flags) return;
  const_cast<Link>(Row(row))->mFlags = flags;
  emit dataChanged(createIndex(int(row), 0), createIndex(int(row), mColumns - 1));
}

void SuperListRows::Insert(qint64 at, const QList<NewRow>& rows) {
  if (rows.isEmpty()) return;
  at = std::clamp<qint64>(at, 0, RowCount());
  std::vector<Link> made;
  made.reserve(size_t(rows.size()));
  for (const NewRow& given : rows) {
    auto row = std::make_unique<SuperListRow>();
    row->mCells.resize(given.texts.size());
    for (qsizetype column = 0; column < row->mCells.size(); ++column) row->mCells[column].text = given.texts.at(column);
    for (const auto& [role, value] : given.values) row->Set(0, role, value);
    // xorshift: ranks spread evenly, the same from one run to the next.
    mNextRank ^= mNextRank << 13;
    mNextRank ^= mNextRank >> 17;
    mNextRank ^= mNextRank << 5;
    row->mRank = mNextRank;
    mHeld.insert(row.get());
    made.push_back(row.release());
  }
  beginInsertRows(QModelIndex(), int(at), int(at + rows.size() - 1));
  OrderChanged();
  Link before = nullptr;
  Link after = nullptr;
  Split(mRoot, at, before, after);
  mRoot = Join(Join(before, Build(made)), after);
  endInsertRows();
}

void SuperListRows::Move(qint64 from, qint64 to) {
  if (from == to || from < 0 || to < 0 || from >= RowCount() || to >= RowCount()) return;
  // The model names the place before which the row goes among the places as they were.
  beginMoveRows(QModelIndex(), int(from), int(from), QModelIndex(), int(to > from ? to + 1 : to));
  const Link row = const_cast<Link>(Row(from));
  OrderChanged();
  TakeOut(row);
  PutIn(row, to);
  endMoveRows();
}

void SuperListRows::Remove(qint64 at, qint64 count) {
  if (at < 0 || count <= 0 || at + count > RowCount()) return;
  beginRemoveRows(QModelIndex(), int(at), int(at + count - 1));
  OrderChanged();
  Link before = nullptr;
  Link taken = nullptr;
  Link after = nullptr;
  Split(mRoot, at, before, taken);
  Split(taken, count, taken, after);
  mRoot = Join(before, after);
  // Held until the view and the listeners have let go of them.
  std::vector<std::unique_ptr<SuperListRow>> gone;
  gone.reserve(size_t(count));
  for (Link row : Rows(taken)) {
    mHeld.remove(row);
    gone.emplace_back(row);
  }
  endRemoveRows();
}

void SuperListRows::RemoveWhere(const std::function<bool(qint64 row)>& picks) {
  QList<qint64> kept;
  QList<qint64> picked;
  kept.reserve(RowCount());
  for (qint64 row = 0; row < RowCount(); ++row) (picks(row) ? picked : kept).append(row);
  if (picked.isEmpty()) return;
  if (picked.size() == 1 || picked.last() - picked.first() + 1 == picked.size()) {
    Remove(picked.first(), picked.size());
    return;
  }
  // The rows picked go to the end in one new order, and from there in one range.
  const qint64 keptCount = kept.size();
  kept.append(picked);
  Reorder(kept);
  Remove(keptCount, RowCount() - keptCount);
}

void SuperListRows::Reorder(const QList<qint64>& order) {
  Q_ASSERT(order.size() == RowCount());
  if (order.size() != RowCount()) return;
  qint64 first = 0;
  while (first < order.size() && order.at(first) == first) ++first;
  if (first == order.size()) return;
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  const QList<const SuperListRow*> persistent = PersistentRows();
  OrderChanged();
  const std::vector<Link> rows = Rows(mRoot);
  std::vector<Link> ordered;
  ordered.reserve(rows.size());
  for (qint64 place : order) ordered.push_back(rows[size_t(place)]);
  mRoot = Build(ordered);
  FollowPersistentRows(persistent);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void SuperListRows::Place(const QList<qint64>& rows, const QList<qint64>& places) {
  Q_ASSERT(rows.size() == places.size());
  const qint64 count = RowCount();
  const qsizetype moving = std::min(rows.size(), places.size());
  // Where each lands, in the order of their places: at its place, or after the row put before it.
  QList<std::pair<qint64, qint64>> landings;  // place, row
  landings.reserve(moving);
  for (qsizetype i = 0; i < moving; ++i) {
    Q_ASSERT(rows.at(i) >= 0 && rows.at(i) < count);
    landings.append({places.at(i), rows.at(i)});
  }
  std::sort(landings.begin(), landings.end());
  bool moves = false;
  for (qsizetype i = 0; i < landings.size(); ++i) {
    qint64& place = landings[i].first;
    place = std::max(place, i > 0 ? landings.at(i - 1).first + 1 : 0);
    place = std::min(place, count - moving + i);
    moves = moves || place != landings.at(i).second;
  }
  if (!moves) return;
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  const QList<const SuperListRow*> persistent = PersistentRows();
  QList<Link> taken;
  taken.reserve(landings.size());
  for (const auto& [place, row] : std::as_const(landings)) taken.append(const_cast<Link>(Row(row)));
  OrderChanged();
  for (Link row : std::as_const(taken)) TakeOut(row);
  // Each put in after those before it: the later ones land past it and leave it at its place.
  for (qsizetype i = 0; i < taken.size(); ++i) PutIn(taken.at(i), landings.at(i).first);
  FollowPersistentRows(persistent);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void SuperListRows::Clear() {
  if (!mRoot) return;
  beginResetModel();
  OrderChanged();
  const Link gone = std::exchange(mRoot, nullptr);
  mHeld.clear();
  endResetModel();
  // Freed once the view and the listeners have let go of them.
  Free(gone);
}

void SuperListRows::TellChanged(qint64 first, qint64 last, const QList<int>& roles) {
  if (first > last || first < 0 || last >= RowCount()) return;
  emit dataChanged(createIndex(int(first), 0), createIndex(int(last), mColumns - 1), roles);
}
