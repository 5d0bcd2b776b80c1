#!/usr/bin/python3
"""Plays a controller for the tests: its live channel and its HTTP interface on one port.

Listens on 127.0.0.1 on a free port and prints the port on the first line of its output.

Live channel: a WebSocket at "/vsws/studio" with the subprotocol "vsws". Every binary message
the program sends is cut into records and each record is checked against its layout; one line
is printed per record:
  GSUB flags=XXXXXXXX          SUBL kind:number,...        PRSM
  EXCS context=N flag=F text=T FPEV code x y               RLOG text=T, then RLOG hex=H
  BAD <reason>                 (a record that breaks its layout)
Once a channel is open, "OPEN" is printed; when it ends, "CLOSED".

Commands on standard input, one a line (the peer ends when standard input closes):
  push R [+ R ...]   sends the records R, built here, back to back in one message:
                     STAT word sd | FPIN backlight | CTXD playback stack filter | SHOW path |
                     SRDA | VARL name=value... | PLAD number name | LOGR text | PSUS |
                     VARLA name=value... [* name=value...]: a variables list as a controller
                     aligns it (each entry padded to 4 bytes), "*" starting the non-volatile ones |
                     notice CODE | MODD-MIDI count |
                     PLAY number state mode stack name: a playback record with the state byte
                     and mode given in decimal and the names in hexadecimal UTF-8 ("-" for none)
  hex HEX            sends the bytes written in hexadecimal as one message
  flood N MS HEX     sends those bytes N times, one message every MS milliseconds, in the
                     background (answers DONE at once)
  drop               drops every live connection without closing handshake
  upload MODE        how the next uploads are answered: ok, status (500 error page), clean (only
                     bracketed lines), errorpage (200 with a web page), warning (a line with a
                     negative number among clean ones)
  livelog on|off     whether each log request on the live channel is answered with a log record
                     (the whole log the first time, nothing new after); off at the start
  heartbeat WORD SD  from now on every live channel gets "STAT WORD SD" when it opens and every
                     second after, as from a running controller; "heartbeat off" stops it
  shows ROOT         from now on the show commands act on ROOT/shows/ (a folder another server,
                     such as Apache, serves as the controller's file channel): NEW SHOW "N" makes
                     the show's folder with a "show.cfg" (answers "Error: Show exists" when there
                     is one), LOAD SHOW "N" writes N into ".activeshow" (answers "Error: No such
                     show" when there is none), delete show "N" removes the folder; new files take
                     the owner of ROOT/shows
  password [TEXT]    the controller's administration password from now on (empty without TEXT):
                     set.cgi?dst=passwd then answers as a controller does (below)
  csi TYPE ZP ID:V ...  the cue-stack-info record answered to req=csi and req=pzi from now on:
                     record type, zone playback and the pairs (little-endian, 280 bytes)
  csi hex HEX        answers those requests with exactly these bytes instead
  delay MS           answers every later /exe.cgi and /set.cgi request MS milliseconds late
  reply MODE         how they are answered: ok, fail (500 error page), none (the connection is
                     closed without an answer), double (the answer is sent twice)
  maxopen            prints "MAXOPEN N", the most of them open at one time so far, and starts
                     counting afresh
  timeinfo TEXT      the body answered to req=ti from now on (TEXT as given, "\\n" for a line
                     feed; without TEXT an empty body); "timeinfo fail" answers it with a 500
                     error page, "timeinfo late MS" answers it MS milliseconds late
  push live records (for the status views): STATUS board debug revision count running expected
                     (a whole STAT, numbers in C notation) | FPANEL backlight ports TEXT | FBUF good|bad
                     (a touchscreen picture, or bytes that are none) | LOGREC session cursor TEXT
                     (a framed log record, "\\n" for a line feed; a cursor "hex:HEX" gives its bytes)
  live REQ MODE      how req=ts, cpu, log, smpte and var are answered from now on: "record" (a good
                     one; ts: with the NTP text of tests/support/ntp/FILE when given as
                     "record FILE"), "short" (the record less its last byte), "fail" (500 error
                     page), "errorpage" (that page with the status 200), "late MS" (the same answer MS milliseconds late), "size N" (log: N
                     bytes of lines), "vars NAME=VALUE... [* NAME=VALUE...]" (var), "many N" (var:
                     N variables), "long N" (var: a value of N bytes; log: a line of N bytes
                     between two short ones), "clear"
                     (back to the default answer)
  livemax            prints "LIVEMAX N", the most of those requests open at one time so far, and
                     starts counting afresh
  rs STATE ELAPSED   the stream-recording status answered to req=rs from now on: state and time
                     (fortieths of a second); "rs late MS" answers it MS milliseconds late, "rs short"
                     with its first 15 bytes, "rs hex HEX" with exactly these bytes, "rs errorpage"
                     with a web page (status 200), "rs clear" back to the recorded state. A stream
                     start line ("Update Stack "N" ...Stream C") sets state 1 (2 with a trigger
                     channel) with the time counting from then, "Record Stop" sets state 0 with
                     the time recorded; req=rs requests count in "maxopen" too
Each command is acknowledged with "DONE" once carried out.

HTTP on the same port, one line printed per request:
  GET /get.cgi?QUERY      req=cpu: the 144-byte CPU information body; req=log: two log lines;
                          req=csi and req=pzi: the record of the "csi" command (none set:
                          a record without pairs); else "INFO " + QUERY                     -> "GET QUERY" (as sent)
  GET /exe.cgi?usr=U&cmd=C   "OK " + C; C "EMPTY" gives an empty body, "FAIL" a 500 error page;
                          C "WAIT MS ..." is answered MS milliseconds later than the others;
                          a show command while a shows folder is set, as told above
                          -> "EXE usr=U cmd=C" (decoded; a CR or LF in C printed as "<CR>" or
                             "<LF>", so that a command keeps its one line)
  GET /set.cgi?QUERY      "SET " + QUERY                           -> "SET QUERY" (as sent)
                          with a password set, dst=passwd decodes old and new (query decoding,
                          then Base64) and answers one byte: 0 when old was the password (new
                          becomes it), 1 otherwise           -> also "PASSWD accepted|rejected"
  POST /cgi-bin/vsupload.cgi   checks the multipart form, answers progress lines and "Done"
                          -> "UPLOAD field=F name=N size=S" or "BAD <reason>"
  POST /upload.cgi        while a shows folder is set: a packed show (a header line, a NUL byte and
                          a tar archive) unpacked into the shows folder as the show named by the
                          file name in "Content-Disposition" (without ".vs2"), replacing a show of
                          that name; answers the processing log with "[Done]", or with "[Error]"
                          and the reason when the package cannot be taken (not a package, an
                          unsafe member, no "show.cfg")
                          -> "SHOWUPLOAD name=N size=S" and "SHOWUPLOAD done" or
                             "SHOWUPLOAD refused REASON"
  GET /console            a console page whose sendCommand, clearLog and setAutoscroll keep what
                          they are given (window.received, window.cleared, window.autoscroll);
                          with a password set, it asks for Basic authentication with that
                          password first                              -> "CONSOLE" (and "CONSOLE 401")
  GET /download.cgi/NAME  while a shows folder is set: the show packed as a controller packs it
                          (a header line, a NUL byte and a GNU tar archive of its files), its size
                          after the ";" of "Content-type" and "NAME.vs2" in "Content-Disposition";
                          404 for a show that is not there          -> "DOWNLOAD NAME"
"""
import asyncio
import base64
import http
import io
import os
import re
import shutil
import struct
import sys
import tarfile
import urllib.parse

