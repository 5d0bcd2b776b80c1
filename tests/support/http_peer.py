#!/usr/bin/python3
"""Plays a controller's HTTP interface for the tests.

Listens on 127.0.0.1 on a free port, prints the port on the first line of its output and
answers each request by its path:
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
"""
import socket
import sys
import threading
import time

from http_request import read_request



def reply(status, body, extra=b""):
    return (b"HTTP/1.1 %d X\r\nContent-Length: %d\r\n" % (status, len(body))) + extra + b"\r\n" + body


def chunked(pieces):
    out = b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
    for piece in pieces:
        out += b"%x;name=value\r\n%s\r\n" % (len(piece), piece)
    return out + b"0\r\nX-Trailer: 1\r\n\r\n"


def handle(conn):
    try:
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


def main():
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
