#pragma once
// The properties of one MIDI trigger: the shared header, whether it is enabled, the channel it
// listens on (or any), the message (Note On, Note Off, Program Change), the note or program number
// and the action. Note numbers carry their key names ("60 (C4)") for the note messages.
#include "ActionTriggerPanel.h"
#include "InputTriggerResources.h"

class SuperPopupMenu;

class MIDIPropertiesPanel : public ActionTriggerPanel<MIDIResource> {
  Q_OBJECT
 public:
  explicit MIDIPropertiesPanel(QWidget* parent = nullptr);
  ~MIDIPropertiesPanel() override;

  SuperPopupMenu* ChannelMenu() const { return mChannelMenu; }
  SuperPopupMenu* CommandMenu() const { return mCommandMenu; }
  SuperPopupMenu* NoteMenu() const { return mNoteMenu; }

  // The rows of the note menu, 0 to 127, "60 (C4)" with key names.
  static QString NoteMenuList(bool keyNames);

 protected:
  void ShowKind(MIDIResource* trigger) override;

 private:
  // Rebuilds the note menu for the command, keeping the number selected.
  void RebuildNoteMenu(quint8 command);

  SuperPopupMenu* mChannelMenu = nullptr;
  SuperPopupMenu* mCommandMenu = nullptr;
  SuperPopupMenu* mNoteMenu = nullptr;
  bool mKeyNames = false;
};
