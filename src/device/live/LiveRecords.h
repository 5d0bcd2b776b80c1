#pragma once
// The binary records of a controller's live channel, both directions, and the binary reply of the
// CPU information request.
//
// A record is an 8-byte header (four-letter code, first letter in the most significant byte, and
// the length of the whole record), then a payload whose layout is fixed per code; numbers are
// big-endian unless a structure says otherwise. A structure object keeps the record's bytes in
// wire order, exactly its own size: bytes a short record did not bring read as zero, so no field
// is ever read from outside the record. Bytes the program does not interpret travel unchanged.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QtEndian>
#include <QtGlobal>
#include <array>
#include <cstring>

#include "RuntimeException.h"

namespace LiveRecords {

// The 32-bit code of a four-letter record or feature name.
constexpr quint32 CodeOf(const char (&name)[5]) {
  return (quint32(quint8(name[0])) << 24) | (quint32(quint8(name[1])) << 16) | (quint32(quint8(name[2])) << 8) |
         quint32(quint8(name[3]));
}
// The code as four characters, non-printing bytes as "?" (for log lines).
QString CodeText(quint32 code);

inline constexpr quint32 kSTAT = CodeOf("STAT");
inline constexpr quint32 kFPIN = CodeOf("FPIN");
inline constexpr quint32 kFBUF = CodeOf("FBUF");
inline constexpr quint32 kCTXD = CodeOf("CTXD");
inline constexpr quint32 kSHOW = CodeOf("SHOW");
inline constexpr quint32 kSRDA = CodeOf("SRDA");
inline constexpr quint32 kVARL = CodeOf("VARL");
inline constexpr quint32 kCULC = CodeOf("CULC");
inline constexpr quint32 kPREC = CodeOf("PREC");
inline constexpr quint32 kGRLC = CodeOf("GRLC");
inline constexpr quint32 kMALC = CodeOf("MALC");
inline constexpr quint32 kTMLC = CodeOf("TMLC");
inline constexpr quint32 kTRGC = CodeOf("TRGC");
inline constexpr quint32 kVARC = CodeOf("VARC");
inline constexpr quint32 kPLAD = CodeOf("PLAD");
inline constexpr quint32 kMODD = CodeOf("MODD");
inline constexpr quint32 kLOGR = CodeOf("LOGR");
inline constexpr quint32 kPSUS = CodeOf("PSUS");
inline constexpr quint32 kGSUB = CodeOf("GSUB");
inline constexpr quint32 kSUBL = CodeOf("SUBL");
inline constexpr quint32 kPRSM = CodeOf("PRSM");
inline constexpr quint32 kEXCS = CodeOf("EXCS");
inline constexpr quint32 kFPEV = CodeOf("FPEV");
inline constexpr quint32 kRLOG = CodeOf("RLOG");

// Data ids under which observers subscribe to one playback's or one module's records.
inline constexpr quint32 kPlaybackDataID = 0x03000000;
inline constexpr quint32 kModuleDataID = 0x04000000;

inline constexpr qsizetype kHeaderSize = 8;

// The longest record of a code the program accepts: the structure's size for the fixed records,
// the stated maximum for VARL, else unbounded (0) apart from the message that carries it (LOGR
// too: its text follows the fixed part).
qsizetype MaximumLength(quint32 code);

// One record cut from a message: its code and its bytes, header included, in wire order.
struct Record {
  quint32 code = 0;
  QByteArray bytes;
};

// The most records one message may carry: a controller sends one per subscribed playback or
// module and a few of its own, a few hundred at most. A message of tiny records would otherwise
// make every observer read a million of them in one turn.
inline constexpr qsizetype kMostRecordsPerMessage = 1024;

// Cuts one live message into its records, in order. A record whose length is below the header's
// or beyond the bytes that arrived ends the message (nothing after it can be framed); one longer
// than its code's maximum is skipped; the records after the first kMostRecordsPerMessage
// (skipped ones counted) are not cut at all. Each is logged; none is returned.
QList<Record> SplitMessage(const QByteArray& message);

// Fixed-size structure over wire bytes; Endian is the byte order of its multi-byte fields.
template <qsizetype Size, QSysInfo::Endian Endian>
class FixedRecord {
 public:
  static constexpr qsizetype kSize = Size;

