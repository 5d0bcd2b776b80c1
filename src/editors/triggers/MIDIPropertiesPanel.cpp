#include "MIDIPropertiesPanel.h"

#include "base/SuperPopupMenu.h"
#include "base/VestroUIHelpers.h"

namespace {
constexpr quint8 kNoteOff = 8;
constexpr quint8 kNoteOn = 9;

SuperPopupMenu* MIDIMenu(QWidget* parent, const QString& name, const QString& items) {
  auto* menu = new SuperPopupMenu(parent);
  menu->setAccessibleName(name);
  menu->setMinimumWidth(100);
  if (!items.isEmpty()) {
    menu->itemList = items;
    menu->BuildMenu(items);
  }
  return menu;
}

QString ChannelList() {
  QStringList rows = {QStringLiteral("0|Any"), QStringLiteral("-")};
  for (int channel = 1; channel <= 16; ++channel) rows << QStringLiteral("%1|%1").arg(channel);
  return rows.join(u'\r');
}
}  // namespace

QString MIDIPropertiesPanel::NoteMenuList(bool keyNames) {
  QStringList rows;
  for (int note = 0; note <= 127; ++note) {
    const QString key = keyNames ? VestroUIHelpers::MIDINoteNumberToKeyName(quint8(note)) : QString();
    rows << QStringLiteral("%1|%1").arg(note) + (key.isEmpty() ? QString() : QStringLiteral(" (") + key + u')');
  }
  return rows.join(u'\r');
}

MIDIPropertiesPanel::MIDIPropertiesPanel(QWidget* parent)
    : ActionTriggerPanel<MIDIResource>(QStringLiteral("MIDI Event"), QStringLiteral("midi"), true, parent) {
  Help(NumberLabel(), QStringLiteral("number"));
  mChannelMenu = MIDIMenu(this, QStringLiteral("MIDI channel"), ChannelList());
  connect(mChannelMenu, &SuperPopupMenu::UserChanged, this, [this] {
    if (MIDIResource* t = trigger()) {
      t->channel = quint8(mChannelMenu->itemIndex());
      Changed(false);
    }
  });
  LeftRow(QStringLiteral("Channel:"), mChannelMenu, QStringLiteral("channel"));

  mCommandMenu =
      MIDIMenu(this, QStringLiteral("MIDI command"), QStringLiteral("9|Note On\r8|Note Off\r12|Program Change"));
  mCommandMenu->setMinimumWidth(150);
  connect(mCommandMenu, &SuperPopupMenu::UserChanged, this, [this] {
    if (MIDIResource* t = trigger()) {
      t->command = quint8(mCommandMenu->itemIndex());
      RebuildNoteMenu(t->command);
      Changed(false);
    }
  });
  LeftRow(QStringLiteral("Command:"), mCommandMenu, QStringLiteral("command"));

  // The note or the program number: one menu, one caption.
  mNoteMenu = MIDIMenu(this, QStringLiteral("MIDI note"), QString());
  RebuildNoteMenu(kNoteOn);
  connect(mNoteMenu, &SuperPopupMenu::UserChanged, this, [this] {
    if (MIDIResource* t = trigger()) {
      t->data1 = quint8(mNoteMenu->itemIndex());
      Changed(false);
    }
  });
  LeftRow(QStringLiteral("Note:"), mNoteMenu, QStringLiteral("note"));
  FinishRows({mChannelMenu, mCommandMenu, mNoteMenu});
  ShowMore(nullptr);
}

MIDIPropertiesPanel::~MIDIPropertiesPanel() = default;

void MIDIPropertiesPanel::RebuildNoteMenu(quint8 command) {
  const bool keyNames = command == kNoteOn || command == kNoteOff;
  if (keyNames == mKeyNames && mNoteMenu->itemList.size()) return;
  mKeyNames = keyNames;
  const qint64 selected = mNoteMenu->itemIndex();
  mNoteMenu->itemList = NoteMenuList(keyNames);
  mNoteMenu->BuildMenu(mNoteMenu->itemList);
  if (selected >= 0) mNoteMenu->setItemIndex(selected);
}

void MIDIPropertiesPanel::ShowKind(MIDIResource* t) {
  for (SuperPopupMenu* menu : {mChannelMenu, mCommandMenu, mNoteMenu}) menu->setEnabled(t != nullptr);
  if (!t) {
    for (SuperPopupMenu* menu : {mChannelMenu, mCommandMenu, mNoteMenu}) menu->ClearSelection();
    return;
  }
  mChannelMenu->setItemIndex(t->channel);
  mCommandMenu->setItemIndex(t->command);
  RebuildNoteMenu(t->command);
  mNoteMenu->setItemIndex(t->data1);
}