import websockets
import websockets.legacy.http
import websockets.legacy.server

BOUNDARY = b"--0xKhTmLbOuNdArY"
clients = set()
upload_mode = "ok"
shows_root = None
heartbeat = None
SHOW_COMMAND = re.compile(r'^(NEW SHOW|LOAD SHOW|delete show) "([^"/]+)"$')
password = None
csi_reply = None
reply_delay = 0.0
reply_mode = "ok"
open_requests = 0
most_open = 0
time_info = {"body": b"|Etc/UTC", "fail": False, "late": 0.0}
# Whether log requests on the live channel are answered, and the answers so far.
live_log = {"on": False, "answers": 0}


def say(line):
    print(line, flush=True)


def header(code, length):
    return code.encode() + struct.pack(">I", length)


def padded(text, width):
    data = text.encode()[:width]
    return data + b"\0" * (width - len(data))


def literal_runs(data):
    """Packs data as literal runs (at most 128 bytes each), the simplest valid packing."""
    out = b""
    for i in range(0, len(data), 128):
        piece = data[i:i + 128]
        out += bytes([0x80 | (len(piece) - 1)]) + piece
    return out


def build(words):
    kind, args = words[0], words[1:]
    if kind in LIVE_RECORDS:
        return LIVE_RECORDS[kind](args)
    if kind == "STAT":
        body = struct.pack(">IHHHHII", 0, int(args[0]), 0, 0, 0, 0, 0) + bytes([int(args[1])]) + b"\0" * 3
        body += bytes([1, 2, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF]) + b"\0" * 12
        return header("STAT", 52) + body
    if kind == "FPIN":
        body = bytes(range(1, 13)) + b"\0" * 28 + padded("LIVE PANEL", 80) + bytes([int(args[0]), 4]) + b"\0" * 10
        return header("FPIN", 140) + body
    if kind == "CTXD":
        fixed = struct.pack(">HBBBBhhH", 0, int(args[0]), 2, 7, 1, 3, -1, 0)
        fixed += struct.pack(">4f", 1.0, 0.5, 2.0, 0.0) + padded(args[1], 16) + padded("Zone", 16)
        buffers = [b"\xF0\x0F", b"\x80", b"", b"\x01", b"\xAA\xBB"]
        packed = b"".join(struct.pack(">H", len(literal_runs(b))) + literal_runs(b) for b in buffers)
        tail = packed + args[2].encode() + b"\0"
        return header("CTXD", 8 + len(fixed) + len(tail)) + fixed + tail
    if kind == "SHOW":
        return header("SHOW", 332) + b"\0" * 68 + padded(args[0], 256)
    if kind == "SRDA":
        return header("SRDA", 20) + struct.pack(">II", 7, 9) + b"\1\2\3\4"
    if kind == "VARL":
        text = b"".join(p.encode().replace(b"=", b"\0", 1) + b"\0" for p in args)
        return header("VARL", 12 + len(text)) + b"\0\0\0\0" + text
    if kind == "VARLA":
        return aligned_variables(args)
    if kind == "PLAD":
        body = bytes([int(args[0]), 1, 2, 0]) + b"\0" * 68 + padded("Stack", 16) + b"\0" * 64 + padded(args[1], 32)
        return header("PLAD", 192) + body
    if kind == "PLAY":
        return playback_record(args)
    if kind == "LOGR":
        return header("LOGR", 272) + b"\0" * 8 + padded(" ".join(args), 256)
    if kind == "PSUS":
        return header("PSUS", 8)
    if kind == "notice":
        return header(args[0], 8)
    if kind == "MODD-MIDI":
        count = int(args[0])
        block = struct.pack("<IIIHH", 1, 2, 3, 0, count)
        items = b"".join(struct.pack("<IBBH", 1000 + i, 0, 0, 3) + padded("\x90\x40\x7f", 64) for i in range(count))
        body = b"\0" * 4 + bytes([24, 0, 0, 0]) + block + items
        return header("MODD", 8 + len(body)) + body
    raise ValueError("unknown record " + kind)


