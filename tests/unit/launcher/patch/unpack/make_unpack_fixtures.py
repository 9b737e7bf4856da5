#!/usr/bin/env python3
"""Archives for the unpacking tests, written into the folder given."""
import struct
import sys
import zipfile
from pathlib import Path

# The archives are made as the system tests make theirs.
sys.path.insert(0, str(Path(__file__).resolve().parents[5] / "tools"))
from patchtree import archive_of, with_sizes, with_wrong_crc  # noqa: E402

out = Path(sys.argv[1])
out.mkdir(parents=True, exist_ok=True)
WHEN = (2024, 5, 17, 10, 20, 30)


def archive(entries, method=zipfile.ZIP_DEFLATED):
    return archive_of(entries, WHEN, method)


def corrupt_deflate(data: bytes) -> bytes:
    """The entry's first deflate block made to announce the reserved block type."""
    raw = bytearray(data)
    (nlen, xlen) = struct.unpack_from("<HH", raw, 26)
    raw[30 + nlen + xlen] |= 0x07
    return bytes(raw)


ALIAS = b"the listed file's content\n"
# Spellings of "alias.txt" in the archive's folder, each in an archive of its own.
ALIASES = {
    "case": "ALIAS.Txt", "dot component": "./alias.txt", "backslash dot": ".\\alias.txt",
    "trailing dot": "alias.txt.", "trailing blanks": "alias.txt  ", "folder and back": "sub/../alias.txt",
    "stream": "alias.txt:hidden", "device": "CON", "another file": "other.txt", "the archive": "alias.zip",
    "empty": "",
}
for what, name in ALIASES.items():
    (out / f"alias-{what.replace(' ', '-')}.zip").write_bytes(archive([(name, ALIAS)]))
BOMB = b"\0" * 200000
(out / "stored-sizes-differ.zip").write_bytes(
    with_sizes(archive([("sized.txt", ALIAS)], zipfile.ZIP_STORED), uncompressed=len(ALIAS) - 5))
(out / "bomb-declared-small.zip").write_bytes(with_sizes(archive([("sized.txt", BOMB)]), uncompressed=len(ALIAS)))
(out / "deflate-declared-large.zip").write_bytes(with_sizes(archive([("sized.txt", ALIAS[:-5])]), uncompressed=len(ALIAS)))
(out / "sized.zip").write_bytes(archive([("sized.txt", ALIAS)]))

big = bytes((i * 7 + i // 251) & 0xFF for i in range(3 * 16384))
(out / "two.zip").write_bytes(archive([("first.txt", b"first entry\n"), ("second.txt", b"second\n")]))
(out / "listed.txt.zip").write_bytes(archive([("stored.txt", b"under the stored name\n")]))
(out / "nofolder.zip").write_bytes(archive([("missing/inner.txt", b"x")]))
(out / "parent.zip").write_bytes(archive([("../escaped.txt", b"x")]))
(out / "drive.zip").write_bytes(archive([("C:escaped.txt", b"x")]))
(out / "rooted.zip").write_bytes(archive([("/escaped.txt", b"x")]))
(out / "big.bin.zip").write_bytes(archive([("big.bin", big)]))
(out / "big.bin.expected").write_bytes(big)
(out / "crc.txt.zip").write_bytes(with_wrong_crc(archive([("crc.txt", b"new content\n" * 50)], zipfile.ZIP_STORED)))
(out / "cut.txt.zip").write_bytes(corrupt_deflate(archive([("cut.txt", bytes(range(256)) * 64)])))
(out / "plain.txt.zip").write_bytes(archive([("plain.txt", b"fresh content\n")]))
