#include "base/SuperListBox.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "ColorExtensions.h"
#include "ModalAnswer.h"
#include "StringExtensionsTruncate.h"
#include "base/GraphicsExtensions.h"
#include "base/ListBanner.h"
#include "base/ListBoxExtensions.h"
#include "base/SuperListHeader.h"
#include "base/SuperListRows.h"
#include "base/SystemBeep.h"

using ListBoxExtensions::kCellTagRole;
using ListBoxExtensions::kRowTagRole;

namespace {
constexpr int kDepthRole = Qt::UserRole + 102;
constexpr int kExpandedRole = Qt::UserRole + 103;
// Colour indices of the user-interface colour table.
constexpr qint64 kListSelectedText = 0;
constexpr qint64 kFieldBackground = 2;
constexpr qint64 kControlText = 4;
constexpr qint64 kListLabel = 22;
constexpr qint64 kListSelection = 30;
constexpr qint64 kSectionFill = 43;
constexpr qint64 kListUnemphasizedSelection = 46;
constexpr qint64 kIndent = 12;
constexpr qint64 kDragBaseline = 14;
const QChar kUpArrow(30);
const QChar kDownArrow(31);

// Sets a value for the life of a scope and puts the old one back however the scope ends, so a
// failing owner handler never leaves a user-change state behind.
template <typename T>
class Restore {
 public:
  Restore(T& target, T value) : mTarget(target), mSaved(target) { mTarget = value; }
  ~Restore() { mTarget = mSaved; }
  Restore(const Restore&) = delete;
  Restore& operator=(const Restore&) = delete;

 private:
  T& mTarget;
  T mSaved;
};

// Runs an action when the scope ends, however it ends.
template <typename F>
class AtExit {
 public:
  explicit AtExit(F action) : mAction(std::move(action)) {}
  ~AtExit() { mAction(); }
  AtExit(const AtExit&) = delete;
  AtExit& operator=(const AtExit&) = delete;

 private:
  F mAction;
};

bool SectionText(const QString& text) { return text.startsWith(QLatin1Char('-')); }

// The leading number of a column-width field, blanks before it ignored; 0 when it has none.
double LeadingNumber(const QString& field) {
  const QString text = field.trimmed();
  qsizetype end = 0;
  while (end < text.size() && (text[end].isDigit() || text[end] == QLatin1Char('.'))) ++end;
  return text.left(end).toDouble();
}
}  // namespace

// Hands the tree view's cell painting and editors to the list's own handlers.
class SuperListBoxDelegate : public QStyledItemDelegate {
 public:
  explicit SuperListBoxDelegate(SuperListBox* list) : QStyledItemDelegate(list), mList(list) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const qint64 row = index.row();
    const qint64 column = index.column();
    const int width = option.rect.width();
    const int height = option.rect.height();
    painter->save();
    painter->translate(option.rect.topLeft());
    painter->setClipRect(QRect(0, 0, width, height));
    const bool painted = mList->HandlePaintCellBackground(*painter, row, column, width, height);
    painter->restore();
    if (!painted) {
      QStyleOptionViewItem platform = option;
      initStyleOption(&platform, index);
      platform.text.clear();
      platform.icon = QIcon();
      platform.features &= ~QStyleOptionViewItem::HasDisplay;
      // The platform draws the selection in the backgrounds of GetRowColors, on which the
      // selected text is readable.
      platform.palette.setColor(QPalette::Active, QPalette::Highlight, ColorExtensions::UIColor(kListSelection));
      platform.palette.setColor(QPalette::Inactive, QPalette::Highlight,
                                ColorExtensions::UIColor(kListUnemphasizedSelection));
      mList->style()->drawControl(QStyle::CE_ItemViewItem, &platform, painter, mList);
    }
    // The list and any owner draw a cell's text within what shows of the cell, so a text that does
    // not fit ends in "…" where the user sees it end.
    const int shown = mList->ShownCellWidth(option.rect);
    painter->save();
    painter->translate(option.rect.topLeft());
    painter->setClipRect(QRect(0, 0, shown, height));
    painter->setFont(option.font);
    const QFontMetricsF metrics(option.font);
    const qint64 baseline = qint64((height + metrics.ascent() - metrics.descent()) / 2);
    mList->HandlePaintCellText(*painter, row, column, SuperListBox::kTextInset, baseline, shown, height);
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (mList->mDefaultRowHeight > 0) size.setHeight(int(mList->mDefaultRowHeight));
    return size;
  }

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    mList->mEditor = qobject_cast<QLineEdit*>(editor);
    mList->mOpenEditor = editor;
    return editor;
  }

  // A text the owner refuses is not taken as the editor loses the keyboard (a click on a button,
  // another window): the cell stays open with it and is refused where the edit is asked for.
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::FocusOut && object == mList->mEditor && mList->ValidateCell &&
        mList->ValidateCell(mList->editingRow(), mList->editingColumn(), mList->mEditor->text()))
      return false;
    return QStyledItemDelegate::eventFilter(object, event);
  }

 private:
  SuperListBox* mList;
};

SuperListBox::SuperListBox(QWidget* parent)
    : QTableView(parent), mRows(new SuperListRows(this)), mHeader(new SuperListHeader(this)) {
  setModel(mRows);
  setHorizontalHeader(mHeader);
  setItemDelegate(new SuperListBoxDelegate(this));
  // Rows, not cells: one height for all of them and no row headings, no grid, whole rows chosen;
  // the columns' heading stands above them as a list's does, hidden until shown.
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setMinimumSectionSize(1);
  setShowGrid(false);
  setWordWrap(false);
  setCornerButtonEnabled(false);
  setTabKeyNavigation(false);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  header()->setHighlightSections(false);
  header()->setSectionsClickable(false);
  header()->setSectionsMovable(true);
  header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  setHeaderHidden(true);
  setFrameShape(QFrame::NoFrame);
  setMouseTracking(true);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  header()->setStretchLastSection(true);
  UpdateRowHeight();
  connect(header(), &QHeaderView::sectionResized, this,
          [this](int column, int was, int width) { KeepDraggedWidth(column, was, width); });
  // A divider is dragged while the left button is held on the header itself (a button held
  // anywhere else, or one whose release went to another window, drags nothing here).
  header()->viewport()->installEventFilter(this);
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { OnPlatformSelectionChanged(); });
  // The texts decide how the width is shared (GiveStretchedRoom): rows that come, go or change
  // share it again, once for all the changes of one turn of the event loop, and only when what
  // the texts need has changed.
  const auto shareAgain = [this] { ShareAgain(); };
  // What was measured holds until rows come, go or change: those are measured on their own, unless
  // they move the rows measured past kMeasuredRows.
  connect(model(), &QAbstractItemModel::rowsInserted, this,
          [this, shareAgain](const QModelIndex& parent, int first, int last) {
            if (parent.isValid()) return;
            if (first == 0) UpdateRowHeight();
            NoteRowsCame(first, last);
            shareAgain();
          });
  connect(model(), &QAbstractItemModel::rowsAboutToBeRemoved, this,
          [this](const QModelIndex& parent, int first, int last) {
            if (!parent.isValid()) NoteRowsLeaving(first, last);
          });
  connect(model(), &QAbstractItemModel::rowsRemoved, this, shareAgain);
  // Rows sorted or moved among the first kMeasuredRows are still the rows measured.
  const auto rowsReordered = [this] {
    SpanRowsAgain();
    UpdateRowHeight();
    if (RowCount() > kMeasuredRows) MeasureAgain();
  };
  connect(model(), &QAbstractItemModel::rowsMoved, this, rowsReordered);
  connect(model(), &QAbstractItemModel::layoutChanged, this, rowsReordered);
  // Rows that move carry the selection along; a selected row that moved is reported, as its
  // number changed, never as the user's change.
  const auto selectionMoving = [this] { mSelectedBeforeMove = selectedRow(); };
  const auto selectionMoved = [this] {
    if (selectedRow() == std::exchange(mSelectedBeforeMove, -1)) return;
    Restore<qint64> suppress(mSurpressUserChanged, mSurpressUserChanged + 1);
    ReportSelection(false);
  };
  connect(model(), &QAbstractItemModel::rowsAboutToBeMoved, this, selectionMoving);
  connect(model(), &QAbstractItemModel::layoutAboutToBeChanged, this, selectionMoving);
  connect(model(), &QAbstractItemModel::rowsMoved, this, selectionMoved);
  connect(model(), &QAbstractItemModel::layoutChanged, this, selectionMoved);
  // Columns that come or go leave the widths the user dragged to other columns.
  const auto columnsChanged = [this] {
    MeasureAgain();
    mDraggedColumns.clear();
  };
  connect(model(), &QAbstractItemModel::columnsInserted, this, columnsChanged);
  connect(model(), &QAbstractItemModel::columnsRemoved, this, columnsChanged);
  connect(model(), &QAbstractItemModel::modelReset, this, [this, shareAgain] {
    if (!mSpannedRows.isEmpty()) clearSpans();
    mSpannedRows.clear();
    MeasureAgain();
    shareAgain();
  });
  connect(model(), &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex&, int first) {
    if (first == 0) UpdateRowHeight();
  });
  connect(model(), &QAbstractItemModel::dataChanged, this,
          [this, shareAgain](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
            if (!roles.isEmpty() && !roles.contains(Qt::DisplayRole) && !roles.contains(Qt::EditRole) &&
                !roles.contains(Qt::FontRole))
              return;
            // Deeper rows are not measured.
            if (topLeft.parent().isValid()) return;
            if (topLeft.row() == 0) UpdateRowHeight();
            NoteChangedRows(topLeft.row(), bottomRight.row());
            shareAgain();
          });
  // The sort indicator's room goes with it to the heading it stands on.
  connect(header(), &QHeaderView::sortIndicatorChanged, this, [this] { ApplyColumnWidths(); });
}

SuperListBox::~SuperListBox() {
  // The model goes with this object's children, after this part has gone: no notice of it may
  // come here.
  disconnect(model(), nullptr, this, nullptr);
  // A cell editor with the keyboard loses it as the widgets below go: the delegate, which asks
  // this list and its owner about the text, hears of it no more.
  if (mEditor) mEditor->removeEventFilter(itemDelegate());
}

// ---- columns ---------------------------------------------------------------------------------

int SuperListBox::columnCount() const { return mRows->columnCount(); }

void SuperListBox::setColumnCount(int columns) { mRows->SetColumnCount(columns); }

void SuperListBox::setHeaderLabels(const QStringList& headings) { mRows->SetHeadings(headings); }

void SuperListBox::setHeaderHidden(bool hidden) { mHeader->SetHeadingsShown(!hidden); }

bool SuperListBox::isHeaderHidden() const { return !mHeader->headingsShown(); }

void SuperListBox::setNotice(const QString& text) { mHeader->SetNotice(text); }

QString SuperListBox::notice() const { return mHeader->notice(); }

QString SuperListBox::HeadingText(int column) const { return mRows->Heading(column); }