def aligned_variables(args):
    """VARLA name=value ... * name=value: entries padded to 4 bytes, then the closing NUL."""
    text = b""
    for arg in args:
        name, value = ("*", "*") if arg == "*" else arg.split("=", 1)
        entry = name.encode() + b"\0" + value.encode() + b"\0"
        text += entry + b"\0" * (-len(entry) % 4)
    text += b"\0" * 4
    return header("VARL", 12 + len(text)) + b"\0\0\0\0" + text


def playback_record(args):
    """PLAY number state mode stack name: a whole playback record, the names hex-encoded."""
    def name(text, width):
        return padded_bytes(b"" if text == "-" else bytes.fromhex(text), width)
    body = bytes([int(args[0]), int(args[1]), int(args[2]), 0]) + b"\0" * 68 + name(args[3], 16)
    body += b"\0" * 64 + name(args[4], 32)
    return header("PLAD", 192) + body


def padded_bytes(data, width):
    data = data[:width]
    return data + b"\0" * (width - len(data))


def check(code, record):
    """One line describing a record the program sent, or why it breaks its layout."""
    length = len(record)
    if code == "GSUB":
        if length != 24:
            return "BAD GSUB length %d" % length
        flags, zero, one, a, b, c = struct.unpack(">IIHHHH", record[8:])
        if flags & 0x400040 != 0x400040 or zero or one != 1 or a or b or c:
            return "BAD GSUB fields"
        return "GSUB flags=%08X" % flags
    if code == "SUBL":
        zero, count = struct.unpack(">HH", record[8:12])
        if zero or length != 12 + 8 * count:
            return "BAD SUBL length %d count %d" % (length, count)
        entries = []
        for i in range(count):
            entry = record[12 + 8 * i:20 + 8 * i]
            if entry[0] not in (3, 13) or entry[1:4] != b"\0\0\0" or entry[5:8] != b"\0\0\0":
                return "BAD SUBL entry %d" % i
            entries.append("%d:%d" % (entry[0], entry[4]))
        return "SUBL " + ",".join(entries)
    if code == "PRSM":
        return "PRSM" if length == 8 else "BAD PRSM length %d" % length
    if code == "EXCS":
        if length < 20:
            return "BAD EXCS length %d" % length
        context, zero, z1, flag = struct.unpack(">HHBB", record[8:14])
        if zero or z1 or flag not in (0, 1) or record[14:20] != b"\0" * 6:
            return "BAD EXCS fields"
        return "EXCS context=%d flag=%d text=%s" % (context, flag, record[20:].decode())
    if code == "FPEV":
        if length != 16 or record[14:16] != b"\0\0":
            return "BAD FPEV"
        return "FPEV %d %d %d" % struct.unpack(">hhh", record[8:14])
    if code == "RLOG":
        # The marker as text up to its zero padding, then every byte of it in hexadecimal.
        marker = record[8:]
        return "RLOG text=%s\nRLOG hex=%s" % (marker.rstrip(b"\0").decode("utf-8", "backslashreplace"), marker.hex())
    return "BAD unknown code " + repr(code)


def check_message(message):
    position = 0
    while position < len(message):
        if len(message) - position < 8:
            say("BAD %d stray bytes" % (len(message) - position))
            return
        code = message[position:position + 4].decode("latin-1")
        length = struct.unpack(">I", message[position + 4:position + 8])[0]
        if length < 8 or position + length > len(message):
            say("BAD %s length %d" % (code, length))
            return
        say(check(code, message[position:position + length]))
        position += length


