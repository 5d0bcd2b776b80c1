#include "LogRecords.h"

#include <QtEndian>
#include <algorithm>

#include "CutText.h"
#include "model/ActionTalvic.h"

std::optional<LogRecordFrame> LogRecordFrame::Read(const QByteArray& record) {
  if (record.size() < kHeadSize) return std::nullopt;
  const quint32 length = qFromBigEndian<quint32>(record.constData() + 4);
  if (length < quint32(kHeadSize) || length > quint64(record.size())) return std::nullopt;
  LogRecordFrame frame;
  frame.session = qFromBigEndian<quint32>(record.constData() + 8);
  frame.cursor = record.mid(16, 256);
  frame.text = record.mid(kHeadSize, qsizetype(length) - kHeadSize);
  return frame;
}

namespace {
// Where the last `count` lines of the text begin (a final line feed ends the last line): 0 when it
// holds no more.
template <typename View, typename Char>
qsizetype LogLinesStart(View text, qsizetype count, Char feed) {
  qsizetype from = text.size() - 1;
  if (from >= 0 && text[from] == feed) --from;
  // From line break to line break, not character by character: a line may be megabytes long.
  for (qsizetype lines = 0; from >= 0; --from) {
    from = text.lastIndexOf(feed, from);
    if (from < 0 || ++lines == count) break;
  }
  return from + 1;
}
}  // namespace

qsizetype LogText::LinesStart(QStringView text, qsizetype count) { return LogLinesStart(text, count, u'\n'); }

LogText LogText::LastLines(QByteArrayView text, qsizetype count) { return Continue(text, 0, count); }

LogText LogText::Continue(QByteArrayView text, qsizetype openLineBytes, qsizetype count) {
  // Only the lines the view can hold are cut and converted, however many the text has.
  const qsizetype start = LogLinesStart(text, count, '\n');
  LogText shown;
  shown.earlierLeftOut = start > 0;
  qsizetype& open = shown.openLineBytes;
  // The line left open before is among those left out.
  open = start > 0 ? 0 : openLineBytes;
  for (qsizetype from = start; from < text.size();) {
    const qsizetype end = text.indexOf('\n', from);
    const qsizetype stop = end < 0 ? text.size() : end;
    const qsizetype room = std::max<qsizetype>(kMaximumLineLength - open, 0);
    const QByteArrayView line = text.sliced(from, stop - from);
    // A line already cut in an earlier piece adds nothing more.
    if (room > 0 || line.isEmpty()) {
      shown.text += CutText::FromUtf8(line, room);
    }
    if (line.size() > room) shown.shortened = true;
    open = end < 0 ? open + line.size() : 0;
    if (end >= 0) shown.text += QLatin1Char('\n');
    from = stop + (end < 0 ? 0 : 1);
  }
  return shown;
}

std::optional<QString> LogCommands::AddText(const QString& text) {
  if (text.isEmpty() || text.size() > kMaximumTextLength) return std::nullopt;
  const std::optional<QString> quoted = ActionTalvic::Quoted(text);
  if (!quoted) return std::nullopt;
  return QStringLiteral("LOG ") + *quoted;
}

QString LogCommands::Mark() { return QStringLiteral("LOG \"") + QString(48, QLatin1Char('-')) + QLatin1Char('"'); }
