"""The published trees of the benchmarks, reproducible from their size alone.

    game_tree(root, n)           n files of a realistic mix of sizes, each as its archive
    write_manifest(path, items)  the list the bare programs read: "server-path|local-path"
    installed_tree(root, game, n) a published list of n files and a game folder that is
                                 current with it (for the full comparison)

The mix of sizes is that of a game's data folder: most files of a few kilobytes, a third
of a few tens of kilobytes, a few of a few hundred, and about one in three hundred of
several megabytes. Half of the files are text-like (they deflate to about a third), half
are noise (they do not deflate at all), as packed textures and sounds are.
"""
from __future__ import annotations

import os
import random
from pathlib import Path

from patchtree import PatchTree, dos_stamp, entry_line, update_list, version_file, kvl_dat

# The published version of every benchmark tree: five or more above an empty folder's 0,
# so the launcher compares the whole list.
VERSION = 30
_WORDS_SEED = 11


def _size(rng: random.Random) -> int:
    roll = rng.random()
    if roll < 0.003:
        return rng.randint(2_000_000, 5_000_000)
    if roll < 0.053:
        return rng.randint(64_000, 256_000)
    if roll < 0.353:
        return rng.randint(8_000, 64_000)
    return rng.randint(256, 8_000)


class _Content:
    """Bytes of either kind, cut from pools made once."""

    def __init__(self) -> None:
        rng = random.Random(_WORDS_SEED)
        words = [bytes(rng.choice(b"abcdefghijklmnopqrstuvwxyz") for _ in range(rng.randint(2, 9)))
                 for _ in range(2000)]
        text = bytearray()
        while len(text) < 6_000_000:
            text += b" ".join(rng.choice(words) for _ in range(4096)) + b"\r\n"
        self.text = bytes(text)
        self.noise = rng.randbytes(6_000_000)

    def cut(self, rng: random.Random, size: int) -> bytes:
        pool = self.text if rng.random() < 0.5 else self.noise
        start = rng.randrange(0, len(pool) - size)
        return pool[start:start + size]


def local_path(n: int) -> str:
    """The n-th file's path below the game folder: a few hundred folders, two levels deep."""
    return f"data\\d{n % 17:02d}\\s{(n // 17) % 23:02d}\\file{n:06d}.dat"


def game_tree(root: Path, n: int, seed: int = 7) -> PatchTree:
    """Publishes n files with their archives below root; the same n gives the same tree."""
    rng = random.Random(seed)
    content = _Content()
    tree = PatchTree(root)
    for i in range(n):
        tree.add(local_path(i), content.cut(rng, _size(rng)))
    tree.publish(version=VERSION)
    return tree


def write_manifest(path: Path, lines: list[str]) -> Path:
    path.write_text("\n".join(lines) + "\n", encoding="ascii")
    return path


def pass_manifest(path: Path, tree: PatchTree) -> Path:
    """Server path (below the base folder, "/") and local path of every archive."""
    return write_manifest(path, [f"{item.server_path.replace(chr(92), '/')}.zip|{item.local_path}"
                                 for item in tree.files])


def install_files(game: Path, contents, stamp: int) -> tuple[list[str], list[str]]:
    """Writes each (local path, bytes) of `contents` into `game` with the time `stamp`, as a
    complete pass leaves them; returns the local paths and their "[ALLFILES]" lines."""
    paths, lines = [], []
    made = set()
    for local, data in contents:
        target = game / local.replace("\\", "/")
        if target.parent not in made:
            target.parent.mkdir(parents=True, exist_ok=True)
            made.add(target.parent)
        target.write_bytes(data)
        os.utime(target, (stamp, stamp))
        paths.append(local)
        lines.append(entry_line(f"Client\\{local}", len(data), 100, stamp))
    return paths, lines


def write_current_info(info: Path, lines: list[str]) -> None:
    """The information files of a tree whose list holds `lines` under "[ALLFILES]"."""
    info.mkdir(parents=True, exist_ok=True)
    (info / "Version.dat").write_bytes(version_file(VERSION))
    (info / "KVL.dat").write_bytes(kvl_dat("1.0"))
    (info / "UpdateList.dat").write_bytes(update_list(VERSION, all_files=lines))


def installed_tree(root: Path, game: Path, n: int) -> list[str]:
    """A published list of n files and a game folder whose files all match it (listed size
    and time), as after a complete pass; returns the local paths. The comparison reads
    sizes and times only, so every file is small; no archives are published."""
    _, stamp = dos_stamp(1_700_000_000)
    paths, lines = install_files(game, ((local_path(i), b"x" * (i % 97)) for i in range(n)), stamp)
    write_current_info(Path(root) / "KVLClientPatch" / "LIVE1" / "Patchinfo", lines)
    return paths


def scan_list(root: Path, n: int) -> None:
    """An update list for the version-by-version scan of n entries: "[1]" lists n/2 new
    paths, "[NEWFILES]" lists the same n/2 paths again, so that every one of its entries
    looks up and replaces an earlier one. No archives: the scan only lists."""
    def line(i: int, download: int) -> str:
        return entry_line(f"Client\\{local_path(i)}", 100, download, 1_700_000_000)

    half = n // 2
    tree = PatchTree(root)
    # The launcher takes only the list of the version its version file announces.
    tree.put_info("Version.dat", version_file(2))
    tree.put_info("UpdateList.dat", update_list(
        2, sections={1: [line(i, 10) for i in range(half)]}, new_files=[line(i, 30) for i in range(half)]))
