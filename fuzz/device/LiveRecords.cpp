// Live records come from the controller. The message is cut into records, at most the bound's
// count of them, and every record, and the whole input as one record too, goes through every
// decoder: none may read outside its bytes, every cut record must agree with its own length
// field, and the context buffers and the module items must keep their sizes.
#include "live/LiveRecords.h"
#include "live/PortStatusRecords.h"

using namespace LiveRecords;

namespace {
void Check(bool condition) {
  if (!condition) __builtin_trap();
}

template <typename List>
qsizetype ItemBytes(const List& list) {
  if constexpr (std::is_same_v<List, std::monostate>) {
    return 0;
  } else {
    qsizetype total = 0;
    for (const auto& item : list) total += item.StringValue().size();
    return total;
  }
}

void DecodeAll(const QByteArray& record, CmdContext& context) {
  const SystemStatus status(record);
  volatile quint32 sink = status.statusWord() + status.sdCardStatus() + status.processesExpected();
  for (qsizetype i = 0; i < 8; ++i) sink = sink + status.moduleMap(i);
  const FrontPanelInfo panel(record);
  for (qsizetype i = 0; i < 12; ++i) sink = sink + panel.pcbIndicators(i);
  sink = sink + panel.lcdData().size() + PlaybackDataMessage(record).playbackName().size();
  sink = sink + LogRecord(record).line().size() + ActiveShowPath(record).size();
  for (const auto& [name, value] : VariablesListMesage(record).Variables()) sink = sink + name.size() + value.size();
  (void)sink;

  if (DecodeContext(record, context)) {
    Check(context.selectBuf.size() == CmdContext::kSelectSize && context.fixtureBuf.size() == CmdContext::kSelectSize &&
          context.maskBuf.size() == CmdContext::kSelectSize && context.stationBuf.size() == CmdContext::kStationSize &&
          context.filterBuf.size() == CmdContext::kSelectSize && context.stackName.size() == 16);
    Check(context.filterStr.size() <= CmdContext::kFilterTextSize);
  }

  if (const auto report = ReadPortStatus(record)) {
    const qsizetype items = std::visit([](const auto& list) { return ItemBytes(list); }, report->items);
    const qsizetype block = std::visit(
        [](const auto& b) -> qsizetype {
          if constexpr (std::is_same_v<std::decay_t<decltype(b)>, std::monostate>) {
            return 0;
          } else {
            return b.StringValue().size();
          }
        },
        report->port);
    Check(16 + block + items <= record.size());
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray message(reinterpret_cast<const char*>(data), qsizetype(size));
  CmdContext context;
  qsizetype total = 0;
  const QList<Record> records = SplitMessage(message);
  Check(records.size() <= kMostRecordsPerMessage);
  for (const Record& record : records) {
    Check(record.bytes.size() >= kHeaderSize);
    Check(qFromBigEndian<quint32>(record.bytes.constData()) == record.code);
    Check(qFromBigEndian<quint32>(record.bytes.constData() + 4) == quint32(record.bytes.size()));
    const qsizetype maximum = MaximumLength(record.code);
    Check(maximum == 0 || record.bytes.size() <= maximum);
    total += record.bytes.size();
    DecodeAll(record.bytes, context);
  }
  Check(total <= message.size());
  DecodeAll(message, context);
  return 0;
}
