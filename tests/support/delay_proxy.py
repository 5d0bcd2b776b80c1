#!/usr/bin/env python3
"""A TCP relay on a free port of 127.0.0.1 that holds back every reply of the server behind it.

Usage: delay_proxy.py UPSTREAM_PORT DELAY_MS
Prints the port it listens on, then relays each connection to 127.0.0.1:UPSTREAM_PORT. The first
bytes the server sends after each request of the client wait DELAY_MS before they go on, so every
request-reply round trip takes that much longer, as on a slow network.

Commands on standard input, one a line (the relay ends when standard input closes):
  count    prints "REPLIES N", the replies held back so far, and starts counting afresh
  watch T  prints "WATCHING"; "most" counts from then on only the requests whose first line (the
           request line) holds the text T ("watch" alone: every request)
  awaiting prints "AWAITING" and, each after a tab, the request lines whose client still waits
           for their replies
  most     prints "MOST N", the most requests watched that awaited their replies at one time so
           far (over all connections), and starts counting afresh from those awaiting now
  hold T   prints "HOLDING"; from then on no reply goes on to a request whose request line holds
           the text T ("hold" alone: no reply at all, as from a controller that stopped)
  release  prints "RELEASED"; the replies held go on, and the next ones as before
  release T  prints "RELEASED"; of the replies held, those to requests whose request line holds
           the text T go on, and so do the next ones of that kind; the others stay held
  held     prints "HELD W H": W requests whose client still waits for their replies, and of them
           H whose reply has come from the server and is held back here (none while replies go on)
  let P    prints "LET"; the reply to the request now on the connection from the client's port P
           goes on, held or yet to come, and the connection's next request is held as before. A
           connection's first request that has not reached the relay yet (the connection made on
           the client's side and not taken here yet, or its bytes not read) goes on when it comes
  line P   prints "LINE" and, after a space, the request line whose reply the client on port P
           waits for (nothing after it when that client waits for none)
  lets     prints "LETS" and, each after a space, the client ports let go whose request never came
           (their connection ended first, or was not taken here when "lets" was asked), and forgets
           them: a later connection that reuses such a port is held as any other
  refuse T prints "REFUSING"; from then on a request whose request line holds the text T goes to
           the server's refused place ("/sdcard/forbidden/...", which answers 403) in place of its
           own path, as a controller that refuses it; its reply is held or let go as any other
  allow T  prints "ALLOWED"; such requests go to their own path again
"""
import asyncio
import sys

upstream_port = int(sys.argv[1])
delay = int(sys.argv[2]) / 1000.0
replies = 0
awaiting = []  # the request line of each request whose reply has not gone on yet
clients_waiting = []  # of those, the ones whose client has not closed its connection
watched = b""
most_awaiting = 0
flowing = None  # set while replies go on
held = b""  # while replies are held, the text a request line holds for its reply to wait
let_go = []  # while replies are held, texts whose request lines' replies go on all the same
let_go_changed = None  # set, and made anew, when let_go grows
connections = []  # a Connection for each connection taken here, from its accept to its end
let_coming = set()  # client ports let go before their connections were taken here
lets_unused = []  # client ports let go whose request never came, since "lets" was last asked
refused = []  # texts whose request lines go to the refused place


class Connection:
    """Whether the client of a connection waits for its reply, and whether that reply is held here
    (each a list of one, as the connection's own code sets them), the client's port, and whether
    the reply to its request now goes on whatever is held; equal to itself only."""

    def __init__(self, request_line, client_waits, reply_held, port):
        self.request_line = request_line
        self.client_waits = client_waits
        self.reply_held = reply_held
        self.port = port
        self.let = False
        # Let go before its request was read: that request, when it comes, goes on.
        self.let_next = False


def awaiting_watched():
    return sum(1 for line in awaiting if watched in line)


def wake_held():
    """Has every reply held here look again whether it may go on."""
    global let_go_changed
    changed, let_go_changed = let_go_changed, asyncio.Event()
    changed.set()


def ended(connection):
    """The connection is accounted for: a let its request never used can apply to nothing more."""
    connections.remove(connection)
    if connection.let_next:
        lets_unused.append(connection.port)


