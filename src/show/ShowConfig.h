#pragma once
// The tree of a show's "show.cfg", with the questions the editor window asks about the
// controller hardware the show is written for: preferred model, universes, ports and whether
// a port's settings conflict with the model, the installed I/O modules or the universe count.
#include <QList>
#include <QtGlobal>

#include "LibConfig.h"
#include "ShowValueNotations.h"

class ShowConfig : public LibConfig::Config {
 public:
  // Bits of PortWarnings.
  enum PortWarning : quint32 {
    kWarningTypeNotForModel = 1,       // the preferred model does not accept the port's type there
    kWarningDirectionNotForModel = 2,  // model 224 cannot drive that DMX port in that direction
    kWarningUniverseOutOfRange = 4,    // a DMX port carries a universe beyond the universe count
    kWarningTypeNotForModule = 8,      // the port's type does not fit the installed module
  };

  // The channels of a universe row without a (usable) channel count: a full DMX frame.
  static constexpr qint64 kFullUniverseChannels = 512;

  // The counts a show can hold. Both come from a file, and every reader builds a row or a menu
  // line per counted item: a larger stored count reads as its bound, never as more work.
  static constexpr qint64 kMostUniverseEntries = 128;  // "dmx,universeCount", extra outputs included
  static constexpr qint64 kMostPlaybacks = 32;         // "dmx,playbackCount"
  // "dmx,universeCount" of any tree as stored, unbounded; `absent` when it has none. Only for
  // what is worked out from the count without a step per item (the channels a show asks for).
  static qint64 StoredUniverseCount(const LibConfig::Config& config, qint64 absent);
  // "dmx,universeCount" of any tree, at most kMostUniverseEntries; `absent` when it has none.
  static qint64 UniverseEntries(const LibConfig::Config& config, qint64 absent);

  // The show's channel and playback counts, read here for every page so that none contradicts
  // another (the Resources page, the DMX item list, the allocation warning, the cue editor's
  // Capture and Contents tabs, the zone and console settings).
  static constexpr const char* kChannelCountPath = "dmx,channelCount";
  static constexpr const char* kPlaybackCountPath = "dmx,playbackCount";
  // The allocation of a show that sets none.
  static constexpr qint64 kNoAllocation = -1;
  // "dmx,channelCount" of any tree as stored: the DMX channels the show allocates; kNoAllocation
  // while it sets none (or a count below 0).
  static qint64 ChannelAllocation(const LibConfig::Config& config);
  // "dmx,playbackCount" of any tree: the show's playback faders, at most kMostPlaybacks; a show
  // that sets none (or a count below 1) has none, 0.
  static qint64 PlaybackCount(const LibConfig::Config& config);
  // The channels all universes use: every counted universe row as UniverseChannelCount counts it,
  // rows the count names past the list as full universes; the largest qint64 where that overflows.
  qint64 UsedChannels() const;
  // The show's DMX channels: its allocation, or while it sets none the channels its universes use.
  qint64 Channels() const;

  // "dmx,ports,<n>,portID": the port of its module a serial or MIDI port stands for, 0 to 7
  // (COM1 to COM8, MIDI1 to MIDI8).
  static constexpr qint64 kModulePorts = 8;
  static constexpr const char* kPortIDKey = "portID";
  // "dmx,ports,<n>,hubID" of a station bus port: 0 (any hub) or a hub from 1 to this.
  static constexpr qint64 kMostHubID = 32;

  // Elements of the list "dmx,ports"; 0 when the configuration has no such list.
  virtual qint64 PortCount() const;
  // The port's "type"; without one (or a negative one) the preferred model's default type, else
  // -1 for a port in use (direction input or output) and 0 for an empty port.
  virtual qint64 PortType(qint64 index) const;
  // The warning bits of port `portIndex`, or of every port when it is negative. moduleIDs[i] is
  // the module the controller reports for port i; it may be shorter than the port list.
  virtual quint32 PortWarnings(qint64 portIndex, const QList<quint8>& moduleIDs) const;
  // "preferredModel": the model id the show is written for, 0 when none is chosen.
  virtual qint64 PreferredModel() const;
  // "dmx,universeCount": the number of universe rows (UniverseEntries); 0 when absent.
  virtual qint64 UniverseCount() const;
  // The channel count of a universe entry, "channels" under `path` of any tree, held within 0 to
  // kFullUniverseChannels as it is read so that no sum of the counts overflows: 0 marks an entry
  // that is no universe of its own (an extra output); a missing count, or one outside that range,
  // is a full universe, its text kept for showing.
  static StringConversions::FieldNumber EntryChannels(const LibConfig::Config& config, const QString& path);
  // The channel count of universe row `row` (counted from 0), "dmx,universes,<row>,channels", as
  // EntryChannels reads it.
  virtual qint64 UniverseChannelCount(qint64 row) const;
  // Elements of the list "dmx,universes": the rows the show defines, whatever the count says.
  qint64 UniverseRowsDefined() const;
  // "dmx,universes,<row>,name"; empty when absent.
  virtual QString UniverseName(qint64 row) const;
};
