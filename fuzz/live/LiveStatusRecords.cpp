// The live channel's status and log records and the variables reply come from the controller:
// each is read within its bounds or not at all, and a log text gives no more lines than the view
// keeps, each no longer than its bound.
#include <QByteArray>
#include <QStringList>
#include <cstdlib>

#include "records/LogRecords.h"
#include "records/StatusReading.h"
#include "records/VariableReply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  if (const auto status = StatusReading::Read(bytes)) {
    if (bytes.size() < 52) std::abort();
    status->Lights();
    status->DebugCaption();
  }
  if (const auto frame = LogRecordFrame::Read(bytes)) {
    if (LogRecordFrame::kHeadSize + frame->text.size() > bytes.size() || frame->cursor.size() > 256) std::abort();
    // A few lines kept, so that the fuzzer's inputs pass the bound; the open line's bytes from the
    // record's unread bytes.
    const qsizetype count = 1 + quint8(bytes[12]) % 64;
    const qsizetype open = quint8(bytes[13]) * 32;
    const LogText shown = LogText::Continue(frame->text, open, count);
    const QStringList lines = shown.text.split(QLatin1Char('\n'));
    if (lines.size() > count + 1) std::abort();
    for (const QString& line : lines)
      if (line.size() > LogText::kMaximumLineLength + 1) std::abort();
  }
  qsizetype texts = 0;
  const VariableReplyRows variables = VariableReply::Read(bytes);
  if (variables.rows.size() > VariableReplyRows::kMaximumRows) std::abort();
  for (const VariableReplyRow& row : variables.rows) {
    if (row.name.size() > VariableReplyRows::kMaximumTextLength + 1) std::abort();
    if (row.value.size() > VariableReplyRows::kMaximumTextLength + 1) std::abort();
    texts += row.name.size() + row.value.size();
  }
  if (texts > bytes.size() * 2) std::abort();
  return 0;
}
