#!/usr/bin/python3
"""Joins a multicast group on the given interfaces and prints each datagram received as
"<interface name> <hex of the bytes>", one line each. Prints "ready" once joined; ends at the
first datagram of the MARKER bytes, which it does not print: the test sends it after the
datagrams it awaits, so what came before it is all there was (MulticastReceiver.h). GUARD_SECONDS
without a datagram end it with status 2: a marker that never came.

usage: multicast_receiver.py MARKER_HEX GROUP PORT GUARD_SECONDS INTERFACE_ADDRESS...
"""
import socket
import struct
import sys

# Linux's value; older Pythons do not name it.
IP_PKTINFO = getattr(socket, "IP_PKTINFO", 8)


def main():
    marker, group, port, guard = bytes.fromhex(sys.argv[1]), sys.argv[2], int(sys.argv[3]), float(sys.argv[4])
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    sock.setsockopt(socket.IPPROTO_IP, IP_PKTINFO, 1)
    sock.bind(("", port))
    for address in sys.argv[5:]:
        membership = socket.inet_aton(group) + socket.inet_aton(address)
        sock.setsockopt(socket.IPPROTO_IP, socket.IP_ADD_MEMBERSHIP, membership)
    print("ready", flush=True)
    sock.settimeout(guard)
    while True:
        try:
            data, ancillary, _flags, _peer = sock.recvmsg(65536, socket.CMSG_SPACE(12))
        except socket.timeout:
            return 2
        if data == marker:
            return 0
        name = "?"
        for level, kind, payload in ancillary:
            if level == socket.IPPROTO_IP and kind == IP_PKTINFO:
                name = socket.if_indextoname(struct.unpack("i", payload[:4])[0])
        print(name, data.hex(), flush=True)


if __name__ == "__main__":
    sys.exit(main())
