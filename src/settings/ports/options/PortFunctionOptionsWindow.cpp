#include "PortFunctionOptionsWindow.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "base/SuperPopupMenu.h"

PortFunctionOptionsWindow::PortFunctionOptionsWindow(QWidget* anchor, std::shared_ptr<LibConfig::Config> config,
                                                     const QString& path, Vestro* vestro, SuperDelegate* delegate,
                                                     const QVariant& userData)
    : PortPopover(anchor, std::move(config), path, vestro, delegate), mUserData(userData) {}

QGridLayout* PortFunctionOptionsWindow::BuildFrame(const QString& heading, int stretchColumn) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->setSpacing(8);
  mHeading = new QLabel(heading, this);
  QFont bold = font();
  bold.setBold(true);
  mHeading->setFont(bold);
  layout->addWidget(mHeading);
  mRows = new QGridLayout();
  mRows->setContentsMargins(24, 0, 0, 0);
  mRows->setHorizontalSpacing(8);
  mRows->setVerticalSpacing(5);
  mRows->setColumnStretch(stretchColumn, 1);
  layout->addLayout(mRows);
  layout->addStretch(1);
  return mRows;
}

PortFunctionOptionsWindow::MenuRow PortFunctionOptionsWindow::AddMenuRow(const QString& caption, int menuWidth) {
  const QFont small = SmallFont(font());
  MenuRow row;
  row.label = new QLabel(caption, this);
  row.label->setFont(small);
  row.label->setMinimumWidth(60);
  row.menu = new SuperPopupMenu(this);
  row.menu->setFont(small);
  row.menu->setMinimumWidth(menuWidth);
  row.label->setBuddy(row.menu);
  mRows->addWidget(row.label, mMenuRows, 0);
  mRows->addWidget(row.menu, mMenuRows, 1);
  ++mMenuRows;
  return row;
}