  FixedRecord() : mBytes(Size, '\0') {}
  // The first kSize bytes of the record (all of a shorter one; the rest stay zero).
  explicit FixedRecord(QByteArrayView bytes) : mBytes(Size, '\0') {
    // An empty record has no data pointer at all: nothing is copied.
    if (!bytes.isEmpty()) std::memcpy(mBytes.data(), bytes.data(), size_t(std::min(Size, bytes.size())));
  }
  // The structure's bytes in wire order.
  const QByteArray& StringValue() const { return mBytes; }

 protected:
  quint8 U8(qsizetype offset) const { return quint8(mBytes[offset]); }
  quint16 U16(qsizetype offset) const { return Read<quint16>(offset); }
  quint32 U32(qsizetype offset) const { return Read<quint32>(offset); }
  float F32(qsizetype offset) const {
    const quint32 bits = U32(offset);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  QByteArray Bytes(qsizetype offset, qsizetype width) const { return mBytes.mid(offset, width); }
  // The field's text up to its first zero byte.
  QByteArray Text(qsizetype offset, qsizetype width) const {
    const QByteArray field = Bytes(offset, width);
    const qsizetype end = field.indexOf('\0');
    return end < 0 ? field : field.left(end);
  }
  // An indexed byte of an array field; an index outside it raises OutOfBoundsException.
  quint8 Indexed(qsizetype offset, qsizetype count, qsizetype index) const {
    if (index < 0 || index >= count) throw OutOfBoundsException(QStringLiteral("Index %1 out of bounds").arg(index));
    return U8(offset + index);
  }
  void SetU8(qsizetype offset, quint8 value) { mBytes[offset] = char(value); }
  void SetU16(qsizetype offset, quint16 value) { Write(offset, value); }
  void SetU32(qsizetype offset, quint32 value) { Write(offset, value); }

 private:
  template <typename T>
  T Read(qsizetype offset) const {
    return Endian == QSysInfo::BigEndian ? qFromBigEndian<T>(mBytes.constData() + offset)
                                         : qFromLittleEndian<T>(mBytes.constData() + offset);
  }
  template <typename T>
  void Write(qsizetype offset, T value) {
    if constexpr (Endian == QSysInfo::BigEndian) {
      qToBigEndian<T>(value, mBytes.data() + offset);
    } else {
      qToLittleEndian<T>(value, mBytes.data() + offset);
    }
  }

  QByteArray mBytes;
};

// The 8-byte header every live record starts with.
template <qsizetype Size>
class LiveRecord : public FixedRecord<Size, QSysInfo::BigEndian> {
 public:
  using FixedRecord<Size, QSysInfo::BigEndian>::FixedRecord;
  quint32 code() const { return this->U32(0); }
  quint32 length() const { return this->U32(4); }