def cue_stack_info(words):
    """The 280-byte cue-stack-info record: "VS", the record type, the zone playback, the pairs."""
    pairs = [tuple(int(v) for v in word.split(":")) for word in words[2:]]
    data = b"".join(struct.pack("<II", first, second) for first, second in pairs)
    record = b"VS" + b"\0" * 18 + bytes([int(words[0]), int(words[1])]) + struct.pack("<H", len(pairs)) + data
    return record + b"\0" * (280 - len(record))


def cpu_info():
    info = struct.pack("<I3I6IHHIII", 3600, 65536, 2 * 65536, 3 * 65536, 1000, 500, 10, 20, 0, 0, 42, 0, 0, 0, 4096)
    info += struct.pack("<III", 0, 77, 55) + struct.pack("<HHHH", 4, 1200, 800, 0)
    info += padded("IOP 1.0", 16) + struct.pack("<HBB", 0, 9, 0) + padded("5.61", 16) + padded("core 5.2.4", 32)
    return info


def upload_reply(body):
    """Checks the multipart form the program posts; returns the reply."""
    opening = b"--" + BOUNDARY + b"\r\n"
    closing = b"\r\n--" + BOUNDARY + b"--\r\n\r\n"
    if not body.startswith(opening) or not body.endswith(closing):
        say("BAD upload framing")
        return http.HTTPStatus.BAD_REQUEST, [], b"bad form\n"
    head, _, data = body[len(opening):-len(closing)].partition(b"\r\n\r\n")
    lines = head.split(b"\r\n")
    if len(lines) != 2 or lines[1] != b"Content-Type: application/octet-stream":
        say("BAD upload part headers")
        return http.HTTPStatus.BAD_REQUEST, [], b"bad part\n"
    prefix = b'Content-Disposition: form-data; name="'
    field, _, rest = lines[0][len(prefix):].partition(b'"; filename="')
    if not lines[0].startswith(prefix) or not rest.endswith(b'"'):
        say("BAD upload disposition")
        return http.HTTPStatus.BAD_REQUEST, [], b"bad disposition\n"
    name = urllib.parse.unquote(rest[:-1].decode())
    say("UPLOAD field=%s name=%s size=%d" % (field.decode(), name, len(data)))
    if upload_mode == "status":
        return http.HTTPStatus.INTERNAL_SERVER_ERROR, [], b"<html><body>Upload failed</body></html>\n"
    if upload_mode == "clean":
        return http.HTTPStatus.OK, [], b"[10]Receiving\n[45]Writing flash\n[100]Done\n"
    if upload_mode == "errorpage":
        return http.HTTPStatus.OK, [], b"<!DOCTYPE html>\n<html><body>Bad firmware</body></html>\n"
    if upload_mode == "warning":
        return http.HTTPStatus.OK, [], b"[10]Receiving\n[-1]Checksum mismatch\n[100]Done\n"
    return http.HTTPStatus.OK, [], b"[10]Receiving\n[45]Writing flash\nDone\n"


def command_wait(command):
    """The extra time a "WAIT MS ..." command line waits before its answer, in seconds."""
    match = re.match(r"^WAIT (\d+)\b", command)
    return int(match.group(1)) / 1000.0 if match else 0.0


CONSOLE_PAGE = b"""<!DOCTYPE html><html><head><title>Console</title></head><body><pre id="log"></pre>
<script>
window.received = []; window.cleared = 0; window.autoscroll = [];
function sendCommand(text) { window.received.push(text); }
function clearLog() { window.cleared += 1; }
function setAutoscroll(flag) { window.autoscroll.push(flag); }
</script></body></html>"""


def console_reply(headers):
    """The console page, behind Basic authentication with the password when one is set."""
    if password is not None:
        given = headers.get("Authorization", "")
        try:
            _, _, secret = base64.b64decode(given[len("Basic "):]).decode().partition(":")
        except (ValueError, UnicodeDecodeError):
            secret = None
        if not given.startswith("Basic ") or secret != password:
            say("CONSOLE 401")
            return http.HTTPStatus.UNAUTHORIZED, [("WWW-Authenticate", 'Basic realm="console"')], b""
    say("CONSOLE")
    return http.HTTPStatus.OK, [("Content-Type", "text/html; charset=utf-8")], CONSOLE_PAGE


def show_command(command):
    """Carries out a show command on the shows folder; the reply body, or None for other lines."""
    match = SHOW_COMMAND.match(command)
    if shows_root is None or not match:
        return None
    word, name = match.groups()
    folder = os.path.join(shows_root, "shows")
    owner = os.stat(folder)
    target = os.path.join(folder, name)

    def hand_over(path):
        os.chown(path, owner.st_uid, owner.st_gid)

    if word == "NEW SHOW":
        if os.path.exists(target):
            return b"Error: Show exists"
        os.mkdir(target)
        hand_over(target)
        with open(os.path.join(target, "show.cfg"), "w") as config:
            config.write('name = "%s";\n' % name)
        hand_over(os.path.join(target, "show.cfg"))
    elif word == "LOAD SHOW":
        if not os.path.isdir(target):
            return b"Error: No such show"
        active = os.path.join(folder, ".activeshow")
        with open(active, "w") as marker:
            marker.write(name)
        hand_over(active)
    else:
        shutil.rmtree(target, ignore_errors=True)
    return b"OK"

