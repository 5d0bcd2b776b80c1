#!/usr/bin/python3
"""Sends datagrams to a multicast group, as button stations and sACN consoles do.

usage: datagram_sender.py GROUP PORT INTERFACE_ADDRESS HEX...
Each HEX argument is one datagram written in hexadecimal; they go out in order, 20 ms apart,
through the interface of the given address. Prints "sent N" at the end.
"""
import socket
import sys
import time


def main():
    group, port, interface = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.setsockopt(socket.IPPROTO_IP, socket.IP_MULTICAST_IF, socket.inet_aton(interface))
    sock.setsockopt(socket.IPPROTO_IP, socket.IP_MULTICAST_LOOP, 1)
    count = 0
    for text in sys.argv[4:]:
        sock.sendto(bytes.fromhex(text), (group, port))
        count += 1
        time.sleep(0.02)
    print("sent", count, flush=True)


if __name__ == "__main__":
    main()
