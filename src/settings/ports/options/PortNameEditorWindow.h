#pragma once
// The port label editor: one field that edits the port's "name" keystroke by keystroke (an emptied
// field removes the key); its hint is the label the table shows for a port without one ("Port A"
// for index 0). Return, Enter and Escape close it and keep what was typed.
#include "PortPopover.h"

class SuperTextField;

class PortNameEditorWindow : public PortPopover {
  Q_OBJECT
 public:
  PortNameEditorWindow(QWidget* anchor, std::shared_ptr<LibConfig::Config> config, const QString& path, Vestro* vestro,
                       SuperDelegate* delegate);

  // The label the table shows for a port that has none: "Port A" for index 0, "Port B" for 1…
  static QString UnlabelledText(qint64 index);

  SuperTextField* NameField() const { return mNameField; }
  // Puts the keyboard focus into the field, unless it is there already.
  void SetInitialFocus();
  // Reads the label back into the field and sends "DATA_CHANGED".
  void PopulateUIFromConfig();

 protected:
  void Opening() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void NameField_TextChanged();

  SuperTextField* mNameField = nullptr;
};
