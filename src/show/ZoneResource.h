#pragma once
// The record of a zone, "0.zone" in the zone's folder under "presets/": which of the 16384 channels
// belong to the zone and which playback it uses. Its file "Z" "1" is a 2080-byte header (the mask
// from byte 32) followed by four zero bytes.
#include <QByteArray>

#include "Resource.h"

class ZoneResource : public Resource {
 public:
  static constexpr int kHeaderSize = 2080;
  static constexpr int kMaskSize = 2048;

  ZoneResource() : ZoneResource(0) {}
  // The number (0 for every stored zone record) and an empty 2048-byte mask.
  explicit ZoneResource(qint64 number);

  QString FileExtension() const override { return QStringLiteral(".zone"); }
  std::shared_ptr<Resource> NewInstance() const override;

  QByteArray mask;           // channels 1..16384, channel n at bit 0x80 >> ((n-1) % 8) of byte (n-1) / 8
  quint8 playbackIndex = 0;  // playback number minus one

 protected:
  // A mask longer than 2048 bytes is cut to its first 2048.
  QByteArray EncodeImage() const override;
  // The mask always comes back 2048 bytes long, clear where the image was shorter.
  void DecodeImage(const QByteArray& image) override;
};
