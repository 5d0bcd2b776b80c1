"""The request reader the HTTP test peers share: one request, head and body (by Content-Length)."""


def read_request(conn):
    """Reads one request; (head, body) with the head's CRLF CRLF left out, or (None, None) when the
    connection closes before the head is complete."""
    data = b""
    while b"\r\n\r\n" not in data:
        part = conn.recv(65536)
        if not part:
            return None, None
        data += part
    head, _, rest = data.partition(b"\r\n\r\n")
    length = 0
    for line in head.split(b"\r\n")[1:]:
        name, _, value = line.partition(b":")
        if name.strip().lower() == b"content-length":
            length = int(value.strip())
    while len(rest) < length:
        part = conn.recv(65536)
        if not part:
            break
        rest += part
    return head, rest
