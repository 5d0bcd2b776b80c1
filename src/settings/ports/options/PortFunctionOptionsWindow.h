#pragma once
// The base of the port table's function dialogs (DMX, I/O, relay, MIDI, serial): the port they
// edit, the device, the delegate and one value chosen by the opener (the port's type code for
// the DMX dialog, none for the others). Every choice is written into the configuration at once.
#include <QVariant>

#include "PortPopover.h"

class PortFunctionOptionsWindow : public PortPopover {
  Q_OBJECT
 public:
  const QVariant& userData() const { return mUserData; }

 protected:
  PortFunctionOptionsWindow(QWidget* anchor, std::shared_ptr<LibConfig::Config> config, const QString& path,
                            Vestro* vestro, SuperDelegate* delegate, const QVariant& userData);

 private:
  QVariant mUserData;
};
