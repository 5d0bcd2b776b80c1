#pragma once
// The cue-stack-info record a controller answers to "csi" (a cue stack) or "pzi" (a zone): which
// playbacks run which cue or preset. 280 bytes, little-endian: "VS", 18 bytes not read, the
// record type (0 csi, 1 pzi), the zone's playback, the number of used pairs and 32 pairs of
// 32-bit words.
//
// Pairs of a cue stack: the cue id (cue number x 100, plus kMarked for a marked entry) and the
// playback running it. Pairs of a zone: the preset number and its state (0 none, 1 an entry,
// 2 or more a marked entry), always on the zone's playback.
#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <optional>

struct CueStackInfo {
  static constexpr int kSize = 280;
  static constexpr int kMaxPairs = 32;
  // Added to a playback number (and, in a cue stack's pairs, to the cue id) for a marked entry.
  static constexpr quint32 kMarked = 0x40000000;
  static constexpr quint8 kCueStackRecord = 0;
  static constexpr quint8 kZoneRecord = 1;

  quint8 recordType = 0;
  quint8 zonePlayback = 0;
  quint16 pairCount = 0;
  std::array<quint32, 2 * kMaxPairs> data{};

  // The record in a reply body, or none with the reason in `problem`: a reply that is not exactly
  // kSize bytes, does not begin with "VS" (either letter case) or counts more than kMaxPairs pairs
  // is refused whole, so nothing beyond the record is ever read.
  static std::optional<CueStackInfo> FromBytes(const QByteArray& bytes, QString* problem = nullptr);
  // The record's bytes, as a controller sends it.
  QByteArray ToBytes() const;

  // True when the record is of the kind the mode asks for (csi for cue stacks, pzi for zones).
  bool IsKindFor(bool cueStack) const { return recordType == (cueStack ? kCueStackRecord : kZoneRecord); }

  // The live markers of one row: the decimal entries of the row's record number (cue id or preset
  // number), joined by ",", each a playback number, plus kMarked for a marked entry; empty when
  // no playback runs it.
  QString LiveMarkers(bool cueStack, qint64 key) const;
  // The record numbers whose live markers are not empty, each once: at most kMaxPairs, so that a
  // list finds the rows to mark without walking its rows.
  QList<qint64> MarkedKeys(bool cueStack) const;
};

// One entry of a row's live markers, as drawn.
struct LiveEntry {
  qint64 playback = 0;
  bool marked = false;
  friend bool operator==(const LiveEntry&, const LiveEntry&) = default;
};

namespace LiveMarkerText {
// The entries of a markers text; a part that is not a number counts as playback 0.
QList<LiveEntry> Entries(const QString& markers);
}  // namespace LiveMarkerText
