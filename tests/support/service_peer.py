#!/usr/bin/python3
"""Plays the maker's web services for the tests (update check, fixture library, crash reports,
address echo, the web site's probe page).

Listens on 127.0.0.1 on a free port and prints the port on the first line of its output. Every
request is printed as one line, "REQ METHOD PATH" (the path with its query, as sent), and a request
with a body as a second line, "BODY " + the body in base64.

Commands on standard input, one a line, each acknowledged with "DONE":
  route PATH STATUS DELAY_MS MODE HEADERS BODY64
      answers requests whose path (without query) is PATH: STATUS after DELAY_MS milliseconds,
      HEADERS "Name:value|Name:value" ("-" for none), the body in base64 ("-" for none).
      MODE: "whole" sends the reply; "cut" sends the headers and half the body, then closes;
      "hang" sends nothing and keeps the connection.
Paths without a route answer 404 with an empty body.
"""
import base64
import socket
import sys
import threading
import time

from http_request import read_request

routes = {}
lock = threading.Lock()


def say(line):
    print(line, flush=True)



def handle(conn):
    try:
        head, body = read_request(conn)
        if head is None:
            return
        method, target = head.split(b" ")[0:2]
        target = target.decode("latin-1")
        say("REQ %s %s" % (method.decode(), target))
        if body:
            say("BODY " + base64.b64encode(body).decode())
        with lock:
            route = routes.get(target.split("?")[0])
        if route is None:
            conn.sendall(b"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n")
            return
        status, delay, mode, headers, payload = route
        if mode == "hang":
            time.sleep(30)
            return
        time.sleep(delay / 1000.0)
        out = b"HTTP/1.1 %d X\r\nContent-Length: %d\r\nConnection: close\r\n" % (status, len(payload))
        for name, value in headers:
            out += name.encode() + b": " + value.encode() + b"\r\n"
        out += b"\r\n"
        if mode == "cut":
            conn.sendall(out + payload[: len(payload) // 2])
            return
        conn.sendall(out + payload)
    except OSError:
        pass
    finally:
        conn.close()


def serve(server):
    while True:
        conn, _ = server.accept()
        threading.Thread(target=handle, args=(conn,), daemon=True).start()


def main():
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", 0))
    server.listen(32)
    say(server.getsockname()[1])
    threading.Thread(target=serve, args=(server,), daemon=True).start()
    for line in sys.stdin:
        words = line.split()
        if len(words) == 7 and words[0] == "route":
            _, path, status, delay, mode, headers, body = words
            header_list = []
            if headers != "-":
                for pair in headers.split("|"):
                    name, _, value = pair.partition(":")
                    header_list.append((name, value.replace("%20", " ")))
            payload = b"" if body == "-" else base64.b64decode(body)
            with lock:
                routes[path] = (int(status), int(delay), mode, header_list, payload)
        say("DONE")


if __name__ == "__main__":
    sys.exit(main())
