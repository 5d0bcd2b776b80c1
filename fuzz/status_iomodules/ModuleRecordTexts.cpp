// Module data records come from the controller. Every page's texts are built from the input as one
// record: no reader may go beyond the record or a field, a log never shows more than its ring holds,
// and a DMX page never more channels than its packet field.
#include "ModuleStatusTexts.h"
#include "StationCalibration.h"

using namespace LiveRecords;
using namespace ModuleStatusTexts;

namespace {
void Check(bool condition) {
  if (!condition) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray record(reinterpret_cast<const char*>(data), qsizetype(size));
  const QDateTime now = QDateTime::fromSecsSinceEpoch(0);
  for (LogKind kind : {LogKind::MIDI, LogKind::Serial}) {
    const LogTexts log = Log(kind, record, now);
    Check(log.rows.size() <= 64);
    for (const QStringList& row : log.rows) Check(row.size() == (kind == LogKind::MIDI ? 5 : 3));
  }
  const auto report = ReadPortStatus(record);
  if (!report) return 0;
  if (const auto* port = std::get_if<PortDMXStatus>(&report->port)) {
    const DMXTexts dmx = DMX(*port, std::get<QList<DMXPacket>>(report->items).first());
    Check(dmx.values.size() <= 515);
  }
  if (const auto* port = std::get_if<PortIO8Status>(&report->port)) {
    Check(IO8(*port, std::get<QList<IO8Status>>(report->items), now).rows.size() == 8);
  }
  if (const auto* relays = std::get_if<QList<RelayStatus>>(&report->items)) Check(Relays(*relays, now).size() == 4);
  if (const auto* stations = std::get_if<QList<StationStatus>>(&report->items)) {
    const StationBus bus = Stations(*stations, now);
    Check(bus.stations.size() <= 64);
    StationCalibration run;
    run.Start(1, {1, 2});
    run.Observe(bus);
    for (const StationEntry& station : bus.stations) Check(!run.CellText(station).isEmpty());
  }
  return 0;
}
