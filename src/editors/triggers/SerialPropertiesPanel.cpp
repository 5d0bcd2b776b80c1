#include "SerialPropertiesPanel.h"

#include "base/SuperPopupMenu.h"

namespace {
QString PortList() {
  QStringList rows = {QStringLiteral("0|Any"), QStringLiteral("-")};
  for (int port = 1; port <= 8; ++port) rows << QStringLiteral("%1|COM%1").arg(port);
  return rows.join(u'\r');
}
}  // namespace

SerialPropertiesPanel::SerialPropertiesPanel(QWidget* parent)
    : ActionTriggerPanel<SerialResource>(QStringLiteral("Serial Event"), QStringLiteral("serial"), true, parent) {
  Help(NumberLabel(), QStringLiteral("number"));
  mPortMenu = new SuperPopupMenu(this);
  mPortMenu->setAccessibleName(QStringLiteral("Source port"));
  mPortMenu->setMinimumWidth(100);
  mPortMenu->itemList = PortList();
  mPortMenu->BuildMenu(mPortMenu->itemList);
  connect(mPortMenu, &SuperPopupMenu::UserChanged, this, [this] {
    if (SerialResource* t = trigger()) {
      t->port = quint8(mPortMenu->itemIndex());
      Changed(false);
    }
  });
  LeftRow(QStringLiteral("Source Port:"), mPortMenu, QStringLiteral("source"));
  mSearchField = TextRow(QStringLiteral("Trigger String:"), QStringLiteral("Trigger string"), &SerialResource::search,
                         QStringLiteral("search"));
  FinishRows({mPortMenu, mSearchField});
  ShowMore(nullptr);
}

SerialPropertiesPanel::~SerialPropertiesPanel() = default;

void SerialPropertiesPanel::ShowKind(SerialResource* t) {
  mPortMenu->setEnabled(t != nullptr);
  mSearchField->setEnabled(t != nullptr);
  mSearchField->setMText(t ? t->search : QString());
  if (t)
    mPortMenu->setItemIndex(t->port);
  else
    mPortMenu->ClearSelection();
}
