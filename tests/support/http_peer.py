#!/usr/bin/python3
"""Plays a controller's HTTP interface for the tests.

Listens on 127.0.0.1 on a free port, prints the port on the first line of its output, ends when
its standard input closes and answers each request by its path:
  /text            200 with a body and Content-Length
  /chunked         200, chunked body "hello world" in three chunks with an extension
  /empty           200 with an empty body
  /close           HTTP/1.0 reply without length, ended by closing the connection
  /nocontent       204
  /status/N        status N with a body
  /auth            401 asking for Basic credentials
  /delay/MS        waits MS milliseconds, then 200 "late"
  /drip/N/MS       status line at once, then N body bytes one every MS milliseconds
  /hang            reads the request and never answers
  /reset           reads the request and closes without answering
  /interim         a 100 Continue before the real reply
  /huge-length     claims a body beyond any sensible size
  /huge-chunk      announces a chunk beyond any sensible size
  /bad-chunk       a chunk size that is not hexadecimal
  /garbage         a reply that is not HTTP
  /echo            200 whose body is the whole request as received
  /upload          reads the body, then answers chunked with progress lines, one per chunk
  /say/HEX         200 whose body is the bytes written in hexadecimal in the path
  /twice/N         two replies of status N back to back to the one request
  /silent/MS       reads the request, waits MS milliseconds and closes without answering
A leading "/sdcard" is left out, so a controller's file channel can be pointed here.
With a folder as its argument the peer also plays a controller's show transfer, printing
"REQUEST METHOD host=HOST" (the request's Host header) for each request:
  GET /download.cgi/NAME   the package FOLDER/NAME.vs2 streamed from disk, with its size after
                           the ";" of "Content-type" and its name in "Content-Disposition";
                           reserved names: Missing (404 page), Evil (the name "../../evil.vs2"),
                           NameFirst (the name before the size), Cut (the body ends early), Stall
                           (half of the body, then nothing), BadChunk (chunked, then a chunk size
                           that is not hexadecimal), Endless (no length stated, bytes until the
                           connection closes), Continue ("100 Continue" over and over), Drip (a
                           stated length, then one byte every 50 ms)
  POST /upload.cgi         the body (Content-Length bytes) streamed to FOLDER/uploaded/ under the
                           name of its "Content-Disposition"; prints
                           "UPLOAD name=N size=S type=T agent=A encoding=E"; then the processing
                           log, chunked, by the file's name: Refused (500 page), Broken ("[Error]"
                           split across two chunks), Quiet (no marker), Mixed ("[done]" and
                           "[ERROR]" in one chunk), Drip (a log of one byte every 50 ms, without
                           end), any other ("[Done]" split across two chunks)
"""
import os
import re
import socket
import sys
import threading
import time
import urllib.parse

from http_request import header_value, read_head, read_request

SHOWS = sys.argv[1] if len(sys.argv) > 1 else None



def reply(status, body, extra=b""):
    return (b"HTTP/1.1 %d X\r\nContent-Length: %d\r\n" % (status, len(body))) + extra + b"\r\n" + body


def chunked(pieces):
    out = b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
    for piece in pieces:
        out += b"%x;name=value\r\n%s\r\n" % (len(piece), piece)
    return out + b"0\r\nX-Trailer: 1\r\n\r\n"


def send_chunks(conn, status, pieces):
    conn.sendall(b"HTTP/1.1 %d X\r\nTransfer-Encoding: chunked\r\n\r\n" % status)
    for piece in pieces:
        conn.sendall(b"%x\r\n%s\r\n" % (len(piece), piece))
        time.sleep(0.05)
    conn.sendall(b"0\r\n\r\n")


