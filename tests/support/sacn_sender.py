#!/usr/bin/python3
"""Sends E1.31 (sACN) data packets as a console does, for the sACN monitor's tests and benchmark.

usage: sacn_sender.py INTERFACE_ADDRESS SECONDS RATE SOURCE_NAME UNIVERSE:PRIORITY...
Every 1/RATE seconds one packet per UNIVERSE:PRIORITY pair goes to the universe's group
239.255.hi.lo on port 5568 through the interface of the given address, with its own sequence
number and changing slot values, for SECONDS seconds. Prints "sent N" (packets in all) at the end.
"""
import socket
import struct
import sys
import time

CID = bytes(range(0x30, 0x40))


def packet(universe, priority, sequence, name, values):
    size = 126 + len(values)
    data = bytearray(size)
    struct.pack_into(">HH", data, 0, 0x0010, 0)
    data[4:16] = b"ASC-E1.17\0\0\0"
    struct.pack_into(">HI", data, 16, 0x7000 | (size - 16), 4)
    data[22:38] = CID
    struct.pack_into(">HI", data, 38, 0x7000 | (size - 38), 2)
    encoded = name.encode()[:63]
    data[44:44 + len(encoded)] = encoded
    data[108] = priority
    data[111] = sequence
    struct.pack_into(">H", data, 113, universe)
    struct.pack_into(">HBBHHH", data, 115, 0x7000 | (size - 115), 0x02, 0xA1, 0, 1, len(values) + 1)
    data[125] = 0
    data[126:] = values
    return bytes(data)


def main():
    interface, seconds, rate, name = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), sys.argv[4]
    streams = [tuple(int(part) for part in pair.split(":")) for pair in sys.argv[5:]]
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.setsockopt(socket.IPPROTO_IP, socket.IP_MULTICAST_IF, socket.inet_aton(interface))
    sock.setsockopt(socket.IPPROTO_IP, socket.IP_MULTICAST_LOOP, 1)
    sequences = {stream: 0 for stream in streams}
    sent = 0
    start = time.monotonic()
    tick = 0
    while time.monotonic() - start < seconds:
        for universe, priority in streams:
            values = bytes((tick + slot) & 0xFF for slot in range(512))
            group = "239.255.%d.%d" % (universe >> 8, universe & 0xFF)
            sock.sendto(packet(universe, priority, sequences[(universe, priority)], name, values), (group, 5568))
            sequences[(universe, priority)] = (sequences[(universe, priority)] + 1) & 0xFF
            sent += 1
        tick += 1
        next_time = start + tick / rate
        delay = next_time - time.monotonic()
        if delay > 0:
            time.sleep(delay)
    print("sent", sent, flush=True)


if __name__ == "__main__":
    main()
