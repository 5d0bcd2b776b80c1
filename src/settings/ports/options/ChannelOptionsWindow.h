#pragma once
// The channel options of a module port: per channel a mode ("channels,<i>,mode") and the I/O
// number the show knows it by ("channels,<i>,io", 1 to 64, typed into a field that takes digits
// only and pins the number into range). Opening brings the port's function ("direction") to the
// module's own and drops its DMX settings; only "WINDOW_CLOSED" is sent, so the table takes in
// the changes when the dialog closes. IOOptionsWindow: the 8-channel I/O module, channels "1:"
// to "8:", modes Off, Contact-Closure, Digital Output. RelayOptionsWindow: the relay module,
// channels "A:" to "D:", modes Off, Digital Output.
#include <QList>

#include "PortFunctionOptionsWindow.h"

class QLabel;
class SuperPopupMenu;
class SuperTextField;

class ChannelOptionsWindow : public PortFunctionOptionsWindow {
  Q_OBJECT
 public:
  // What sets the two modules apart.
  struct Module {
    const char* heading;
    qint64 direction;  // the port function the module's port keeps
    int channels;
    bool letters;       // channel captions "A:", "B:"… instead of "1:", "2:"…
    const char* modes;  // the mode menu's rows, "tag|text" lines
  };

  int channelCount() const { return int(mMenus.size()); }
  QLabel* ChannelLabel(int index) const { return mLabels.value(index); }
  SuperPopupMenu* ChannelMenu(int index) const { return mMenus.value(index); }
  SuperTextField* ChannelField(int index) const { return mFields.value(index); }

  // Brings the port's function to the module's, drops its DMX settings and shows every channel.
  void PopulateUIFromConfig();

 protected:
  ChannelOptionsWindow(QWidget* anchor, std::shared_ptr<LibConfig::Config> config, const QString& path, Vestro* vestro,
                       SuperDelegate* delegate, const Module& module);

  void Opening() override;

 private:
  QString ChannelKey(int index, const char* key) const;
  void ChannelMenu_UserChanged(int index);
  void ChannelField_TextChanged(int index);

  qint64 mDirection = 0;
  QList<QLabel*> mLabels;
  QList<SuperPopupMenu*> mMenus;
  QList<SuperTextField*> mFields;
};

class IOOptionsWindow : public ChannelOptionsWindow {
  Q_OBJECT
 public:
  IOOptionsWindow(QWidget* anchor, std::shared_ptr<LibConfig::Config> config, const QString& path, Vestro* vestro,
                  SuperDelegate* delegate);
};

class RelayOptionsWindow : public ChannelOptionsWindow {
  Q_OBJECT
 public:
  RelayOptionsWindow(QWidget* anchor, std::shared_ptr<LibConfig::Config> config, const QString& path, Vestro* vestro,
                     SuperDelegate* delegate);
};
