#!/usr/bin/python3
"""Writes tar archives that ordinary tools refuse to make: entries that try to leave the folder
they are unpacked into, devices, damaged data, and odd but harmless layouts.

usage: make_tar.py KIND OUTPUT OUTSIDE
  OUTSIDE is the absolute path of a folder beside the unpack folder that hostile entries aim at
  (relative aims use "../" + its name).
"""
import io
import os
import sys
import tarfile


def add_file(tar, name, data=b"data\n", mode=0o644, **pax):
    info = tarfile.TarInfo(name)
    info.size = len(data)
    info.mode = mode
    info.mtime = 1700000000
    if pax:
        info.pax_headers = pax
    tar.addfile(info, io.BytesIO(data))


def add_special(tar, name, kind, target="", mode=0o755):
    info = tarfile.TarInfo(name)
    info.type = kind
    info.linkname = target
    info.mode = mode
    info.mtime = 1700000000
    tar.addfile(info)


def build(kind, outside):
    out_name = os.path.basename(outside)
    victim = os.path.join(outside, "victim")
    buffer = io.BytesIO()
    fmt = tarfile.PAX_FORMAT if kind in ("xattr", "huge") else tarfile.GNU_FORMAT
    with tarfile.open(fileobj=buffer, mode="w", format=fmt) as tar:
        if kind == "dotdot":
            add_file(tar, "./show.cfg")
            add_file(tar, "../" + out_name + "/victim", b"overwritten\n")
        elif kind == "dotdot-inner":
            add_file(tar, "fixtures/../../" + out_name + "/new", b"planted\n")
        elif kind == "absolute":
            add_file(tar, "./show.cfg")
            add_file(tar, victim, b"overwritten\n")
        elif kind == "symlink-out":
            add_special(tar, "link", tarfile.SYMTYPE, "../" + out_name)
            add_file(tar, "link/victim", b"overwritten\n")
        elif kind == "symlink-absolute":
            add_special(tar, "link", tarfile.SYMTYPE, outside)
            add_file(tar, "link/victim", b"overwritten\n")
        elif kind == "symlink-file-out":
            add_special(tar, "victim", tarfile.SYMTYPE, "../" + out_name + "/victim")
            add_file(tar, "victim", b"overwritten\n")
        elif kind == "symlink-through-inside":
            add_special(tar, "sub", tarfile.DIRTYPE)
            add_special(tar, "link", tarfile.SYMTYPE, "sub")
            add_file(tar, "link/file")
        elif kind == "symlink-chain":
            # Each link alone stays inside; "e/.." climbs from where "deep" led: out of the folder.
            add_special(tar, "a/b/deep", tarfile.SYMTYPE, "../..")
            add_special(tar, "e", tarfile.SYMTYPE, "a/b/deep")
            add_special(tar, "x", tarfile.SYMTYPE, "e/../" + out_name)
        elif kind == "hardlink-out":
            add_special(tar, "hl", tarfile.LNKTYPE, "../" + out_name + "/victim")
        elif kind == "hardlink-absolute":
            add_special(tar, "hl", tarfile.LNKTYPE, victim)
        elif kind == "hardlink-to-symlink":
            add_special(tar, "a/b/up", tarfile.SYMTYPE, "../../z")
            add_special(tar, "hl", tarfile.LNKTYPE, "a/b/up")
        elif kind == "fifo":
            add_file(tar, "./show.cfg")
            add_special(tar, "pipe", tarfile.FIFOTYPE, mode=0o644)
        elif kind == "device":
            info = tarfile.TarInfo("null")
            info.type = tarfile.CHRTYPE
            info.devmajor, info.devminor = 1, 3
            tar.addfile(info)
        elif kind == "huge":
            add_file(tar, "./show.cfg")
            info = tarfile.TarInfo("media/huge.bin")
            info.size = 64 << 30
            buffer.write(info.tobuf(tarfile.PAX_FORMAT))
            return buffer.getvalue()  # the claimed data never follows
        elif kind == "truncated":
            add_file(tar, "./show.cfg")
            add_file(tar, "media/clip.bin", os.urandom(100000))
        elif kind == "xattr":
            add_file(tar, "suid", b"#!/bin/sh\n", 0o4755)
            add_file(tar, "locked", b"secret\n", 0o000)
            add_file(tar, "tagged", b"x\n", 0o644, **{"SCHILY.xattr.user.vestro": "planted"})
            add_special(tar, "closed", tarfile.DIRTYPE, mode=0o500)
            add_file(tar, "closed/inner", b"in\n")
        elif kind == "duplicate":
            add_file(tar, "show.cfg", b"first\n")
            add_file(tar, "show.cfg", b"second\n")
            add_special(tar, "fixtures/", tarfile.DIRTYPE)
            add_file(tar, "fixtures/patch.cfg", b"patch\n")
        elif kind == "links-inside":
            add_file(tar, "b/f", b"target\n")
            add_special(tar, "a/l", tarfile.SYMTYPE, "../b/f")
            add_special(tar, "h", tarfile.LNKTYPE, "b/f")
            add_special(tar, "self", tarfile.SYMTYPE, ".")
        else:
            raise SystemExit("unknown kind " + kind)
    data = buffer.getvalue()
    if kind == "truncated":
        return data[: 512 * 3 + 40000]  # inside the second file's data
    return data


if __name__ == "__main__":
    kind, output, outside = sys.argv[1:4]
    with open(output, "wb") as f:
        f.write(build(kind, outside))