def change_password(query):
    """The controller's answer to a password change: one byte, 0 when the old password was right."""
    global password

    def decoded(key):
        try:
            return base64.b64decode(query.get(key, [""])[0], validate=True).decode()
        except (ValueError, UnicodeDecodeError):
            return None

    old, new = decoded("old"), decoded("new")
    if old is None or new is None or old != password:
        say("PASSWD rejected")
        return b"\x01"
    password = new
    say("PASSWD accepted")
    return b"\x00"


def packed_show(name):
    """The show NAME of the shows folder packed as a controller packs it: a header line, a NUL byte
    and a GNU tar archive of the show's files ("./" + relative path, folders first); None when the
    show is not there."""
    folder = os.path.join(shows_root, "shows", name)
    if not os.path.isdir(folder) or os.path.islink(folder):
        return None
    out = io.BytesIO()
    out.write(b"Vestro 2 Data File v1.1, Created by Vestro 5.2.4\0")
    with tarfile.open(fileobj=out, mode="w", format=tarfile.GNU_FORMAT) as archive:
        for base, folders, files in os.walk(folder):
            folders.sort()
            for entry in sorted(folders) + sorted(files):
                path = os.path.join(base, entry)
                if entry.startswith(".") or os.path.islink(path):
                    continue
                info = archive.gettarinfo(path, "./" + os.path.relpath(path, folder))
                info.uid = info.gid = 0
                info.uname = info.gname = "root"
                if info.isdir():
                    archive.addfile(info)
                else:
                    with open(path, "rb") as data:
                        archive.addfile(info, data)
    return out.getvalue()


def download_reply(name):
    say("DOWNLOAD " + name)
    package = packed_show(name) if shows_root is not None and "/" not in name and name not in ("", ".", "..") else None
    if package is None:
        return http.HTTPStatus.NOT_FOUND, [], b"<html><body>No such show</body></html>"
    headers = [("Content-type", "application/x-vestro-package; %d" % len(package)),
               ("Content-Disposition", 'attachment; filename="%s.vs2"' % name)]
    return http.HTTPStatus.OK, headers, package


def unpack_show(archive, target):
    """Writes the files and folders of the tar archive into target; the reason it cannot, or None."""
    try:
        with tarfile.open(fileobj=io.BytesIO(archive), mode="r:") as tar:
            members = tar.getmembers()
            for member in members:
                path = member.name[2:] if member.name.startswith("./") else member.name
                parts = [part for part in path.split("/") if part not in ("", ".")]
                if not (member.isfile() or member.isdir()) or path.startswith("/") or ".." in parts:
                    return "Unsafe entry " + member.name
                if not parts:
                    continue
                destination = os.path.join(target, *parts)
                if member.isdir():
                    os.makedirs(destination, exist_ok=True)
                    continue
                os.makedirs(os.path.dirname(destination), exist_ok=True)
                with tar.extractfile(member) as data, open(destination, "wb") as out:
                    shutil.copyfileobj(data, out)
    except (tarfile.TarError, OSError) as error:
        return "Not a show package (%s)" % error
    if not os.path.isfile(os.path.join(target, "show.cfg")):
        return "No show.cfg in the package"
    return None


def show_upload_reply(headers, body):
    """Takes a packed show as a controller does; the reply is its processing log."""
    match = re.search(r'filename="([^"]*)"', headers.get("Content-Disposition", ""))
    file_name = match.group(1) if match else ""
    name = file_name[:-4] if file_name.lower().endswith(".vs2") else file_name
    say("SHOWUPLOAD name=%s size=%d" % (name, len(body)))
    if shows_root is None:
        return http.HTTPStatus.NOT_FOUND, [], b"<html><body>No card</body></html>"

    def refused(reason):
        say("SHOWUPLOAD refused " + reason)
        return http.HTTPStatus.OK, [], b"Unpacking show\n[Error] " + reason.encode() + b"\n"

    if headers.get("Content-Type", "") != "application/x-vestro-package":
        return refused("Not a show package")
    if not name or name.startswith(".") or "/" in name or "\\" in name or '"' in name:
        return refused("Bad show name")
    head, nul, archive = body.partition(b"\0")
    if not nul or not head.startswith(b"Vestro 2 Data File"):
        return refused("Not a show package")
    folder = os.path.join(shows_root, "shows")
    staging = os.path.join(folder, ".upload-" + name)
    shutil.rmtree(staging, ignore_errors=True)
    os.mkdir(staging)
    problem = unpack_show(archive, staging)
    if problem is not None:
        shutil.rmtree(staging, ignore_errors=True)
        return refused(problem)
    owner = os.stat(folder)
    for base, folders, files in os.walk(staging):
        for entry in [base] + [os.path.join(base, item) for item in folders + files]:
            os.chown(entry, owner.st_uid, owner.st_gid)
    target = os.path.join(folder, name)
    shutil.rmtree(target, ignore_errors=True)
    os.rename(staging, target)
    say("SHOWUPLOAD done")
    return http.HTTPStatus.OK, [], b"Unpacking show\nWriting files\n[Done]\n"