// ---- rows and cells ------------------------------------------------------------------------

qint64 SuperListBox::RowCount() const { return mRows->RowCount(); }

const SuperListRow* SuperListBox::Row(qint64 row) const { return mRows->Row(row); }

qint64 SuperListBox::RowOf(const SuperListRow* row) const { return mRows->PlaceOf(row); }

void SuperListBox::UpdateRowHeight() {
  int height = int(mDefaultRowHeight);
  if (height <= 0) {
    // As tall as the first row's cells ask, as a view of rows of one height measures them.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    height = option.fontMetrics.height();
    if (RowCount() > 0)
      for (int column = 0; column < columnCount(); ++column)
        height = std::max(height, itemDelegate()->sizeHint(option, model()->index(0, column)).height());
  }
  if (verticalHeader()->defaultSectionSize() != height) verticalHeader()->setDefaultSectionSize(height);
}

void SuperListBox::AddRow(const QStringList& cells) { mRows->Insert(RowCount(), {{cells, {}}}); }

void SuperListBox::AddRows(const QList<QStringList>& rows) {
  QList<SuperListRows::NewRow> made;
  made.reserve(rows.size());
  for (const QStringList& cells : rows) made.append({cells, {}});
  mRows->Insert(RowCount(), made);
}

void SuperListBox::InsertRows(qint64 at, const QList<QStringList>& rows, qint64 depth, const QVariantList& tags) {
  Q_ASSERT(tags.size() == rows.size());
  QList<SuperListRows::NewRow> made;
  made.reserve(rows.size());
  for (qsizetype i = 0; i < rows.size(); ++i) {
    QList<std::pair<int, QVariant>> values;
    if (depth != 0) values.append({kDepthRole, depth});
    if (tags.value(i).isValid()) values.append({kRowTagRole, tags.value(i)});
    made.append({rows.at(i), values});
  }
  mRows->Insert(at, made);
}

void SuperListBox::RemoveRow(qint64 row) {
  Q_ASSERT(Row(row));
  mRows->Remove(row, 1);
}

void SuperListBox::DeleteAllRows() { mRows->Clear(); }

qint64 SuperListBox::lastRow() const { return mLastPressed.isValid() ? mLastPressed.row() : -1; }

void SuperListBox::SetLastCell(qint64 row, qint64 column) {
  mLastPressed = Row(row) ? model()->index(int(row), 0) : QModelIndex();
  mLastColumn = column;
}

void SuperListBox::SetRows(const QList<QStringList>& rows) {
  const qint64 kept = std::min<qint64>(rows.size(), RowCount());
  // The row last pressed keeps its place here: once it takes other texts it shows another record.
  const qint64 pressed = lastRow();
  if (RowCount() > kept) mRows->Remove(kept, RowCount() - kept);
  // The cells' changes are told once, as one range.
  qint64 first = kept;
  qint64 last = -1;
  {
    const QSignalBlocker untold(mRows);
    for (qint64 row = 0; row < kept; ++row) {
      const QStringList& cells = rows.at(row);
      for (int column = 0; column < std::max<int>(int(cells.size()), columnCount()); ++column) {
        const QString text = cells.value(column);
        if (mRows->Text(row, column) == text) continue;
        mRows->SetText(row, column, text);
        if (row == pressed) mLastPressed = QPersistentModelIndex();
        first = std::min(first, row);
        last = row;
      }
    }
  }
  mRows->TellChanged(first, last, {Qt::DisplayRole, Qt::EditRole});
  if (rows.size() > kept) AddRows(rows.mid(kept));
}

QString SuperListBox::CellText(qint64 row, qint64 column) const { return mRows->Text(row, int(column)); }

void SuperListBox::SetCellText(qint64 row, qint64 column, const QString& text) {
  Q_ASSERT(Row(row));
  // A list rebuilt in place gives the row last pressed another record's texts: it is held no more.
  if (row == lastRow() && mRows->Text(row, int(column)) != text) mLastPressed = QPersistentModelIndex();
  mRows->SetText(row, int(column), text);
}

QVariant SuperListBox::RowTag(qint64 row) const { return mRows->Value(row, 0, kRowTagRole); }

void SuperListBox::SetRowTag(qint64 row, const QVariant& tag) {
  Q_ASSERT(Row(row));
  mRows->SetValue(row, 0, kRowTagRole, tag);
}

QVariant SuperListBox::CellTag(qint64 row, qint64 column) const { return mRows->Value(row, int(column), kCellTagRole); }

void SuperListBox::SetCellTag(qint64 row, qint64 column, const QVariant& tag) {
  Q_ASSERT(Row(row));
  mRows->SetValue(row, int(column), kCellTagRole, tag);
}

QVariant SuperListBox::CellValue(qint64 row, qint64 column, int role) const {
  return mRows->Value(row, int(column), role);
}

void SuperListBox::SetCellValue(qint64 row, qint64 column, int role, const QVariant& value) {
  Q_ASSERT(Row(row));
  mRows->SetValue(row, int(column), role, value);
}

Qt::ItemFlags SuperListBox::RowFlags(qint64 row) const {
  const SuperListRow* held = Row(row);
  return held ? held->flags() : Qt::NoItemFlags;
}

void SuperListBox::SetRowFlags(qint64 row, Qt::ItemFlags flags) {
  Q_ASSERT(Row(row));
  mRows->SetFlags(row, flags);
}

void SuperListBox::SetRowSpanned(qint64 row, bool spanned) {
  Q_ASSERT(Row(row));
  if (spanned)
    mSpannedRows.insert(Row(row));
  else
    mSpannedRows.remove(Row(row));
  const int columns = spanned ? std::max(1, columnCount()) : 1;
  if (rowSpan(int(row), 0) == 1 && columnSpan(int(row), 0) == columns) return;
  setSpan(int(row), 0, 1, columns);
}

void SuperListBox::SpanRowsAgain() {
  if (mSpannedRows.isEmpty()) return;
  clearSpans();
  for (auto spanned = mSpannedRows.begin(); spanned != mSpannedRows.end();) {
    const qint64 row = RowOf(*spanned);
    if (row < 0) {
      spanned = mSpannedRows.erase(spanned);
      continue;
    }
    setSpan(int(row), 0, 1, std::max(1, columnCount()));
    ++spanned;
  }
}

qint64 SuperListBox::RowDepth(qint64 row) const { return mRows->Value(row, 0, kDepthRole).toLongLong(); }

void SuperListBox::SetRowDepth(qint64 row, qint64 depth) {
  Q_ASSERT(Row(row));
  mRows->SetValue(row, 0, kDepthRole, depth == 0 ? QVariant() : QVariant(depth));
}

void SuperListBox::SetRowExpanded(qint64 row, bool expanded) {
  Q_ASSERT(Row(row));
  if (RowExpanded(row) == expanded) return;
  mRows->SetValue(row, 0, kExpandedRole, expanded ? QVariant(true) : QVariant());
  mMouseDown = false;
  if (expanded) {
    emit RowExpanding(row);
  } else {
    emit RowCollapsing(row);
  }
}

bool SuperListBox::RowExpanded(qint64 row) const { return mRows->Value(row, 0, kExpandedRole).toBool(); }

bool SuperListBox::RowSelected(qint64 row) const {
  return Row(row) && selectionModel()->isRowSelected(int(row), QModelIndex());
}

void SuperListBox::SetRowSelected(qint64 row, bool selected) {
  Q_ASSERT(Row(row));
  const QModelIndex index = model()->index(int(row), 0);
  if (selected && selectionMode() == QAbstractItemView::SingleSelection) {
    selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  } else {
    selectionModel()->select(
        index, (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) | QItemSelectionModel::Rows);
  }
}

bool SuperListBox::IsSectionRow(qint64 row) const {
  const SuperListRow* item = Row(row);
  return item && SectionText(item->text(0));
}

QRect SuperListBox::RowRect(qint64 row) const {
  if (!Row(row)) return QRect();
  return QRect(0, rowViewportPosition(int(row)), viewport()->width(), rowHeight(int(row)));
}

qint64 SuperListBox::ScrollPosition() const { return verticalScrollBar()->value(); }

void SuperListBox::SetScrollPosition(qint64 row) { verticalScrollBar()->setValue(int(std::max<qint64>(row, 0))); }

void SuperListBox::SetDefaultRowHeight(qint64 height) {
  mDefaultRowHeight = height;
  UpdateRowHeight();
}

qint64 SuperListBox::RowHeight() const {
  if (mDefaultRowHeight > 0) return mDefaultRowHeight;
  if (RowCount() > 0) return verticalHeader()->defaultSectionSize();
  return QFontMetrics(font()).height() + 4;
}

void SuperListBox::setEmptyText(const QString& text) {
  if (text == mEmptyText) return;
  mEmptyText = text;
  viewport()->update();
}

void SuperListBox::paintEvent(QPaintEvent* event) {
  QTableView::paintEvent(event);
  if (mEmptyText.isEmpty() || RowCount() > 0) return;
  // Every empty list speaks in the one banner style the navigator's lists use.
  ListBanner::PaintText(*viewport(), mEmptyText);
}

std::optional<double> SuperListBox::FieldPixels(const QString& field) const {
  const QString text = field.trimmed();
  if (text.endsWith(QLatin1Char('*'))) return std::nullopt;
  return text.endsWith(QLatin1Char('%')) ? viewport()->width() * LeadingNumber(text) / 100 : LeadingNumber(text);
}

void SuperListBox::ShareFreedRoom(QStringList& fields, double freed) const {
  // A column that takes the rest of the width takes or gives it by itself.
  if (fields.size() < columnCount() || fields.join(QString()).contains(QLatin1Char('*'))) return;
  double shared = 0;
  for (int c = 0; c < fields.size(); ++c)
    if (!mDraggedColumns.contains(c) && fields[c].trimmed().endsWith(QLatin1Char('%'))) shared += *FieldPixels(fields[c]);
  // Less than a pixel is the rounding of a width written back as a share of the list.
  if (std::abs(freed) < 1 || shared <= 0) return;
  const double scale = std::max(0.0, shared + freed) / shared;
  for (int c = 0; c < fields.size(); ++c) {
    if (mDraggedColumns.contains(c) || !fields[c].trimmed().endsWith(QLatin1Char('%'))) continue;
    fields[c] = QString::number(LeadingNumber(fields[c]) * scale, 'f', 1) + QLatin1Char('%');
  }
}

