#pragma once
// What a show editor window takes from the controller's status record ("STAT"): the SD card's
// write error, the modules in the eight module slots and whether the controller has a warning of
// its own (log entries, processes not running). A record shorter than the status layout, or one
// whose length field says so, is not read at all.
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

struct StatusRecordReading {
  bool sdCardWriteError = false;
  // Whether the record carries a valid module table (any of the bits 0xF000 of its status word).
  bool moduleTableValid = false;
  QList<quint8> moduleMap;
  // Processes running that differ from those expected under the mask.
  bool processesStopped = false;
  // Log entries waiting: the controller's message indicator.
  bool logMessages = false;
  bool warning() const { return processesStopped || logMessages; }
  // What the warning mark says, a line for each cause with where to look; empty without one.
  QString WarningText() const;

  // The causes in words, as the views that show them say them.
  static QString ProcessesStoppedText();
  static QString LogMessagesText();

  // Nothing for a record that is too short (by its bytes or by its own length field).
  static std::optional<StatusRecordReading> Read(const QByteArray& record);

  // The module map the window keeps: the record's table for the running show when it is valid,
  // else 0xF0 in every slot.
  QList<quint8> WindowModuleMap(bool showIsActive) const;
};
