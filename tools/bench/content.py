"""The benchmark's figure of File Check by content (tools/bench --only filecheck): the
launcher built with the test publisher key (build/stage-signed), current with a signed
tree of N files of about 2 GB at N = 10,000, clicked to File Check, which holds every
listed file against the manifest's SHA-256, against bare_hash, which reads and hashes the
same files with the launcher's SHA-256 and nothing more, side by side in one run; for
context, bare_hash with CNG's SHA-256 alone (the launcher's hash on a processor without the
SHA instructions). Both read from the page cache: the
files were just written, and the machine holds them all.
"""
from __future__ import annotations

import os
import random
import shutil
import sys
from pathlib import Path

import signtree
from patchtree import dos_stamp
from . import gametree
from .figures import READY, Bench, Row
from .rig import install_launcher, kvl
from .signed import KEY, SIGNED_STAGE

# The status line while File Check hashes (launcher/patch/cycle/ContentCheck.h).
CHECKING = "Checking files..."
# The pool every file is cut from: noise, so that no two files of the tree hash alike.
_POOL_BYTES = 96 * 1024 * 1024


def _size(rng: random.Random) -> int:
    """About 210 KB on average: one file in a hundred of a few megabytes (several pieces
    of the hashing), the rest of a few kilobytes to a few hundred."""
    if rng.random() < 0.01:
        return rng.randint(2_000_000, 8_000_000)
    return rng.randint(8_000, 320_000)


def content_tree(root: Path, game: Path, n: int) -> tuple[list[str], int]:
    """A signed tree listing n files and a game folder holding every one of them with its
    listed size and time, as after a complete pass; no archives are published (nothing is
    fetched). Returns the local paths and the bytes they hold."""
    rng = random.Random(5)
    pool = memoryview(rng.randbytes(_POOL_BYTES))
    _, stamp = dos_stamp(1_700_000_000)
    unpacked = {}

    def contents():
        for i in range(n):
            local = gametree.local_path(i)
            size = _size(rng)
            start = rng.randrange(0, _POOL_BYTES - size)
            data = pool[start:start + size]
            unpacked[f"Client/{local.replace(chr(92), '/')}"] = data
            yield local, data

    paths, lines = gametree.install_files(game, contents(), stamp)
    total = sum(len(data) for data in unpacked.values())
    info = Path(root) / signtree.BASE / "Patchinfo"
    gametree.write_current_info(info, lines)
    # The skin the key-built launcher checks before it decodes it.
    (info / "main2.dat").write_bytes((SIGNED_STAGE / "main2.dat").read_bytes())
    signtree.sign(root, unpacked, KEY)
    return paths, total


def file_check(bench: Bench, n: int) -> list[Row]:
    for needed in (SIGNED_STAGE / "ZervaKVL.bin", KEY):
        if not needed.exists():
            sys.exit(f"bench: {needed} is missing; run ./kvl build")
    root = bench.folder(f"tree-content-{n}")
    game = bench.folder("game-content")
    paths, total = content_tree(root, game, n)
    install_launcher(game)
    for name in ("ZervaKVL.bin", "imgdecoder.dll", "main2.dat"):
        shutil.copy2(SIGNED_STAGE / name, game / name)
    # What the bootstrap keeps after it checked the launcher's files.
    info = root / signtree.BASE / "Patchinfo"
    shutil.copy2(info / "Manifest.dat", game / "KVLManifest.dat")
    shutil.copy2(info / "Release.dat", game / "KVLRelease.dat")
    manifest = gametree.write_manifest(bench.work / f"content-{n}.txt", paths)
    bare = bench.program("tools/bench/bare/bare_hash.exe")

    launcher = reference = platform = float("inf")
    with bench.serve(root):
        for _ in range(bench.rounds):
            os.sync()
            run = bench.rig.file_check(game, READY)
            # Without the manifest File Check compares sizes and times only, in a fraction of the time.
            if CHECKING not in run.seen:
                sys.exit(f"bench: File Check did not hash the files (status texts seen: {sorted(run.seen)})")
            launcher = min(launcher, run.seconds)
            bench.memory.append(("file check by content", n, run.peak_kb))
            printed = bench.wine(bare, [kvl.winpath(manifest)], game)
            on_cng = bench.wine(bare, [kvl.winpath(manifest), str(1 << 20), "platform"], game)
            for figures in (printed, on_cng):
                if int(figures["bytes"]) != total:
                    sys.exit(f"bench: bare_hash read {figures['bytes']} of {total} bytes")
            reference = min(reference, float(printed["seconds"]))
            platform = min(platform, float(on_cng["seconds"]))
            engine = printed["engine"]

    def note(floor: float) -> str:
        return (f"{total / 1e9:.2f} GB, from the page cache: {total / 1e6 / launcher:.0f} MB/s against "
                f"{total / 1e6 / floor:.0f} MB/s")

    return [Row("File Check by content vs bare read and hash", n, launcher, reference, reference / launcher,
                f"{note(reference)}; the launcher's SHA-256 ({engine})"),
            Row("File Check by content vs bare read and hash on CNG", n, launcher, platform, platform / launcher,
                f"{note(platform)}; context: the platform's SHA-256")]
