#include "ChannelOptionsWindow.h"

#include <QGridLayout>
#include <QLabel>

#include "LibConfig.h"
#include "base/SuperPopupMenu.h"
#include "base/SuperTextField.h"

namespace {
constexpr qint64 kLowestIO = 1;
constexpr qint64 kHighestIO = 64;

const ChannelOptionsWindow::Module kIOModule{"I/O Module Options:", 20, 8, false,
                                             "0|Off\r1|Contact-Closure\r2|Digital Output"};
const ChannelOptionsWindow::Module kRelayModule{"Relay Module Options:", 21, 4, true, "0|Off\r2|Digital Output"};
}  // namespace

ChannelOptionsWindow::ChannelOptionsWindow(QWidget* anchor, std::shared_ptr<LibConfig::Config> config,
                                           const QString& path, Vestro* vestro, SuperDelegate* delegate,
                                           const Module& module)
    : PortFunctionOptionsWindow(anchor, std::move(config), path, vestro, delegate, QVariant()),
      mDirection(module.direction) {
  QGridLayout* rows = BuildFrame(QLatin1String(module.heading), 1);

  const QFont small = SmallFont(font());
  const int fieldWidth = QFontMetrics(small).horizontalAdvance(QStringLiteral("000")) + 14;
  for (int i = 0; i < module.channels; ++i) {
    const QString caption = module.letters ? QString(QChar(u'A' + i)) : QString::number(i + 1);
    auto* label = new QLabel(caption + u':', this);
    label->setFont(small);
    label->setMinimumWidth(16);
    auto* menu = new SuperPopupMenu(this);
    menu->setObjectName(QStringLiteral("ChannelMenu%1").arg(i));
    menu->setFont(small);
    menu->setMinimumWidth(140);
    menu->BuildMenu(QLatin1String(module.modes));
    auto* field = new SuperTextField(this);
    field->setObjectName(QStringLiteral("ChannelField%1").arg(i));
    field->setFont(small);
    field->setMinimumWidth(std::max(36, fieldWidth));
    field->setMaximumWidth(std::max(36, fieldWidth) * 2);
    field->allowNumbersOnly = true;
    field->pinDuringEntry = true;
    field->pinMin = kLowestIO;
    field->pinMax = kHighestIO;
    field->selectAllOnFocus = true;
    label->setBuddy(menu);
    rows->addWidget(label, i, 0);
    rows->addWidget(menu, i, 1);
    rows->addWidget(field, i, 2);
    mLabels << label;
    mMenus << menu;
    mFields << field;
    connect(menu, &SuperPopupMenu::UserChanged, this, [this, i] { ChannelMenu_UserChanged(i); });
    connect(field, &SuperTextField::TextChanged, this, [this, i] { ChannelField_TextChanged(i); });
  }
  SetDesignSize(QSize(266, module.channels == 8 ? 255 : 155));
}

QString ChannelOptionsWindow::ChannelKey(int index, const char* key) const {
  return Key(QStringLiteral("channels,%1,%2").arg(index).arg(QLatin1String(key)));
}

void ChannelOptionsWindow::Opening() {
  PopulateUIFromConfig();
  PortFunctionOptionsWindow::Opening();
}

void ChannelOptionsWindow::PopulateUIFromConfig() {
  // The port is the module's: its function follows the module and its DMX settings go.
  if (config().GetIntValue(Key(QStringLiteral("direction")), 0) != mDirection)
    config().SetIntValue(Key(QStringLiteral("direction")), mDirection);
  config().RemoveValue(Key(QStringLiteral("universe")));
  config().RemoveValue(Key(QStringLiteral("speed")));

  for (int i = 0; i < mMenus.size(); ++i) {
    const qint64 mode = config().GetIntValue(ChannelKey(i, "mode"), 0);
    const qint64 io = config().GetIntValue(ChannelKey(i, "io"), kLowestIO);
    mMenus[i]->setItemIndex(mode);
    SuperTextField* field = mFields[i];
    // A stored number outside 1 to 64 is shown as it is; only an edit pins it.
    if (mode > 0) {
      field->setMText(QString::number(io));
      field->setPlaceholderText(QStringLiteral("1..64"));
      field->setEnabled(true);
    } else {
      field->setMText(QString());
      field->setPlaceholderText(QString());
      field->setEnabled(false);
    }
  }
}

void ChannelOptionsWindow::ChannelMenu_UserChanged(int index) {
  config().SetIntValue(ChannelKey(index, "mode"), mMenus[index]->itemIndex());
  PopulateUIFromConfig();
}

void ChannelOptionsWindow::ChannelField_TextChanged(int index) {
  config().SetIntValue(ChannelKey(index, "io"), mFields[index]->numericValue());
  PopulateUIFromConfig();
}

IOOptionsWindow::IOOptionsWindow(QWidget* anchor, std::shared_ptr<LibConfig::Config> config, const QString& path,
                                 Vestro* vestro, SuperDelegate* delegate)
    : ChannelOptionsWindow(anchor, std::move(config), path, vestro, delegate, kIOModule) {
  setObjectName(QStringLiteral("IOOptionsWindow"));
}

RelayOptionsWindow::RelayOptionsWindow(QWidget* anchor, std::shared_ptr<LibConfig::Config> config, const QString& path,
                                       Vestro* vestro, SuperDelegate* delegate)
    : ChannelOptionsWindow(anchor, std::move(config), path, vestro, delegate, kRelayModule) {
  setObjectName(QStringLiteral("RelayOptionsWindow"));
}
