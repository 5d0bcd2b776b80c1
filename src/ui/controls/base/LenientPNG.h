#pragma once
// PNG decoding for pictures that arrive over the network and may be cut short or damaged: what
// decodes is kept, rows never reached stay transparent. No gamma correction is applied, so the
// pixels are the stored values.
#include <QByteArray>
#include <QImage>

namespace LenientPNG {
// Pictures wider or higher than this are refused rather than allocated.
inline constexpr int kMaxSide = 4096;

// The picture as RGBA with 8 bits a channel; a null image when not even the header decodes or
// the picture is larger than kMaxSide.
QImage Decode(const QByteArray& data);
}  // namespace LenientPNG
