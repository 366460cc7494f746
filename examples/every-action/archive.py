#!/usr/bin/env python3
"""San Andreas archives (VER2) for the every-action check.

archive.py write FILE name:size:fill...   an archive of those entries, `size` bytes of `fill`
archive.py list FILE                      one line per entry: its name and the first 16 hex
                                          digits of the SHA-256 of its bytes, padding cut
"""
import hashlib
import struct
import sys

SECTOR = 2048


def write(path, descriptions):
    entries = []
    for description in descriptions:
        name, size, fill = description.split(":")
        entries.append((name, fill.encode() * int(size)))
    header = 8 + 32 * len(entries)
    sector = (header + SECTOR - 1) // SECTOR
    out = bytearray(b"VER2" + struct.pack("<I", len(entries)))
    body = bytearray()
    for name, data in entries:
        sectors = (len(data) + SECTOR - 1) // SECTOR
        out += struct.pack("<IHH", sector, sectors, 0) + name.encode().ljust(24, b"\0")
        body += data.ljust(sectors * SECTOR, b"\0")
        sector += sectors
    out = out.ljust((header + SECTOR - 1) // SECTOR * SECTOR, b"\0") + body
    with open(path, "wb") as f:
        f.write(out)


def listing(path):
    data = open(path, "rb").read()
    count = struct.unpack_from("<I", data, 4)[0]
    for i in range(count):
        offset, sectors, _, raw = struct.unpack_from("<IHH24s", data, 8 + 32 * i)
        name = raw.split(b"\0")[0].decode("latin-1")
        entry = data[offset * SECTOR:(offset + sectors) * SECTOR].rstrip(b"\0")
        print(name, hashlib.sha256(entry).hexdigest()[:16])


if __name__ == "__main__":
    if sys.argv[1] == "write":
        write(sys.argv[2], sys.argv[3:])
    else:
        listing(sys.argv[2])
