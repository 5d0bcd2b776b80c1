#include "popovers/VSHourlyScheduleWindow.h"

#include <QHeaderView>
#include <QKeyEvent>

#include "ColorExtensions.h"
#include "ListControlFillerBar.h"
#include "TimeTexts.h"
#include "base/SuperListBox.h"
#include "base/SuperSpriteButton.h"
#include "base/SystemBeep.h"
#include "popovers/HourlySchedule.h"
#include "popovers/KeyCodes.h"

namespace {
constexpr int kDeferMilliseconds = 1;

// A row remembers the last text it was committed with, so a refused entry can go back to it.
QString CommittedText(const SuperListBox& list, qint64 row) { return list.RowTag(row).toString(); }

SuperSpriteButton* AddSpriteButton(QWidget* parent, const QString& sprite, int left) {
  auto* button = new SuperSpriteButton(parent);
  button->setGeometry(left, 141, 26, 21);
  button->setSprites(sprite);
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}
}  // namespace

VSHourlyScheduleWindow::VSHourlyScheduleWindow(QWidget* control, const QList<qint16>& schedule) : Popover(control) {
  setWindowTitle(QStringLiteral("Hourly Schedule"));
  setFixedSize(200, 174);
  setAutoFillBackground(true);
  // A warm paper colour, and its dusk version in the dark appearance.
  QPalette background = palette();
  background.setColor(QPalette::Window, ColorExtensions::IsDarkAppearance() ? QColor(0x3A3029) : QColor(0xFFEFE0));
  setPalette(background);

  mList = new SuperListBox(this);
  mList->setGeometry(12, 12, 176, 130);
  mList->setColumnCount(1);
  mList->setHeaderHidden(false);
  mList->setHeaderLabels({QStringLiteral("Minutes:Seconds (MM:SS)")});
  mList->header()->setSectionsMovable(false);
  mList->header()->setSectionResizeMode(QHeaderView::Stretch);
  mList->SetDefaultRowHeight(22);
  mList->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  mList->setSelectionMode(QAbstractItemView::SingleSelection);
  mList->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                         QAbstractItemView::EditKeyPressed);
  connect(mList, &SuperListBox::UserChanged, this, &VSHourlyScheduleWindow::CheckDeleteEnabled);
  connect(mList, &SuperListBox::CellAction, this, &VSHourlyScheduleWindow::ListCellAction);

  // The bar under the list: new, delete, filler, each overlapping its neighbour by a point.
  mListCaption = new ListControlFillerBar(this);
  mListCaption->setGeometry(62, 141, 126, 21);
  mListCaption->setFocusPolicy(Qt::NoFocus);
  mDeleteButton = AddSpriteButton(this, QStringLiteral("List_Remove_Sprite"), 37);
  mNewButton = AddSpriteButton(this, QStringLiteral("List_Add_Sprite"), 12);
  connect(mDeleteButton, &SuperSpriteButton::Action, this, &VSHourlyScheduleWindow::DoDeleteItem);
  connect(mNewButton, &SuperSpriteButton::Action, this, &VSHourlyScheduleWindow::DoAddItem);

  mSortTimer.setSingleShot(true);
  mSortTimer.setInterval(kDeferMilliseconds);
  connect(&mSortTimer, &QTimer::timeout, this, &VSHourlyScheduleWindow::SortList);
  mFocusTimer.setSingleShot(true);
  mFocusTimer.setInterval(kDeferMilliseconds);
  connect(&mFocusTimer, &QTimer::timeout, this, &VSHourlyScheduleWindow::FocusList);

  PlaceNextToAnchor(0, control ? control->height() - 1 : 0);
  for (const qint16 seconds : schedule)
    if (seconds >= 0) AddTimeRow(StringConversions::SecondsToMMSS(seconds));
  mList->header()->setSortIndicator(0, Qt::AscendingOrder);
  CheckDeleteEnabled();
}

void VSHourlyScheduleWindow::AddTimeRow(const QString& text) {
  mList->AddRow({text});
  const qint64 row = mList->RowCount() - 1;
  mList->SetRowFlags(row, mList->RowFlags(row) | Qt::ItemIsEditable);
  mList->SetRowTag(row, text);
}

QList<qint16> VSHourlyScheduleWindow::GetSchedule() const {
  QList<qint16> schedule;
  for (qint64 row = 0; row < mList->RowCount(); ++row) {
    qint16 seconds = 0;
    if (HourlySchedule::ReadRow(mList->CellText(row, 0), seconds)) schedule << seconds;
  }
  return schedule;
}

void VSHourlyScheduleWindow::CheckDeleteEnabled() { mDeleteButton->setEnabled(mList->selectedRow() >= 0); }

void VSHourlyScheduleWindow::DoAddItem() {
  AddTimeRow(QStringLiteral("00:00"));
  mList->EditCellBegin(mList->RowCount() - 1, 0);
}

void VSHourlyScheduleWindow::DoDeleteItem() {
  const qint64 row = mList->selectedRow();
  if (row >= 0) mList->RemoveRow(row);
}

void VSHourlyScheduleWindow::ListCellAction(qint64 row, qint64 column) {
  if (row < 0 || row >= mList->RowCount() || column != 0) return;
  const HourlySchedule::Entry entry = HourlySchedule::ReadEntry(mList->CellText(row, 0));
  if (entry.beep) SystemBeep::Beep();
  const QString text = entry.refused ? CommittedText(*mList, row) : StringConversions::SecondsToMMSS(entry.seconds);
  mList->SetCellText(row, 0, text);
  mList->SetRowTag(row, text);
  mSortTimer.start();
}

void VSHourlyScheduleWindow::SortList() {
  mList->SortWithNoUpdates();
  // From the second-to-last row up: a row equal to the one below it absorbs that row and is
  // selected, so after several merges the topmost of them stays selected.
  for (qint64 row = mList->RowCount() - 2; row >= 0; --row)
    if (mList->CellText(row, 0) == mList->CellText(row + 1, 0)) {
      mList->RemoveRow(row + 1);
      mList->setSelectedRow(row);
    }
  mFocusTimer.start();
}

void VSHourlyScheduleWindow::FocusList() {
  if (focusWidget() != mList) mList->setFocus();
}

void VSHourlyScheduleWindow::HandBack() {
  emit ChangeSchedule(GetSchedule());
  ClosePopover();
}

void VSHourlyScheduleWindow::Deactivated() { HandBack(); }

void VSHourlyScheduleWindow::keyPressEvent(QKeyEvent* event) {
  switch (KeyCodes::CharacterCode(*event)) {
    case KeyCodes::kReturn:
    case KeyCodes::kEnter:
      HandBack();
      return;
    case KeyCodes::kEscape:
      ClosePopover();
      return;
    default:
      Popover::keyPressEvent(event);
  }
}

void VSHourlyScheduleWindow::NoticeClosing() {
  mSortTimer.stop();
  mFocusTimer.stop();
  emit Closing();
}
