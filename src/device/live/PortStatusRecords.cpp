#include "live/PortStatusRecords.h"

#include <algorithm>

#include "DebugExtensions.h"

namespace LiveRecords {

namespace {
// Reads the port block and count items of one port function at the running position; false when
// the record ends first.
template <typename Block, typename Item>
bool ReadPort(const QByteArray& record, qsizetype end, PortStatusReport& report, qsizetype count = -1) {
  qsizetype position = PortStatusMessage::kSize;
  if (end - position < Block::kSize) return false;
  const Block block(QByteArrayView(record).sliced(position, Block::kSize));
  position += Block::kSize;
  if constexpr (std::is_base_of_v<PortSerialStatus, Block>)
    count = std::min(block.entryCount(), PortSerialStatus::kMaximumEntries);
  // Compared by division so a count read from the wire cannot overflow the product.
  if ((end - position) / Item::kSize < count) return false;
  QList<Item> items;
  items.reserve(count);
  for (qsizetype i = 0; i < count; ++i, position += Item::kSize) {
    items.append(Item(QByteArrayView(record).sliced(position, Item::kSize)));
  }
  report.port = block;
  report.items = std::move(items);
  return true;
}
}  // namespace

std::optional<PortStatusReport> ReadPortStatus(const QByteArray& record) {
  if (record.size() < PortStatusMessage::kSize) {
    DebugExtensions::Log(
        QStringLiteral("Module record of %1 bytes dropped: shorter than its header").arg(record.size()));
    return std::nullopt;
  }
  PortStatusReport report{PortStatusMessage(record), {}, {}};
  const qsizetype end = std::min<qsizetype>(record.size(), report.header.length());
  bool complete = true;
  switch (report.header.portFunction()) {
    case kPortOff:
      break;
    case kPortDMXOut:
    case kPortDMXIn:
      complete = ReadPort<PortDMXStatus, DMXPacket>(record, end, report, 1);
      break;
    case kPortIO8:
      complete = ReadPort<PortIO8Status, IO8Status>(record, end, report, 8);
      break;
    case kPortRelay:
      complete = ReadPort<PortRelayStatus, RelayStatus>(record, end, report, 4);
      break;
    case kPortSerialA:
    case kPortSerialB:
      complete = ReadPort<PortSerialStatus, SerialLog>(record, end, report);
      break;
    case kPortMIDI:
      complete = ReadPort<PortMIDIStatus, MIDILog>(record, end, report);
      break;
    case kPortStation:
      complete = ReadPort<PortStationStatus, StationStatus>(record, end, report, 64);
      break;
    default:
      DebugExtensions::Log(
          QStringLiteral("Module record with unknown port function %1").arg(report.header.portFunction()));
      break;
  }
  if (!complete) {
    DebugExtensions::Log(QStringLiteral("Module record of %1 bytes dropped: shorter than its port function %2 needs")
                             .arg(end)
                             .arg(report.header.portFunction()));
    return std::nullopt;
  }
  return report;
}

}  // namespace LiveRecords
