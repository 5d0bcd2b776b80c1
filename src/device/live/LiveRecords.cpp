#include "live/LiveRecords.h"

#include "DebugExtensions.h"
#include "RunLengthEncoding.h"

namespace LiveRecords {

QString CodeText(quint32 code) {
  QString text;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const char c = char((code >> shift) & 0xFF);
    text += (c >= 0x20 && c < 0x7F) ? QChar::fromLatin1(c) : QChar(u'?');
  }
  return text;
}

qsizetype MaximumLength(quint32 code) {
  switch (code) {
    case kSTAT:
      return SystemStatus::kSize;
    case kFPIN:
      return FrontPanelInfo::kSize;
    case kSHOW:
      return ShowInfo::kSize;
    case kSRDA:
      return StreamRecordData::kSize;
    case kVARL:
      return VariablesListMesage::kSize;
    case kPLAD:
      return PlaybackDataMessage::kSize;
    case kLOGR:
      // The position marker, then the new log text up to the record's own length.
      return 0;
    case kPSUS:
      return kHeaderSize;
    default:
      return 0;
  }
}

QList<Record> SplitMessage(const QByteArray& message) {
  QList<Record> records;
  qsizetype position = 0;
  for (qsizetype cut = 0; message.size() - position >= kHeaderSize; ++cut) {
    if (cut == kMostRecordsPerMessage) {
      DebugExtensions::Log(QStringLiteral("Live message holds more than %1 records: its last %2 bytes are dropped")
                               .arg(kMostRecordsPerMessage)
                               .arg(message.size() - position));
      break;
    }
    const quint32 code = qFromBigEndian<quint32>(message.constData() + position);
    const quint32 length = qFromBigEndian<quint32>(message.constData() + position + 4);
    if (length < kHeaderSize) {
      DebugExtensions::Log(
          QStringLiteral("Live record %1 shorter than its header (%2)").arg(CodeText(code)).arg(length));
      break;
    }
    if (length > message.size() - position) {
      DebugExtensions::Log(QStringLiteral("Live record %1 of %2 bytes cut short at %3")
                               .arg(CodeText(code))
                               .arg(length)
                               .arg(message.size() - position));
      break;
    }
    const qsizetype maximum = MaximumLength(code);
    if (maximum > 0 && length > maximum) {
      DebugExtensions::Log(QStringLiteral("Live record %1 of %2 bytes dropped: longer than %3")
                               .arg(CodeText(code))
                               .arg(length)
                               .arg(maximum));
    } else {
      records.append({code, message.mid(position, length)});
    }
    position += length;
  }
  return records;
}

bool DecodeContext(const QByteArray& record, CmdContext& context) {
  if (record.size() < ContextData::kSize) {
    DebugExtensions::Log(
        QStringLiteral("Context record of %1 bytes dropped: shorter than its fixed part").arg(record.size()));
    return false;
  }
  const ContextData data(record);
  context.playback = quint8(data.playbackNumber() - 1);
  context.targetType = data.targetType();
  context.liveIndex = data.liveIndex();
  context.contextFlag = data.contextFlags() & 1;
  for (qsizetype i = 0; i < 4; ++i) context.fadeTimes[size_t(i)] = data.fadeTimes(i);
  context.page = data.page();
  context.stationAt = data.stationSuffix();
  context.stackName = data.stackName();
  context.zoneName = data.zoneName();

  QByteArray* const buffers[] = {&context.selectBuf, &context.fixtureBuf, &context.maskBuf, &context.stationBuf,
                                 &context.filterBuf};
  const qsizetype sizes[] = {CmdContext::kSelectSize, CmdContext::kSelectSize, CmdContext::kSelectSize,
                             CmdContext::kStationSize, CmdContext::kSelectSize};
  qsizetype position = ContextData::kSize;
  for (size_t i = 0; i < std::size(buffers); ++i) {
    if (record.size() - position < 2) {
      context.filterStr.clear();
      return true;
    }
    const qsizetype count = qFromBigEndian<quint16>(record.constData() + position);
    if (record.size() - position - 2 < count) {
      DebugExtensions::Log(QStringLiteral("Context record: packed buffer %1 reaches beyond the record").arg(i + 1));
      context.filterStr.clear();
      return true;
    }
    QByteArray block(sizes[i], '\0');
    try {
      RunLengthEncoding::RLEDecode(block, record.mid(position + 2, count));
      *buffers[i] = block;
    } catch (const OutOfBoundsException& e) {
      DebugExtensions::Log(QStringLiteral("Context record: packed buffer %1 dropped: %2").arg(i + 1).arg(e.Message()));
    }
    position += count + 2;
  }
  const QByteArray rest = record.mid(position);
  const qsizetype end = rest.indexOf('\0');
  context.filterStr = (end < 0 ? rest : rest.left(end)).left(CmdContext::kFilterTextSize);
  return true;
}