void SuperListBox::SetColumnWidths(const QString& widths) {
  QStringList fields = widths.split(QLatin1Char(','));
  const QStringList held = mColumnWidths.split(QLatin1Char(','));
  // A width the user dragged stays the user's: the owner's width for that column gives way to it,
  // unless the owner hides the column. What the dragged columns take beyond (or short of) the
  // owner's widths for them is what the owner's other percentages give (or take), alike.
  double freed = 0;
  for (const int c : QSet<int>(mDraggedColumns)) {
    if (c >= fields.size() || c >= held.size()) continue;
    const std::optional<double> owner = FieldPixels(fields[c]);
    if (owner && *owner <= 0 && !fields[c].trimmed().endsWith(QLatin1Char('%'))) {
      mDraggedColumns.remove(c);
      continue;
    }
    const std::optional<double> user = FieldPixels(held[c]);
    if (owner && user) freed += *owner - *user;
    fields[c] = held[c];
  }
  ShareFreedRoom(fields, freed);
  mColumnWidths = fields.join(QLatin1Char(','));
  ApplyColumnWidths();
}

void SuperListBox::ResetColumnWidths(const QString& widths) {
  mDraggedColumns.clear();
  SetColumnWidths(widths);
}

void SuperListBox::SetColumnLeastText(int column, const QString& text) {
  mLeastTexts.insert(column, text);
  ApplyColumnWidths();
}

int SuperListBox::HeadingWidth(int column) const {
  const QHeaderView* heading = header();
  int width = heading->sectionSizeHint(column);
  // The header measures the sort indicator's room (its height and a margin) only while it shows
  // one; a heading that may be pressed to sort by keeps it before, so the arrow never cuts it.
  if (heading->sectionsClickable() && !heading->isSortIndicatorShown() && !HeadingText(column).trimmed().isEmpty())
    width += int(IndicatorRoom());
  return width;
}

QList<double> SuperListBox::LeastColumnWidths(bool indicator) const {
  QList<double> least(columnCount(), 0);
  const bool arrows = header()->isSortIndicatorShown() || header()->sectionsClickable();
  for (int c = 0; c < columnCount(); ++c) {
    if (!isHeaderHidden()) {
      least[c] = HeadingWidth(c);
      if (!indicator && arrows && c != sortColumn() && !HeadingText(c).trimmed().isEmpty())
        least[c] = std::max(0.0, least[c] - IndicatorRoom());
    }
    if (const auto text = mLeastTexts.constFind(c); text != mLeastTexts.constEnd())
      least[c] = std::max(least[c], double(fontMetrics().horizontalAdvance(*text) + 2 * kTextInset));
  }
  return least;
}

int SuperListBox::LeastWidth(const QString& widths) const {
  const QStringList fields = widths.split(QLatin1Char(','));
  const QList<double> least = LeastColumnWidths();
  double need = 0;
  for (int c = 0; c < columnCount() && c < fields.size(); ++c) {
    const QString field = fields[c].trimmed();
    const bool pixels = !field.endsWith(QLatin1Char('*')) && !field.endsWith(QLatin1Char('%'));
    // A hidden column ("0") takes nothing.
    if (pixels && LeadingNumber(field) <= 0) continue;
    need += pixels ? std::max(LeadingNumber(field), least[c]) : least[c];
  }
  // The scroll bar counts whether it shows or not, so that the answer does not change with the rows.
  const int bar = verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff ? 0 : verticalScrollBar()->sizeHint().width();
  return int(std::ceil(need)) + 2 * frameWidth() + bar;
}

void SuperListBox::ApplyColumnWidths() {
  if (mColumnWidths.isEmpty()) return;
  ++mWidthWork.passes;
  const QStringList fields = mColumnWidths.split(QLatin1Char(','));
  const double total = viewport()->width();
  QList<double> widths(columnCount(), -1);
  double used = 0;
  double shares = 0;
  for (int c = 0; c < columnCount() && c < fields.size(); ++c) {
    const QString field = fields[c].trimmed();
    if (field.endsWith(QLatin1Char('*'))) {
      shares += std::max(LeadingNumber(field), 1.0);
      continue;
    }
    widths[c] = field.endsWith(QLatin1Char('%')) ? total * LeadingNumber(field) / 100 : LeadingNumber(field);
    used += widths[c];
  }
  // A shown column is never narrower than its heading, nor than its least text. Where these need
  // more than the list has, the columns given a share of the width give up what they have beyond
  // them, so that the columns sharing the rest keep room for theirs too; where even that is not
  // enough, every column keeps what it needs and the list scrolls sideways (when it may).
  const QList<double> least = LeastColumnWidths();
  double starsNeed = 0;
  for (int c = 0; c < columnCount(); ++c) {
    if (widths[c] < 0 && c < fields.size()) starsNeed += least[c];
    if (widths[c] <= 0) continue;
    if (widths[c] < least[c]) {
      used += least[c] - widths[c];
      widths[c] = least[c];
    }
  }
  // A width the user dragged is not among them (FitColumnsToView takes from it last).
  const auto gives = [&](int c) {
    return widths[c] > 0 && fields[c].trimmed().endsWith(QLatin1Char('%')) && !mDraggedColumns.contains(c);
  };
  double slack = 0;
  for (int c = 0; c < columnCount() && c < fields.size(); ++c)
    if (gives(c)) slack += widths[c] - least[c];
  const double deficit = used + starsNeed - total;
  if (deficit > 0 && slack > 0) {
    const double given = std::min(deficit, slack);
    for (int c = 0; c < columnCount() && c < fields.size(); ++c) {
      if (!gives(c)) continue;
      const double cut = (widths[c] - least[c]) * given / slack;
      widths[c] -= cut;
      used -= cut;
    }
  }
  for (int c = 0; c < columnCount(); ++c) {
    if (widths[c] < 0 && c < fields.size() && shares > 0) {
      widths[c] = std::max(least[c], std::max(0.0, total - used) * std::max(LeadingNumber(fields[c]), 1.0) / shares);
    }
  }
  // The texts matter only where a column can take room from another.
  if (columnCount() >= 2 && viewport()->width() > 0) {
    mSharedTextWidths = ColumnTextWidths();
    GiveStretchedRoom(fields, mSharedTextWidths, widths);
  }
  FitColumnsToView(widths, columnCount() >= 2 && viewport()->width() > 0 ? mSharedTextWidths : QList<double>());
  EndLastColumnInView(widths, columnCount() >= 2 && viewport()->width() > 0 ? mSharedTextWidths : QList<double>());
  for (int c = 0; c < columnCount(); ++c) {
    if (widths[c] >= 0) {
      const QScopedValueRollback<bool> applying(mApplyingWidths, true);
      setColumnWidth(c, int(widths[c]));
    }
  }
  ShowSidewaysBar();
}

bool SuperListBox::ScrollsSideways() const {
  return horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && !mSidewaysBar;
}

