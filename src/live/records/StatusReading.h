#pragma once
// What the status views take from the controller's live status record ("STAT"): the warning marks
// of the status page, the process lights of the CPU view and the log view's counters. A record
// shorter than the status layout (by its bytes or its own length field) is not read at all.
#include <QByteArray>
#include <QColor>
#include <QString>
#include <array>
#include <optional>

struct StatusReading {
  quint16 boardID = 0;
  quint16 debugFlags = 0;
  quint16 logRevision = 0;
  quint16 logCount = 0;
  quint32 processesRunning = 0;
  quint32 processesExpected = 0;

  static std::optional<StatusReading> Read(const QByteArray& record);

  // A process of the expected ones (0 standing for the twelve usual ones) is not running.
  bool cpuWarning() const;
  // The log holds entries the user has not cleared.
  bool logWarning() const { return logCount != 0; }
  bool generation3() const;

  // The thirteen process rows, in the order of their bits (row 2 also answers for bit 13).
  static constexpr int kProcessCount = 13;
  enum class Light { Running, Stopped, NotReported };
  // Each row's light; the serial-port row (6) of a controller that does not report it has none.
  std::array<std::optional<Light>, kProcessCount> Lights() const;
  // The caption of a row for this generation (empty: the row's label is hidden).
  QString Caption(int row) const;
  // The process name shown while Alt is held.
  static QString ProcessName(int row, bool generation3);
  // "Enable Debug Mode", or "Debugging Mode (n)" with the number of categories on.
  QString DebugCaption() const;
};

// The light colours: running, stopped, not reported, and before any record.
QColor ProcessLightColor(std::optional<StatusReading::Light> light);
