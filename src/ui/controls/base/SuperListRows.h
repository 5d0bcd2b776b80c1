#pragma once
// The rows of a SuperListBox: a flat table model that keeps each row's cells (a text and the
// other values by role) and answers the view for the rows it asks about, so that the view asks
// only for the rows it shows. Each row is an object that stays the same while the row moves
// (SuperListRow), so a list can keep it as the row's identity; its place is kept with it and
// counted again only from the first place a change moved, once it is asked for.
//
// Changes are told to the view as few signals as the change needs: rows put in or taken out
// together in one range, rows put in many places or taken out of many as one new order of the
// rows (a layout change that carries the selection and every persistent index along), whatever
// their number.
#include <QAbstractTableModel>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class SuperListRows;

class SuperListRow {
 public:
  // The texts of the row's cells, and their other values by role; read as the view reads them.
  QString text(int column) const;
  const QString& textOf(int column) const;
  QVariant data(int column, int role) const;
  Qt::ItemFlags flags() const { return mFlags; }

 private:
  friend class SuperListRows;
  struct Cell {
    QString text;
    QList<std::pair<int, QVariant>> values;
  };
  // Sets the value; true when it changed.
  bool Set(int column, int role, const QVariant& value);

  QList<Cell> mCells;
  Qt::ItemFlags mFlags = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled;
  // The row's place, while the places up to it are counted (SuperListRows::mPlacedUpTo).
  mutable qint64 mPlace = -1;
};

class SuperListRows : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit SuperListRows(QObject* parent = nullptr);
  ~SuperListRows() override;

  // ---- QAbstractItemModel
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
  Qt::DropActions supportedDragActions() const override { return Qt::MoveAction | Qt::CopyAction; }

  // The model calls the view made so far, each of them the work of one row: how many times the
  // rows' indexes and values were asked for. A view that lays out only what it shows asks these
  // for the rows it shows, however many there are.
  struct Reads {
    qint64 indexes = 0;
    qint64 values = 0;
  };
  const Reads& reads() const { return mReads; }
  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;

  // ---- Columns and headings
  void SetColumnCount(int columns);
  // The headings; the columns become at least as many as there are headings.
  void SetHeadings(const QStringList& headings);
  QString Heading(int column) const { return mHeadings.value(column); }

  // ---- Rows
  qint64 RowCount() const { return qint64(mRows.size()); }
  const SuperListRow* Row(qint64 row) const;
  // The row's place; -1 for a row that is not here (one taken out since, even once freed).
  qint64 PlaceOf(const SuperListRow* row) const;
  QString Text(qint64 row, int column) const;
  // The same text, held by the row (empty for none): for comparing many rows without copies.
  const QString& TextOf(qint64 row, int column) const;
  void SetText(qint64 row, int column, const QString& text);
  QVariant Value(qint64 row, int column, int role) const;
  void SetValue(qint64 row, int column, int role, const QVariant& value);
  void SetFlags(qint64 row, Qt::ItemFlags flags);

  // A row to put in: the texts of its cells, with values of the first cell by role.
  struct NewRow {
    QStringList texts;
    QList<std::pair<int, QVariant>> values;
  };
  // Puts the rows in before row `at` (the row count appends them), told as one range.
  void Insert(qint64 at, const QList<NewRow>& rows);
  // Moves one row to another place (its place once moved), told as one move: the rows between
  // the two places shift by one, no other.
  void Move(qint64 from, qint64 to);
  // Takes rows `at` to `at + count - 1` out, told as one range.
  void Remove(qint64 at, qint64 count);
  // Takes out the rows the predicate picks, told as one range however many and wherever they are.
  void RemoveWhere(const std::function<bool(qint64 row)>& picks);
  // Puts the rows in a new order: `order` lists the present places, each once, in their new
  // order. Told as one layout change; the selection and persistent indexes follow their rows.
  void Reorder(const QList<qint64>& order);
  // Takes every row out.
  void Clear();

  // Rows whose texts of a column changed while the signals of each were held back, told as one
  // range of dataChanged.
  void TellChanged(qint64 first, qint64 last, const QList<int>& roles);

 private:
  void CountPlaces(qint64 upTo) const;
  void Moved(qint64 from) { mPlacedUpTo = std::min(mPlacedUpTo, from); }

  std::vector<std::unique_ptr<SuperListRow>> mRows;
  // The rows here, so that a row taken out (and freed) is known as none of them.
  QSet<const SuperListRow*> mHeld;
  QStringList mHeadings;
  int mColumns = 1;
  // The rows before this place know their places.
  mutable qint64 mPlacedUpTo = 0;
  mutable Reads mReads;
};
