#!/usr/bin/env python3
"""Writes the zips a restore must refuse, each beside a sound one, with
Python's own zip writer: a second implementation of the format."""
import struct
import sys
import zipfile
from pathlib import Path

out = Path(sys.argv[1])
out.mkdir(parents=True, exist_ok=True)


def plain(name, entries):
    with zipfile.ZipFile(out / name, "w", zipfile.ZIP_DEFLATED) as z:
        for entry, data in entries:
            z.writestr(entry, data)


record = b"\x05Rossi" + b"\x00" * 10
sound = [("Drivora/", b""), ("Drivora/Clients.Pro", record), ("Drivora/Attachments/a.pdf", b"pdf")]
plain("sound.zip", sound)
plain("climbing.zip", sound + [("Drivora/../x", b"escaped")])
plain("climbing-top.zip", sound + [("../x", b"escaped")])
plain("absolute.zip", sound + [("/tmp/carvello-escaped", b"escaped")])
plain("backslash.zip", sound + [("Drivora\\..\\x", b"escaped")])
plain("drive.zip", sound + [("C:/x", b"escaped")])
plain("drive-inside.zip", sound + [("Drivora/C:x", b"escaped")])
plain("outside-top.zip", sound + [("Other/x", b"escaped")])
plain("dot.zip", sound + [("Drivora/./x", b"x")])
plain("empty-part.zip", sound + [("Drivora//x", b"x")])
plain("twice.zip", sound + [("Drivora/Attachments/a.pdf", b"other")])
plain("twice-case.zip", sound + [("Drivora/attachments/A.PDF", b"other")])
plain("no-data.zip", [("readme.txt", b"hello")])

with zipfile.ZipFile(out / "link.zip", "w") as z:
    for entry, data in sound:
        z.writestr(entry, data)
    info = zipfile.ZipInfo("Drivora/Attachments/link")
    info.create_system = 3
    info.external_attr = (0o120777 << 16)
    z.writestr(info, "/etc/passwd")

# An entry that says it holds 10 bytes and inflates to 50 MB.
big = b"\x00" * (50 << 20)
with zipfile.ZipFile(out / "bomb.zip", "w", zipfile.ZIP_DEFLATED) as z:
    for entry, data in sound:
        z.writestr(entry, data)
    z.writestr("Drivora/Attachments/bomb.bin", big)
data = bytearray((out / "bomb.zip").read_bytes())
for signature, size_at in ((b"PK\x03\x04", 22), (b"PK\x01\x02", 24)):
    at = 0
    while True:
        at = data.find(signature, at)
        if at < 0:
            break
        name_length = struct.unpack_from("<H", data, at + (26 if signature == b"PK\x03\x04" else 28))[0]
        name_at = at + (30 if signature == b"PK\x03\x04" else 46)
        if data[name_at:name_at + name_length] == b"Drivora/Attachments/bomb.bin":
            struct.pack_into("<I", data, at + size_at, 10)
        at += 4
(out / "bomb.zip").write_bytes(bytes(data))

# One bit of a stored entry's data flipped: only its checksum tells.
with zipfile.ZipFile(out / "flipped.zip", "w", zipfile.ZIP_STORED) as z:
    for entry, payload in sound:
        z.writestr(entry, payload)
    z.writestr("Drivora/Attachments/scan.tif", b"SCANDATA" * 1000)
data = bytearray((out / "flipped.zip").read_bytes())
at = data.find(b"SCANDATA")
data[at + 100] ^= 0x04
(out / "flipped.zip").write_bytes(bytes(data))

whole = (out / "sound.zip").read_bytes()
(out / "cut.zip").write_bytes(whole[: len(whole) // 2])
(out / "not-a-zip.zip").write_bytes(b"This is not a zip file at all.\n" * 10)