class ControllerProtocol(websockets.legacy.server.WebSocketServerProtocol):
    """Reads GET and POST requests; everything that is not the live channel is answered here."""

    async def read_http_request(self):
        request_line = await websockets.legacy.http.read_line(self.reader)
        method, path, _ = request_line.decode("latin-1").split(" ", 2)
        headers = await websockets.legacy.http.read_headers(self.reader)
        self.method = method
        self.body = b""
        if method == "POST":
            self.body = await self.reader.readexactly(int(headers.get("Content-Length", "0")))
        self.path = path
        self.request_headers = headers
        return path, headers

    async def process_request(self, path, headers):
        url = urllib.parse.urlsplit(path)
        query = urllib.parse.parse_qs(url.query, keep_blank_values=True)
        if self.method == "POST" and url.path == "/cgi-bin/vsupload.cgi":
            return upload_reply(self.body)
        if self.method == "POST" and url.path == "/upload.cgi":
            return show_upload_reply(headers, self.body)
        if self.method != "GET":
            return http.HTTPStatus.METHOD_NOT_ALLOWED, [], b""
        if url.path == "/vsws/studio":
            return None
        if url.path == "/console":
            return console_reply(headers)
        if url.path.startswith("/download.cgi/"):
            return download_reply(urllib.parse.unquote(url.path[len("/download.cgi/"):]))
        if url.path in ("/exe.cgi", "/set.cgi"):
            return await self.command_request(url, query)
        if url.path == "/get.cgi":
            request = query.get("req", [""])[0]
            say("GET " + url.query)
            live = await live_info_reply(request)
            if live is not None:
                return live
            if request == "cpu":
                return http.HTTPStatus.OK, [], cpu_info()
            if request == "log":
                return http.HTTPStatus.OK, [], b"line one\nline two\n"
            if request == "ti":
                return await time_info_reply()
            if request == "rs":
                return await stream_status_reply()
            if request in ("csi", "pzi"):
                return http.HTTPStatus.OK, [], csi_reply if csi_reply is not None else cue_stack_info(["0", "0"])
            return http.HTTPStatus.OK, [], b"INFO " + url.query.encode()
        return http.HTTPStatus.NOT_FOUND, [], b"not here\n"

    async def command_request(self, url, query):
        """A command line or a settings change, answered as the reply mode and delay say."""
        global open_requests, most_open
        open_requests += 1
        most_open = max(most_open, open_requests)
        try:
            failed = False
            if url.path == "/exe.cgi":
                command = query.get("cmd", [""])[0]
                shown = command.replace("\r", "<CR>").replace("\n", "<LF>")
                say("EXE usr=%s cmd=%s" % (query.get("usr", [""])[0], shown))
                reply = show_command(command)
                stream_command(command)
                if command == "EMPTY":
                    body = b""
                elif reply is not None:
                    body = reply
                else:
                    body = b"OK " + command.encode()
                failed = command == "FAIL"
            else:
                say("SET " + url.query)
                if password is not None and query.get("dst", [""])[0] == "passwd":
                    body = change_password(query)
                else:
                    body = b"SET " + url.query.encode()
            if reply_delay:
                await asyncio.sleep(reply_delay)
            if url.path == "/exe.cgi" and command_wait(command):
                await asyncio.sleep(command_wait(command))
            if reply_mode == "none":
                # Closed without a word; what is returned below is written nowhere.
                self.transport.abort()
            if reply_mode == "double" and not failed:
                # A whole answer ahead of the real one, on the same connection.
                self.transport.write(b"HTTP/1.1 200 OK\r\nContent-Length: %d\r\n\r\n%s" % (len(body), body))
            if failed or reply_mode == "fail":
                return http.HTTPStatus.INTERNAL_SERVER_ERROR, [], b"<html>error</html>"
            return http.HTTPStatus.OK, [], body
        finally:
            open_requests -= 1


async def time_info_reply():
    """The controller's clock settings: its NTP text and its zone, as the timeinfo command set them."""
    if time_info["late"]:
        await asyncio.sleep(time_info["late"])
    if time_info["fail"]:
        return http.HTTPStatus.INTERNAL_SERVER_ERROR, [], b"<html>error</html>"
    return http.HTTPStatus.OK, [], time_info["body"]


def set_time_info(rest):
    words = rest.split(" ", 1)
    if words[0] == "fail":
        time_info["fail"] = True
    elif words[0] == "late":
        time_info["late"] = int(words[1]) / 1000.0
    else:
        time_info.update(body=rest.replace("\\n", "\n").encode(), fail=False)


async def beat(ws):
    """A running controller's status record, once a second while the heartbeat is on."""
    try:
        while True:
            if heartbeat is not None:
                await ws.send(build(["STAT"] + heartbeat))
            await asyncio.sleep(1)
    except websockets.ConnectionClosed:
        pass


async def handler(ws):
    clients.add(ws)
    say("OPEN")
    beating = asyncio.create_task(beat(ws))
    try:
        async for message in ws:
            if isinstance(message, bytes):
                check_message(message)
                if live_log["on"] and message[:4] == b"RLOG":
                    await ws.send(live_log_answer())
            else:
                say("BAD text message")
    except websockets.ConnectionClosed:
        pass
    finally:
        beating.cancel()
        clients.discard(ws)
        say("CLOSED")