void SuperListBox::ShowSidewaysBar() {
  if (ScrollsSideways() || viewport()->width() <= 0) return;
  // A list that keeps its columns within its width shows a scroll bar while their least widths
  // reach past it, so that the mouse reaches the columns there too, not only the keys.
  int used = 0;
  for (int c = 0; c < columnCount(); ++c)
    if (!header()->isSectionHidden(c)) used += columnWidth(c);
  const bool past = used > viewport()->width();
  if (past == mSidewaysBar) return;
  // Set first: the bar coming or going lays the columns out again from here.
  mSidewaysBar = past;
  setHorizontalScrollBarPolicy(past ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

int SuperListBox::ShownCellWidth(const QRect& cell) const {
  // Past the view's edge nothing can be seen: a text cut there ends in "…" where the user sees it.
  return std::clamp(viewport()->width() - cell.left(), 0, std::max(0, cell.width()));
}

void SuperListBox::scrollContentsBy(int dx, int dy) {
  QTableView::scrollContentsBy(dx, dy);
  // The view moves its pixels along and draws only what comes into it: a text cut at the old edge
  // would keep its "…" in the middle of the view.
  if (dx != 0) viewport()->update();
}

void SuperListBox::ShareAgain() {
  if (mColumnWidths.isEmpty() || mSharingAgain) return;
  mSharingAgain = true;
  QTimer::singleShot(0, this, [this] {
    mSharingAgain = false;
    if (columnCount() < 2 || viewport()->width() <= 0 || ColumnTextWidths() == mSharedTextWidths) return;
    ApplyColumnWidths();
  });
}

void SuperListBox::CellsDrawnAnew(qint64 first, qint64 last) {
  NoteChangedRows(int(std::clamp<qint64>(first, 0, kMeasuredRows)), int(std::min<qint64>(last, kMeasuredRows)));
  ShareAgain();
  viewport()->update();
}

void SuperListBox::MeasureAgain() {
  mMeasured.valid = false;
  mMeasured.columns.clear();
  mMeasured.changed.clear();
}

void SuperListBox::NoteChangedRows(int first, int last) {
  if (!mMeasured.valid) return;
  for (int row = std::max(0, first); row <= std::min(last, kMeasuredRows - 1); ++row)
    if (const SuperListRow* item = Row(row)) mMeasured.changed.insert(item);
}

void SuperListBox::NoteRowsCame(int first, int last) {
  if (!mMeasured.valid || first >= kMeasuredRows) return;
  // Rows that come among the first kMeasuredRows push the last of those measured past them.
  const int came = last - first + 1;
  if (RowCount() - came > std::max(first, kMeasuredRows - came)) return MeasureAgain();
  NoteChangedRows(first, last);
}

void SuperListBox::NoteRowsLeaving(int first, int last) {
  if (!mMeasured.valid || first >= kMeasuredRows) return;
  // Rows past the first kMeasuredRows move up among them.
  if (RowCount() > kMeasuredRows) return MeasureAgain();
  for (int row = first; row <= last; ++row) {
    const SuperListRow* item = Row(row);
    mMeasured.changed.remove(item);
    for (QHash<const SuperListRow*, double>& drawn : mMeasured.drawn) drawn.remove(item);
    for (QList<MeasuredText>& texts : mMeasured.columns) {
      const auto found =
          std::find_if(texts.begin(), texts.end(), [item](const MeasuredText& text) { return text.row == item; });
      if (found == texts.end()) continue;
      // A column that holds only its longest texts may have left one as long unmeasured.
      if (texts.size() >= kMeasuredTexts) return MeasureAgain();
      texts.erase(found);
    }
  }
}

void SuperListBox::changeEvent(QEvent* event) {
  QTableView::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
    MeasureAgain();
    UpdateRowHeight();
  }
}

double SuperListBox::Advance(const QFontMetricsF& metrics, const QString& text) const {
  // No text shows wider than the view, and no character is narrower than a pixel.
  const QString shown = StringExtensions::ShowablePrefix(text, std::max(1, mMeasured.most));
  mWidthWork.measuredCharacters += shown.size();
  return metrics.horizontalAdvance(shown);
}

std::optional<double> SuperListBox::OwnerDrawnWidth(const SuperListRow& row, int column) const {
  if (!CellDrawnText) return std::nullopt;
  const std::optional<DrawnText> drawn = CellDrawnText(RowOf(&row), column);
  if (!drawn) return std::nullopt;
  ++mWidthWork.measuredTexts;
  double width = drawn->lead;
  for (const auto& [text, font] : drawn->texts) width += Advance(QFontMetricsF(font), text);
  return std::min(width, double(mMeasured.most));
}

double SuperListBox::MeasureText(const SuperListRow& row, int column, const QFontMetricsF& listMetrics) const {
  if (const std::optional<double> drawn = OwnerDrawnWidth(row, column)) return *drawn;
  ++mWidthWork.measuredTexts;
  const QVariant font = row.data(column, Qt::FontRole);
  return font.isValid() ? Advance(QFontMetricsF(font.value<QFont>()), row.text(column))
                        : Advance(listMetrics, row.text(column));
}

void SuperListBox::MeasureDrawnCell(const SuperListRow& row, int column) const {
  QHash<const SuperListRow*, double>& drawn = mMeasured.drawn[column];
  const std::optional<double> width = row.text(column).isEmpty() ? OwnerDrawnWidth(row, column) : std::nullopt;
  if (width && *width > 0)
    drawn.insert(&row, std::min(*width, double(mMeasured.most)));
  else
    drawn.remove(&row);
}

void SuperListBox::MeasureAllTexts(int most) const {
  // Of the first kMeasuredRows rows (as the header measures contents), each column's longest
  // texts are measured, which hold the widest of them but in fonts far from even; an empty cell is
  // as wide as its owner draws in it.
  const int count = columnCount();
  mMeasured = MeasuredTexts{true, most, QList<QList<MeasuredText>>(count),
                            QList<QHash<const SuperListRow*, double>>(count), {}};
  const int rows = int(std::min<qint64>(RowCount(), kMeasuredRows));
  for (int row = 0; row < rows; ++row) {
    const SuperListRow* item = Row(row);
    // A section's heading spans the row, whatever the columns.
    if (SectionText(item->text(0))) continue;
    for (int column = 0; column < count; ++column) {
      if (const qsizetype length = item->text(column).size(); length > 0)
        mMeasured.columns[column].append({item, length, 0});
      else
        MeasureDrawnCell(*item, column);
    }
  }
  const QFontMetricsF listMetrics(font());
  for (int column = 0; column < count; ++column) {
    QList<MeasuredText>& texts = mMeasured.columns[column];
    if (texts.size() > kMeasuredTexts) {
      std::nth_element(texts.begin(), texts.begin() + kMeasuredTexts, texts.end(),
                       [](const MeasuredText& a, const MeasuredText& b) { return a.length > b.length; });
      texts.resize(kMeasuredTexts);
    }
    for (MeasuredText& text : texts) text.width = MeasureText(*text.row, column, listMetrics);
  }
}

bool SuperListBox::MeasureChangedRows() const {
  if (mMeasured.changed.isEmpty()) return true;
  const QFontMetricsF listMetrics(font());
  const QSet<const SuperListRow*> changed = std::exchange(mMeasured.changed, {});
  for (const SuperListRow* item : changed) {
    const bool section = SectionText(item->text(0));
    for (int column = 0; column < mMeasured.columns.size(); ++column) {
      QList<MeasuredText>& texts = mMeasured.columns[column];
      const qsizetype length = section ? 0 : item->text(column).size();
      if (section)
        mMeasured.drawn[column].remove(item);
      else
        MeasureDrawnCell(*item, column);
      const bool full = texts.size() >= kMeasuredTexts;
      const auto found =
          std::find_if(texts.begin(), texts.end(), [item](const MeasuredText& text) { return text.row == item; });
      if (found != texts.end()) {
        // Of a column that holds only its longest texts, one grown shorter may leave a longer
        // one unmeasured.
        if (full && length < found->length) return false;
        if (length == 0) {
          texts.erase(found);
        } else {
          *found = {item, length, MeasureText(*item, column, listMetrics)};
        }
      } else if (length > 0 && !full) {
        texts.append({item, length, MeasureText(*item, column, listMetrics)});
      } else if (length > 0) {
        const auto shortest = std::min_element(
            texts.begin(), texts.end(), [](const MeasuredText& a, const MeasuredText& b) { return a.length < b.length; });
        if (length > shortest->length) *shortest = {item, length, MeasureText(*item, column, listMetrics)};
      }
    }
  }
  return true;
}

QList<double> SuperListBox::ColumnTextWidths() const {
  const int count = columnCount();
  // Each text only as far as the view is wide.
  const int most = std::max(1, viewport()->width());
  if (!mMeasured.valid || mMeasured.columns.size() != count || most > mMeasured.most || !MeasureChangedRows())
    MeasureAllTexts(most);
  QList<double> widths(count, 0);
  for (int column = 0; column < count; ++column) {
    double widest = 0;
    for (const MeasuredText& text : std::as_const(mMeasured.columns[column])) widest = std::max(widest, text.width);
    for (const double drawn : std::as_const(mMeasured.drawn[column])) widest = std::max(widest, drawn);
    if (widest > 0) widths[column] = std::ceil(widest) + 2 * kTextInset + (column == 0 && Indent ? kIndent : 0);
  }
  return widths;
}

void SuperListBox::GiveStretchedRoom(const QStringList& fields, const QList<double>& texts,
                                     QList<double>& widths) const {
  // A column that holds more than its texts and heading need gives that room to the columns that
  // cut their texts, from left to right, as far as the room goes: first a column that stretches
  // (one sharing the rest, "*"; else the last one, which the header stretches), then any other. A
  // width in pixels or a share is the width a column is designed to while no text is cut beside it.
  // Where that is not enough, the room the sort indicator would take beside the headings it does
  // not stand on goes too, shared by those columns alike (it stands on one heading at a time, and
  // the columns are laid out again as it moves): a column gives down to what it draws and its
  // heading.
  const int count = columnCount();
  const QList<double> least = LeastColumnWidths();
  QList<double> need = texts;
  for (int c = 0; c < count; ++c) need[c] = std::max(least[c], need[c]);
  const QList<double> keep = KeptColumnWidths(texts);
  const QList<double> bare = KeptColumnWidths(texts, false);
  const auto field = [&fields](int c) { return c < fields.size() ? fields[c].trimmed() : QString(); };
  const auto shown = [&](int c) { return widths[c] > 0 && !header()->isSectionHidden(c); };
  QList<int> stars;
  for (int c = 0; c < count; ++c)
    if (field(c).endsWith(QLatin1Char('*')) && shown(c)) stars << c;
  // Without "*" columns the last shown one takes what the others leave; the header gives it less
  // as they grow.
  int last = count - 1;
  while (last > 0 && header()->isSectionHidden(last)) --last;
  const bool lastStretches = stars.isEmpty() && header()->stretchLastSection();
  // What the stretching last column holds beyond what it keeps, and beyond its bare heading.
  double lastRoom = 0;
  double lastArrow = 0;
  // Of what it has, the room the stretching last column finds past a width of its own: what it
  // gives beyond that comes off its width, so that the columns still end within the view.
  double lastFree = 0;
  if (lastStretches) {
    double others = 0;
    for (int c = 0; c < last; ++c)
      if (!header()->isSectionHidden(c)) others += std::max(0.0, widths[c]);
    const double has = std::max(widths[last], viewport()->width() - others);
    lastRoom = std::max(0.0, has - keep[last]);
    lastArrow = std::max(0.0, std::min(has, keep[last]) - bare[last]);
    lastFree = std::max(0.0, has - widths[last]);
  }
  const auto lastGives = [&](double given) {
    const double free = std::min(given, lastFree);
    lastFree -= free;
    if (widths[last] > 0) widths[last] = std::max(0.0, widths[last] - (given - free));
  };
  // The columns that give, stretching ones first; a width the user dragged a divider to is the
  // user's, not one to give to another's text.
  QList<int> givers;
  for (int c : std::as_const(stars))
    if (!mDraggedColumns.contains(c)) givers << c;
  for (int c = 0; c < count; ++c)
    if (shown(c) && !stars.contains(c) && !(lastStretches && c == last) && !mDraggedColumns.contains(c)) givers << c;
  // Takes up to `owed` from the givers other than `taker` (and, where `last` says, from the
  // stretching last column's room): what they hold beyond what they keep, then the indicator's
  // room beside their headings, alike. Answers what was taken.
  const auto take = [&](int taker, double owed, bool fromLast) {
    double taken = 0;
    for (int s : std::as_const(givers)) {
      if (s == taker || owed - taken <= 0) continue;
      const double given = std::min(std::max(0.0, widths[s] - keep[s]), owed - taken);
      widths[s] -= given;
      taken += given;
    }
    if (fromLast) {
      const double given = std::clamp(owed - taken, 0.0, lastRoom);
      lastRoom -= given;
      lastGives(given);
      taken += given;
    }
    if (owed - taken <= 0) return taken;
    double arrows = fromLast ? lastArrow : 0;
    for (int s : std::as_const(givers))
      if (s != taker) arrows += std::max(0.0, widths[s] - bare[s]);
    // Where the columns need more than the view, FitColumnsToView takes that from the indicator's
    // room too: a cut text takes only the rest.
    double used = 0;
    for (int c = 0; c < count; ++c)
      if (shown(c)) used += widths[c];
    const double usable = std::min(arrows, arrows - (used - viewport()->width()));
    if (arrows <= 0 || usable <= 0) return taken;
    const double share = std::min(usable, owed - taken) / arrows;
    for (int s : std::as_const(givers)) {
      if (s == taker) continue;
      const double given = std::max(0.0, widths[s] - bare[s]) * share;
      widths[s] -= given;
      taken += given;
    }
    if (fromLast) {
      taken += lastArrow * share;
      lastGives(lastArrow * share);
      lastArrow -= lastArrow * share;
    }
    return taken;
  };
  // What each column lacks for its texts as the widths were designed: a column that gave its
  // indicator's room to another's text takes none of it back.
  QList<double> owed(count, 0);
  for (int c = 0; c < count; ++c) owed[c] = need[c] - widths[c];
  for (int c = 0; c < count; ++c) {
    // A hidden column ("0") stays hidden; the stretching last one takes what the others leave; a
    // column the user dragged narrower than its texts cuts them, as the user chose.
    if (!shown(c) || (lastStretches && c == last) || mDraggedColumns.contains(c)) continue;
    if (owed[c] > 0) widths[c] += take(c, owed[c], lastStretches);
  }
  // The stretching last column (of a width of its own or none, which it takes from the others)
  // cuts its texts where the others leave it less than they need: it takes what the others hold
  // beyond what they keep.
  if (!lastStretches || widths[last] == 0 || header()->isSectionHidden(last)) return;
  double others = 0;
  for (int c = 0; c < last; ++c)
    if (shown(c)) others += widths[c];
  const double has = std::max(widths[last], viewport()->width() - others);
  if (const double owed = need[last] - has; owed > 0)
    if (const double taken = take(last, owed, false); taken > 0) widths[last] = has + taken;
}

double SuperListBox::IndicatorRoom() const {
  return mHeader->HeadingsHeight() + style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header());
}

