#pragma once
// The packets of a TFTP write (RFC 1350) in octet mode: what the client sends and what it reads
// back. Every number is unsigned 16-bit, big-endian.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace TFTPPackets {
enum Opcode : quint16 { kReadRequest = 1, kWriteRequest = 2, kData = 3, kAck = 4, kError = 5 };
// The error code a peer gets for a packet from a port that is not its transfer's.
constexpr quint16 kErrorUnknownTransfer = 5;
constexpr qsizetype kBlockBytes = 512;
// Block numbers run from 1 to 65535; one more would wrap to 0 and be taken for an earlier block.
constexpr qint64 kMaxBlocks = 65535;

// Opcode 2, the file name, a 0 byte, "octet", a 0 byte.
QByteArray WriteRequest(QByteArrayView fileName);
// Opcode 3, the block number, 0 to 512 bytes of the file.
QByteArray Data(quint16 block, QByteArrayView bytes);
// Opcode 5, the error code, the message, a 0 byte.
QByteArray Error(quint16 code, QByteArrayView message);

// The number of data blocks a file of `size` bytes takes: every full block and one shorter (maybe
// empty) block that ends it.
qint64 BlockCount(qint64 size);

// A packet a writing client receives.
struct Reply {
  quint16 opcode = 0;
  // Acknowledgement: the block number; error: the error code; other opcodes: the two bytes after
  // the opcode.
  quint16 number = 0;
  // Error: the message, the bytes up to the first 0 byte or the end, read as UTF-8.
  QString message;
};
// Nothing for a datagram too short to hold an opcode and its number (under 4 bytes); bytes after
// an acknowledgement's block number are ignored.
std::optional<Reply> Read(QByteArrayView datagram);
}  // namespace TFTPPackets
