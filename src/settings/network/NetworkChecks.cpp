#include "NetworkChecks.h"

namespace NetworkChecks {
bool RangesOverlap(quint32 addressA, quint32 maskA, quint32 addressB, quint32 maskB) {
  const quint32 netA = addressA & maskA;
  const quint32 endA = netA + ~maskA;
  const quint32 netB = addressB & maskB;
  const quint32 endB = netB + ~maskB;
  const bool aBelowB = netA < netB && endA < netB;
  const bool bBelowA = netB < netA && endB < netA;
  return !aBelowB && !bBelowA;
}

bool OnSubnet(quint32 gateway, quint32 address, quint32 mask) { return (gateway & mask) == (address & mask); }

GatewayNote GatewayNoteFor(bool waitingForDHCP, bool dual, quint32 gateway, quint32 addressA, quint32 maskA,
                           quint32 addressB, quint32 maskB) {
  if (waitingForDHCP) return GatewayNote::None;
  if (gateway == 0) return GatewayNote::NoGateway;
  const bool onA = OnSubnet(gateway, addressA, maskA);
  if (!dual) return onA ? GatewayNote::Local : GatewayNote::NotLocal;
  const bool onB = OnSubnet(gateway, addressB, maskB);
  if (onA && onB) return GatewayNote::BothSubnets;
  if (onA) return GatewayNote::LanA;
  if (onB) return GatewayNote::LanB;
  return GatewayNote::NoSubnet;
}

const char* GatewayNoteText(GatewayNote note) {
  switch (note) {
    case GatewayNote::None:
      return "";
    case GatewayNote::NoGateway:
      return "(Public Internet access disabled without a Gateway)";
    case GatewayNote::Local:
      return "(Gateway is on the local subnet)";
    case GatewayNote::NotLocal:
      return "(Gateway is not on the local subnet)";
    case GatewayNote::BothSubnets:
      return "(Gateway should not be on both subnets)";
    case GatewayNote::LanA:
      return "(Gateway is on the LAN A subnet)";
    case GatewayNote::LanB:
      return "(Gateway is on the LAN B subnet)";
    case GatewayNote::NoSubnet:
      return "(Gateway is not on any local subnet)";
  }
  return "";
}

bool GatewayNoteWarns(GatewayNote note) {
  return note == GatewayNote::NoGateway || note == GatewayNote::NotLocal || note == GatewayNote::NoSubnet;
}
bool GatewayNoteIsError(GatewayNote note) { return note == GatewayNote::BothSubnets; }

quint32 RefitGateway(quint32 gateway, quint32 address, quint32 mask) {
  quint32 network = address & mask;
  if (network == 0) network = 1;
  return (gateway & ~mask) + network;
}
}  // namespace NetworkChecks
