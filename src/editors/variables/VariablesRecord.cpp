#include "VariablesRecord.h"

#include <QtEndian>

namespace VariablesRecord {

std::optional<QList<LiveVariable>> Read(const QByteArray& record) {
  if (record.size() < kHeaderSize) return std::nullopt;
  const quint32 length = qFromBigEndian<quint32>(record.constData() + 4);
  if (length < quint32(kHeaderSize) || length > quint32(record.size())) return std::nullopt;
  return ReadList(record.mid(kHeaderSize, qsizetype(length) - kHeaderSize));
}

QList<LiveVariable> ReadList(const QByteArray& list) {
  QList<LiveVariable> variables;
  bool nonVolatile = false;
  qsizetype at = 0;
  while (at < list.size()) {
    const qsizetype nameEnd = list.indexOf('\0', at);
    if (nameEnd < 0 || nameEnd == at) break;
    const qsizetype valueEnd = list.indexOf('\0', nameEnd + 1);
    if (valueEnd < 0) break;
    const QByteArray name = list.mid(at, nameEnd - at);
    const QByteArray value = list.mid(nameEnd + 1, valueEnd - nameEnd - 1);
    at = (valueEnd + 1 + 3) & ~qsizetype(3);
    if (name == "*" && value == "*") {
      nonVolatile = true;
      continue;
    }
    variables.append({QString::fromUtf8(name), QString::fromUtf8(value), nonVolatile});
  }
  return variables;
}

}  // namespace VariablesRecord
