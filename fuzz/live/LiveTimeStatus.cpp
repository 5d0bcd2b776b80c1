// The time status reply comes from the controller: any bytes give an error text or a record whose
// texts can all be made, and the NTP text after it gives rows without failing.
#include <QByteArray>
#include <cstdlib>

#include "records/NTPStatus.h"
#include "records/TimeStatusData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray reply(reinterpret_cast<const char*>(data), qsizetype(size));
  const TimeStatusData status = TimeStatusData::Read(reply);
  if (!status.good()) {
    if (reply.size() >= TimeStatusData::kSize && reply.startsWith("VS") && reply[2] == 1 && reply[3] == 0) std::abort();
    return 0;
  }
  if (reply.size() < TimeStatusData::kSize) std::abort();
  const QString texts = status.TimeText() + status.DateText() + status.ZoneText() + status.OffsetText() +
                        status.LocationText() + status.SunriseText() + status.SunsetText() + status.LightText();
  if (texts.isEmpty()) std::abort();
  const NTPStatus ntp = NTPStatus::Read(status.ntpText, status.ntpSynchronized != 0);
  if (ntp.status.isEmpty() || (ntp.rows.isEmpty() && ntp.form != NTPStatus::Form::PeerTable)) std::abort();
  for (const QStringList& row : ntp.rows)
    if (row.isEmpty() || (ntp.form == NTPStatus::Form::PeerTable && row.size() < 11)) std::abort();
  return 0;
}
