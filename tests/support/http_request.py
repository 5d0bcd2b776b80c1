"""The request reader the HTTP test peers share: one request, head and body (by Content-Length)."""


def read_head(conn):
    """Reads a request's head; (head, body bytes read with it) with the head's CRLF CRLF left out,
    or (None, None) when the connection closes before the head is complete."""
    data = b""
    while b"\r\n\r\n" not in data:
        part = conn.recv(65536)
        if not part:
            return None, None
        data += part
    head, _, rest = data.partition(b"\r\n\r\n")
    return head, rest


def header_value(head, wanted):
    """The value of the header named `wanted` (lower case) in a request's head; b"" when absent."""
    for line in head.split(b"\r\n")[1:]:
        name, _, value = line.partition(b":")
        if name.strip().lower() == wanted:
            return value.strip()
    return b""


def read_request(conn):
    """Reads one request; (head, body) with the head's CRLF CRLF left out, or (None, None) when the
    connection closes before the head is complete."""
    head, rest = read_head(conn)
    if head is None:
        return None, None
    length = int(header_value(head, b"content-length") or b"0")
    while len(rest) < length:
        part = conn.recv(65536)
        if not part:
            break
        rest += part
    return head, rest