QList<double> SuperListBox::KeptColumnWidths(const QList<double>& texts, bool indicator) const {
  const QList<double> least = LeastColumnWidths(indicator);
  QList<double> keep(columnCount(), 0);
  for (int c = 0; c < columnCount(); ++c) {
    const bool heading = !isHeaderHidden() && !HeadingText(c).trimmed().isEmpty();
    const double text = c < texts.size() ? texts[c] : 0.0;
    // A column of neither texts nor heading shows what its owner draws there: it keeps its width.
    keep[c] = !heading && text <= 0 && !mLeastTexts.contains(c) ? std::numeric_limits<double>::infinity()
                                                                : std::max(least[c], text);
  }
  return keep;
}

void SuperListBox::FitColumnsToView(QList<double>& widths, const QList<double>& texts) const {
  // The list scrolls sideways for what lies past its edge, never for room nothing uses: where its
  // columns need more than its width, what each column holds beyond what it keeps
  // (KeptColumnWidths) goes, whatever width it was designed or dragged to, and only then the room
  // the sort indicator takes beside each heading it does not stand on (it stands on one heading at
  // a time, and the columns are laid out again as it moves).
  const double view = viewport()->width();
  double used = 0;
  QList<int> shown;
  // The columns whose dividers the user dragged give last.
  for (const bool dragged : {false, true}) {
    for (int c = 0; c < columnCount(); ++c) {
      if (widths[c] <= 0 || header()->isSectionHidden(c) || mDraggedColumns.contains(c) != dragged) continue;
      shown << c;
      used += widths[c];
    }
  }
  double excess = used - view;
  if (excess <= 0 || view <= 0) return;
  // Without the texts measured (a list of one column) nothing tells what a column may give.
  if (texts.size() >= columnCount()) {
    const QList<double> keep = KeptColumnWidths(texts);
    // Before a dragged width, the stretching last column gives down to its least useful width,
    // as it does where the others leave it short (EndLastColumnInView).
    const int last = shown.isEmpty() ? -1 : *std::max_element(shown.begin(), shown.end());
    const bool lastGives = last >= 0 && !ScrollsSideways() && header()->stretchLastSection() &&
                           !mDraggedColumns.contains(last) && !mDraggedColumns.isEmpty();
    const double lastFloor = lastGives ? std::min(keep[last], UsefulColumnWidths(texts)[last]) : 0;
    for (const int c : std::as_const(shown)) {
      if (excess <= 0) break;
      if (lastGives && mDraggedColumns.contains(c)) {
        const double given = std::clamp(widths[last] - lastFloor, 0.0, excess);
        widths[last] -= given;
        excess -= given;
        if (excess <= 0) break;
      }
      const double given = std::clamp(widths[c] - keep[c], 0.0, excess);
      widths[c] -= given;
      excess -= given;
    }
  }
  if (excess <= 0 || !(header()->isSortIndicatorShown() || header()->sectionsClickable())) return;
  const double arrow = IndicatorRoom();
  // A heading whose indicator's room went to a cut text beside it (GiveStretchedRoom) has none
  // left, and no column gives what it draws.
  const QList<double> bare =
      texts.size() >= columnCount() ? KeptColumnWidths(texts, false) : LeastColumnWidths(false);
  for (const int c : std::as_const(shown)) {
    if (c == sortColumn() || excess <= 0) continue;
    const double floor = HeadingText(c).trimmed().isEmpty() || isHeaderHidden() ? 1 : bare[c];
    const double given = std::clamp(std::min(arrow, excess), 0.0, std::max(0.0, widths[c] - floor));
    widths[c] -= given;
    excess -= given;
  }
}

QList<double> SuperListBox::UsefulColumnWidths(const QList<double>& texts) const {
  // A heading cut to its first letters and "…" still tells the column; a column without one shows
  // the first letters of its cells and "…", or its texts whole where they are shorter.
  constexpr int kLetters = 2;
  const QString ellipsis(QChar(0x2026));
  const QList<double> least = LeastColumnWidths();
  const QFontMetricsF headings(header()->font());
  QList<double> useful(columnCount(), 0);
  for (int c = 0; c < columnCount(); ++c) {
    const QString heading = HeadingText(c).trimmed();
    if (!isHeaderHidden() && !heading.isEmpty()) {
      // The heading's margins and indicator stay; only its text is cut.
      const double cut = headings.horizontalAdvance(heading.left(kLetters) + ellipsis);
      useful[c] = std::min(least[c], least[c] - headings.horizontalAdvance(heading) + cut);
    } else {
      const double text = c < texts.size() ? texts[c] : 0.0;
      useful[c] = std::min(text, 2.0 * kTextInset + fontMetrics().horizontalAdvance(QStringLiteral("00") + ellipsis));
    }
    // A text the column must show whole is shown whole.
    if (const auto text = mLeastTexts.constFind(c); text != mLeastTexts.constEnd())
      useful[c] = std::max(useful[c], double(fontMetrics().horizontalAdvance(*text) + 2 * kTextInset));
  }
  return useful;
}

void SuperListBox::EndLastColumnInView(QList<double>& widths, const QList<double>& texts) const {
  // The header stretches its last section only down to a least width of its own, and leaves one
  // set wider as it is: a list that does not scroll sideways sets it to the room the other columns
  // leave, whatever its texts measure and whenever they came, so it never reaches past the edge
  // while the others can leave it room.
  if (ScrollsSideways() || !header()->stretchLastSection()) return;
  int last = columnCount() - 1;
  while (last > 0 && header()->isSectionHidden(last)) --last;
  if (last < 0 || header()->isSectionHidden(last) || widths[last] == 0) return;
  const auto others = [&] {
    double sum = 0;
    for (int c = 0; c < last; ++c)
      if (!header()->isSectionHidden(c)) sum += widths[c] >= 0 ? int(widths[c]) : header()->sectionSize(c);
    return sum;
  };
  const double view = viewport()->width();
  // Where the others fill the view the last column still shows the start of its heading (or its
  // cells) and "…": the others give what they hold beyond their texts, then down to their own
  // first letters, the columns whose dividers the user dragged last; what even that leaves short
  // lies past the edge, where the list shows a scroll bar (ShowSidewaysBar).
  const QList<double> useful = UsefulColumnWidths(texts);
  if (double owed = useful[last] - (view - others()); owed > 0) {
    const QList<double> keep =
        texts.size() >= columnCount() ? KeptColumnWidths(texts) : QList<double>(columnCount(), 0.0);
    for (const auto& [dragged, beyondTexts] : {std::pair(false, true), std::pair(false, false), std::pair(true, true),
                                              std::pair(true, false)}) {
      for (int c = 0; c < last; ++c) {
        if (mDraggedColumns.contains(c) != dragged || widths[c] <= 0 || header()->isSectionHidden(c)) continue;
        if (owed <= 0) break;
        // A column of neither texts nor heading keeps what its owner draws (KeptColumnWidths).
        const double floor = std::isinf(keep[c]) ? widths[c] : beyondTexts ? std::max(keep[c], useful[c]) : useful[c];
        const double given = std::clamp(widths[c] - floor, 0.0, owed);
        widths[c] -= given;
        owed -= given;
      }
    }
  }
  widths[last] = std::max({0.0, useful[last], view - others()});
}

void SuperListBox::KeepDraggedWidth(int column, int was, int width) {
  // Only a divider the user drags counts; the widths this list sets itself are what it holds.
  if (mApplyingWidths || mColumnWidths.isEmpty() || !mHeaderHeld) return;
  QStringList fields = mColumnWidths.split(QLatin1Char(','));
  if (column < 0 || column >= fields.size()) return;
  const QString field = fields[column].trimmed();
  // The column that takes the rest of the width keeps doing so.
  if (field.endsWith(QLatin1Char('*')) && mColumnWidths.count(QLatin1Char('*')) == 1) return;
  // A share just over the width, so that the whole pixels laid out from it are the width dragged.
  if (field.endsWith(QLatin1Char('%')) && viewport()->width() > 0)
    fields[column] = QString::number(std::ceil(1e5 * width / viewport()->width()) / 1e3, 'f', 3) + QLatin1Char('%');
  else
    fields[column] = QString::number(width);
  mDraggedColumns.insert(column);
  // What the column takes or leaves, the percentages of the columns not dragged give or share.
  ShareFreedRoom(fields, was - width);
  mColumnWidths = fields.join(QLatin1Char(','));
  // The others share the width again at once, as they do when the list is resized.
  ApplyColumnWidths();
  emit ColumnResized(column);
}

// ---- selection ------------------------------------------------------------------------------

qint64 SuperListBox::selectedRow() const {
  const QModelIndexList rows = selectionModel()->selectedRows();
  qint64 lowest = -1;
  for (const QModelIndex& index : rows) {
    if (!index.parent().isValid() && (lowest < 0 || index.row() < lowest)) lowest = index.row();
  }
  return lowest;
}

