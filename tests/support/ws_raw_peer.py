#!/usr/bin/python3
"""A WebSocket server written on plain sockets, for what a library server will not do: answers cut
into several writes, answers and frames in one write, malformed frames and replies, silence.

Listens on 127.0.0.1 on a free port and prints the port on the first line of its output. The
request path chooses what it does after reading the opening request (HEX is bytes written in
hexadecimal; an accepting answer is the 101 reply with the right Sec-WebSocket-Accept):
  /reply/HEX        writes HEX as the whole answer, with the text ACCEPT replaced by the right
                    accept value, then reads until the client leaves
  /replyclose/HEX   writes HEX as the whole answer and closes the connection
  /split            the accepting answer in three writes 100 ms apart, then the text frame "split"
  /together         the accepting answer and the text frames "one" and "two" in one write
  /frames/HEX       the accepting answer, then HEX in one write, then reads until the client leaves
  /drip/HEX         the accepting answer, then HEX one byte per write, 2 ms apart
  /dropafter/HEX    the accepting answer and HEX, then drops the connection
  /request          the accepting answer, then a binary frame holding the request as received
A query after the path is ignored.
  /record/HEX       the accepting answer and HEX, then describes each frame it receives in a text
                    frame: "fin=F op=O masked=M len=L payload=HEX-of-unmasked-payload" (payload
                    only up to 125 bytes) and, for an unmasked frame, " raw=HEX-of-the-frame";
                    each description also goes to standard output, one line each
  /hang             never answers
  /silent           the accepting answer, then nothing; keeps the connection open
It ends when its standard input closes.
"""
import base64
import binascii
import hashlib
import socket
import sys
import threading
import time

GUID = b"258EAFA5-E914-47DA-95CA-C5AB0DC85B11"


def accept_value(key):
    return base64.b64encode(hashlib.sha1(key + GUID).digest())


def read_request(conn, chunk=4096):
    """The request line and headers; with chunk 1 not one byte of what follows them is read."""
    data = b""
    while b"\r\n\r\n" not in data:
        part = conn.recv(chunk)
        if not part:
            return None
        data += part
    return data


def accepting_answer(request):
    key = b""
    for line in request.split(b"\r\n")[1:]:
        name, _, value = line.partition(b":")
        if name.strip().lower() == b"sec-websocket-key":
            key = value.strip()
    return (b"HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
            b"Sec-WebSocket-Accept: " + accept_value(key) + b"\r\n\r\n"), accept_value(key)


def frame(opcode, payload, fin=True):
    head = bytes([(0x80 if fin else 0) | opcode])
    n = len(payload)
    if n < 126:
        head += bytes([n])
    elif n < 65536:
        head += bytes([126]) + n.to_bytes(2, "big")
    else:
        head += bytes([127]) + n.to_bytes(8, "big")
    return head + payload


def recv_exact(conn, count):
    data = b""
    while len(data) < count:
        part = conn.recv(count - len(data))
        if not part:
            return None
        data += part
    return data


def read_frame(conn):
    head = recv_exact(conn, 2)
    if head is None:
        return None
    raw = head
    length = head[1] & 0x7F
    if length == 126:
        extra = recv_exact(conn, 2)
        raw += extra
        length = int.from_bytes(extra, "big")
    elif length == 127:
        extra = recv_exact(conn, 8)
        raw += extra
        length = int.from_bytes(extra, "big")
    masked = bool(head[1] & 0x80)
    key = b""
    if masked:
        key = recv_exact(conn, 4)
        raw += key
    payload = recv_exact(conn, length) if length else b""
    raw += payload
    if masked:
        payload = bytes(b ^ key[i % 4] for i, b in enumerate(payload))
    text = "fin=%d op=%d masked=%d len=%d payload=%s" % (
        head[0] >> 7, head[0] & 0x0F, masked, length, payload.hex() if length <= 125 else "")
    if not masked:
        text += " raw=" + raw.hex()
    return text


def drain(conn):
    while conn.recv(65536):
        pass


def serve(conn):
    conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    request = read_request(conn)
    if request is None:
        return
    path = request.split(b" ")[1].decode().partition("?")[0]
    parts = path.strip("/").split("/")
    name = parts[0]
    data = binascii.unhexlify(parts[1]) if len(parts) > 1 else b""
    answer, accept = accepting_answer(request)
    if name == "reply":
        conn.sendall(data.replace(b"ACCEPT", accept))
        drain(conn)
    elif name == "replyclose":
        conn.sendall(data)
    elif name == "split":
        for chunk in (answer[:10], answer[10:50], answer[50:] + frame(1, b"split")):
            conn.sendall(chunk)
            time.sleep(0.1)
        drain(conn)
    elif name == "together":
        conn.sendall(answer + frame(1, b"one") + frame(1, b"two"))
        drain(conn)
    elif name == "frames":
        conn.sendall(answer + data)
        drain(conn)
    elif name == "drip":
        conn.sendall(answer)
        for i in range(len(data)):
            conn.sendall(data[i:i + 1])
            time.sleep(0.002)
        drain(conn)
    elif name == "dropafter":
        conn.sendall(answer + data)
    elif name == "request":
        conn.sendall(answer + frame(2, request))
        drain(conn)
    elif name == "record":
        conn.sendall(answer + data)
        while True:
            text = read_frame(conn)
            if text is None:
                break
            print(text, flush=True)
            conn.sendall(frame(1, text.encode()))
    elif name == "hang":
        drain(conn)
    elif name == "silent":
        conn.sendall(answer)
        drain(conn)


def run(conn):
    try:
        serve(conn)
    except OSError:
        pass
    finally:
        conn.close()


def listen(handle, receive_buffer=0):
    """Listens on a free port of 127.0.0.1, prints it, hands every connection to handle(conn) on a
    thread of its own, and returns when standard input closes. receive_buffer: the size of each
    connection's receive buffer, the system's when 0."""
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    if receive_buffer:
        listener.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, receive_buffer)
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    print(listener.getsockname()[1], flush=True)

    def accept_loop():
        while True:
            conn, _ = listener.accept()
            threading.Thread(target=handle, args=(conn,), daemon=True).start()

    threading.Thread(target=accept_loop, daemon=True).start()
    sys.stdin.read()


def main():
    listen(run)


if __name__ == "__main__":
    main()