async def command(line):
    global upload_mode, shows_root, password, csi_reply, reply_delay, reply_mode, most_open, heartbeat
    name, _, rest = line.partition(" ")
    if name == "livelog":
        live_log["on"] = rest.strip() == "on"
    elif name == "push":
        message = b"".join(build(part.split()) for part in rest.split("+"))
        await asyncio.gather(*(ws.send(message) for ws in clients))
    elif name == "hex":
        await asyncio.gather(*(ws.send(bytes.fromhex(rest)) for ws in clients))
    elif name == "drop":
        for ws in list(clients):
            ws.transport.abort()
    elif name == "upload":
        upload_mode = rest.strip()
    elif name == "heartbeat":
        heartbeat = None if rest.strip() == "off" else rest.split()
    elif name == "shows":
        shows_root = rest.strip()
    elif name == "password":
        password = rest
    elif name == "csi":
        words = rest.split()
        csi_reply = bytes.fromhex("".join(words[1:])) if words and words[0] == "hex" else cue_stack_info(words)
    elif name == "delay":
        reply_delay = int(rest) / 1000.0
    elif name == "reply":
        reply_mode = rest.strip()
    elif name == "timeinfo":
        set_time_info(rest)
    elif name == "live":
        set_live_reply(rest)
    elif name == "livemax":
        global live_most_open
        say("LIVEMAX %d" % live_most_open)
        live_most_open = live_open
    elif name == "rs":
        set_stream_status(rest.split())
    elif name == "maxopen":
        say("MAXOPEN %d" % most_open)
        most_open = open_requests
    elif name == "flood":
        start_flood(rest.split())
    say("DONE")


# A steady stream of one record, for the benchmarks of the live views.
flood_tasks = set()


def start_flood(words):
    count, interval, data = int(words[0]), int(words[1]) / 1000.0, bytes.fromhex(words[2])

    async def flood():
        loop = asyncio.get_running_loop()
        due = loop.time()
        for _ in range(count):
            await asyncio.gather(*(ws.send(data) for ws in clients), return_exceptions=True)
            due += interval
            await asyncio.sleep(max(0.0, due - loop.time()))

    task = asyncio.get_running_loop().create_task(flood())
    flood_tasks.add(task)
    task.add_done_callback(flood_tasks.discard)


# The live views' records and information replies.
live_replies = {}
live_open = 0
live_most_open = 0


def live_status(args):
    board, debug, revision, count, running, expected = (int(a, 0) for a in args)
    body = struct.pack(">IHHHHII", 0, board, debug, revision, count, running, expected) + b"\0" * 4
    return header("STAT", 52) + body + bytes([0xFF] * 8) + b"\0" * 12


def live_front_panel(args):
    text = " ".join(args[2:])
    body = bytes([0x11, 0x22, 0, 0x31] + [0x11] * 8) + b"\0" * 28 + padded(text, 80)
    return header("FPIN", 140) + body + bytes([int(args[0]), int(args[1])]) + b"\0" * 10


def live_png(width, height):
    """A grey picture as a PNG, made here so the peer needs nothing else."""
    import zlib
    rows = b"".join(b"\0" + bytes([0x80, 0x40, 0x20]) * width for _ in range(height))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    head = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")


def live_frame(args):
    picture = live_png(480, 128) if args[0] == "good" else b"not a picture at all"
    return header("FBUF", 16 + len(picture)) + b"\0" * 8 + picture


def live_log_answer():
    """The log record answering a live log request: the whole log first, nothing new after."""
    live_log["answers"] += 1
    text = b"line one\nline two\n" if live_log["answers"] == 1 else b""
    marker = padded_bytes(b"pos-%d" % live_log["answers"], 256)
    return header("LOGR", 272 + len(text)) + struct.pack(">I", 1) + b"\0" * 4 + marker + text


def live_log_record(args):
    text = " ".join(args[2:]).replace("\\n", "\n").encode()
    cursor = bytes.fromhex(args[1][4:]) if args[1].startswith("hex:") else args[1].encode()
    return header("LOGR", 272 + len(text)) + struct.pack(">I", int(args[0])) + b"\0" * 4 + padded_bytes(cursor, 256) + text


LIVE_RECORDS = {"STATUS": live_status, "FPANEL": live_front_panel, "FBUF": live_frame, "LOGREC": live_log_record}


def live_time_status(ntp_file):
    record = b"VS" + struct.pack("<HIBBBBBBBx", 1, 45296, 5, 1, 125, 0, 1, 5, 1)
    record += struct.pack("<fffII", 1.0, 52.52, 13.405, 23400, 61200) + padded("CET", 8) + padded("Europe/Berlin", 32)
    if ntp_file:
        with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "ntp", os.path.basename(ntp_file)), "rb") as f:
            record += f.read()
    return record


def live_variables(words):
    body = b""
    for word in words:
        name, _, value = word.partition("=")
        body += name.encode() + b"\0" + (value if word != "*" else "*").encode() + b"\0"
    return body


