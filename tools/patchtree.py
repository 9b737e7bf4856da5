#!/usr/bin/env python3
"""Writes a published patch tree: the information files and one ZIP archive per file.

Used by the main job (a sample tree) and by the system tests (trees made to measure).

    tree = PatchTree(root)                       # root/KVLClientPatch/LIVE1/...
    tree.add("data\\script\\quest.txt", b"...")  # a game file, listed under the server folder
    tree.publish(version=17)                     # Version.dat, UpdateList.dat, archives
    archive_of([(name, data), ...], fields)      # an archive made to measure, for add(zip_bytes=)
    with_sizes(zip_bytes, ...), with_wrong_crc(zip_bytes)   # archives that lie about their entry

Entry lines carry the path from column 0 and "size download-size time" from column 150.
The time of an entry is its archive entry's DOS date and time read as UTC; the launcher
gives an unpacked file that time, so a fresh copy counts as current in every time zone.
"""
from __future__ import annotations

import calendar
import io
import os
import sys
import time
import zipfile
from dataclasses import dataclass, field
from pathlib import Path

BASE = "KVLClientPatch/LIVE1"
NUMBERS_COLUMN = 150
# What the bootstrap fetches from the information folder, in its order.
LAUNCHER_FILES = ("ZervaKVL.bin", "imgdecoder.dll", "main2.dat")


def entry_line(server_path: str, size: int, download_size: int, stamp: int) -> str:
    """One entry line: the server path, blanks up to column 150, then the three numbers."""
    if len(server_path) > NUMBERS_COLUMN - 2:
        raise ValueError(f"path too long for an entry line: {server_path}")
    return server_path.ljust(NUMBERS_COLUMN) + f"{size} {download_size} {stamp}"


def version_file(version) -> bytes:
    """"Version.dat": two lines of text, then the published version on line 3."""
    return f"KVL patch version\r\nlive\r\n{version}\r\n".encode()


def kvl_dat(kvl_version: str) -> bytes:
    """"KVL.dat": the version of KVL.exe, as text ("1.5" and "1.50" are both fine)."""
    return f"version = {kvl_version}\r\n".encode()


def update_list(version, sections: dict[int, list[str]] | None = None, new_files: list[str] = (),
                delete: list[str] = (), all_files: list[str] = (), header: list[str] | None = None) -> bytes:
    """"UpdateList.dat" from ready-made lines (entry_line() or anything else): the six-line
    header ending with `version` (or `header` as given), the version sections in
    ascending order, [NEWFILES] when there are new files, [DELETEFILES], [ALLFILES]."""
    lines = list(header) if header is not None else ["[OLDVERSION]", "KVL", "LIVE1", "-", "-", str(version)]
    for number, items in sorted((sections or {}).items()):
        lines.append(f"[{number}]")
        lines += list(items)
    if new_files:
        lines.append("[NEWFILES]")
        lines += list(new_files)
    lines.append("[DELETEFILES]")
    lines += list(delete)
    lines.append("[ALLFILES]")
    lines += list(all_files)
    return ("\r\n".join(lines) + "\r\n").encode("cp949")


