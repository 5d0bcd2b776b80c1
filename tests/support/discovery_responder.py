#!/usr/bin/python3
"""Answers the multicast discovery ping like a set of devices, for the tests.

Joins 239.255.204.2 on port 52737 and prints "ready" once listening. Each line read on stdin
replaces the set of devices: a JSON list with one entry per device, each entry the list of
its reply fields (field 0 first, the "#PING" marker is added here). An empty list makes every
device go silent. For each "#PING#" request received it sends one reply per device to the
group, a millisecond apart as the replies of separate devices come (a burst of them on the
loopback interface would overrun a small receive buffer at once), and prints "ping".
A line {"burst": [...]} sets the devices the same way, but they then answer all at once, as a
large venue's controllers do when they hear the same ping; a field "{ping}" in their replies
reads the number of the ping they answer, counted from 1 for the first heard after the set.
"""
import json
import socket
import struct
import sys
import threading
import time

GROUP = "239.255.204.2"
PORT = 52737

devices = []
burst = False
pings_heard = 0
lock = threading.Lock()


def read_commands():
    global devices, burst, pings_heard
    for line in sys.stdin:
        line = line.strip()
        if not line:
            continue
        command = json.loads(line)
        with lock:
            burst = isinstance(command, dict)
            devices = command["burst"] if burst else command
            pings_heard = 0
        print("set %d" % len(devices), flush=True)
    sys.exit(0)


def main():
    global pings_heard
    listener = socket.socket(socket.AF_INET, socket.SOCK_DGRAM, socket.IPPROTO_UDP)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEPORT, 1)
    listener.bind(("", PORT))
    membership = struct.pack("4s4s", socket.inet_aton(GROUP), socket.inet_aton("127.0.0.1"))
    listener.setsockopt(socket.IPPROTO_IP, socket.IP_ADD_MEMBERSHIP, membership)
    sender = socket.socket(socket.AF_INET, socket.SOCK_DGRAM, socket.IPPROTO_UDP)
    sender.setsockopt(socket.IPPROTO_IP, socket.IP_MULTICAST_IF, socket.inet_aton("127.0.0.1"))
    sender.setsockopt(socket.IPPROTO_IP, socket.IP_MULTICAST_LOOP, 1)
    threading.Thread(target=read_commands, daemon=True).start()
    print("ready", flush=True)
    while True:
        data, _ = listener.recvfrom(65536)
        if data != b"#PING#":
            continue
        with lock:
            pings_heard += 1
            numbered = [[str(pings_heard) if burst and field == "{ping}" else field for field in fields]
                        for fields in devices]
            replies = ["|".join(["#PING"] + fields) for fields in numbered]
            spaced = not burst
        for reply in replies:
            sender.sendto(reply.encode("utf-8"), (GROUP, PORT))
            if spaced:
                time.sleep(0.001)
        print("ping", flush=True)


if __name__ == "__main__":
    main()
