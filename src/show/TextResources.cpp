#include "TextResources.h"

#include "RecordTexts.h"

using RecordImage::Header;
using RecordImage::TailReader;

namespace {
constexpr int kShowInMenu = 2;
constexpr int kMacroDisabled = 3;
constexpr int kGroupMaskBytes = 2;
constexpr int kGroupType = 4;
constexpr int kPortBaud = 2;
constexpr int kPortFormat = 7;
constexpr int kPortRxProtocol = 9;
constexpr int kPortFlags = 10;

constexpr qint64 kEmptyPortBaud = 115200;
}  // namespace

std::shared_ptr<Resource> MacroResource::NewInstance() const { return std::make_shared<MacroResource>(-1); }

QByteArray MacroResource::EncodeImage() const {
  Header header = RecordTexts::NewHeader(kHeaderSize, 'M');
  header.Put<quint8>(kShowInMenu, showInMenu);
  header.Put<quint8>(kMacroDisabled, enabled ? 0 : 1);
  return RecordTexts::Compose(header, {name, action, note});
}

void MacroResource::DecodeImage(const QByteArray& image) {
  const std::optional<Header> header = RecordTexts::OpenHeader(*this, image, kHeaderSize, 'M');
  if (!header) return;
  showInMenu = header->Get<quint8>(kShowInMenu);
  enabled = header->Get<quint8>(kMacroDisabled) == 0;
  TailReader reader(image, kHeaderSize);
  RecordTexts::ReadInto(reader, {&name, &action, &note});
}

std::shared_ptr<Resource> ScriptResource::NewInstance() const { return std::make_shared<ScriptResource>(-1); }

QByteArray ScriptResource::EncodeImage() const {
  Header header = RecordTexts::NewHeader(kHeaderSize, 'S');
  header.Put<quint8>(kShowInMenu, showInMenu);
  return RecordTexts::Compose(header, {name, action});
}

void ScriptResource::DecodeImage(const QByteArray& image) {
  const std::optional<Header> header = RecordTexts::OpenHeader(*this, image, kHeaderSize, 'S');
  if (!header) return;
  showInMenu = header->Get<quint8>(kShowInMenu);
  TailReader reader(image, kHeaderSize);
  RecordTexts::ReadInto(reader, {&name, &action});
}

// Chr(29) separates the phrases of a rule text.
RuleResource::RuleResource() : Resource(-1), ruleStr(QStringLiteral("W:\x1D\x1DT:")) {}

std::shared_ptr<Resource> RuleResource::NewInstance() const { return std::make_shared<RuleResource>(); }

QByteArray RuleResource::EncodeImage() const {
  return RecordTexts::Compose(RecordTexts::NewHeader(kHeaderSize, 'R'), {name, ruleStr, note});
}

void RuleResource::DecodeImage(const QByteArray& image) {
  if (!RecordTexts::OpenHeader(*this, image, kHeaderSize, 'R')) return;
  TailReader reader(image, kHeaderSize);
  RecordTexts::ReadInto(reader, {&name, &ruleStr, &note});
}

std::shared_ptr<Resource> GroupResource::NewInstance() const { return std::make_shared<GroupResource>(-1); }

void GroupResource::setMask(const QByteArray& block) {
  if (block.size() > kMaxMaskBytes) {
    throw RecordLimitException(
        QStringLiteral("A group mask holds at most %1 bytes, not %2.").arg(kMaxMaskBytes).arg(block.size()));
  }
  mMask = block;
}

QByteArray GroupResource::EncodeImage() const {
  Header header = RecordTexts::NewHeader(kHeaderSize, 'G');
  header.Put<quint16>(kGroupMaskBytes, maskBytes());
  header.Put<quint8>(kGroupType, groupType);
  QByteArray image = header.Bytes() + mMask;
  RecordTexts::Append(image, {name, note});
  return image;
}

void GroupResource::DecodeImage(const QByteArray& image) {
  const std::optional<Header> header = RecordTexts::OpenHeader(*this, image, kHeaderSize, 'G');
  if (!header) return;
  groupType = header->Get<quint8>(kGroupType);
  TailReader reader(image, kHeaderSize);
  // A count beyond the image's end gives the bytes that are there.
  setMask(reader.NextBlock(header->Get<quint16>(kGroupMaskBytes)));
  RecordTexts::ReadInto(reader, {&name, &note});
}

std::shared_ptr<Resource> OutputResource::NewInstance() const { return std::make_shared<OutputResource>(-1); }

QByteArray OutputResource::EncodeImage() const {
  return RecordTexts::Compose(RecordTexts::NewHeader(kHeaderSize, 'O'), {name});
}

void OutputResource::DecodeImage(const QByteArray& image) {
  if (!RecordTexts::OpenHeader(*this, image, kHeaderSize, 'O')) return;
  TailReader reader(image, kHeaderSize);
  name = reader.NextText();
}

PortResource::PortResource(qint64 number)
    : Resource(number), name(QStringLiteral("COM") + QString::number(number)), baud(9600) {}

bool PortResource::IsEmpty() const {
  return name.isEmpty() && format == 0 && baud == kEmptyPortBaud && flags == 0 && rxProtocol == 0;
}

std::shared_ptr<Resource> PortResource::NewInstance() const { return std::make_shared<PortResource>(-1); }

QByteArray PortResource::EncodeImage() const {
  Header header = RecordTexts::NewHeader(kHeaderSize, 'P');
  header.Put<quint32>(kPortBaud, quint32(baud));
  header.Put<quint8>(kPortFormat, quint8(format));
  header.Put<quint8>(kPortRxProtocol, quint8(rxProtocol));
  header.Put<quint8>(kPortFlags, quint8(flags));
  return RecordTexts::Compose(header, {name});
}

void PortResource::DecodeImage(const QByteArray& image) {
  const std::optional<Header> header = RecordTexts::OpenHeader(*this, image, kHeaderSize, 'P');
  if (!header) return;
  baud = header->Get<quint32>(kPortBaud);
  format = header->Get<quint8>(kPortFormat);
  rxProtocol = header->Get<quint8>(kPortRxProtocol);
  flags = header->Get<quint8>(kPortFlags);
  TailReader reader(image, kHeaderSize);
  name = reader.NextText();
}
