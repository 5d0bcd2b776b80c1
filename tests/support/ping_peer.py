#!/usr/bin/python3
"""Plays a remote controller's answer to "/get.cgi?req=ping" for the tests.

Listens on 127.0.0.1 on a free port and prints the port on the first line of its output.
Each line read on stdin sets the answer to every later request: "STATUS HEX", the HTTP status
and the body written in hexadecimal (may be empty); it prints "SET" once the answer is taken.
Until the first line it answers 404. For every request it prints "GET <target>" once the
answer is sent.
"""
import socket
import sys
import threading

answer = (404, b"")
lock = threading.Lock()


def serve(conn):
    with conn:
        data = b""
        while b"\r\n\r\n" not in data:
            part = conn.recv(65536)
            if not part:
                return
            data += part
        target = data.split(b" ")[1].decode("latin-1")
        with lock:
            status, body = answer
        conn.sendall(b"HTTP/1.1 %d X\r\nContent-Length: %d\r\nConnection: close\r\n\r\n%s" % (status, len(body), body))
        print("GET " + target, flush=True)


def read_commands():
    global answer
    for line in sys.stdin:
        parts = line.split()
        if not parts:
            continue
        with lock:
            answer = (int(parts[0]), bytes.fromhex(parts[1]) if len(parts) > 1 else b"")
        print("SET", flush=True)
    sys.exit(0)


def main():
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", 0))
    server.listen(16)
    print(server.getsockname()[1], flush=True)
    threading.Thread(target=read_commands, daemon=True).start()
    while True:
        conn, _ = server.accept()
        threading.Thread(target=serve, args=(conn,), daemon=True).start()


if __name__ == "__main__":
    main()
