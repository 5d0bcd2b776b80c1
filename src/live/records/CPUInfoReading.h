#pragma once
// The CPU information reply ("/get.cgi?req=cpu", a 144-byte little-endian record) as the texts and
// bar levels the CPU view shows. A reply shorter than the record is an error, never read as zeros;
// a record with no cores or no memory shows "-" where a figure would need to divide by it.
#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

struct CPUInfoReading {
  enum class Outcome { Good, ServerError, Short };
  Outcome outcome = Outcome::Good;
  // For a short reply: what the view says.
  QString error;

  struct Level {
    QString text = QStringLiteral("-");
    double bar = 0;
  };
  QString uptime = QStringLiteral("-");
  std::array<Level, 3> loads;
  Level memory;
  // None: the controller reports no temperature (the controls are hidden).
  struct Temperature {
    QString text;
    double bar = 0;
    double yellowLevel = 0.5;
  };
  std::optional<Temperature> temperature;
  QString cores, speed, iopFirmware, iopSpeed, coreVersion, webLibVersion;

  static CPUInfoReading Read(const QByteArray& reply);
};
