#include "popovers/VSDateWindow.h"

#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "PlatformFonts.h"
#include "base/SuperPopupMenu.h"
#include "base/VestroUIHelpers.h"
#include "popovers/DatePattern.h"

namespace {
// Where member k of a kind stands: the first two kinds fill four rows column by column, the
// other two seven columns row by row.
// The cell of member k: days of the week and months in columns of four, the rest in rows of seven.
std::pair<int, int> MemberCell(qint64 kind, int k) {
  if (kind == DatePattern::DaysOfWeek || kind == DatePattern::Months) return {k % 4, k / 4};
  return {k / 7, k % 7};
}
}  // namespace

VSDateWindow::VSDateWindow(QWidget* parent, qint64 dateType, quint32 value)
    : Popover(parent), mDate(value), mDateType(dateType) {
  setWindowTitle(QStringLiteral("Date"));
  mFrequencyLabel = new QLabel(QStringLiteral("Frequency:"), this);
  mFrequencyPopupMenu = new SuperPopupMenu(this);
  mFrequencyPopupMenu->setMinimumWidth(104);
  mFrequencyPopupMenu->itemList = DatePattern::FrequencyRows().join(QLatin1Char('\r'));
  mFrequencyPopupMenu->BuildMenu(mFrequencyPopupMenu->itemList);
  connect(mFrequencyPopupMenu, &SuperPopupMenu::UserChanged, this, &VSDateWindow::FrequencySelectionChanged);
  mSelectButton = new QPushButton(QStringLiteral("Select"), this);
  mSelectButton->setMinimumWidth(82);
  // The members' grid at the left, the frequency at the right, the presets' button beneath.
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->setHorizontalSpacing(12);
  layout->setVerticalSpacing(12);
  mMembers = new QGridLayout;
  mMembers->setHorizontalSpacing(12);
  mMembers->setVerticalSpacing(4);
  layout->addLayout(mMembers, 0, 0);
  auto* frequency = new QVBoxLayout;
  frequency->addWidget(mFrequencyLabel);
  frequency->addWidget(mFrequencyPopupMenu);
  frequency->addStretch(1);
  layout->addLayout(frequency, 0, 1);
  layout->addWidget(mSelectButton, 1, 0, Qt::AlignLeft);
  BuildUI();
  FitToContents(QSize(436, 172));
  PlaceNextToAnchor(0, parent ? parent->height() - 1 : 0);
}

void VSDateWindow::BuildUI() {
  qDeleteAll(mCheckboxes);
  mCheckboxes.clear();
  mFrequencyLabel->hide();
  mFrequencyPopupMenu->hide();
  const QFont small = PlatformFonts::SmallSystem();
  for (int k = 0; k < DatePattern::ItemCount(mDateType); ++k) {
    auto* box = new ItemCheckbox(DatePattern::ItemCaption(mDateType, k), this);
    box->setFont(small);
    const auto [row, column] = MemberCell(mDateType, k);
    mMembers->addWidget(box, row, column);
    box->changed = [this, k](bool on) { CheckboxValueChanged(k, on); };
    box->show();
    mCheckboxes << box;
  }
  const QList<DatePattern::Preset> presets = DatePattern::Presets(mDateType);
  if (!presets.isEmpty()) {
    mSelectMenu = new QMenu(QStringLiteral("Select"), mSelectButton);
    for (int tag = 0; tag < presets.size(); ++tag) {
      if (presets[tag].name == QLatin1String("-")) {
        mSelectMenu->addSeparator();
        continue;
      }
      QAction* item = mSelectMenu->addAction(presets[tag].name);
      item->setCheckable(true);
      connect(item, &QAction::triggered, this, [this, item, tag] {
        // A checkable item toggles itself when chosen; the mark follows the check boxes instead.
        item->setChecked(!item->isChecked());
        SelectMenuAction(tag);
      });
    }
    mSelectButton->setMenu(mSelectMenu);
  }
  if (mDateType == DatePattern::DaysOfWeek) {
    mFrequencyLabel->show();
    mFrequencyPopupMenu->show();
  }
  SetPopupValue();
  SetControlValues();
}

void VSDateWindow::SetControlValues() {
  const int first = DatePattern::FirstBit(mDateType);
  for (int k = 0; k < mCheckboxes.size(); ++k) mCheckboxes[k]->setSelected(DatePattern::BitTest(mDate, first + k));
  if (mDateType != DatePattern::DaysOfWeek) return;
  ++mDisablePopupChanges;
  mFrequencyPopupMenu->setItemIndex(DatePattern::FrequencyRow(DatePattern::FrequencyByte(mDate)));
  --mDisablePopupChanges;
}

void VSDateWindow::SetPopupValue() {
  if (mDate == 0 || !mSelectMenu) return;
  ++mDisablePopupChanges;
  // The menu's items include its separators, so an item's index is its preset's tag.
  const QList<DatePattern::Preset> presets = DatePattern::Presets(mDateType);
  qint64 checked = -1;
  for (int tag = 0; tag < presets.size(); ++tag)
    if (presets[tag].name != QLatin1String("-") && presets[tag].value == mDate) {
      checked = tag;
      break;
    }
  VestroUIHelpers::SelectSubmenu(mSelectMenu, checked);
  --mDisablePopupChanges;
}

void VSDateWindow::CheckboxValueChanged(int index, bool on) {
  if (DatePattern::KnownKind(mDateType)) DatePattern::BitSet(mDate, DatePattern::FirstBit(mDateType) + index, on);
  SetPopupValue();
}

void VSDateWindow::FrequencySelectionChanged() {
  if (mDisablePopupChanges > 0) return;
  mDate = DatePattern::WithFrequencyByte(mDate, DatePattern::FrequencyOfRow(int(mFrequencyPopupMenu->itemIndex())));
}

void VSDateWindow::SelectMenuAction(int tag) {
  if (mDisablePopupChanges > 0) return;
  const QList<DatePattern::Preset> presets = DatePattern::Presets(mDateType);
  if (tag < 0 || tag >= presets.size()) return;
  mDate = presets[tag].value;
  SetControlValues();
}

void VSDateWindow::Opening() { SetControlValues(); }

void VSDateWindow::NoticeClosing() {
  emit ChangeDate(mDate);
  emit Closing();
}
