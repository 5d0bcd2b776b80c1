// The live channel's status and log records and the variables reply come from the controller:
// each is read within its bounds or not at all, and a log text gives no more lines than the view
// keeps, each no longer than its bound, the same read whole or a few bytes a step.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdlib>

#include "records/LogRecords.h"
#include "records/LogTextReader.h"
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
    if (LogRecordFrame::kHeadSize + frame->textLength > bytes.size() || frame->cursor.size() > 256) std::abort();
    // A few lines kept, so that the fuzzer's inputs pass the bound; a line left open before the
    // record, of as many bytes as the record's unread bytes say.
    const qsizetype count = 1 + quint8(bytes[12]) % 64;
    const QByteArray open(quint8(bytes[13]) * 32, 'o');
    LogTextReader whole(count);
    whole.Add(open);
    whole.Add(frame->record, LogRecordFrame::kHeadSize, frame->textLength);
    const LogTextReader::Piece shown = whole.Rest();
    const QStringList lines = shown.text.split(QLatin1Char('\n'));
    if (lines.size() > count + 1) std::abort();
    for (const QString& line : lines)
      if (line.size() > LogTextReader::kMaximumLineLength + 1) std::abort();
    // Read in steps as small as the record's unread bytes say, the text is the same, and no step
    // takes more than its budgets (but for one character: up to three bytes more).
    const qsizetype budget = 1 + quint8(bytes[14]) % 16;
    LogTextReader stepped(count);
    stepped.Add(open);
    stepped.Add(frame->record, LogRecordFrame::kHeadSize, frame->textLength);
    QString text;
    while (!stepped.AtEnd()) {
      const qint64 before = stepped.bytesLooked();
      const LogTextReader::Piece piece = stepped.Step(budget, budget);
      const qint64 looked = stepped.bytesLooked() - before;
      if (looked == 0 || looked > budget + 3 || piece.text.size() > budget + 3) std::abort();
      if (piece.replaces) text.clear();
      text += piece.text;
    }
    if (text != shown.text) std::abort();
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
