#include "CutText.h"

QString CutText::FromUtf8(QByteArrayView bytes, qsizetype maximumBytes) {
  if (bytes.size() <= maximumBytes) return QString::fromUtf8(bytes);
  qsizetype cut = maximumBytes;
  while (cut > 0 && (quint8(bytes[cut]) & 0xC0) == 0x80) --cut;
  return QString::fromUtf8(bytes.first(cut)) + kEllipsis;
}