async def relay(client_reader, client_writer):
    global replies
    waiting = asyncio.Event()
    request_line = [b""]  # of the request awaiting its reply on this connection
    client_waits = [False]  # whether its client still waits for it
    reply_held = [False]  # whether the server's reply to it waits here for the hold to end
    connection = Connection(request_line, client_waits, reply_held, client_writer.get_extra_info("peername")[1])
    if connection.port in let_coming:
        let_coming.discard(connection.port)
        connection.let_next = True
    # Known from its accept on, so that a let while the server's side is still being made finds it.
    connections.append(connection)
    try:
        server_reader, server_writer = await asyncio.open_connection("127.0.0.1", upstream_port)
    except OSError:
        client_writer.close()
        ended(connection)
        return

    def client_stops_waiting():
        if client_waits[0]:
            client_waits[0] = False
            clients_waiting.remove(request_line[0])

    async def requests():
        global most_awaiting
        try:
            while data := await client_reader.read(65536):
                # The rest of a body the server answered early (a refusal) is no request of its own.
                if not waiting.is_set() and not client_waits[0]:
                    request_line[0] = data.split(b"\r\n", 1)[0]
                    if any(text in request_line[0] for text in refused):
                        data = data.replace(b" /sdcard/", b" /sdcard/forbidden/", 1)
                    awaiting.append(request_line[0])
                    clients_waiting.append(request_line[0])
                    client_waits[0] = True
                    connection.let, connection.let_next = connection.let_next, False
                    most_awaiting = max(most_awaiting, awaiting_watched())
                    waiting.set()
                server_writer.write(data)
                await server_writer.drain()
        finally:
            client_stops_waiting()
        server_writer.close()

    async def answers():
        global replies
        while data := await server_reader.read(65536):
            answering = waiting.is_set()
            if answering:
                waiting.clear()
                replies += 1
                await asyncio.sleep(delay)
            while not flowing.is_set() and held in request_line[0] and not connection.let and not any(
                    text in request_line[0] for text in let_go):
                reply_held[0] = True
                _, pending = await asyncio.wait([asyncio.ensure_future(flowing.wait()),
                                                 asyncio.ensure_future(let_go_changed.wait())],
                                                return_when=asyncio.FIRST_COMPLETED)
                for waiting_on in pending:
                    waiting_on.cancel()
            reply_held[0] = False
            if answering:
                awaiting.remove(request_line[0])
                client_stops_waiting()
            client_writer.write(data)
            await client_writer.drain()
        client_writer.close()

    try:
        await asyncio.gather(requests(), answers())
    except (ConnectionError, OSError):
        client_writer.close()
        server_writer.close()
    if waiting.is_set():
        # A request left unanswered by its connection's end awaits nothing any more.
        awaiting.remove(request_line[0])
    ended(connection)


async def main():
    global replies, watched, most_awaiting, flowing, held, let_go_changed
    flowing = asyncio.Event()
    flowing.set()
    let_go_changed = asyncio.Event()
    server = await asyncio.start_server(relay, "127.0.0.1", 0)
    print(server.sockets[0].getsockname()[1], flush=True)
    loop = asyncio.get_running_loop()
    stdin = asyncio.StreamReader()
    await loop.connect_read_pipe(lambda: asyncio.StreamReaderProtocol(stdin), sys.stdin)
    while line := await stdin.readline():
        if line.strip() == b"count":
            print("REPLIES %d" % replies, flush=True)
            replies = 0
        elif line.split(b" ", 1)[0].strip() == b"watch":
            watched = line.strip()[len(b"watch"):].strip()
            most_awaiting = awaiting_watched()
            print("WATCHING", flush=True)
        elif line.strip() == b"awaiting":
            print("\t".join(["AWAITING"] + [text.decode("latin-1") for text in clients_waiting]), flush=True)
        elif line.strip() == b"held":
            print("HELD %d %d" % (sum(1 for each in connections if each.client_waits[0]),
                                  sum(1 for each in connections if each.client_waits[0] and each.reply_held[0])),
                  flush=True)
        elif line.strip() == b"most":
            print("MOST %d" % most_awaiting, flush=True)
            most_awaiting = awaiting_watched()
        elif line.split(b" ", 1)[0].strip() == b"hold":
            held = line.strip()[len(b"hold"):].strip()
            let_go.clear()
            flowing.clear()
            print("HOLDING", flush=True)
        elif line.strip() == b"release":
            flowing.set()
            print("RELEASED", flush=True)
        elif line.split(b" ", 1)[0].strip() == b"release":
            let_go.append(line.strip()[len(b"release"):].strip())
            wake_held()
            print("RELEASED", flush=True)
        elif line.split(b" ", 1)[0].strip() == b"refuse":
            refused.append(line.strip()[len(b"refuse"):].strip())
            print("REFUSING", flush=True)
        elif line.split(b" ", 1)[0].strip() == b"allow":
            text = line.strip()[len(b"allow"):].strip()
            refused[:] = [each for each in refused if each != text]
            print("ALLOWED", flush=True)
        elif line.split(b" ", 1)[0].strip() == b"let":
            port = int(line.strip()[len(b"let"):].strip() or b"0")
            letting = [each for each in connections if each.port == port]
            for each in letting:
                if not each.request_line[0]:
                    # Its first request is not read yet: that one goes on when it comes.
                    each.let_next = True
                    continue
                each.let = True
                # Counted as held no longer: it goes on now.
                each.reply_held[0] = False
            if not letting:
                # The client's connection is made on its side and not yet taken here.
                let_coming.add(port)
            wake_held()
            print("LET", flush=True)
        elif line.split(b" ", 1)[0].strip() == b"line":
            port = int(line.strip()[len(b"line"):].strip() or b"0")
            lines = [each.request_line[0] for each in connections if each.port == port and each.client_waits[0]]
            print(" ".join(["LINE"] + [text.decode("latin-1") for text in lines[:1]]), flush=True)
        elif line.strip() == b"lets":
            lets_unused.extend(sorted(let_coming))
            let_coming.clear()
            print(" ".join(["LETS"] + [str(port) for port in lets_unused]), flush=True)
            lets_unused.clear()
    server.close()


asyncio.run(main())
