#include "PortFunctionOptionsWindow.h"

PortFunctionOptionsWindow::PortFunctionOptionsWindow(QWidget* anchor, std::shared_ptr<LibConfig::Config> config,
                                                     const QString& path, Vestro* vestro, SuperDelegate* delegate,
                                                     const QVariant& userData)
    : PortPopover(anchor, std::move(config), path, vestro, delegate), mUserData(userData) {}
