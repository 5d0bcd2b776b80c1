#!/usr/bin/python3
"""A controller gone bad: answers the program's HTTP, file-channel and live-channel requests the
way an attacker on the local network would.

Listens on 127.0.0.1 on a free port, prints the port on the first line of its output, and ends
when its standard input closes. The request path chooses the fault; a leading "/sdcard/" is skipped, and the
numbers in the path are the fault's parameters:
  /selfentry/...       207 listing whose first entries name the prefix itself and the listed
                       folder itself (dated, with and without its final "/"), then the folder's
                       file "1.cue" and folder "sub/"
  /entities/N/...      207 listing of N bytes whose DTD declares a 1000-character entity, which
                       the one entry's href references over and over
  /endless/...         207 listing framed by the close whose entries never end: "1.cue",
                       "2.cue", ... until the client goes
  /longtext/...        207 listing framed by the close whose one entry's text never ends
  /drip/MS/...         200 announcing a 1 MB body, then one body byte every MS milliseconds
  /slowread/N/MS/...   reads a request's body N bytes every MS milliseconds, then answers 201
  /body/N/...          200 with N bytes of body and their Content-Length
  /chunked/N/...       the same N bytes in chunks of 1 MB, no length stated
  /ws/pingflood/N      (WebSocket) accepts, then sends N bytes of 125-byte pings and never reads
  /ws/interleave       (WebSocket) accepts, then a text message's first fragment, a whole binary
                       message, and the text message's last fragment
  /ws/tinyframes/N     (WebSocket) accepts, then sends N empty text messages as fast as the
                       client takes them, and a close frame
"""
import socket
import time

from http_peer import reply
from http_request import read_request
from ws_raw_peer import accepting_answer, frame, listen
from ws_raw_peer import read_request as read_head

DATE = b"<D:getlastmodified>Tue, 15 Dec 2026 09:05:07 GMT</D:getlastmodified>"


def response(href, props=DATE):
    return (b"<D:response><D:href>" + href + b"</D:href><D:propstat><D:prop>" + props +
            b"</D:prop></D:propstat></D:response>")


def multistatus(responses, prolog=b""):
    return (b'<?xml version="1.0"?>' + prolog + b'<D:multistatus xmlns:D="DAV:">' + responses +
            b"</D:multistatus>")


def self_entries(prefix, target):
    """The listing of the folder `target` below `prefix`: the prefix and the folder itself (with
    and without its final "/") come first, then a file and a folder in it."""
    folder = b"<D:resourcetype><D:collection/></D:resourcetype>"
    return multistatus(response(prefix, DATE + folder) + response(target, DATE + folder) +
                       response(target.rstrip(b"/"), DATE) +
                       response(target + b"1.cue", DATE + b"<D:getcontentlength>3</D:getcontentlength>") +
                       response(target + b"sub/", DATE + folder))


def entity_listing(size, prefix):
    """A listing of about `size` bytes that expands to a thousand times as many characters."""
    prolog = b'<!DOCTYPE D:multistatus [<!ENTITY e "' + b"x" * 1000 + b'">]>'
    head = multistatus(response(prefix + b"START"), prolog)
    refs = b"&e;" * max(0, (size - len(head)) // 3)
    return head.replace(b"START", refs)


def serve_http(conn, request, parts, prefix):
    name = parts[0]
    if name == "selfentry":
        conn.sendall(reply(207, self_entries(prefix, request.split(b" ")[1])))
    elif name == "entities":
        conn.sendall(reply(207, entity_listing(int(parts[1]), prefix)))
    elif name == "endless":
        conn.sendall(b'HTTP/1.1 207 X\r\n\r\n<?xml version="1.0"?><D:multistatus xmlns:D="DAV:">')
        target = request.split(b" ")[1]
        number = 0
        while True:
            batch = b""
            for _ in range(1000):
                number += 1
                batch += response(target + b"%d.cue" % number)
            conn.sendall(batch)
    elif name == "longtext":
        conn.sendall(b'HTTP/1.1 207 X\r\n\r\n<?xml version="1.0"?><D:multistatus xmlns:D="DAV:">'
                     b"<D:response><D:href>" + request.split(b" ")[1] + b"1.cue")
        piece = b"x" * 65536
        while True:
            conn.sendall(piece)
    elif name == "drip":
        pause = int(parts[1]) / 1000.0
        conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: 1048576\r\n\r\n")
        for _ in range(1048576):
            time.sleep(pause)
            conn.sendall(b"x")
    elif name == "body":
        size = int(parts[1])
        conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: %d\r\n\r\n" % size)
        send_pattern(conn, size, lambda piece: piece)
    elif name == "chunked":
        size = int(parts[1])
        conn.sendall(b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n")
        send_pattern(conn, size, lambda piece: b"%x\r\n%s\r\n" % (len(piece), piece))
        conn.sendall(b"0\r\n\r\n")
    else:
        conn.sendall(reply(404, b"no such fault"))


def send_pattern(conn, size, wrap):
    piece = bytes(range(256)) * 4096
    sent = 0
    while sent < size:
        part = piece[:min(len(piece), size - sent)]
        conn.sendall(wrap(part))
        sent += len(part)


def slow_read(conn, piece, pause):
    head = read_head(conn, 1)
    if head is None:
        return
    length = 0
    for line in head.split(b"\r\n")[1:]:
        name, _, value = line.partition(b":")
        if name.strip().lower() == b"content-length":
            length = int(value.strip())
    while length > 0:
        part = conn.recv(min(piece, length))
        if not part:
            return
        length -= len(part)
        time.sleep(pause)
    conn.sendall(reply(201, b""))


def serve_websocket(conn, request, parts):
    answer, _ = accepting_answer(request)
    if parts[1] == "pingflood":
        conn.sendall(answer)
        ping = frame(9, b"p" * 125)
        batch = ping * 64
        for _ in range(int(parts[2]) // len(batch)):
            conn.sendall(batch)
        time.sleep(30)
    elif parts[1] == "tinyframes":
        conn.sendall(answer)
        batch = frame(1, b"") * 65536
        for _ in range(int(parts[2]) // 65536):
            conn.sendall(batch)
        conn.sendall(frame(8, b""))
        while conn.recv(65536):
            pass
    elif parts[1] == "interleave":
        conn.sendall(answer + frame(1, b"Hel", fin=False) + frame(2, b"\x01\x02") + frame(0, b"lo"))
        while conn.recv(65536):
            pass


def parts_of(request):
    path = request.split(b" ")[1].decode("latin-1").partition("?")[0]
    if path.startswith("/sdcard/"):
        path = path[len("/sdcard"):]
    return path.strip("/").split("/")


def handle(conn):
    try:
        # The path decides how the request is read: a slow reader must not take the body at once.
        head = conn.recv(4096, socket.MSG_PEEK)
        parts = parts_of(head)
        if parts[0] == "slowread":
            slow_read(conn, int(parts[1]), int(parts[2]) / 1000.0)
        elif parts[0] == "ws":
            request = read_head(conn)
            if request is not None:
                serve_websocket(conn, request, parts)
        else:
            request, _ = read_request(conn)
            if request is not None:
                # A listing's entries lie in the folder the fault and its parameters name.
                folder = "/".join(parts[:2] if parts[0] == "entities" else parts[:1])
                serve_http(conn, request, parts, b"/sdcard/" + folder.encode() + b"/")
    except (OSError, IndexError, ValueError):
        pass
    finally:
        conn.close()


if __name__ == "__main__":
    listen(handle)
