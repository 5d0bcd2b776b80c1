// The live channel's status and log records and the variables reply come from the controller:
// each is read within its bounds or not at all.
#include <QByteArray>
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
