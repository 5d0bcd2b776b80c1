#include "LogRecords.h"

#include <QtEndian>

#include "model/ActionTalvic.h"

std::optional<LogRecordFrame> LogRecordFrame::Read(const QByteArray& record) {
  if (record.size() < kHeadSize) return std::nullopt;
  const quint32 length = qFromBigEndian<quint32>(record.constData() + 4);
  if (length < quint32(kHeadSize) || length > quint64(record.size())) return std::nullopt;
  LogRecordFrame frame;
  frame.session = qFromBigEndian<quint32>(record.constData() + 8);
  frame.cursor = record.mid(16, 256);
  frame.record = record;
  frame.textLength = qsizetype(length) - kHeadSize;
  return frame;
}

std::optional<QString> LogCommands::AddText(const QString& text) {
  if (text.isEmpty() || text.size() > kMaximumTextLength) return std::nullopt;
  const std::optional<QString> quoted = ActionTalvic::Quoted(text);
  if (!quoted) return std::nullopt;
  return QStringLiteral("LOG ") + *quoted;
}

QString LogCommands::Mark() { return QStringLiteral("LOG \"") + QString(48, QLatin1Char('-')) + QLatin1Char('"'); }
