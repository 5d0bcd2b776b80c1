#include "PageResource.h"

#include "RecordTexts.h"

namespace {
constexpr int kPin = 8;
constexpr int kTextFlags = 30;
constexpr int kPageRuleCount = 31;
constexpr quint8 kHasZone = 2;

// The PIN field's text: its bytes before the first zero byte. Bytes that are not UTF-8 read as
// replacement characters, which take more room than the field has; those that do not fit are
// dropped, so that a PIN read from any file can be written back.
QString PinFromField(const QByteArray& field) {
  const qsizetype end = field.indexOf('\0');
  QString pin = QString::fromUtf8(end < 0 ? field : field.left(end));
  while (pin.toUtf8().size() > PageResource::kMaxPinBytes) pin.chop(1);
  return pin;
}
}  // namespace

PageResource::PageResource() : Resource(-1) {}

QString PageResource::FileName() const { return QLatin1Char('0') + FileExtension(); }

std::shared_ptr<Resource> PageResource::NewInstance() const { return std::make_shared<PageResource>(); }

QByteArray PageResource::EncodeImage() const {
  const QByteArray pinBytes = pin.toUtf8();
  if (pinBytes.size() > kMaxPinBytes || pinBytes.contains('\0')) {
    throw RecordLimitException(
        QStringLiteral("A page PIN holds at most %1 bytes and no zero character.").arg(kMaxPinBytes));
  }
  RecordImage::Header header = RecordTexts::NewHeader(kHeaderSize, 'G');
  header.PutBlock(kPin, pinBytes, kMaxPinBytes);
  header.Put<quint8>(kTextFlags, zone.isEmpty() ? 0 : kHasZone);
  header.Put<quint8>(kPageRuleCount, RecordTexts::RuleCount(rules));

  QByteArray image = header.Bytes();
  RecordTexts::Append(image, {name});
  RecordTexts::Append(image, rules);
  if (!zone.isEmpty()) RecordTexts::Append(image, {zone});
  return image;
}

void PageResource::DecodeImage(const QByteArray& image) {
  const std::optional<RecordImage::Header> header = RecordTexts::OpenHeader(*this, image, kHeaderSize, 'G');
  if (!header) return;
  pin = PinFromField(header->Block(kPin, kMaxPinBytes));
  RecordImage::TailReader reader(image, kHeaderSize);
  name = reader.NextText();
  rules = RecordTexts::Read(reader, header->Get<quint8>(kPageRuleCount));
  zone = (header->Get<quint8>(kTextFlags) & kHasZone) ? reader.NextText() : QString();
}