void SuperListBox::SelectOnly(const QList<qint64>& rows) {
  QItemSelection selection;
  for (qint64 row : rows) {
    const QModelIndex index = model()->index(int(row), 0);
    selection.select(index, index);
  }
  selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void SuperListBox::setSelectedRow(qint64 row) {
  if (row == -1) {
    SelectOnly({});
  } else if (selectionMode() != QAbstractItemView::SingleSelection) {
    SelectOnly(row >= 0 && row < RowCount() ? QList<qint64>{row} : QList<qint64>{});
  } else {
    SetRowSelected(row, true);
    mLastSelected = model()->index(int(row), 0);
  }
}

QList<qint64> SuperListBox::SelectedRows() const {
  QList<qint64> rows;
  for (const QModelIndex& index : selectionModel()->selectedRows()) {
    if (!index.parent().isValid()) rows.append(index.row());
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

QString SuperListBox::GetSelectedItemName() const { return CellText(selectedRow(), 0).trimmed(); }

bool SuperListBox::IsSelectionVisible() const {
  const qint64 s = selectedRow();
  if (s < 0) return false;
  const qint64 t = ScrollPosition();
  const qint64 visible = qint64(double(viewport()->height()) / double(std::max<qint64>(RowHeight(), 1)));
  return t <= s && s <= t + visible - 1;
}

void SuperListBox::ScrollSelectionToMiddle() {
  const qint64 s = selectedRow();
  if (s < 0) return;
  const qint64 visible = qint64(double(viewport()->height()) / double(std::max<qint64>(RowHeight(), 1)));
  SetScrollPosition(qint64(double(s) - double(visible) / 2));
}

bool SuperListBox::ChooseRow(qint64 row) {
  if (row < 0 || row >= RowCount()) return false;
  if (row == selectedRow()) return true;
  if (SelectionWillChange && SelectionWillChange(selectedRow(), row)) return false;
  {
    Restore<bool> user(forceUserChanged, true);
    setSelectedRow(row);
  }
  MakeSureSelectionIsVisible();
  return true;
}

void SuperListBox::MakeSureSelectionIsVisible() {
  if (!IsSelectionVisible()) ScrollSelectionToMiddle();
}

// ---- sections -------------------------------------------------------------------------------

namespace {
// Walks the rows in numbering A or B; visit answers false to stop.
template <typename Visit>
void WalkSections(const SuperListBox& list, bool numberingB, Visit visit) {
  qint64 section = -1;
  qint64 item = -1;
  bool previousSection = false;
  for (qint64 row = 0; row < list.RowCount(); ++row) {
    const bool isSection = list.IsSectionRow(row);
    if (numberingB) {
      if (!previousSection) {
        if (isSection) {
          ++section;
          item = 0;
        } else {
          ++item;
        }
      }
      section = std::max<qint64>(section, 0);
    } else if (isSection) {
      if (!previousSection) ++section;
      item = -1;
    } else {
      ++item;
    }
    previousSection = isSection;
    if (!visit(row, section, item)) return;
  }
}
}  // namespace

qint64 SuperListBox::RowSection(qint64 row) const {
  qint64 answer = -1;
  WalkSections(*this, true, [&](qint64 r, qint64 section, qint64) {
    answer = section;
    return r != row;
  });
  return answer;
}

qint64 SuperListBox::GetFirstRowOfSection(qint64 section) const {
  qint64 answer = -1;
  WalkSections(*this, false, [&](qint64 r, qint64 s, qint64) {
    if (s == section && !IsSectionRow(r)) answer = r;
    return answer < 0;
  });
  return answer;
}

void SuperListBox::GetSectionAndItemFromRow(qint64 row, qint64& section, qint64& item) const {
  section = -1;
  item = -1;
  WalkSections(*this, false, [&](qint64 r, qint64 s, qint64 i) {
    section = s;
    item = i;
    return r != row;
  });
}

void SuperListBox::GetSectionedSelection(qint64& section, qint64& item) const {
  section = -1;
  item = -1;
  WalkSections(*this, true, [&](qint64 r, qint64 s, qint64 i) {
    if (!RowSelected(r)) return true;
    section = s;
    item = i;
    return false;
  });
}

void SuperListBox::SetSectionedSelection(qint64 section, qint64 item) {
  QList<qint64> rows;
  WalkSections(*this, true, [&](qint64 r, qint64 s, qint64 i) {
    if (s == section && i == item) rows.append(r);
    return true;
  });
  // One selection change for the whole walk; a single-selection list keeps the last match.
  if (selectionMode() == QAbstractItemView::SingleSelection && rows.size() > 1) rows = {rows.last()};
  SelectOnly(rows);
}

// ---- look-ups -------------------------------------------------------------------------------

qint64 SuperListBox::FindRowByName(const QString& name, qint64 column) const {
  for (qint64 row = 0; row < RowCount(); ++row) {
    if (CellText(row, column).trimmed().compare(name, Qt::CaseInsensitive) == 0) return row;
  }
  return -1;
}

qint64 SuperListBox::FindRowByNameStartsWith(const QString& prefix, qint64 column) const {
  for (qint64 row = 0; row < RowCount(); ++row) {
    if (CellText(row, column).startsWith(prefix, Qt::CaseInsensitive)) return row;
  }
  return -1;
}

qint64 SuperListBox::ExpandableParentForRow(qint64 row) const {
  Q_ASSERT(Row(row));
  const qint64 depth = RowDepth(row);
  for (qint64 r = row - 1; r >= 0; --r) {
    if (RowDepth(r) < depth) return r;
  }
  return -1;
}

// ---- badges and buttons ---------------------------------------------------------------------

bool SuperListBox::HasBadgeList(qint64 row) const { return RowTag(row).canConvert<QList<QPixmap>>(); }

QList<QPixmap> SuperListBox::BadgeList(qint64 row) const {
  const QVariant tag = RowTag(row);
  return tag.metaType() == QMetaType::fromType<QList<QPixmap>>() ? tag.value<QList<QPixmap>>() : QList<QPixmap>();
}

void SuperListBox::SetBadgeList(qint64 row, const QList<QPixmap>& pictures) {
  SetRowTag(row, QVariant::fromValue(pictures));
  viewport()->update();
}

namespace {
qsizetype IndexOfPicture(const QList<QPixmap>& pictures, const QPixmap& picture) {
  for (qsizetype i = 0; i < pictures.size(); ++i) {
    if (pictures[i].cacheKey() == picture.cacheKey()) return i;
  }
  return -1;
}
}  // namespace

void SuperListBox::BadgeAdd(qint64 row, const QPixmap& picture, bool first) {
  QList<QPixmap> pictures = BadgeList(row);
  if (IndexOfPicture(pictures, picture) >= 0) return;
  if (first) {
    pictures.prepend(picture);
  } else {
    pictures.append(picture);
  }
  SetBadgeList(row, pictures);
  InvalidateCell(row, 0);
}

void SuperListBox::BadgeRemove(qint64 row, const QPixmap& picture) {
  QList<QPixmap> pictures = BadgeList(row);
  const qsizetype index = IndexOfPicture(pictures, picture);
  if (index < 0) return;
  pictures.removeAt(index);
  SetBadgeList(row, pictures);
  InvalidateCell(row, 0);
}

void SuperListBox::ButtonAdd(qint64 row, const QPixmap& normal, const QPixmap& hover, const QPixmap& darkNormal,
                             const QPixmap& darkHover) {
  auto button = std::make_shared<SuperListBoxButton>();
  button->buttonNormal = normal;
  button->buttonHover = hover;
  button->darkButtonNormal = darkNormal;
  button->darkButtonHover = darkHover;
  SetButtonObject(row, button);
  InvalidateCell(row, 0);
}

SuperListBoxButtonPtr SuperListBox::ButtonObject(qint64 row) const {
  return CellTag(row, 0).value<SuperListBoxButtonPtr>();
}

void SuperListBox::SetButtonObject(qint64 row, const SuperListBoxButtonPtr& button) {
  SetCellTag(row, 0, button ? QVariant::fromValue(button) : QVariant());
  viewport()->update();
}

// Buttons stay until an owner stores none in their place.
void SuperListBox::ButtonRemove(qint64) {}

// ---- editing, drawing support, sorting ------------------------------------------------------

void SuperListBox::EditCellBegin(qint64 row, qint64 column) {
  const SuperListRow* item = Row(row);
  Q_ASSERT(item);
  const bool editing = mEditing.isValid();
  if (editing && (editingRow() != row || editingColumn() != column)) {
    const QString text = mEditor ? mEditor->text() : CellText(editingRow(), editingColumn());
    if (ValidateCell && ValidateCell(editingRow(), editingColumn(), text)) {
      SystemBeep::Beep();
      return;
    }
  }
  SetLastCell(row, column);
  if (editing && (editingRow() != row || editingColumn() != column)) EditCellEnd();
  mRows->SetFlags(row, item->flags() | Qt::ItemIsEditable);
  edit(model()->index(int(row), int(column)));
  mEditing = model()->index(int(row), int(column));
}

bool SuperListBox::CellOpen() const {
  // An editor the view let go of already (its row went) is open no longer.
  return mEditor && mEditing.isValid() && indexWidget(mEditing) == mEditor;
}

bool SuperListBox::EditCellEnd() {
  if (!CellOpen()) return true;
  if (ValidateCell && ValidateCell(editingRow(), editingColumn(), mEditor->text())) return false;
  QWidget* editor = mEditor;
  commitData(editor);
  closeEditor(editor, QAbstractItemDelegate::NoHint);
  return true;
}

void SuperListBox::EditCellDrop() {
  if (!CellOpen()) return;
  QWidget* editor = mEditor;
  mEditor = nullptr;
  mOpenEditor = nullptr;
  mEditing = QPersistentModelIndex();
  QTableView::closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

void SuperListBox::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  // Only the editor open now is closed here. The delegate closes an editor that lost the keyboard
  // by a queued call, which can come after the view let that editor go (Escape, then another cell
  // opened): by then it may be deleted, and its close would end the edit of the cell open now.
  if (editor != mOpenEditor) return;
  mOpenEditor = nullptr;
  QTableView::closeEditor(editor, hint);
  if (mEditor == editor) mEditor = nullptr;
  const qint64 row = editingRow();
  const qint64 column = editingColumn();
  AtExit reset([this] { mEditing = QPersistentModelIndex(); });
  emit CellAction(row, column);
}

void SuperListBox::InvalidateCell(qint64 row, qint64 column) {
  if (!Row(row)) return;
  viewport()->update(visualRect(model()->index(int(row), int(column))));
}

void SuperListBox::InvalidateAllCells() {
  for (qint64 row = 0; row < RowCount(); ++row) {
    for (qint64 column = 0; column < columnCount(); ++column) InvalidateCell(row, column);
  }
}

void SuperListBox::GetRowColors(bool selected, QColor& text, QColor& background) const {
  // The platform draws the emphasized selection only while the list has the keyboard in the
  // active window; the text follows the same rule, or white text lands on the quiet grey.
  const bool active = isActiveWindow() && hasFocus();
  text = ColorExtensions::UIColor(selected && active ? kListSelectedText : kControlText);
  background =
      ColorExtensions::UIColor(!selected ? kFieldBackground : (active ? kListSelection : kListUnemphasizedSelection));
}

void SuperListBox::setHeadingsPressable(bool pressable) {
  header()->setSectionsClickable(pressable);
  disconnect(header(), &QHeaderView::sectionPressed, this, nullptr);
  disconnect(header(), &QHeaderView::sectionClicked, this, nullptr);
  if (!pressable) return;
  // The heading turns its own indicator before it reports the click: the sort is taken from how
  // it stood when the press began.
  connect(header(), &QHeaderView::sectionPressed, this, [this] { mSortAtPress = {sortColumn(), sortAscending()}; });
  connect(header(), &QHeaderView::sectionClicked, this, [this](int column) { HeadingPress(column); });
}

void SuperListBox::HeadingPress(int column) {
  const auto [was, ascending] = mSortAtPress;
  if (HeadingText(column).trimmed().isEmpty()) {
    ShowSort(was, ascending);
    return;
  }
  SetSort(column, was == column ? !ascending : true);
  emit HeadingPressed(column);
}

void SuperListBox::ShowSort(qint64 column, bool ascending) {
  header()->setSortIndicatorShown(column >= 0);
  if (column >= 0) header()->setSortIndicator(int(column), ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

qint64 SuperListBox::sortColumn() const {
  return header()->isSortIndicatorShown() ? header()->sortIndicatorSection() : -1;
}

bool SuperListBox::sortAscending() const {
  return !header()->isSortIndicatorShown() || header()->sortIndicatorOrder() == Qt::AscendingOrder;
}

void SuperListBox::SetSort(qint64 column, bool ascending) {
  ShowSort(column, ascending);
  SortWithNoUpdates();
}

void SuperListBox::SortWithNoUpdates() {
  Restore<qint64> suppress(mSurpressUserChanged, mSurpressUserChanged + 1);
  const int column = std::max(0, header()->sortIndicatorSection());
  const bool ascending = sortAscending();
  const qint64 count = RowCount();
  // Compared by their places before the sort, which the owner's comparison reads.
  const auto before = [&](qint64 a, qint64 b) {
    qint64 result = 0;
    if (!(RowComparison && RowComparison(a, b, column, result))) {
      result = CellText(a, column).compare(CellText(b, column), Qt::CaseInsensitive);
    }
    return ascending ? result < 0 : result > 0;
  };
  // Each row takes the deeper rows below it along; the rows of one parent are sorted among
  // themselves.
  QList<qint64> open;  // the rows whose children are being collected, shallowest first
  QList<QList<qint64>> children(count);
  QList<qint64> roots;
  for (qint64 i = 0; i < count; ++i) {
    const qint64 depth = RowDepth(i);
    while (!open.isEmpty() && RowDepth(open.last()) >= depth) open.removeLast();
    (open.isEmpty() ? roots : children[open.last()]).append(i);
    open.append(i);
  }
  const std::function<void(QList<qint64>&, QList<qint64>&)> arrange = [&](QList<qint64>& rows,
                                                                          QList<qint64>& into) {
    std::stable_sort(rows.begin(), rows.end(), before);
    for (qint64 row : rows) {
      into.append(row);
      arrange(children[row], into);
    }
  };
  QList<qint64> order;
  order.reserve(count);
  arrange(roots, order);
  // One new order: the selection goes along with its rows.
  mRows->Reorder(order);
}

void SuperListBox::PlaceRows(const QList<qint64>& rows, const QList<qint64>& places) {
  Q_ASSERT(rows.size() == places.size());
  Restore<qint64> suppress(mSurpressUserChanged, mSurpressUserChanged + 1);
  // One row moves alone: only the rows it passes shift.
  if (rows.size() == 1) return mRows->Move(rows.first(), places.first());
  // The rows that stay, in their order, with the moved ones put in at their places: one new order
  // of the rows, which the selection follows.
  mRows->Place(rows, places);
}

// ---- painting ---------------------------------------------------------------------------------

bool SuperListBox::HandlePaintCellBackground(QPainter& g, qint64 row, qint64 column, int width, int height) {
  if (PaintCellBackground && PaintCellBackground(g, row, column)) return true;
  const QString first = CellText(row, 0);
  if (row < RowCount() && SectionText(first) && first.size() >= 2) {
    g.fillRect(QRect(0, 0, width, height), ColorExtensions::UIColor(kSectionFill));
    return true;
  }
  return false;
}

bool SuperListBox::HandlePaintCellText(QPainter& g, qint64 row, qint64 column, qint64 x, qint64 y, int width,
                                       int height) {
  // The row's button and badges belong to the row, not to each cell: they are drawn once, at the
  // right of the first column, and the first column's text stops short of them.
  qint64 right = width;
  if (column == 0) {
    if (const SuperListBoxButtonPtr button = ButtonObject(row)) {
      const QRect place = ButtonRect(*button, width, height);
      g.drawPixmap(place, ButtonPicture(*button));
      right = place.left();
    }
    for (const QPixmap& badge : BadgeList(row)) {
      right -= badge.width() + kMarkGap;
      g.drawPixmap(QPointF(double(right), double(height - badge.height()) / 2), badge);
    }
  }
  if (CellIconPaint) CellIconPaint(g, row, column, x, y);
  const QString first = CellText(row, 0);
  QString text;
  if (!SectionText(first)) {
    // An owner's own drawing starts from the row's text colour too, so it reads on a selection.
    QColor colour, background;
    GetRowColors(RowSelected(row), colour, background);
    g.setPen(RowSelected(row) ? colour : ColorExtensions::UIColor(kListLabel));
    if (PaintCellText && PaintCellText(g, row, column, x, y, false)) return true;
    if (column == 0 && Indent) x += kIndent;
    text = CellText(row, column);
  } else {
    QFont bold = g.font();
    bold.setBold(true);
    g.setFont(bold);
    g.setPen(ColorExtensions::UIColor(kListLabel));
    text = column == 0 ? first.mid(1) : CellText(row, column);
    // A section's heading reads from the view's left edge, however far the list is scrolled
    // sideways: the cell's start may lie out of sight to the left.
    if (column == 0) x = LineTextStart(row, 0, x);
  }
  // Text that does not fit ends in an ellipsis, clear of the badges and of the cell's shown edge.
  DrawCellText(g, x, y, text, width - right);
  return true;
}

const QPixmap& SuperListBox::ButtonPicture(const SuperListBoxButton& button) {
  const bool dark = ColorExtensions::IsDarkAppearance();
  if (button.hover) return dark && !button.darkButtonHover.isNull() ? button.darkButtonHover : button.buttonHover;
  return dark && !button.darkButtonNormal.isNull() ? button.darkButtonNormal : button.buttonNormal;
}

QRect SuperListBox::ButtonRect(const SuperListBoxButton& button, int shown, int height) {
  const QSizeF size = ButtonPicture(button).deviceIndependentSize();
  const int w = int(std::ceil(size.width()));
  const int h = int(std::ceil(size.height()));
  return QRect(shown - w - kMarkGap, (height - h) / 2, w, h);
}

int SuperListBox::RowMarksWidth(qint64 row) const {
  int width = 0;
  if (const SuperListBoxButtonPtr button = ButtonObject(row)) width += ButtonRect(*button, 0, 0).width() + kMarkGap;
  for (const QPixmap& badge : BadgeList(row)) width += badge.width() + kMarkGap;
  return width;
}

qint64 SuperListBox::RowButtonAt(const QPoint& point) const {
  const qint64 row = ColumnAt(point) == 0 ? RowAt(point) : -1;
  const SuperListBoxButtonPtr button = row >= 0 ? ButtonObject(row) : nullptr;
  if (!button) return -1;
  const QRect cell = visualRect(model()->index(int(row), 0));
  return ButtonRect(*button, ShownCellWidth(cell), cell.height()).translated(cell.topLeft()).contains(point) ? row : -1;
}

qint64 SuperListBox::CellTextRoom(const QPainter& g, qint64 x, qint64 reserved) {
  if (!g.hasClipping()) return (g.device() ? qint64(g.device()->width()) : 0) - x;
  const qint64 edge = qint64(std::floor(g.clipBoundingRect().right()));
  return std::max<qint64>(0, edge - reserved - x - kTextInset);
}

qint64 SuperListBox::LineTextStart(qint64 row, qint64 first, qint64 x) const {
  return x + std::max(0, -visualRect(model()->index(int(row), int(first))).left());
}

qint64 SuperListBox::LineTextRoom(qint64 row, qint64 first, qint64 last, qint64 x) const {
  const QRect line =
      visualRect(model()->index(int(row), int(first))).united(visualRect(model()->index(int(row), int(last))));
  return std::max<qint64>(0, ShownCellWidth(line) - LineTextStart(row, first, x) - kTextInset);
}

void SuperListBox::DrawCellText(QPainter& g, qint64 x, qint64 y, const QString& text, qint64 reserved) {
  const QPointF at{double(x), double(y)};
  const qint64 room = CellTextRoom(g, x, reserved);
  const GraphicsExtensions::TextDirection direction(g, text);
  // Unclipped (a dragged row's picture), the text runs on to the picture's edge.
  g.drawText(at, g.hasClipping() ? StringExtensions::Truncate(text, g.fontMetrics(), room)
                                 : StringExtensions::ShowablePrefix(text, room));
}

// ---- mouse ----------------------------------------------------------------------------------

qint64 SuperListBox::RowAt(const QPoint& point) const {
  const QModelIndex index = indexAt(point);
  if (!index.isValid()) return -1;
  return index.parent().isValid() ? -1 : index.row();
}

qint64 SuperListBox::ColumnAt(const QPoint& point) const {
  return header()->logicalIndexAt(point.x() + horizontalOffset());
}

bool SuperListBox::HandleCellPressed(qint64 row, qint64 column, qint64 x, qint64 y) {
  SetLastCell(row, column);
  if (row >= 0 && row < RowCount() && !IsSectionRow(row)) return CellClick && CellClick(row, column, x, y);
  return true;
}

void SuperListBox::mousePressEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  mPressConsumed = true;
  mMouseDown = false;
  if (MouseDown && MouseDown(point.x(), point.y())) return;
  if (const qint64 pressed = RowButtonAt(point); pressed >= 0) {
    emit ButtonAction(pressed);
    return;
  }
  const qint64 column = ColumnAt(point);
  const qint64 row = RowAt(point);
  if (hoverColumn >= 0 && column == hoverColumn) {
    hoverInButton = true;
    mHoverMouseDown = true;
    hoverDeadZone = QPointF(0, 0);
    InvalidateCell(row, hoverColumn);
    if (event->button() == Qt::RightButton) {
      emit HoverContextualAction(row, point.x(), point.y());
      mHoverMouseDown = false;
      hoverInButton = false;
    }
    return;
  }
  // The selected row as it is now: rows put in or taken out above it since it was chosen move it.
  if (const qint64 current = selectedRow();
      row != current && SelectionWillChange && SelectionWillChange(current, row))
    return;
  mMouseDown = true;
  if (row >= 0) {
    const QRect cell = visualRect(model()->index(int(row), int(column)));
    if (HandleCellPressed(row, column, point.x() - cell.left(), point.y() - cell.top())) return;
  }
  mPressConsumed = false;
  QTableView::mousePressEvent(event);
}

void SuperListBox::mouseMoveEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  if (event->buttons() == Qt::NoButton) {
    HandleMouseMove(point);
    QTableView::mouseMoveEvent(event);
  } else if (mPressConsumed) {
    HandleMouseDrag(point);
  } else {
    QTableView::mouseMoveEvent(event);
  }
}

void SuperListBox::mouseReleaseEvent(QMouseEvent* event) {
  if (mPressConsumed) {
    mPressConsumed = false;
    HandleMouseUp(event->position().toPoint());
    return;
  }
  QTableView::mouseReleaseEvent(event);
}

void SuperListBox::mouseDoubleClickEvent(QMouseEvent*) { ReportSelection(true); }

void SuperListBox::HandleMouseDrag(const QPoint& point) {
  if (hoverRow < 0) return;
  const bool inside = ColumnAt(point) == hoverColumn && RowAt(point) == hoverRow;
  if (inside != hoverInButton) {
    hoverInButton = inside;
    InvalidateCell(hoverRow, hoverColumn);
  }
}

void SuperListBox::HandleMouseUp(const QPoint& point) {
  mHoverMouseDown = false;
  if (!hoverInButton) return;
  hoverInButton = false;
  emit HoverAction(hoverRow);
  hoverDeadZone = QPointF(point);
  InvalidateCell(hoverRow, hoverColumn);
}

void SuperListBox::ClearHotButton(bool redrawWhenHot) {
  if (mHoverButton == -1) return;
  if (const SuperListBoxButtonPtr button = ButtonObject(mHoverButton)) {
    if (button->hover) {
      button->hover = false;
      if (redrawWhenHot) InvalidateCell(mHoverButton, 0);
    }
  }
  mHoverButton = -1;
}

void SuperListBox::HandleMouseMove(const QPoint& point) {
  emit MouseMove(point.x(), point.y());
  const qint64 column = ColumnAt(point);
  const qint64 row = RowAt(point);
  bool madeHot = false;
  if (const SuperListBoxButtonPtr button = ButtonObject(RowButtonAt(point))) {
    if (mHoverButton != -1) {
      if (const SuperListBoxButtonPtr hot = ButtonObject(mHoverButton); hot && hot->hover) {
        hot->hover = false;
        InvalidateCell(mHoverButton, 0);
      }
    }
    mHoverButton = row;
    if (!button->hover) {
      button->hover = true;
      InvalidateCell(row, 0);
    }
    madeHot = true;
  }
  if (!madeHot) ClearHotButton(true);
  const double x = point.x();
  const double y = point.y();
  if (hoverDeadZone.x() != 0) {
    if (hoverDeadZone.x() - 3 <= x && x <= hoverDeadZone.x() + 3 && hoverDeadZone.y() - 3 <= y &&
        y <= hoverDeadZone.y() + 3) {
      return;
    }
    hoverDeadZone = QPointF(0, 0);
  }
  if (column == hoverColumn && row != hoverRow) {
    if (hoverRow >= 0) InvalidateCell(hoverRow, hoverColumn);
    hoverRow = row;
    InvalidateCell(row, hoverColumn);
  } else if (column != hoverColumn && hoverRow >= 0) {
    InvalidateCell(hoverRow, hoverColumn);
    hoverRow = -1;
  }
}

void SuperListBox::HandleMouseExit() {
  emit MouseExit();
  ClearHotButton(true);
  if (mHoverMouseDown) {
    if (hoverInButton) {
      hoverInButton = false;
      InvalidateCell(hoverRow, hoverColumn);
    }
  } else if (hoverRow >= 0) {
    InvalidateCell(hoverRow, hoverColumn);
    hoverRow = -1;
  }
}

bool SuperListBox::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::Leave) HandleMouseExit();
  return QTableView::viewportEvent(event);
}

// ---- keyboard -------------------------------------------------------------------------------

bool SuperListBox::HandleKeyDown(const QString& key) {
  if (KeyDown && KeyDown(key)) return true;
  // Space presses the chosen row's button, as it presses a button that has the focus: what a
  // row's button opens is reached without a mouse too.
  if (key == QLatin1String(" ")) {
    const qint64 row = selectedRow();
    if (row >= 0 && ButtonObject(row)) {
      emit ButtonAction(row);
      return true;
    }
  }
  const bool up = key == QString(kUpArrow);
  const bool down = key == QString(kDownArrow);
  if (!up && !down) return false;
  // The row the key moves to from the chosen one, past section rows; -1 where there is none.
  const auto next = [this, up](qint64 from) {
    qint64 n = from;
    if (up) {
      if (n < 0) n = RowCount();
      do --n;
      while (n >= 0 && IsSectionRow(n));
    } else {
      do ++n;
      while (n < RowCount() && IsSectionRow(n));
    }
    return n < 0 || n >= RowCount() ? -1 : n;
  };
  return MoveChosenRow(next);
}

bool SuperListBox::MoveChosenRow(const std::function<qint64(qint64)>& next) {
  if (const qint64 from = selectedRow(), to = next(from); to < 0 || to == from) return true;
  // The open cell is taken before the row it belongs to is left, as a click on another row takes
  // it: closed after, its text would reach a row no longer chosen. A text it refuses keeps both.
  // The rows are looked at again after it: taking the text may have changed them.
  if (!EditCellEnd()) {
    SystemBeep::Beep();
    return true;
  }
  const qint64 current = selectedRow();
  const qint64 n = next(current);
  if (n < 0) return true;
  if (SelectionWillChange && SelectionWillChange(current, n)) return true;
  {
    Restore<bool> keyboard(mKeyboardNav, true);
    setSelectedRow(n);
  }
  MakeSureSelectionIsVisible();
  return true;
}

void SuperListBox::keyPressEvent(QKeyEvent* event) {
  QString key = event->text();
  if (event->key() == Qt::Key_Up) key = QString(kUpArrow);
  if (event->key() == Qt::Key_Down) key = QString(kDownArrow);
  // Keys some platforms send without text get their character code.
  if (key.isEmpty()) {
    switch (event->key()) {
      case Qt::Key_Backspace:
        key = QString(QChar(ListBoxExtensions::kBackspaceKey));
        break;
      case Qt::Key_Delete:
        key = QString(QChar(ListBoxExtensions::kDeleteKey));
        break;
      case Qt::Key_Return:
        key = QString(QChar(13));
        break;
      case Qt::Key_Enter:
        key = QString(QChar(3));
        break;
      default:
        break;
    }
  }
  if (event->matches(QKeySequence::Copy) && EditCopy()) return;
  if (event->matches(QKeySequence::Cut) && EditCut()) return;
  if (event->matches(QKeySequence::Paste) && EditPaste()) return;
  if (HandleKeyDown(key)) return;
  // Page Up and Page Down choose a row as the arrows do, past section rows the way they go.
  if ((event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) && event->modifiers() == Qt::NoModifier) {
    const bool up = event->key() == Qt::Key_PageUp;
    if (MoveChosenRow([this, up](qint64) {
          const QModelIndex to = moveCursor(up ? MovePageUp : MovePageDown, Qt::NoModifier);
          qint64 n = to.isValid() ? to.row() : -1;
          while (n >= 0 && n < RowCount() && IsSectionRow(n)) n += up ? -1 : 1;
          return n < RowCount() ? n : -1;
        }))
      return;
  }
  QTableView::keyPressEvent(event);
}

QModelIndex SuperListBox::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  const QModelIndex current = currentIndex();
  const int column = current.isValid() ? current.column() : 0;
  switch (action) {
    case MoveHome:
      return RowCount() > 0 ? model()->index(0, column) : QModelIndex();
    case MoveEnd:
      return RowCount() > 0 ? model()->index(int(RowCount() - 1), column) : QModelIndex();
    case MoveLeft:
    case MoveRight: {
      QScrollBar* bar = horizontalScrollBar();
      bar->setValue(bar->value() + (action == MoveLeft ? -bar->singleStep() : bar->singleStep()));
      return current;
    }
    default:
      return QTableView::moveCursor(action, modifiers);
  }
}