def hostile_download(conn, name):
    """The download faults of a controller gone bad; False for any other name."""
    head = b"HTTP/1.1 200 OK\r\nContent-type: application/x-vestro-package; 1000\r\n"
    try:
        if name == "BadChunk":
            conn.sendall(head + b"Transfer-Encoding: chunked\r\n\r\n" + b"400\r\n" + b"x" * 1024 + b"\r\nzz\r\n")
            time.sleep(1)
        elif name == "Endless":
            conn.sendall(head + b"\r\n")
            piece = b"e" * (1 << 20)
            while True:
                conn.sendall(piece)
        elif name == "Continue":
            while True:
                conn.sendall(b"HTTP/1.1 100 Continue\r\n\r\n")
                time.sleep(0.01)
        elif name == "Drip":
            conn.sendall(head + b"Content-Length: 100000\r\n\r\n")
            while True:
                time.sleep(0.05)
                conn.sendall(b"d")
        else:
            return False
    except OSError:
        pass
    return True


def download(conn, name):
    if hostile_download(conn, name):
        return
    page = b"<html><body>No such show</body></html>"
    path = os.path.join(SHOWS, name + ".vs2")
    if name == "Missing" or not os.path.isfile(path):
        conn.sendall(reply(404, page, b"Content-Type: text/html\r\n"))
        return
    size = os.path.getsize(path)
    filename = b"../../evil.vs2" if name == "Evil" else name.encode() + b".vs2"
    kind = b"Content-type: application/x-vestro-package; %d\r\n" % size
    disposition = b'Content-Disposition: attachment; filename="%s"\r\n' % filename
    length = size + 1000 if name == "Cut" else size
    headers = disposition + kind if name == "NameFirst" else kind + disposition
    conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: %d\r\n" % length + headers + b"\r\n")
    with open(path, "rb") as package:
        if name == "Stall":
            conn.sendall(package.read(size // 2))
            time.sleep(30)
            return
        while True:
            piece = package.read(1 << 20)
            if not piece:
                break
            conn.sendall(piece)


def upload(conn, head, rest):
    length = int(header_value(head, b"content-length") or b"0")
    disposition = header_value(head, b"content-disposition").decode()
    match = re.search(r'filename="([^"]*)"', disposition)
    name = os.path.basename(match.group(1)) if match else "unnamed"
    folder = os.path.join(SHOWS, "uploaded")
    os.makedirs(folder, exist_ok=True)
    received = 0
    with open(os.path.join(folder, name), "wb") as out:
        out.write(rest[:length])
        received = len(rest[:length])
        while received < length:
            part = conn.recv(min(1 << 20, length - received))
            if not part:
                break
            out.write(part)
            received += len(part)
    print("UPLOAD name=%s size=%d type=%s agent=%s encoding=%s" %
          (name, received, header_value(head, b"content-type").decode(),
           header_value(head, b"user-agent").decode(), header_value(head, b"accept-encoding").decode()),
          flush=True)
    stem = os.path.splitext(name)[0]
    if stem == "Refused":
        conn.sendall(reply(500, b"<html><body>Upload failed</body></html>", b"Content-Type: text/html\r\n"))
    elif stem == "Broken":
        send_chunks(conn, 200, [b"Unpacking show\n[Err", b"or] Disk full\n"])
    elif stem == "Quiet":
        send_chunks(conn, 200, [b"Unpacking show\n", b"Writing files\n"])
    elif stem == "Drip":
        try:
            conn.sendall(b"HTTP/1.1 200 X\r\nTransfer-Encoding: chunked\r\n\r\n")
            while True:
                time.sleep(0.05)
                conn.sendall(b"1\r\n.\r\n")
        except OSError:
            pass
    elif stem == "Mixed":
        send_chunks(conn, 200, [b"Unpacking show\n", b"[done] with [ERROR]\n"])
    else:
        send_chunks(conn, 200, [b"Unpacking show\n", b"Writing files\n[Do", b"ne]\n"])


def handle(conn):
    try:
        if SHOWS:
            head, rest = read_head(conn)
            if head is None:
                return
            method, target = head.split(b" ")[:2]
            print("REQUEST %s host=%s" % (method.decode("latin-1"), header_value(head, b"host").decode("latin-1")),
                  flush=True)
            path = urllib.parse.unquote(target.decode("latin-1").split("?")[0])
            if method == b"GET" and path.startswith("/download.cgi/"):
                download(conn, path[len("/download.cgi/"):])
                return
            if method == b"POST" and path == "/upload.cgi":
                upload(conn, head, rest)
                return
            conn.sendall(reply(404, b"no such test"))
            return
        head, body = read_request(conn)
        if head is None:
            return
        request = head + b"\r\n\r\n" + body
        path = request.split(b" ")[1].decode("latin-1")
        parts = path.split("?")[0].strip("/").split("/")
        if parts[0] == "sdcard":
            parts = parts[1:] or [""]
        name = parts[0]
        if name == "text":
            conn.sendall(reply(200, b"hello controller"))
        elif name == "chunked":
            conn.sendall(chunked([b"hel", b"lo wor", b"ld"]))
        elif name == "empty":
            conn.sendall(reply(200, b""))
        elif name == "close":
            conn.sendall(b"HTTP/1.0 200 OK\r\n\r\nuntil the end")
        elif name == "nocontent":
            conn.sendall(b"HTTP/1.1 204 No Content\r\n\r\n")
        elif name == "status":
            conn.sendall(reply(int(parts[1]), b"error page"))
        elif name == "auth":
            conn.sendall(reply(401, b"denied", b'WWW-Authenticate: Basic realm="vestro"\r\n'))
        elif name == "delay":
            time.sleep(int(parts[1]) / 1000.0)
            conn.sendall(reply(200, b"late"))
        elif name == "drip":
            count, pause = int(parts[1]), int(parts[2]) / 1000.0
            conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: %d\r\n\r\n" % count)
            for _ in range(count):
                time.sleep(pause)
                conn.sendall(b"x")
        elif name == "hang":
            time.sleep(30)
        elif name == "reset":
            conn.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, b"\x01\x00\x00\x00\x00\x00\x00\x00")
        elif name == "interim":
            conn.sendall(b"HTTP/1.1 100 Continue\r\n\r\n" + reply(200, b"after continue"))
        elif name == "huge-length":
            conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: 99999999999\r\n\r\nabc")
            time.sleep(5)
        elif name == "huge-chunk":
            conn.sendall(b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nFFFFFFFFFFF\r\nabc")
            time.sleep(5)
        elif name == "bad-chunk":
            conn.sendall(b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nabc\r\n0\r\n\r\n")
        elif name == "garbage":
            conn.sendall(b"SSH-2.0-OpenSSH\r\n\r\n")
        elif name == "echo":
            conn.sendall(reply(200, request))
        elif name == "say":
            conn.sendall(reply(200, bytes.fromhex(parts[1])))
        elif name == "twice":
            conn.sendall(reply(int(parts[1]), b"") + reply(int(parts[1]), b""))
        elif name == "silent":
            time.sleep(int(parts[1]) / 1000.0)
        elif name == "upload":
            conn.sendall(b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n")
            body = request.partition(b"\r\n\r\n")[2]
            for piece in [b"[10]Erasing\n[55.5]Writing\n", b"[100]Done\n"]:
                conn.sendall(b"%x\r\n%s\r\n" % (len(piece), piece))
                time.sleep(0.2)
            conn.sendall(b"0\r\n\r\n")
            del body
        else:
            conn.sendall(reply(404, b"no such test"))
    except OSError:
        pass
    finally:
        conn.close()


def end_with_stdin():
    """The peer ends when its standard input closes (its test has finished)."""
    while sys.stdin.readline():
        pass
    os._exit(0)


def main():
    threading.Thread(target=end_with_stdin, daemon=True).start()
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", 0))
    server.listen(16)
    print(server.getsockname()[1], flush=True)
    while True:
        conn, _ = server.accept()
        threading.Thread(target=handle, args=(conn,), daemon=True).start()


if __name__ == "__main__":
    sys.exit(main())
