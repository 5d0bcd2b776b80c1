#include "RunLengthEncoding.h"

#include <algorithm>
#include <cstring>

#include "RuntimeException.h"

void RunLengthEncoding::RLEDecode(QByteArray& destination, const QByteArray& source) {
  const qsizetype sourceSize = source.size();
  const qsizetype destinationSize = destination.size();
  const char* in = source.constData();
  char* out = destination.data();
  qsizetype from = 0;
  qsizetype to = 0;
  while (from < sourceSize) {
    const quint8 control = static_cast<quint8>(in[from++]);
    if (control & 0x80) {
      const qsizetype length = (control & 0x7F) + 1;
      // Copy what both blocks allow, so a failing run leaves the same bytes a byte-wise copy would.
      const qsizetype possible = std::min({length, sourceSize - from, destinationSize - to});
      if (possible > 0) std::memcpy(out + to, in + from, static_cast<size_t>(possible));
      from += possible;
      to += possible;
      if (possible < length) {
        throw OutOfBoundsException(from == sourceSize ? QStringLiteral("Packed data ends inside a literal run")
                                                      : QStringLiteral("Unpacked data does not fit its buffer"));
      }
    } else {
      if (from >= sourceSize) throw OutOfBoundsException(QStringLiteral("Packed data ends before a run's value"));
      const char value = in[from++];
      const qsizetype length = control + 2;
      const qsizetype possible = std::min(length, destinationSize - to);
      if (possible > 0) std::memset(out + to, value, static_cast<size_t>(possible));
      to += possible;
      if (possible < length) throw OutOfBoundsException(QStringLiteral("Unpacked data does not fit its buffer"));
    }
  }
}
