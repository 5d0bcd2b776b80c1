#include "SettingsSectionPanel.h"

#include <QBoxLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "ColorExtensions.h"
#include "ModalAnswer.h"
#include "ResourcePictures.h"
#include "SettingsPage.h"
#include "base/SuperListBox.h"
#include "EditorWindow.h"

namespace {
// Where a row's text starts, after its picture.
constexpr qreal kRowTextLeft = 30;
// Below this width the section's list keeps to its narrow width.
constexpr int kNarrowSectionWidth = 760;
constexpr int kNarrowListWidth = 140;
constexpr int kWideListWidth = 200;
// The most the list takes whatever its words, so that the page beside it keeps its room.
constexpr int kLargestListWidth = 280;
// Far above the page's share of the width, so that the list reaches its maximum first.
constexpr int kListStretch = 100;
// Between the cell's edge and a row's words, as the list draws them.
constexpr qreal kCellInset = 4;
}  // namespace

SettingsSectionPanel::SettingsSectionPanel(const QString& title, const QString& help, const QString& icon,
                                           const QStringList& rows, QWidget* parent)
    : ConfigSectionPanel(title, help, icon, QStringLiteral("SettingListBox"), kWideListWidth, parent),
      mRowNames(rows),
      mListLeast(sectionList()->minimumWidth()) {
  path = QStringLiteral("/show.cfg");
  resize(620, 500);
  connect(sectionList(), &SuperListBox::UserChanged, this, &SettingsSectionPanel::SettingListBox_UserChanged);
  sectionList()->PaintCellBackground = [this](QPainter& g, qint64 row, qint64) { return PaintRowBackground(g, row); };
  sectionList()->PaintCellText = [this](QPainter& g, qint64 row, qint64, qint64, qint64 y, bool) {
    return PaintRowText(g, row, y);
  };
  // The list takes the width its words need before the page beside it grows, and yields to the
  // page's own least width: the layout gives each its minimum first.
  for (QBoxLayout* box : layout()->findChildren<QBoxLayout*>())
    if (box->indexOf(sectionList()) >= 0) box->setStretchFactor(sectionList(), kListStretch);
}

void SettingsSectionPanel::resizeEvent(QResizeEvent* event) {
  FitListToRows();
  ConfigSectionPanel::resizeEvent(event);
}

qreal SettingsSectionPanel::RowWidth(qint64 row) const {
  const SuperListBox* list = sectionList();
  const QString text = list->CellText(row, 0);
  if (list->IsSectionRow(row)) {
    QFont bold = list->font();
    bold.setBold(true);
    return QFontMetricsF(bold).horizontalAdvance(text.mid(1)) + 2 * kCellInset;
  }
  const bool pictured = row < mRowNames.size() && !RowPicture(mRowNames.at(row)).isEmpty();
  const qreal width =
      (pictured ? kRowTextLeft : kCellInset) + QFontMetricsF(list->font()).horizontalAdvance(text) + kCellInset;
  return width + list->RowMarksWidth(row);
}

bool SettingsSectionPanel::Pictured(qint64 row) const {
  return row >= 0 && row < mRowNames.size() && !RowPicture(mRowNames.at(row)).isEmpty();
}

bool SettingsSectionPanel::PicturesFit() const {
  const SuperListBox* list = sectionList();
  for (qint64 row = 0; row < list->RowCount(); ++row)
    if (Pictured(row) && RowWidth(row) > list->viewport()->width()) return false;
  return true;
}

