#pragma once
// The advisory checks of the network settings dialogs, on addresses as 32-bit values (first
// octet most significant): whether two LANs' address ranges overlap, where the gateway lies,
// and the re-fit of a gateway into a LAN's network. They advise; they never refuse anything.
#include <QtGlobal>

namespace NetworkChecks {
// The ranges address AND mask .. that + NOT mask of the two LANs share an address.
bool RangesOverlap(quint32 addressA, quint32 maskA, quint32 addressB, quint32 maskB);
// gateway AND mask equals address AND mask.
bool OnSubnet(quint32 gateway, quint32 address, quint32 mask);

// What the gateway note of the controller dialog says.
enum class GatewayNote {
  None,         // waiting for DHCP: no note
  NoGateway,    // "(Public Internet access disabled without a Gateway)"
  Local,        // single LAN, on its subnet
  NotLocal,     // single LAN, not on it
  BothSubnets,  // dual, on both subnets
  LanA,         // dual, on LAN A's only
  LanB,         // dual, on LAN B's only
  NoSubnet,     // dual, on neither
};
GatewayNote GatewayNoteFor(bool waitingForDHCP, bool dual, quint32 gateway, quint32 addressA, quint32 maskA,
                           quint32 addressB, quint32 maskB);
// The note's words, in parentheses.
const char* GatewayNoteText(GatewayNote note);
// The note warns (orange) or is an error (red); otherwise it is drawn in the text colour.
bool GatewayNoteWarns(GatewayNote note);
bool GatewayNoteIsError(GatewayNote note);

// The gateway's host part under the mask, moved into the network of address AND mask (a network
// part of 0 counts as 1), modulo 2^32.
quint32 RefitGateway(quint32 gateway, quint32 address, quint32 mask);
}  // namespace NetworkChecks
