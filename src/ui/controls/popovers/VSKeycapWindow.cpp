#include "popovers/VSKeycapWindow.h"

#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>

#include "PlatformFonts.h"
#include "base/SuperPopupMenu.h"
#include "base/SuperTextArea.h"
#include "popovers/KeyCodes.h"
#include "popovers/VSIconLibrary.h"

namespace {
const QString kSizeRows = QStringLiteral("0|Auto\r-\r1|Small\r2|Medium\r3|Large\r4|Extra Large");
const QString kFontRows = QStringLiteral("0|Default\r-\r1|Source Sans 3\r2|Source Sans 3 Black");

// "None", a separator, then "n: name" for every icon: icon n carries the row tag n + 1.
QString IconRows() {
  QString rows = QStringLiteral("None\r-");
  for (qint64 number = 1; number <= VSIconLibrary::kCount; ++number)
    rows += QStringLiteral("\r%1: %2").arg(number).arg(VSIconLibrary::Name(number));
  return rows;
}

SuperPopupMenu* AddMenu(QWidget* parent, const QString& rows) {
  auto* menu = new SuperPopupMenu(parent);
  // As wide as the design's column; a long item is cut in the closed menu, whole in its list.
  menu->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  menu->setMinimumContentsLength(1);
  menu->setMinimumWidth(160);
  menu->itemList = rows;
  menu->BuildMenu(rows);
  return menu;
}

// The row of a setting: 0 when it is not set.
qint64 RowOf(qint64 value, qint64 tagOffset) { return value <= 0 ? 0 : value + tagOffset; }
}  // namespace

VSKeycapWindow::VSKeycapWindow(QWidget* control, std::shared_ptr<VSKeycapString> keycap)
    : Popover(control), mKeycapStr(std::move(keycap)) {
  setWindowTitle(QStringLiteral("Keycap"));
  setFont(PlatformFonts::SmallSystem());
  mLabelTextArea = new SuperTextArea(this);
  mLabelTextArea->setFixedHeight(2 * mLabelTextArea->fontMetrics().lineSpacing() + 12);
  mLabelTextArea->setMinimumWidth(160);
  mLabelTextArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  mLabelTextArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mLabelTextArea->setTabChangesFocus(true);
  mLabelTextArea->setAllowAutomaticTextSubstitution(false);
  mLabelTextArea->installEventFilter(this);
  connect(mLabelTextArea, &SuperTextArea::TextChanged, this, [this] {
    mKeycapStr->setLabelStr(mLabelTextArea->mText());
    emit ChangeKeycapStr(mKeycapStr);
  });
  mIconPopupMenu = AddMenu(this, IconRows());
  mSizePopupMenu = AddMenu(this, kSizeRows);
  mFontPopupMenu = AddMenu(this, kFontRows);
  auto* form = new QFormLayout(this);
  form->setContentsMargins(12, 12, 12, 12);
  form->setLabelAlignment(Qt::AlignLeft);
  form->addRow(QStringLiteral("Label:"), mLabelTextArea);
  form->addRow(QStringLiteral("Icon:"), mIconPopupMenu);
  form->addRow(QStringLiteral("Size:"), mSizePopupMenu);
  form->addRow(QStringLiteral("Font:"), mFontPopupMenu);
  connect(mIconPopupMenu, &SuperPopupMenu::UserChanged, this,
          [this] { ChangedByMenu(mIconPopupMenu, &VSKeycapString::setIcon, -1); });
  connect(mSizePopupMenu, &SuperPopupMenu::UserChanged, this,
          [this] { ChangedByMenu(mSizePopupMenu, &VSKeycapString::setSize, 0); });
  connect(mFontPopupMenu, &SuperPopupMenu::UserChanged, this,
          [this] { ChangedByMenu(mFontPopupMenu, &VSKeycapString::setFont, 0); });
  // The font menu comes before the size menu, although it stands below it.
  setTabOrder(mLabelTextArea, mIconPopupMenu);
  setTabOrder(mIconPopupMenu, mFontPopupMenu);
  setTabOrder(mFontPopupMenu, mSizePopupMenu);

  FitToContents(QSize(232, 154));
  PlaceNextToAnchor(control ? control->width() + 2 : 0, 1);
  PopulateUI();
  mLabelTextArea->setFocus();
  mLabelTextArea->selectAll();
}

void VSKeycapWindow::PopulateUI() {
  mLabelTextArea->setMText(mKeycapStr->labelStr());
  mSizePopupMenu->setItemIndex(RowOf(mKeycapStr->size(), 0));
  mIconPopupMenu->setItemIndex(RowOf(mKeycapStr->icon(), 1));
  mFontPopupMenu->setItemIndex(RowOf(mKeycapStr->font(), 0));
}

void VSKeycapWindow::ChangedByMenu(SuperPopupMenu* menu, void (VSKeycapString::*set)(qint64), qint64 tagOffset) {
  const qint64 tag = menu->itemIndex();
  // Row 0 stands for a setting that is not set: the key is removed.
  ((*mKeycapStr).*set)(tag == 0 ? -1 : tag + tagOffset);
  emit ChangeKeycapStr(mKeycapStr);
}

bool VSKeycapWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == mLabelTextArea && event->type() == QEvent::KeyPress &&
      KeyCodes::CharacterCode(*static_cast<QKeyEvent*>(event)) == KeyCodes::kEnter) {
    CloseSequence();
    return true;
  }
  return Popover::eventFilter(watched, event);
}

void VSKeycapWindow::CloseSequence() {
  emit ChangeKeycapStr(mKeycapStr);
  emit WillBeClosing();
  ClosePopover();
}

void VSKeycapWindow::Deactivated() { CloseSequence(); }