 protected:
  void SetHeader(quint32 code, quint32 length) {
    this->SetU32(0, code);
    this->SetU32(4, length);
  }
};

// STAT.
class SystemStatus : public LiveRecord<52> {
 public:
  using LiveRecord::LiveRecord;
  quint16 statusWord() const { return U16(12); }
  quint16 debugFlags() const { return U16(14); }
  quint16 logRevision() const { return U16(16); }
  quint16 logCount() const { return U16(18); }
  quint32 processesRunning() const { return U32(20); }
  quint32 processesExpected() const { return U32(24); }
  quint8 sdCardStatus() const { return U8(28); }
  // Module id in slot index (0-7); 0xFF: empty slot.
  quint8 moduleMap(qsizetype index) const { return Indexed(32, 8, index); }
};

// FPIN.
class FrontPanelInfo : public LiveRecord<140> {
 public:
  using LiveRecord::LiveRecord;
  quint8 pcbIndicators(qsizetype index) const { return Indexed(8, 12, index); }
  QByteArray lcdData() const { return Bytes(48, 80); }
  quint8 backlight() const { return U8(128); }
  quint8 indicatorCount() const { return U8(129); }
};

// The fixed part of a CTXD record; the packed buffers follow it.
class ContextData : public LiveRecord<68> {
 public:
  using LiveRecord::LiveRecord;
  quint8 playbackNumber() const { return U8(10); }
  quint8 targetType() const { return U8(11); }
  quint8 liveIndex() const { return U8(12); }
  quint8 contextFlags() const { return U8(13); }
  qint16 page() const { return qint16(U16(14)); }
  qint16 stationSuffix() const { return qint16(U16(16)); }
  // Up time, up delay, down time, down delay.
  float fadeTimes(qsizetype index) const {
    Indexed(20, 4, index);
    return F32(20 + 4 * index);
  }
  QByteArray stackName() const { return Bytes(36, 16); }
  QByteArray zoneName() const { return Bytes(52, 16); }
};

// The controller's command-line context as the CTXD records rebuild it (in memory only).
struct CmdContext {
  static constexpr qsizetype kSelectSize = 2048;
  static constexpr qsizetype kStationSize = 128;
  static constexpr qsizetype kFilterTextSize = 16;

