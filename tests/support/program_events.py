#!/usr/bin/python3
"""Tells, one line each as they happen, what a script driving the program under its own X server
waits for, so that it waits for the event and never for a time:

    ready                   the X server's top-level windows are watched (said first)
    modal ID                the window about to be told shown is modal: no other window takes keys
    shown ID TITLE          a top-level window was mapped, with its title
    titled ID TITLE         a top-level window's title changed
    hidden ID               a top-level window was unmapped or destroyed
    ended NAME              the process given as NAME has ended
    watching PATH           the file PATH is watched from now on (the answer to "file PATH")
    changed PATH            the file PATH was written (closed after writing, or renamed into place)

It takes commands on standard input, one a line, and ends when that closes:

    process NAME PID        tell "ended NAME" when the process PID ends
    file PATH               tell "changed PATH" whenever that file is written or replaced

It needs only libX11 (through ctypes) and Linux's pidfd and inotify. Usage: program_events.py
(DISPLAY names the server).
"""

import ctypes
import ctypes.util
import os
import select
import struct
import sys

X11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
LIBC = ctypes.CDLL(ctypes.util.find_library("c") or "libc.so.6", use_errno=True)

# X protocol constants (X.h).
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
PROPERTY_CHANGE_MASK = 1 << 22
CREATE_NOTIFY, DESTROY_NOTIFY, UNMAP_NOTIFY, MAP_NOTIFY, PROPERTY_NOTIFY = 16, 17, 18, 19, 28
ANY_PROPERTY_TYPE = 0
SUCCESS = 0

# inotify (sys/inotify.h).
IN_CLOSE_WRITE = 0x008
IN_MOVED_TO = 0x080
IN_NONBLOCK = 0o4000
IN_CLOEXEC = 0o2000000


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("pad", ctypes.c_long * 24)]


class XAnyWindowEvent(ctypes.Structure):
    # The fields every event below starts with, then the window it is about: for CreateNotify,
    # DestroyNotify, UnmapNotify and MapNotify the second window field; PropertyNotify has one.
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("first", ctypes.c_ulong), ("second", ctypes.c_ulong),
                ("third", ctypes.c_ulong)]


ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
X11.XOpenDisplay.restype = ctypes.c_void_p
X11.XOpenDisplay.argtypes = [ctypes.c_char_p]
X11.XDefaultRootWindow.restype = ctypes.c_ulong
X11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
X11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
X11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
X11.XConnectionNumber.argtypes = [ctypes.c_void_p]
X11.XPending.argtypes = [ctypes.c_void_p]
X11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
X11.XInternAtom.restype = ctypes.c_ulong
X11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
X11.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long,
                                   ctypes.c_int, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                   ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
                                   ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
X11.XFree.argtypes = [ctypes.c_void_p]
X11.XSetErrorHandler.argtypes = [ERROR_HANDLER]


# A window may go between its event and the look at it: the error that brings is no reason to end.
@ERROR_HANDLER
def ignore_error(_display, _event):
    return 0


def say(line):
    sys.stdout.write(line + "\n")
    sys.stdout.flush()


def title_of(display, window, names):
    """The window's title (_NET_WM_NAME, else WM_NAME), on one line; "" when it has none."""
    for atom in names:
        kind, width = ctypes.c_ulong(), ctypes.c_int()
        count, after, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
        if X11.XGetWindowProperty(display, window, atom, 0, 4096, 0, ANY_PROPERTY_TYPE, ctypes.byref(kind),
                                  ctypes.byref(width), ctypes.byref(count), ctypes.byref(after),
                                  ctypes.byref(data)) != SUCCESS:
            continue
        try:
            if data.value and width.value == 8 and count.value:
                raw = ctypes.string_at(data.value, count.value)
                return raw.decode("utf-8", "replace").replace("\n", " ")
        finally:
            if data.value:
                X11.XFree(data)
    return ""


def is_modal(display, window, state, modal):
    """Whether the window's _NET_WM_STATE holds _NET_WM_STATE_MODAL (Qt sets it on modal dialogs
    before it maps them)."""
    kind, width = ctypes.c_ulong(), ctypes.c_int()
    count, after, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
    if X11.XGetWindowProperty(display, window, state, 0, 64, 0, ANY_PROPERTY_TYPE, ctypes.byref(kind),
                              ctypes.byref(width), ctypes.byref(count), ctypes.byref(after),
                              ctypes.byref(data)) != SUCCESS:
        return False
    try:
        if not data.value or width.value != 32:
            return False
        # Format 32 comes as C longs.
        atoms = ctypes.cast(data.value, ctypes.POINTER(ctypes.c_ulong))
        return any(atoms[i] == modal for i in range(count.value))
    finally:
        X11.XFree(data)


