#pragma once
// Six small records, each a fixed header (kind letter, version "1", a few little-endian fields)
// followed by UTF-8 texts ended by a zero byte: macros, scripts, global rules, channel or fixture
// groups, a station's output names and a station's serial port settings.
//
// `name` is the display name kept inside the file, not the file-name override resName. An encoder
// raises RecordLimitException for a text with a zero character, which the format cannot carry.
#include <QByteArray>
#include <QString>

#include "Resource.h"

// "12.macro": "M" "1", 16-byte header; name, commands, note.
class MacroResource : public Resource {
 public:
  static constexpr int kHeaderSize = 16;
  using Resource::Resource;

  QString FileExtension() const override { return QStringLiteral(".macro"); }
  std::shared_ptr<Resource> NewInstance() const override;

  QString name;
  QString action;  // Talvic commands
  QString note;
  bool enabled = false;
  quint8 showInMenu = 0;  // 1 when listed in the controller's LCD menu

 protected:
  QByteArray EncodeImage() const override;
  void DecodeImage(const QByteArray& image) override;
};

// "12.script": "S" "1", 16-byte header; name, commands.
class ScriptResource : public Resource {
 public:
  static constexpr int kHeaderSize = 16;
  using Resource::Resource;

  QString FileExtension() const override { return QStringLiteral(".script"); }
  std::shared_ptr<Resource> NewInstance() const override;

  QString name;
  QString action;
  quint8 showInMenu = 0;

 protected:
  QByteArray EncodeImage() const override;
  void DecodeImage(const QByteArray& image) override;
};

// "12.rule": "R" "1", 32-byte header without fields; name, rule, note.
class RuleResource : public Resource {
 public:
  static constexpr int kHeaderSize = 32;
  using Resource::Resource;
  // Number -1 and a rule with an empty whenever phrase, no conditions and one empty action.
  RuleResource();

  QString FileExtension() const override { return QStringLiteral(".rule"); }
  std::shared_ptr<Resource> NewInstance() const override;

  QString name;
  QString ruleStr;
  QString note;

 protected:
  QByteArray EncodeImage() const override;
  void DecodeImage(const QByteArray& image) override;
};

// "12.group": "G" "1", 16-byte header with the mask's length and the member kind, then the mask
// bytes; name, note. Pages use the same kind letter and version; the extension tells them apart.
class GroupResource : public Resource {
 public:
  static constexpr int kHeaderSize = 16;
  // The header counts the mask's bytes in 16 bits.
  static constexpr qsizetype kMaxMaskBytes = 0xFFFF;
  using Resource::Resource;

  QString FileExtension() const override { return QStringLiteral(".group"); }
  std::shared_ptr<Resource> NewInstance() const override;

  // The member mask, member n at bit 0x80 >> ((n-1) % 8) of byte (n-1) / 8, kept as it is; empty
  // when none was set.
  QByteArray mask() const { return mMask; }
  // Replaces the mask. One longer than kMaxMaskBytes raises RecordLimitException and changes
  // nothing.
  void setMask(const QByteArray& block);
  // The number of bytes in the mask.
  quint16 maskBytes() const { return quint16(mMask.size()); }

  QString name;
  QString note;
  quint8 groupType = 0;  // 0 channels, 1 fixtures

 protected:
  QByteArray EncodeImage() const override;
  void DecodeImage(const QByteArray& image) override;

 private:
  QByteArray mMask;
};

// "3.output": "O" "1", 32-byte header without fields; name.
class OutputResource : public Resource {
 public:
  static constexpr int kHeaderSize = 32;
  using Resource::Resource;

  QString FileExtension() const override { return QStringLiteral(".output"); }
  // True when the output has no name.
  bool IsEmpty() const override { return name.isEmpty(); }
  std::shared_ptr<Resource> NewInstance() const override;

  QString name;

 protected:
  QByteArray EncodeImage() const override;
  void DecodeImage(const QByteArray& image) override;
};

// "2.port": "P" "1", 32-byte header with the bit rate, character format, receive protocol and
// flags; name.
class PortResource : public Resource {
 public:
  static constexpr int kHeaderSize = 32;
  // Named "COM" and the number, 9600 bits per second, format 8-N-1.
  explicit PortResource(qint64 number);

  QString FileExtension() const override { return QStringLiteral(".port"); }
  // True for no name, 115200 bits per second and every other setting 0.
  bool IsEmpty() const override;
  // Made with the number -1, so named "COM-1" until it is filled.
  std::shared_ptr<Resource> NewInstance() const override;

  QString name;
  qint64 baud = 0;        // bits per second; stored as 32 bits
  qint64 format = 0;      // 0 8-N-1 ... 12 9-N-1; stored as 8 bits
  qint64 rxProtocol = 0;  // 0 none, 1 bracketed Talvic, 2 Talvic lines, 3 hub protocol, 4 plugins; 8 bits
  qint64 flags = 0;       // bit 0 echo, bit 1 reply with the result; 8 bits

 protected:
  QByteArray EncodeImage() const override;
  void DecodeImage(const QByteArray& image) override;
};
