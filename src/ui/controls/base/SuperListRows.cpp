#include "base/SuperListRows.h"

#include <algorithm>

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

SuperListRows::~SuperListRows() = default;

int SuperListRows::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(mRows.size()); }

int SuperListRows::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : mColumns; }

QModelIndex SuperListRows::index(int row, int column, const QModelIndex& parent) const {
  ++mReads.indexes;
  return QAbstractTableModel::index(row, column, parent);
}

QVariant SuperListRows::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= RowCount()) return QVariant();
  ++mReads.values;
  return mRows[size_t(index.row())]->data(index.column(), role);
}

bool SuperListRows::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || index.row() >= RowCount()) return false;
  SetValue(index.row(), index.column(), role, value);
  return true;
}

Qt::ItemFlags SuperListRows::flags(const QModelIndex& index) const {
  if (!index.isValid() || index.row() >= RowCount()) return Qt::NoItemFlags;
  return mRows[size_t(index.row())]->mFlags;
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
  return row >= 0 && row < RowCount() ? mRows[size_t(row)].get() : nullptr;
}

void SuperListRows::CountPlaces(qint64 upTo) const {
  for (qint64 place = mPlacedUpTo; place < upTo; ++place) mRows[size_t(place)]->mPlace = place;
  mPlacedUpTo = std::max(mPlacedUpTo, upTo);
}

qint64 SuperListRows::PlaceOf(const SuperListRow* row) const {
  if (!row || !mHeld.contains(row)) return -1;
  const auto placed = [this, row] {
    return row->mPlace >= 0 && row->mPlace < mPlacedUpTo && mRows[size_t(row->mPlace)].get() == row;
  };
  if (placed()) return row->mPlace;
  // Counted from the first place a change moved: once for the changes since, however many.
  CountPlaces(RowCount());
  return placed() ? row->mPlace : -1;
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
  if (!mRows[size_t(row)]->Set(column, role, value) || column >= mColumns) return;
  const QModelIndex changed = createIndex(int(row), column);
  const QList<int> roles =
      role == Qt::DisplayRole || role == Qt::EditRole ? QList<int>{Qt::DisplayRole, Qt::EditRole} : QList<int>{role};
  emit dataChanged(changed, changed, roles);
}

void SuperListRows::SetFlags(qint64 row, Qt::ItemFlags flags) {
  if (row < 0 || row >= RowCount() || mRows[size_t(row)]->mFlags == flags) return;
  mRows[size_t(row)]->mFlags = flags;
  emit dataChanged(createIndex(int(row), 0), createIndex(int(row), mColumns - 1));
}

void SuperListRows::Insert(qint64 at, const QList<NewRow>& rows) {
  if (rows.isEmpty()) return;
  at = std::clamp<qint64>(at, 0, RowCount());
  std::vector<std::unique_ptr<SuperListRow>> made;
  made.reserve(size_t(rows.size()));
  for (const NewRow& given : rows) {
    auto row = std::make_unique<SuperListRow>();
    row->mCells.resize(given.texts.size());
    for (qsizetype column = 0; column < row->mCells.size(); ++column) row->mCells[column].text = given.texts.at(column);
    for (const auto& [role, value] : given.values) row->Set(0, role, value);
    mHeld.insert(row.get());
    made.push_back(std::move(row));
  }
  beginInsertRows(QModelIndex(), int(at), int(at + rows.size() - 1));
  mRows.insert(mRows.begin() + at, std::make_move_iterator(made.begin()), std::make_move_iterator(made.end()));
  Moved(at);
  endInsertRows();
}

void SuperListRows::Move(qint64 from, qint64 to) {
  if (from == to || from < 0 || to < 0 || from >= RowCount() || to >= RowCount()) return;
  // The model names the place before which the row goes among the places as they were.
  beginMoveRows(QModelIndex(), int(from), int(from), QModelIndex(), int(to > from ? to + 1 : to));
  const auto first = mRows.begin() + std::min(from, to);
  const auto last = mRows.begin() + std::max(from, to) + 1;
  if (from < to)
    std::rotate(first, first + 1, last);
  else
    std::rotate(first, last - 1, last);
  // Only the rows between the two places moved: those counted are counted again.
  for (qint64 place = std::min(from, to); place <= std::max(from, to) && place < mPlacedUpTo; ++place)
    mRows[size_t(place)]->mPlace = place;
  endMoveRows();
}

void SuperListRows::Remove(qint64 at, qint64 count) {
  if (at < 0 || count <= 0 || at + count > RowCount()) return;
  beginRemoveRows(QModelIndex(), int(at), int(at + count - 1));
  // Held until the view and the listeners have let go of them.
  std::vector<std::unique_ptr<SuperListRow>> gone(std::make_move_iterator(mRows.begin() + at),
                                                  std::make_move_iterator(mRows.begin() + at + count));
  mRows.erase(mRows.begin() + at, mRows.begin() + at + count);
  for (const std::unique_ptr<SuperListRow>& row : gone) mHeld.remove(row.get());
  Moved(at);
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
  std::vector<qint64> placeOf(mRows.size(), -1);
  std::vector<std::unique_ptr<SuperListRow>> rows;
  rows.reserve(mRows.size());
  for (qsizetype place = 0; place < order.size(); ++place) {
    placeOf[size_t(order.at(place))] = place;
    rows.push_back(std::move(mRows[size_t(order.at(place))]));
  }
  mRows.swap(rows);
  Moved(first);
  const QModelIndexList from = persistentIndexList();
  QModelIndexList to;
  to.reserve(from.size());
  for (const QModelIndex& index : from) to.append(createIndex(int(placeOf[size_t(index.row())]), index.column()));
  changePersistentIndexList(from, to);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void SuperListRows::Clear() {
  if (mRows.empty()) return;
  beginResetModel();
  std::vector<std::unique_ptr<SuperListRow>> gone;
  gone.swap(mRows);
  mHeld.clear();
  mPlacedUpTo = 0;
  endResetModel();
}

void SuperListRows::TellChanged(qint64 first, qint64 last, const QList<int>& roles) {
  if (first > last || first < 0 || last >= RowCount()) return;
  emit dataChanged(createIndex(int(first), 0), createIndex(int(last), mColumns - 1), roles);
}
