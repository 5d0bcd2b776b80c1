#!/usr/bin/python3
"""Plays a network node's TFTP server for the tests, with the faults of a real network.

Usage: tftp_peer.py OUTPUT_FOLDER [FAULT ...]
Listens on 127.0.0.1 on a free port and prints the port on the first line. A write request is
answered, as TFTP prescribes, from a fresh port of its own (the transfer's); the file is written
to OUTPUT_FOLDER under the requested name. Lines printed:
  WRQ name mode             a write request
  DATA n size               a data packet (each arrival, repeats included)
  RECEIVED name size        the whole file arrived and was written
  REFUSED n                 the error packet a stray sender got back (its code)
Faults, each at most once per transfer:
  silent                    never answers
  drop-ack=N                the first acknowledgement of block N is not sent
  drop-data=N               the first arrival of block N is ignored
  duplicate                 every acknowledgement is sent twice
  error=N                   block N is answered with error 2 "Access violation"
  wrong-ack=N               block N is first answered with an acknowledgement of block N + 5
  stray                     before the first acknowledgement: a 1-byte datagram and a 3-byte one;
                            after the first block, from another port, an acknowledgement of block 1
                            (its answer is told when the client's next packet arrives)
The peer ends when its standard input closes. Faults count over every transfer: a write request
sent again after a lost answer is served without the fault.
Commands on standard input, one a line:
  drain                     takes in every datagram sent to the peer before the command (requests
                            and each running transfer's packets), prints their lines, then "DONE"
                            ("UNDRAINED" when a transfer took nothing in for 10 seconds)
"""
import os
import select
import socket
import struct
import sys
import threading

done = set()
done_lock = threading.Lock()
# The ports of the transfers under way, and those that took in a drain marker since it was sent.
transfers = threading.Condition()
live = set()
drained = set()
DRAIN = b"DRAIN"


def once(fault, faults):
    """True the first time a fault that was asked for comes due."""
    with done_lock:
        if fault in faults and fault not in done:
            done.add(fault)
            return True
        return False


def say(line):
    print(line, flush=True)


def ack(block):
    return struct.pack(">HH", 4, block)


def serve(name, client, folder, faults, server):
    if "silent" in faults:
        return
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.bind(("127.0.0.1", 0))
    port = sock.getsockname()[1]
    # Known before the first answer: nothing can be sent to the transfer before it is drained.
    with transfers:
        live.add(port)
    try:
        transfer(sock, port, name, client, folder, faults, server)
    finally:
        with transfers:
            live.discard(port)
            transfers.notify_all()


def transfer(sock, port, name, client, folder, faults, server):

    def send(packet):
        sock.sendto(packet, client)
        if "duplicate" in faults:
            sock.sendto(packet, client)

    if "stray" in faults:
        sock.sendto(b"\x00", client)
        sock.sendto(b"\x00\x04\x00", client)
    if not once("drop-ack=0", faults):
        send(ack(0))
    received = {}
    expected = 1
    # The other port that sent the client an acknowledgement, until the client's next packet.
    stray = None
    sock.settimeout(10)
    while True:
        try:
            packet, sender = sock.recvfrom(4 + 512 + 16)
        except socket.timeout:
            return
        if sender == server and packet == DRAIN:
            with transfers:
                drained.add(port)
                transfers.notify_all()
            continue
        if sender != client or len(packet) < 4:
            continue
        opcode, block = struct.unpack(">HH", packet[:4])
        if opcode != 3:
            continue
        data = packet[4:]
        if stray is not None:
            # The client takes its datagrams in their order: the stray came before the real
            # acknowledgement, so its answer to the stray, if any, was sent before this packet.
            try:
                answer = stray.recv(1024)
                say("REFUSED %d" % struct.unpack(">H", answer[2:4])[0])
            except BlockingIOError:
                say("REFUSED none")
            stray.close()
            stray = None
        say("DATA %d %d" % (block, len(data)))
        if block == 1 and once("stray", faults):
            stray = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
            stray.bind(("127.0.0.1", 0))
            stray.setblocking(False)
            stray.sendto(ack(1), client)
        if once("drop-data=%d" % block, faults):
            continue
        if once("error=%d" % block, faults):
            sock.sendto(struct.pack(">HH", 5, 2) + b"Access violation\0", client)
            return
        if once("wrong-ack=%d" % block, faults):
            sock.sendto(ack((block + 5) % 65536), client)
            continue
        if block == expected:
            received[block] = data
            expected += 1
        if once("drop-ack=%d" % block, faults):
            continue
        send(ack(block))
        if block == expected - 1 and len(data) < 512:
            content = b"".join(received[i] for i in range(1, expected))
            with open(os.path.join(folder, os.path.basename(name.decode())), "wb") as out:
                out.write(content)
            say("RECEIVED %s %d" % (name.decode(), len(content)))
            return


def take_request(server, folder, faults):
    request, client = server.recvfrom(1024)
    if len(request) < 2 or struct.unpack(">H", request[:2])[0] != 2:
        return
    name, mode = request[2:].split(b"\0")[:2]
    # Printed here, not in the transfer's thread, so that requests are told in their order.
    say("WRQ %s %s" % (name.decode(), mode.decode()))
    threading.Thread(target=serve, args=(name, client, folder, faults, server.getsockname()),
                     daemon=True).start()


def drain(server, folder, faults):
    while select.select([server], [], [], 0)[0]:
        take_request(server, folder, faults)
    with transfers:
        targets = set(live)
        drained.clear()
    # A transfer's socket takes datagrams in their order: the marker comes after what it had.
    for port in targets:
        server.sendto(DRAIN, ("127.0.0.1", port))
    with transfers:
        taken = transfers.wait_for(lambda: all(port in drained or port not in live for port in targets), 10)
    say("DONE" if taken else "UNDRAINED")


def main():
    folder, faults = sys.argv[1], set(sys.argv[2:])
    server = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    server.bind(("127.0.0.1", 0))
    say(server.getsockname()[1])
    while True:
        ready, _, _ = select.select([server, sys.stdin], [], [])
        if server in ready:
            take_request(server, folder, faults)
        if sys.stdin in ready:
            command = sys.stdin.readline()
            if not command:
                return
            if command.strip() == "drain":
                drain(server, folder, faults)


if __name__ == "__main__":
    sys.exit(main())
