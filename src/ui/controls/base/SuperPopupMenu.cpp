#include "base/SuperPopupMenu.h"

#include <QMouseEvent>
#include <QStandardItemModel>
#include <cmath>

namespace {
const QString kSeparatorText = QStringLiteral("-");

// Raises the change-suppression counter for a scope, lowering it however the scope ends.
class Suppress {
 public:
  explicit Suppress(qint64& counter) : mCounter(counter) { ++mCounter; }
  ~Suppress() { --mCounter; }
  Suppress(const Suppress&) = delete;
  Suppress& operator=(const Suppress&) = delete;

 private:
  qint64& mCounter;
};

bool IsSeparator(const QComboBox& menu, int row) {
  return menu.itemData(row, Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator");
}
}  // namespace

SuperPopupMenu::SuperPopupMenu(QWidget* parent) : QComboBox(parent) {
  connect(this, &QComboBox::currentIndexChanged, this, [this](int row) { OnPlatformSelectionChanged(row); });
}

qint64 SuperPopupMenu::RowTag(int row) const { return itemData(row).toLongLong(); }

QString SuperPopupMenu::RowText(int row) const { return IsSeparator(*this, row) ? kSeparatorText : itemText(row); }

void SuperPopupMenu::AddRow(const QString& text, qint64 tag) {
  if (text == kSeparatorText) {
    insertSeparator(count());
    setItemData(count() - 1, kSeparatorTag);
  } else {
    addItem(text, tag);
  }
}

void SuperPopupMenu::SelectRow(int row) {
  Suppress suppress(mDisableChangeEvents);
  setCurrentIndex(row);
  // The row the next user change starts from, also when the change comes from the keyboard.
  mLastIndex = currentIndex();
}

void SuperPopupMenu::BuildMenu(const QString& list) {
  // The platform picks the first row added to an empty menu; a built menu starts unselected.
  Suppress suppress(mDisableChangeEvents);
  clear();
  mUnknownItem = false;
  mBuilt = true;
  mBuiltList = list;
  if (list.isEmpty()) return;
  const QStringList lines = list.split(QLatin1Char('\r'));
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString& line = lines[i];
    const qsizetype bar = line.indexOf(QLatin1Char('|'));
    qint64 tag = i;
    if (bar > 0) {
      bool number = false;
      const double value = line.left(bar).toDouble(&number);
      if (number && std::isfinite(value) && std::fabs(value) < 9.2e18) tag = qint64(value);
    }
    AddRow(bar >= 0 ? line.mid(bar + 1) : line, tag);
  }
  setCurrentIndex(-1);
}

void SuperPopupMenu::showEvent(QShowEvent* event) {
  QComboBox::showEvent(event);
  if (mOpened) return;
  mOpened = true;
  // An empty item list means the rows come another way; a built one is not built twice.
  if (!itemList.isEmpty() && !(mBuilt && itemList == mBuiltList)) {
    const std::optional<qint64> wanted = currentIndex() >= 0 ? std::optional<qint64>(itemIndex()) : mAskedValue;
    BuildMenu(itemList);
    if (wanted) setItemIndex(*wanted);
  }
  emit Opening();
}

qint64 SuperPopupMenu::itemIndex() const { return currentIndex() < 0 ? -1 : RowTag(currentIndex()); }

void SuperPopupMenu::setItemIndex(qint64 value) {
  for (int row = 0; row < count(); ++row) {
    const qint64 tag = RowTag(row);
    if ((value != specialSeparatorID && tag == value) || (value == specialSeparatorID && tag == kSeparatorTag)) {
      SelectRow(row);
      return;
    }
  }
  ClearSelection();
  mUnknownValue = value;
  mAskedValue = value;
}

void SuperPopupMenu::ClearSelection() {
  mAskedValue.reset();
  SelectRow(-1);
}

void SuperPopupMenu::SelectSeparatorItem() {
  Suppress suppress(mDisableChangeEvents);
  setItemIndex(kSeparatorTag);
}