bool SuperListBox::EditCopy() { return HandleEditCopy && HandleEditCopy(); }
bool SuperListBox::EditCut() { return HandleEditCut && HandleEditCut(); }
bool SuperListBox::EditPaste() { return HandleEditPaste && HandleEditPaste(); }

// ---- selection reports ----------------------------------------------------------------------

qint64 SuperListBox::MoveOffSectionRow() {
  qint64 s = selectedRow();
  Restore<bool> moving(mMovingOffSection, true);
  while (s >= 0 && IsSectionRow(s)) {
    // A section row at the end leaves nothing to move to: select nothing.
    setSelectedRow(s + 1 < RowCount() ? s + 1 : -1);
    s = selectedRow();
  }
  return s;
}

void SuperListBox::ReportSelection(bool doublePressed) {
  // The flags of this report are cleared however the owner's handlers end.
  AtExit clear([this] {
    mMouseDown = false;
    forceUserChanged = false;
  });
  const qint64 s = MoveOffSectionRow();
  // The row as it is now, not the index it had when it was reported.
  if (doublePressed && s == (mLastSelected.isValid() ? mLastSelected.row() : -1)) {
    emit DoublePressed();
    return;
  }
  mLastSelected = model()->index(int(s), 0);
  const bool user = forceUserChanged || ((mMouseDown || mKeyboardNav) && mSurpressUserChanged == 0);
  emit SelectionChanged();
  if (user) emit UserChanged();
}