  quint8 playback = 0;
  quint8 targetType = 0;
  quint8 contextFlag = 0;
  quint8 liveIndex = 0;
  std::array<float, 4> fadeTimes{};
  qint16 page = 0;
  qint16 stationAt = 0;
  QByteArray stackName = QByteArray(16, '\0');
  QByteArray zoneName = QByteArray(16, '\0');
  QByteArray selectBuf = QByteArray(kSelectSize, '\0');
  QByteArray fixtureBuf = QByteArray(kSelectSize, '\0');
  QByteArray maskBuf = QByteArray(kSelectSize, '\0');
  QByteArray stationBuf = QByteArray(kStationSize, '\0');
  QByteArray filterBuf = QByteArray(kSelectSize, '\0');
  QByteArray filterStr;
};

// Rebuilds context from a CTXD record. A record shorter than its fixed part is refused (false,
// logged, context unchanged). A packed buffer that reaches beyond the record keeps its former
// content, as do the ones after it, and the filter text becomes empty; a buffer whose data unpacks
// beyond its size keeps its former content.
bool DecodeContext(const QByteArray& record, CmdContext& context);

// SHOW.
class ShowInfo : public LiveRecord<332> {
 public:
  using LiveRecord::LiveRecord;
  QString showPath() const { return QString::fromUtf8(Text(76, 256)); }
};
// The running show's path from a SHOW record, without the memory card's "/mnt/card/" prefix.
QString ActiveShowPath(const QByteArray& record);

// SRDA: cached and passed on, not interpreted.
class StreamRecordData : public LiveRecord<20> {
 public:
  using LiveRecord::LiveRecord;
};

// VARL: pairs of zero-terminated texts (name, value) from byte 12 to the record's end.
class VariablesListMesage : public LiveRecord<8208> {
 public:
  using LiveRecord::LiveRecord;
  // The variables the record holds, within both its length and this structure; an unpaired
  // trailing name is left out.
  QList<QPair<QString, QString>> Variables() const;
};

// PLAD.
class PlaybackDataMessage : public LiveRecord<192> {
 public:
  using LiveRecord::LiveRecord;
  quint8 playbackNumber() const { return U8(8); }
  quint8 playbackFlags() const { return U8(9); }
  quint8 mode() const { return U8(10); }
  QByteArray stackName() const { return Bytes(80, 16); }
  QString playbackName() const { return QString::fromUtf8(Text(160, 32)); }
};

// LOGR.
class LogRecord : public LiveRecord<272> {
 public:
  using LiveRecord::LiveRecord;
  QString line() const { return QString::fromUtf8(Text(16, 256)); }
};

// GSUB.
class GeneralSubscriptionRequest : public LiveRecord<24> {
 public:
  static constexpr quint32 kAlwaysSet = 0x400040;
  // A request with the given flags (the always-set bits are added).
  explicit GeneralSubscriptionRequest(quint32 flags = 0) {
    SetHeader(kGSUB, kSize);
    SetU32(8, flags | kAlwaysSet);
    SetU16(16, 1);
  }
  quint32 flags() const { return U32(8); }
  // Zero code: "nothing sent yet", so the next request differs.
  void ClearCode() { SetU32(0, 0); }
};
// The GSUB flag bit of a subscribed id; 0 for ids that add none.
quint32 SubscriptionFlag(quint32 messageID);

// One SUBL entry: kind 3 a playback, 13 an I/O module.
struct SubscriptionEntry {
  static constexpr quint8 kPlayback = 3;
  static constexpr quint8 kModule = 13;
  quint8 kind = 0;
  quint8 number = 0;
};
inline SubscriptionEntry PlaybackSubscription(quint8 number) { return {SubscriptionEntry::kPlayback, number}; }
inline SubscriptionEntry ModuleSubscription(quint8 number) { return {SubscriptionEntry::kModule, number}; }
// A whole SUBL record.
QByteArray SubscriptionList(const QList<SubscriptionEntry>& entries);

// A header-only record (PRSM).
QByteArray UnaryMessage(quint32 code);
// RLOG: the header with the length 8 + n, then the text's n bytes.
QByteArray LogRequest(const QByteArray& text);
// EXCS: context's low 16 bits at byte 8, flag at byte 13, then the text without terminator.
QByteArray ExecuteTalvicMessage(const QByteArray& text, qint64 context, bool flag);

// FPEV.
class FrontPanelEventMessage : public LiveRecord<16> {
 public:
  FrontPanelEventMessage(qint16 eventCode, qint16 x, qint16 y) {
    SetHeader(kFPEV, kSize);
    SetU16(8, quint16(eventCode));
    SetU16(10, quint16(x));
    SetU16(12, quint16(y));
  }
};

// The reply body of "/get.cgi?req=cpu" (no header, little-endian).
class CPUInfo : public FixedRecord<144, QSysInfo::LittleEndian> {
 public:
  using FixedRecord::FixedRecord;
  quint32 uptime() const { return U32(0); }
  // Load averages in units of 1/65536 (index 0-2).
  quint32 loads(qsizetype index) const {
    Indexed(4, 3, index);
    return U32(4 + 4 * index);
  }
  quint32 totalRam() const { return U32(16); }
  quint32 freeRam() const { return U32(20); }
  quint32 sharedRam() const { return U32(24); }
  quint32 bufferRam() const { return U32(28); }
  quint32 totalSwap() const { return U32(32); }
  quint32 freeSwap() const { return U32(36); }
  quint16 processCount() const { return U16(40); }
  quint32 totalHigh() const { return U32(44); }
  quint32 freeHigh() const { return U32(48); }
  quint32 memoryUnit() const { return U32(52); }
  quint32 memoryValue() const { return U32(60); }
  quint32 cpuTemperature() const { return U32(64); }
  quint16 coreCount() const { return U16(68); }
  quint16 cpuClock() const { return U16(70); }
  quint16 secondClock() const { return U16(72); }
  QByteArray iopFirmware() const { return Text(76, 16); }
  quint16 infoValue() const { return U16(92); }
  quint8 cpuType() const { return U8(94); }
  QByteArray webLibVersion() const { return Text(96, 16); }
  QByteArray coreVersion() const { return Text(112, 32); }
};

}  // namespace LiveRecords
