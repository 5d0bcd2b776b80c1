#pragma once
// The one option of a MIDI or an RS-232 module port: which MIDI port (MIDI1 to MIDI8) or serial
// port (COM1 to COM8) it stands for, stored 0-based in "portID". The serial dialog also shows its
// one function, "RS-232 Serial", which writes nothing.
#include "PortFunctionOptionsWindow.h"

class SuperPopupMenu;

class ModulePortOptionsWindow : public PortFunctionOptionsWindow {
  Q_OBJECT
 public:
  SuperPopupMenu* PortMenu() const { return mPortMenu; }

  // Selects the stored port (and the serial function) and sends "DATA_CHANGED".
  void PopulateUIFromConfig();

 protected:
  // portPrefix: "MIDI" or "COM"; functionRow: the function menu's one row, or none.
  ModulePortOptionsWindow(QWidget* anchor, std::shared_ptr<LibConfig::Config> config, const QString& path,
                          Vestro* vestro, SuperDelegate* delegate, const QString& heading, const QString& portPrefix,
                          const QString& functionRow);

  void Opening() override;
  SuperPopupMenu* mFunctionMenu = nullptr;

 private:
  void PortMenu_UserChanged();

  SuperPopupMenu* mPortMenu = nullptr;
};

class MIDIOptionsWindow : public ModulePortOptionsWindow {
  Q_OBJECT
 public:
  MIDIOptionsWindow(QWidget* anchor, std::shared_ptr<LibConfig::Config> config, const QString& path, Vestro* vestro,
                    SuperDelegate* delegate);
};

class SerialOptionsWindow : public ModulePortOptionsWindow {
  Q_OBJECT
 public:
  SerialOptionsWindow(QWidget* anchor, std::shared_ptr<LibConfig::Config> config, const QString& path, Vestro* vestro,
                      SuperDelegate* delegate);

  SuperPopupMenu* FunctionMenu() const { return mFunctionMenu; }
};