void SettingsSectionPanel::FitListToRows() {
  SuperListBox* list = sectionList();
  qreal words = 0;
  for (qint64 row = 0; row < list->RowCount(); ++row) words = std::max(words, RowWidth(row));
  int need = int(std::ceil(words)) + 2 * list->frameWidth();
  if (list->verticalScrollBar()->isVisible()) need += list->verticalScrollBar()->width();
  need = std::min(need, kLargestListWidth);
  const int usual = width() < kNarrowSectionWidth ? kNarrowListWidth : kWideListWidth;
  int most = std::max(usual, need);
  int least = mListLeast;
  // The page beside keeps its least width: where the window has no more room, the list gives up
  // what the page lacks, down to half its own least: its rows give up their pictures first
  // (PaintRowText), and their words end in "…" only below the width of the words alone.
  if (const QWidget* page = currentPage()) {
    const int room = list->width() + page->width() - page->minimumSizeHint().width();
    least = std::clamp(room, mListLeast / 2, mListLeast);
    most = std::max(least, std::min(most, room));
  } else {
    // Beside no page the words of what to do wrap in any width: the list keeps its words whole.
    least = std::max(least, std::min(most, need));
  }
  list->setMinimumWidth(least);
  list->setMaximumWidth(most);
}

QColor SettingsSectionPanel::SelectionFill() const { return ColorExtensions::UIColor(31); }

bool SettingsSectionPanel::PaintRowBackground(QPainter& g, qint64 row) {
  if (!sectionList()->RowSelected(row)) return false;
  g.fillRect(g.clipBoundingRect(), SelectionFill());
  return true;
}

bool SettingsSectionPanel::PaintRowText(QPainter& g, qint64 row, qint64 y) {
  SuperListBox* list = sectionList();
  const QString picture = row >= 0 && row < mRowNames.size() ? RowPicture(mRowNames.at(row)) : QString();
  if (picture.isEmpty()) return false;
  const QRectF cell = g.clipBoundingRect();
  // A list narrower than its words with their pictures shows the words alone.
  const bool pictures = PicturesFit();
  if (pictures) {
    const QImage image = ResourcePictures::Picture(picture);
    g.drawImage(QPointF(4, (cell.height() - image.height()) / 2.0), image);
  }
  const qreal left = pictures ? kRowTextLeft : kCellInset;
  // The text stops short of the badges the list drew at the right.
  if (list->RowSelected(row)) g.setPen(ColorExtensions::Legible(g.pen().color(), SelectionFill()));
  SuperListBox::DrawCellText(g, qint64(left), y, list->CellText(row, 0), list->RowMarksWidth(row));
  return true;
}


void SettingsSectionPanel::BuildSourceList() {
  if (!config) return;
  SuperListBox* list = sectionList();
  if (list->RowCount() > 0) {
    UpdateRows();
    FitListToRows();
    return;
  }
  for (const QString& row : mRowNames) list->AddRow({row});
  UpdateRows();
  FitListToRows();
  const QString* name = LastPanelName();
  const qint64 row = name ? mRowNames.indexOf(*name) : -1;
  if (row < 0) {
    SelectRow(-1);
    return;
  }
  list->setSelectedRow(row);
  mLastRow = row;
  SelectRow(row);
  PageRestored();
}

void SettingsSectionPanel::SelectRow(qint64 row) {
  bool allowScrolling = false;
  // Without a page the room says what to do.
  VSEditorPanel* panel = GetPanelForRow(row, allowScrolling);
  ShowPage(panel, QVariant(), panel && allowScrolling);
  FitListToRows();
}

void SettingsSectionPanel::SettingListBox_UserChanged() {
  const qint64 row = sectionList()->selectedRow();
  if (row == mLastRow) return;
  mLastRow = row;
  // The page being left is stored before the next one opens; one whose values are refused
  // stays open.
  // The section may be freed while a refusal is up.
  const std::optional<bool> applied =
      touched() ? ModalAnswer::About(this, [this] { return ApplyPage(); }) : std::optional<bool>(true);
  if (!applied) return;
  if (!*applied) {
    mLastRow = mRowNames.indexOf(LastPanelName() ? *LastPanelName() : QString());
    if (mLastRow >= 0) sectionList()->setSelectedRow(mLastRow);
    return;
  }
  if (QString* name = LastPanelName()) *name = row >= 0 && row < mRowNames.size() ? mRowNames.at(row) : QString();
  SelectRow(row);
}

void SettingsSectionPanel::ApplyChanges() {
  if (config && touched()) ApplyPage();
}

bool SettingsSectionPanel::PageCanApply() {
  auto* check = dynamic_cast<SettingsPageCheck*>(currentPage());
  return !check || check->CanApply();
}
