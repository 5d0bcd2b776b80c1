#include "popovers/VSHeaderWindow.h"

#include <QGridLayout>

#include "PlatformFonts.h"
#include "base/SuperCheckbox.h"
#include "base/SuperPopupMenu.h"
#include "popovers/HeaderMask.h"

namespace {
// The form the menu offers when a mask's several date/time bits leave it without a row.
constexpr quint32 kFirstForm = 2;
}  // namespace

VSHeaderWindow::VSHeaderWindow(QWidget* control, quint32 value) : Popover(control), mValue(value) {
  setWindowTitle(QStringLiteral("Header"));
  setFont(PlatformFonts::SmallSystem());
  // Created in tab order: the form menu first, then the boxes from the top.
  mDateTimePopupMenu = new SuperPopupMenu(this);
  // Wide enough for "Short + Time" beside its arrow.
  mDateTimePopupMenu->setMinimumWidth(104);
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(12, 12, 8, 12);
  layout->setVerticalSpacing(4);
  layout->setColumnStretch(1, 1);
  mDateTimePopupMenu->itemList = HeaderMask::FormMenu();
  mDateTimePopupMenu->BuildMenu(mDateTimePopupMenu->itemList);
  connect(mDateTimePopupMenu, &SuperPopupMenu::UserChanged, this, &VSHeaderWindow::DateTimePopupMenuChanged);
  const QList<HeaderMask::Item> items = HeaderMask::CheckboxItems();
  for (int i = 0; i < items.size(); ++i) {
    // "Date/Time:" and its menu take the second row.
    auto* box = new SuperCheckbox(QString::fromLatin1(items[i].caption), this);
    layout->addWidget(box, i == 0 ? 0 : i + 1, 0, 1, 2);
    const quint32 bit = items[i].bit;
    connect(box, &SuperCheckbox::UserChanged, this, [this, box, bit] { ItemChanged(box, bit); });
    mItemCheckboxes << box;
    if (i == 0) {
      mDateTimeCheckbox = new SuperCheckbox(QStringLiteral("Date/Time:"), this);
      layout->addWidget(mDateTimeCheckbox, 1, 0);
      layout->addWidget(mDateTimePopupMenu, 1, 1);
      connect(mDateTimeCheckbox, &SuperCheckbox::UserChanged, this, &VSHeaderWindow::DateTimeCheckboxChanged);
    }
  }
  FitToContents(QSize(212, 238));
  PlaceNextToAnchor(control ? control->width() + 2 : 0, 1);
  PopulateUI();
}

void VSHeaderWindow::PopulateUI() {
  const quint32 form = HeaderMask::ShownForm(mValue);
  const QList<HeaderMask::Item> items = HeaderMask::CheckboxItems();
  for (int i = 0; i < items.size(); ++i) mItemCheckboxes[i]->setSelected(mValue & items[i].bit);
  mDateTimeCheckbox->setSelected(form != 0);
  mDateTimePopupMenu->setEnabled(form != 0);
  mDateTimePopupMenu->setItemIndex(form != 0 ? qint64(form) : qint64(kFirstForm));
}

void VSHeaderWindow::ItemChanged(SuperCheckbox* box, quint32 bit) {
  mValue = box->selected() ? mValue | bit : mValue & ~bit;
  emit ChangeHeaderMask(mValue);
}

void VSHeaderWindow::DateTimeCheckboxChanged() {
  if (mDateTimeCheckbox->selected()) {
    mDateTimePopupMenu->setEnabled(true);
    // Unchecked after opening with several forms, the menu shows none: the first form is taken.
    if (mDateTimePopupMenu->itemIndex() < 0) mDateTimePopupMenu->setItemIndex(kFirstForm);
    mValue |= quint32(mDateTimePopupMenu->itemIndex());
  } else {
    mDateTimePopupMenu->setEnabled(false);
    mValue &= ~HeaderMask::kDateTimeForms;
  }
  emit ChangeHeaderMask(mValue);
}

void VSHeaderWindow::DateTimePopupMenuChanged() {
  mValue = (mValue & ~HeaderMask::kDateTimeForms) | quint32(mDateTimePopupMenu->itemIndex());
  emit ChangeHeaderMask(mValue);
}

void VSHeaderWindow::Deactivated() {
  emit ChangeHeaderMask(mValue);
  ClosePopover();
}

void VSHeaderWindow::NoticeClosing() { emit WillBeClosing(); }