QString ActiveShowPath(const QByteArray& record) {
  static const QString kCardPrefix = QStringLiteral("/mnt/card/");
  QString path = ShowInfo(record).showPath();
  if (path.startsWith(kCardPrefix, Qt::CaseInsensitive)) path.remove(0, kCardPrefix.size());
  return path;
}

QList<QPair<QString, QString>> VariablesListMesage::Variables() const {
  QList<QPair<QString, QString>> variables;
  const qsizetype end = std::min<qsizetype>(length(), kSize);
  qsizetype position = 12;
  auto next = [&](QString& text) {
    if (position >= end) return false;
    const char* start = StringValue().constData() + position;
    const qsizetype available = end - position;
    const void* zero = std::memchr(start, 0, size_t(available));
    const qsizetype width = zero ? static_cast<const char*>(zero) - start : available;
    text = QString::fromUtf8(start, width);
    position += width + 1;
    return true;
  };
  QString name;
  QString value;
  while (next(name) && next(value)) variables.append({name, value});
  return variables;
}

quint32 SubscriptionFlag(quint32 messageID) {
  switch (messageID) {
    case kCTXD:
      return 0x10;
    case kFPIN:
      return 0x80;
    case kCULC:
      return 0x100;
    case kMALC:
      return 0x200;
    case kGRLC:
      return 0x400;
    case kVARC:
      return 0x800;
    case kPREC:
      return 0x1000;
    case kTRGC:
      return 0x2000;
    case kTMLC:
      return 0x4000;
    case kSRDA:
      return 0x100000;
    case kFBUF:
      return 0x800000;
    case kVARL:
      return 0x8000000;
    default:
      return 0;
  }
}

namespace {
QByteArray Header(quint32 code, quint32 length) {
  QByteArray bytes(kHeaderSize, '\0');
  qToBigEndian<quint32>(code, bytes.data());
  qToBigEndian<quint32>(length, bytes.data() + 4);
  return bytes;
}
}  // namespace

QByteArray SubscriptionList(const QList<SubscriptionEntry>& entries) {
  QByteArray bytes = Header(kSUBL, quint32(12 + 8 * entries.size()));
  bytes.append(2, '\0');
  bytes.append(char(entries.size() >> 8)).append(char(entries.size()));
  for (const SubscriptionEntry& entry : entries) {
    const char item[8] = {char(entry.kind), 0, 0, 0, char(entry.number), 0, 0, 0};
    bytes.append(item, 8);
  }
  return bytes;
}

QByteArray UnaryMessage(quint32 code) { return Header(code, kHeaderSize); }

QByteArray LogRequest(const QByteArray& text) { return Header(kRLOG, quint32(kHeaderSize + text.size())) + text; }

QByteArray ExecuteTalvicMessage(const QByteArray& text, qint64 context, bool flag) {
  QByteArray bytes = Header(kEXCS, quint32(20 + text.size()));
  bytes.resize(20, '\0');
  qToBigEndian<quint16>(quint16(context), bytes.data() + 8);
  bytes[13] = flag ? 1 : 0;
  return bytes + text;
}

}  // namespace LiveRecords