def dos_stamp(epoch: float) -> tuple[tuple[int, int, int, int, int, int], int]:
    """The DOS date-time fields for a moment (UTC calendar, even seconds) and the entry
    time that goes with them: the same fields read as UTC."""
    t = time.gmtime(int(epoch) // 2 * 2)
    fields = (t.tm_year, t.tm_mon, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec)
    return fields, calendar.timegm(t)


def archive(name: str, data: bytes, fields, method=zipfile.ZIP_DEFLATED, external_attr=0x20) -> bytes:
    """A ZIP archive holding one entry `name` with `data` and the given DOS time."""
    return archive_of([(name, data)], fields, method, external_attr)


def archive_of(entries: list[tuple[str, bytes]], fields, method=zipfile.ZIP_DEFLATED, external_attr=0x20) -> bytes:
    """A ZIP archive holding the (stored name, data) entries in this order, all with the
    given DOS time. Names are stored as given: "\\", ".." and drives included."""
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w") as z:
        for name, data in entries:
            info = zipfile.ZipInfo(name, date_time=fields)
            # ZipInfo turns the host's separator into "/"; the stored name is meant as given.
            info.filename = name
            info.compress_type = method
            info.external_attr = external_attr
            z.writestr(info, data)
    return buf.getvalue()


def with_sizes(data: bytes, compressed: int | None = None, uncompressed: int | None = None) -> bytes:
    """The archive with its first entry's sizes changed in both headers: an archive that
    lies about what it holds, as no publisher writes one."""
    raw = bytearray(data)
    local = raw.find(b"PK\x03\x04")
    central = raw.find(b"PK\x01\x02")
    for value, fields in ((compressed, (local + 18, central + 20)), (uncompressed, (local + 22, central + 24))):
        if value is not None:
            for at in fields:
                raw[at:at + 4] = value.to_bytes(4, "little")
    return bytes(raw)


def with_wrong_crc(data: bytes) -> bytes:
    """The archive with its first entry's CRC-32 changed in both headers, so that only the
    unpacked bytes can tell."""
    raw = bytearray(data)
    for signature, field in ((b"PK\x03\x04", 14), (b"PK\x01\x02", 16)):
        at = raw.find(signature) + field
        raw[at:at + 4] = bytes(b ^ 0xFF for b in raw[at:at + 4])
    return bytes(raw)


@dataclass
class Listed:
    local_path: str           # path below the game folder, "\" separators
    data: bytes
    folder: str = "Client"    # first server path component, not part of the local path
    stamp_fields: tuple = ()
    stamp: int = 0
    zip_bytes: bytes = b""
    listed_download_size: int | None = None   # the download size the list gives, when not the archive's

    @property
    def download_size(self) -> int:
        return len(self.zip_bytes) if self.listed_download_size is None else self.listed_download_size

    @property
    def server_path(self) -> str:
        return f"{self.folder}\\{self.local_path}"

    @property
    def line(self) -> str:
        return entry_line(self.server_path, len(self.data), self.download_size, self.stamp)


@dataclass
class PatchTree:
    root: Path
    files: list[Listed] = field(default_factory=list)
    when: float = 1_700_000_000  # a fixed moment, so that trees are reproducible

    def add(self, local_path: str, data: bytes, folder: str = "Client", zip_bytes: bytes | None = None) -> Listed:
        """Lists a file with `data`, published as an archive of one entry under the file's
        name, or as `zip_bytes` when given (made with `fields` of dos_stamp(tree.when))."""
        fields, stamp = dos_stamp(self.when)
        item = Listed(local_path, data, folder, fields, stamp)
        item.zip_bytes = zip_bytes if zip_bytes is not None else archive(local_path.rsplit("\\", 1)[-1], data, fields)
        self.files.append(item)
        return item

    @property
    def info(self) -> Path:
        return Path(self.root) / BASE / "Patchinfo"

    def put(self, rel: str, data: bytes) -> Path:
        """Any file of the tree, by its path below the server folder ("/" separators)."""
        path = Path(self.root) / BASE / rel
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)
        return path

    def put_info(self, name: str, data: bytes) -> Path:
        return self.put(f"Patchinfo/{name}", data)

    def publish(self, version: int, sections: dict[int, list[Listed]] | None = None,
                new_files: list[Listed] = (), delete: list[str] = (), kvl_version: str = "1.0") -> None:
        """Writes the archives, "Version.dat", "UpdateList.dat" (every added file under
        [ALLFILES]; `sections` and `new_files` for the version-by-version scan) and "KVL.dat"."""
        for item in self.files:
            self.put(item.server_path.replace("\\", "/") + ".zip", item.zip_bytes)
        self.put_info("Version.dat", version_file(version))
        self.put_info("UpdateList.dat", update_list(
            version,
            {number: [i.line for i in items] for number, items in (sections or {}).items()},
            [i.line for i in new_files], delete, [i.line for i in self.files]))
        self.put_info("KVL.dat", kvl_dat(kvl_version))

    def publish_launcher(self, version: str, files: dict[str, bytes]) -> None:
        """The bootstrap's part of the tree: "Patcher.dat" with `version` and the given
        launcher files (by name, see LAUNCHER_FILES) in the information folder."""
        self.put_info("Patcher.dat", f"Patcher version {version}\r\n".encode())
        for name, data in files.items():
            self.put_info(name, data)


def sample(root: Path, stage: Path, game: Path | None = None) -> PatchTree:
    """The main job's sample: a small game (with `game` as its KVL_Release.exe, when
    given) and the shipped programs from the stage folder."""
    tree = PatchTree(root)
    if game is not None and game.exists():
        tree.add("KVL_Release.exe", game.read_bytes())
    for folder in ("data\\script", "data\\map", "Interface\\img\\main"):
        for n in range(4):
            name = f"{folder}\\part{n}.dat"
            tree.add(name, (f"{name} of the sample game\n" * (200 * (n + 1))).encode())
    tree.add("readme.txt", b"The sample game of the KVL launcher.\r\n")
    tree.publish(version=7)
    # The shipped launcher, its library and its skin, exactly as installed.
    tree.publish_launcher("1.0", {name: (stage / name).read_bytes() for name in LAUNCHER_FILES})
    if (stage / "KVL.exe").exists():
        tree.put_info("KVL.exe", (stage / "KVL.exe").read_bytes())
    return tree


if __name__ == "__main__":
    if len(sys.argv) != 4 or sys.argv[1] != "sample":
        sys.exit("usage: patchtree.py sample OUTDIR STAGEDIR")
    sample(Path(sys.argv[2]), Path(sys.argv[3]))