void SuperPopupMenu::RebuildMenu(const QString& list, const QString& lineSeparator) {
  const qint64 previous = itemIndex();
  QString text = list;
  if (!lineSeparator.isEmpty()) text.replace(lineSeparator, QStringLiteral("\r"), Qt::CaseInsensitive);
  itemList = text;
  BuildMenu(itemList);
  setItemIndex(previous);
}

void SuperPopupMenu::ReplaceRow(qint64 row, const QString& text) {
  if (row < 0 || row > count() - 1) return;
  Suppress suppress(mDisableChangeEvents);
  const qint64 tag = RowTag(int(row));
  const int selected = currentIndex();
  removeItem(int(row));
  insertItem(int(row), text, tag);
  setCurrentIndex(selected);
}

void SuperPopupMenu::SelectItemByName(const QString& name, qint64 startRow, bool addIfMissing) {
  int separators = 0;
  for (int row = int(std::max<qint64>(startRow, 0)); row < count(); ++row) {
    if (RowText(row).compare(name, Qt::CaseInsensitive) == 0) {
      SelectRow(row);
      return;
    }
    if (RowText(row) == kSeparatorText) ++separators;
  }
  if (!addIfMissing) return;
  Suppress suppress(mDisableChangeEvents);
  if (separators < 2) {
    insertSeparator(count());
  } else {
    removeItem(count() - 1);
  }
  addItem(name);
  setCurrentIndex(count() - 1);
}

bool SuperPopupMenu::HandleMouseDown(qint64 x, qint64 y) {
  if (MouseDown && MouseDown(x, y)) return true;
  mLastIndex = currentIndex();
  if (currentIndex() >= 0 && RowTag(currentIndex()) == kSeparatorTag) {
    for (int row = 0; row < count(); ++row) {
      if (RowTag(row) == specialSeparatorID) {
        SelectRow(row);
        return false;
      }
    }
  }
  if (currentIndex() < 0 && !mUnknownItem) {
    insertItem(0, QStringLiteral("* Undefined * (%1)").arg(mUnknownValue), kUndefinedTag);
    insertSeparator(1);
    setItemData(1, kUndefinedTag);
    mUnknownItem = true;
    // Inserting rows must not pick one.
    SelectRow(-1);
  }
  if (mUnknownItem && currentIndex() >= 2) {
    const int former = currentIndex();
    {
      Suppress suppress(mDisableChangeEvents);
      removeItem(1);
      removeItem(0);
    }
    SelectRow(former - 2);
    mLastIndex = currentIndex();
    mUnknownItem = false;
  }
  return false;
}

void SuperPopupMenu::mousePressEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  if (HandleMouseDown(point.x(), point.y())) return;
  QComboBox::mousePressEvent(event);
}

void SuperPopupMenu::TakeBackUserChoice() {
  // By its tag: rows the program added or removed meanwhile have moved the row it stood on.
  int row = int(mChosenBefore);
  for (int each = 0; each < count(); ++each)
    if (RowTag(each) == mChosenBeforeTag) {
      row = each;
      break;
    }
  SelectRow(row);
}

void SuperPopupMenu::OnPlatformSelectionChanged(int row) {
  emit SelectionChanged(row);
  // The program moved the selection (chose a row, or added or removed rows before it): the next
  // user change starts from where it stands now.
  if (mDisableChangeEvents != 0) {
    mLastIndex = row;
    return;
  }
  if (row == mLastIndex) return;
  const qint64 tag = itemIndex();
  if (tag == kSeparatorTag) {
    setCurrentIndex(int(mLastIndex));
    return;
  }
  if (tag == kUndefinedTag) {
    SelectRow(-1);
    return;
  }
  mChosenBefore = mLastIndex;
  mChosenBeforeTag = RowTag(int(mLastIndex));
  mLastIndex = row;
  emit UserChanged();
  if (specialSeparatorID != -1 && itemIndex() == specialSeparatorID) {
    Suppress suppress(mDisableChangeEvents);
    setItemIndex(kSeparatorTag);
  }
}
