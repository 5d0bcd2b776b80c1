#pragma once
// The port and output panels in a host that answers DataChanged as the station editor does:
// it counts the reports and hands the record back with CopyToFields(record, true). Records are
// made as the station editor's list hands them over, loaded from their file image.
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "EventLoopWait.h"
#include "TextResources.h"
#include "base/SuperPopupMenu.h"
#include "base/SuperTextField.h"

namespace DefinitionPanelTest {

template <class Record>
std::shared_ptr<Record> Loaded(std::shared_ptr<Record> record) {
  record->SetStringValue(record->StringValue());
  return record;
}

inline std::shared_ptr<PortResource> Port(qint64 number, qint64 protocol = 0, qint64 baud = 9600, qint64 format = 0,
                                          qint64 flags = 0) {
  auto port = std::make_shared<PortResource>(number);
  port->rxProtocol = protocol;
  port->baud = baud;
  port->format = format;
  port->flags = flags;
  return Loaded(port);
}

inline std::shared_ptr<OutputResource> Output(qint64 number, const QString& name) {
  auto output = std::make_shared<OutputResource>(number);
  output->name = name;
  return Loaded(output);
}

template <class Panel, class Record>
struct Hosted {
  Hosted() {
    QObject::connect(&panel, &Panel::DataChanged, &panel,
                     [this](Panel* sender, const std::shared_ptr<Record>& record, bool refresh) {
                       ++changes;
                       senderSeen = sender;
                       reported = record;
                       refreshAsked = refresh;
                       if (refresh) panel.CopyToFields(record, true);
                     });
    panel.show();
    panel.activateWindow();
    if (!EventLoopWait::WindowActive(&panel)) qWarning("panel not active");
  }
  Panel panel;
  int changes = 0;
  Panel* senderSeen = nullptr;
  std::shared_ptr<Record> reported;
  bool refreshAsked = false;
};

// Types the text over the field's whole text, as a user would, one key per character (any
// character, not only those on an American keyboard); an empty text deletes it.
inline void Retype(SuperTextField* field, const QString& text) {
  field->setFocus();
  field->selectAll();
  if (text.isEmpty()) QTest::keyClick(field, Qt::Key_Backspace);
  for (const QChar character : text)
    QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(character), Qt::NoModifier);
}

// Picks the menu's row with that text, as choosing it in the open menu does; false when the menu
// has no such row.
inline bool Pick(SuperPopupMenu* menu, const QString& text) {
  const int row = menu->findText(text);
  if (row < 0) return false;
  menu->setCurrentIndex(row);
  return true;
}

// The text of the row a menu shows selected; empty when none is.
inline QString Shown(const SuperPopupMenu* menu) { return menu->currentIndex() < 0 ? QString() : menu->currentText(); }

}  // namespace DefinitionPanelTest