void SuperListBox::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) {
  const QModelIndex current = currentIndex();
  // With several rows to choose, the current row is where a Shift-click's range starts: it stays.
  if (selectionMode() == QAbstractItemView::SingleSelection && current.isValid() && current.parent() == parent && current.row() >= start && current.row() <= end &&
      !selectionModel()->isRowSelected(current.row(), parent))
    selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
  QTableView::rowsAboutToBeRemoved(parent, start, end);
}

void SuperListBox::OnPlatformSelectionChanged() {
  // Moving off a section row reports once, for the row it lands on.
  if (mMovingOffSection) return;
  ReportSelection(false);
}

// ---- opening, resizing, dragging ------------------------------------------------------------

void SuperListBox::showEvent(QShowEvent* event) {
  QTableView::showEvent(event);
  if (mOpened) return;
  mOpened = true;
  mLastSelected = QPersistentModelIndex();
  emit Opening();
  hoverDeadZone = QPointF(0, 0);
}

bool SuperListBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == header()->viewport()) {
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
      mHeaderHeld = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton || mHeaderHeld;
    else if (type == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
      mHeaderHeld = false;
    else if (type == QEvent::Hide || type == QEvent::UngrabMouse)
      mHeaderHeld = false;
  }
  return QTableView::eventFilter(watched, event);
}

void SuperListBox::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  ApplyColumnWidths();
}

QPixmap SuperListBox::DragPicture(qint64 row) {
  QPixmap picture(viewport()->width(), int(RowHeight()));
  picture.fill(Qt::transparent);
  QPainter g(&picture);
  PaintDragPicture(g, row);
  return picture;
}

void SuperListBox::PaintDragPicture(QPainter& g, qint64 row) {
  g.setFont(QApplication::font());
  const QStringList fields = mColumnWidths.split(QLatin1Char(','));
  double x = SuperListBox::kTextInset;
  for (int column = 0; column < columnCount(); ++column) {
    // Only what the picture can show is laid out, however long the cell's text.
    if (!(PaintCellText && PaintCellText(g, row, column, qint64(x), kDragBaseline, true)))
      DrawCellText(g, qint64(x), kDragBaseline, CellText(row, column));
    const QString field = column < fields.size() ? fields[column].trimmed() : QString();
    const double width =
        field.endsWith(QLatin1Char('%')) ? viewport()->width() * LeadingNumber(field) / 100 : LeadingNumber(field);
    x = double(qint64(x + width));
  }
}

bool SuperListBox::HandleDragRow(QDrag& drag, qint64 row) {
  if (!(DragRow && DragRow(drag, row))) return false;
  if (dragRealImage) drag.setPixmap(DragPicture(row));
  return true;
}

void SuperListBox::startDrag(Qt::DropActions supportedActions) {
  const QModelIndex index = currentIndex();
  if (!index.isValid()) return;
  auto* drag = new QDrag(this);
  if (!HandleDragRow(*drag, index.row())) {
    delete drag;
    return;
  }
  if (!drag->mimeData()) drag->setMimeData(new QMimeData);
  // The list may be freed while the drag runs; nothing of it is touched after the drag.
  ModalAnswer::About(this, [drag, supportedActions] { drag->exec(supportedActions); });
}
