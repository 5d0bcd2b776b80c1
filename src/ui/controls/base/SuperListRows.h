#pragma once
// The rows of a SuperListBox: a flat table model that keeps each row's cells (a text and the
// other values by role) and answers the view for the rows it asks about, so that the view asks
// only for the rows it shows. Each row is an object that stays the same while the row moves
// (SuperListRow), so a list can keep it as the row's identity. The rows stand in a balanced tree
// in which each row counts the rows below it, so a row is found by its place and a place by its
// row in some log n steps, and rows put in, taken out or moved cost some log n steps each however
// long the list is: a listing placing a few rows in each turn costs what those rows cost.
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
  // The row's links in the rows' tree (SuperListRows): the rows before it below on the left, the
  // rows after it on the right, how many rows it and those below it are, and its rank in the
  // tree's heap order, which keeps the tree balanced.
  SuperListRow* mLeft = nullptr;
  SuperListRow* mRight = nullptr;
  SuperListRow* mParent = nullptr;
  qint64 mCount = 1;
  quint32 mRank = 0;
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
  // The steps the rows' order took to change so far, each the work of one row (a row passed on
  // the way to a place, or put in, taken out or linked anew): placing k rows among n costs some
  // k·log n of them, a new order of all the rows n.
  qint64 orderSteps() const { return mOrderSteps; }
  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;

  // ---- Columns and headings
  void SetColumnCount(int columns);
  // The headings; the columns become at least as many as there are headings.
  void SetHeadings(const QStringList& headings);
  QString Heading(int column) const { return mHeadings.value(column); }

  // ---- Rows
  qint64 RowCount() const { return CountOf(mRoot); }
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
  // Takes the rows at the present places `rows` out and puts them back at `places` (their places
  // in the new order, the other rows keeping theirs among themselves; a place taken already or
  // past the end puts the row after the one placed before it). Told as one layout change, as
  // Reorder; costs what the rows moved cost, not what the list holds.
  void Place(const QList<qint64>& rows, const QList<qint64>& places);
  // Takes every row out.
  void Clear();

  // Rows whose texts of a column changed while the signals of each were held back, told as one
  // range of dataChanged.
  void TellChanged(qint64 first, qint64 last, const QList<int>& roles);

 private:
  using Link = SuperListRow*;
  static qint64 CountOf(const SuperListRow* row) { return row ? row->mCount : 0; }
  // Counts the row and those below it again and makes it its children's parent.
  void Relink(Link row);
  // `tree` as the rows before place `at` and those from it on.
  void Split(Link tree, qint64 at, Link& before, Link& after);
  // The rows of `before`, then those of `after`.
  Link Join(Link before, Link after);
  // A tree of the rows, each unlinked, in their order.
  Link Build(const std::vector<Link>& rows);
  // The tree's rows in their order.
  std::vector<Link> Rows(Link tree) const;
  Link At(qint64 place) const;
  // The place of a row in the tree.
  qint64 Where(const SuperListRow* row) const;
  void TakeOut(Link row);
  void PutIn(Link row, qint64 at);
  // Frees the tree's rows.
  static void Free(Link tree);
  // The rows of the persistent indexes, before a new order; after it, their indexes follow them.
  QList<const SuperListRow*> PersistentRows() const;
  void FollowPersistentRows(const QList<const SuperListRow*>& rows);
  void OrderChanged() const { mCursors[0].row = mCursors[1].row = nullptr; }

  Link mRoot = nullptr;
  // The rows here, so that a row taken out (and freed) is known as none of them.
  QSet<const SuperListRow*> mHeld;
  QStringList mHeadings;
  int mColumns = 1;
  // The ranks of the rows put in, from a fixed start: the same rows make the same tree.
  quint32 mNextRank = 2463534242u;
  // The two rows asked for last and their places, while the order stays: a walk row by row steps
  // to the next or the one before from there, and a search that compares one row with many finds
  // that one again at once.
  struct Cursor {
    const SuperListRow* row = nullptr;
    qint64 place = -1;
  };
  mutable Cursor mCursors[2];
  mutable qint64 mOrderSteps = 0;
  mutable Reads mReads;
};