def main():
    display = X11.XOpenDisplay(None)
    if not display:
        say("failed no X display")
        return 2
    X11.XSetErrorHandler(ignore_error)
    root = X11.XDefaultRootWindow(display)
    names = [X11.XInternAtom(display, b"_NET_WM_NAME", 0), X11.XInternAtom(display, b"WM_NAME", 0)]
    state = X11.XInternAtom(display, b"_NET_WM_STATE", 0)
    modal = X11.XInternAtom(display, b"_NET_WM_STATE_MODAL", 0)
    X11.XSelectInput(display, root, SUBSTRUCTURE_NOTIFY_MASK)
    X11.XSync(display, 0)
    say("ready")

    x_fd = X11.XConnectionNumber(display)
    notify = LIBC.inotify_init1(IN_NONBLOCK | IN_CLOEXEC)
    watches = {}  # inotify watch -> (folder, {file name: path})
    processes = {}  # pidfd -> name
    mapped = set()
    commands = b""
    event = XEvent()
    while True:
        # Events Xlib has already read are not on the connection any more: take them first.
        while X11.XPending(display):
            X11.XNextEvent(display, ctypes.byref(event))
            fields = ctypes.cast(ctypes.byref(event), ctypes.POINTER(XAnyWindowEvent)).contents
            if event.type == CREATE_NOTIFY:
                # A top-level window: its title changes are heard from now on.
                X11.XSelectInput(display, fields.second, PROPERTY_CHANGE_MASK)
            elif event.type == MAP_NOTIFY:
                mapped.add(fields.second)
                if is_modal(display, fields.second, state, modal):
                    say("modal %d" % fields.second)
                say("shown %d %s" % (fields.second, title_of(display, fields.second, names)))
            elif event.type in (UNMAP_NOTIFY, DESTROY_NOTIFY):
                if fields.second in mapped:
                    mapped.discard(fields.second)
                    say("hidden %d" % fields.second)
            elif event.type == PROPERTY_NOTIFY and fields.second in names and fields.first in mapped:
                # PropertyNotify: the window, then the atom that changed.
                say("titled %d %s" % (fields.first, title_of(display, fields.first, names)))
        readable, _, _ = select.select([sys.stdin.fileno(), x_fd, notify] + list(processes), [], [])
        if sys.stdin.fileno() in readable:
            chunk = os.read(sys.stdin.fileno(), 4096)
            if not chunk:
                return 0
            commands += chunk
            while b"\n" in commands:
                line, commands = commands.split(b"\n", 1)
                words = line.decode("utf-8", "replace").split(" ", 2)
                if words[0] == "process" and len(words) == 3:
                    try:
                        processes[os.pidfd_open(int(words[2]))] = words[1]
                    except (OSError, ValueError):
                        say("ended %s" % words[1])
                elif words[0] == "file" and len(words) >= 2:
                    path = line.decode("utf-8", "replace").split(" ", 1)[1]
                    folder, name = os.path.split(path)
                    watch = LIBC.inotify_add_watch(notify, os.fsencode(folder),
                                                   IN_CLOSE_WRITE | IN_MOVED_TO)
                    if watch < 0:
                        say("failed cannot watch %s" % path)
                    else:
                        watches.setdefault(watch, (folder, {}))[1][name] = path
                        say("watching %s" % path)
        if notify in readable:
            try:
                data = os.read(notify, 65536)
            except BlockingIOError:
                data = b""
            offset = 0
            while offset + 16 <= len(data):
                watch, mask, _cookie, size = struct.unpack_from("iIII", data, offset)
                name = data[offset + 16:offset + 16 + size].split(b"\0", 1)[0].decode("utf-8", "replace")
                offset += 16 + size
                path = watches.get(watch, ("", {}))[1].get(name)
                # A file made anew is told once it is written whole (closed) or moved into place.
                if path and mask & (IN_CLOSE_WRITE | IN_MOVED_TO):
                    say("changed %s" % path)
        for pidfd in [fd for fd in processes if fd in readable]:
            say("ended %s" % processes.pop(pidfd))
            os.close(pidfd)


if __name__ == "__main__":
    sys.exit(main())