def live_record(request, words):
    if request == "ts":
        return live_time_status(words[0] if words else None)
    if request == "cpu":
        return cpu_info()
    if request == "smpte":
        return b"VS" + struct.pack("<HIBBBBB3x", 1, 0x01020304, 1, 0, 200, 72, 1)
    if request == "log":
        return b"line one\nline two\n"
    return live_variables(["b=2", "a=1", "*", "n=7"])


def set_live_reply(rest):
    words = rest.split()
    request, mode, args = words[0], words[1], words[2:]
    if mode == "clear":
        live_replies.pop(request, None)
        return
    entry = live_replies.setdefault(request, {"body": live_record(request, []), "fail": False, "late": 0.0})
    if mode == "record":
        entry.update(body=live_record(request, args), fail=False)
    elif mode == "short":
        entry.update(body=live_record(request, [])[:-1], fail=False)
    elif mode == "fail":
        entry["fail"] = True
    elif mode == "errorpage":
        entry.update(body=b"<html>500 Internal Server Error</html>", fail=False)
    elif mode == "late":
        entry["late"] = int(args[0]) / 1000.0
    elif mode == "size":
        line = b"Dec 17 16:00:00 vsd: a line of the controller's log, long enough to be typical\n"
        size = int(args[0])
        entry.update(body=(line * (size // len(line) + 1))[:size], fail=False)
    elif mode == "vars":
        entry.update(body=live_variables(args), fail=False)
    elif mode == "many":
        entry.update(body=b"".join(b"v%07d\0%d\0" % (i, i) for i in range(int(args[0]))), fail=False)
    elif mode == "long":
        size = int(args[0])
        if request == "log":
            entry.update(body=b"first\n" + b"x" * size + b"\nlast\n", fail=False)
        else:
            entry.update(body=b"a\0" + b"x" * size + b"\0b\0" + b"2\0", fail=False)


async def live_info_reply(request):
    """The answer to a live view's request, or None for the answers kept elsewhere."""
    global live_open, live_most_open
    if request not in live_replies and request not in ("ts", "smpte", "var"):
        return None
    entry = live_replies.get(request) or {"body": live_record(request, []), "fail": False, "late": 0.0}
    live_open += 1
    live_most_open = max(live_most_open, live_open)
    try:
        if entry["late"]:
            await asyncio.sleep(entry["late"])
        if entry["fail"]:
            return http.HTTPStatus.INTERNAL_SERVER_ERROR, [], b"<html>500 Internal Server Error</html>"
        return http.HTTPStatus.OK, [], entry["body"]
    finally:
        live_open -= 1


# The stream recording: its state as the command lines left it, or a reply set by "rs".
stream = {"state": 0, "elapsed": 0, "since": None, "late": 0.0, "body": None}
STREAM_START = re.compile(r'^Update Stack "[^"]*" (Channel [0-9.]+)?(Time [0-9.]+)?Stream [0-9.]+$')


def stream_elapsed():
    if stream["since"] is None:
        return stream["elapsed"]
    return stream["elapsed"] + int((asyncio.get_running_loop().time() - stream["since"]) * 40)


def stream_command(command):
    match = STREAM_START.match(command)
    if match:
        stream.update(state=2 if match.group(1) else 1, elapsed=0, since=asyncio.get_running_loop().time())
    elif command == "Record Stop":
        stream.update(state=0, elapsed=stream_elapsed(), since=None)


def stream_record():
    return b"VS" + struct.pack("<hII", 1, stream_elapsed(), 0) + bytes([stream["state"], 0, 0, 0])


def set_stream_status(words):
    if words[0] == "late":
        stream["late"] = int(words[1]) / 1000.0
    elif words[0] == "short":
        stream["body"] = stream_record()[:15]
    elif words[0] == "hex":
        stream["body"] = bytes.fromhex("".join(words[1:]))
    elif words[0] == "errorpage":
        stream["body"] = b"<html>500 Internal Server Error</html>"
    elif words[0] == "clear":
        stream["body"] = None
    else:
        stream.update(state=int(words[0]), elapsed=int(words[1]), since=None, body=None)


async def stream_status_reply():
    """The stream-recording status, late as told; counted among the requests open at once."""
    global open_requests, most_open
    open_requests += 1
    most_open = max(most_open, open_requests)
    try:
        if stream["late"]:
            await asyncio.sleep(stream["late"])
        return http.HTTPStatus.OK, [], stream["body"] if stream["body"] is not None else stream_record()
    finally:
        open_requests -= 1


async def main():
    async with websockets.serve(handler, "127.0.0.1", 0, subprotocols=["vsws"], create_protocol=ControllerProtocol,
                                ping_interval=None, max_size=1 << 24, compression=None) as server:
        say(server.sockets[0].getsockname()[1])
        loop = asyncio.get_running_loop()
        reader = asyncio.StreamReader()
        await loop.connect_read_pipe(lambda: asyncio.StreamReaderProtocol(reader), sys.stdin)
        while True:
            line = await reader.readline()
            if not line:
                break
            if line.strip():
                await command(line.decode().strip())


asyncio.run(main())
