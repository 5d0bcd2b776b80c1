#pragma once
// The run-length packing of the buffers that arrive on the controller's live channel.
//
// Each run opens with a control byte. With bit 7 set, the next (control & 0x7F) + 1 bytes are copied
// as they are; with bit 7 clear, the one byte that follows stands for control + 2 copies of itself.
#include <QByteArray>

namespace RunLengthEncoding {
// Unpacks all of source into destination from its first byte. The destination keeps its size: the
// caller sizes it for the expected output, and bytes past the decoded ones keep their content.
// A run cut short by the end of the source, or output past the destination's end, raises
// OutOfBoundsException; the bytes written before that stay.
void RLEDecode(QByteArray& destination, const QByteArray& source);
}  // namespace RunLengthEncoding
