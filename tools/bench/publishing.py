"""The publisher's figure of the benchmark (run.py): kvlpublish writing a new tree
for a game build of N files (the benchmark trees' mix, gametree.py) against
Info-ZIP's zip run once per file on the same folder, each archive beside the others in a
folder of the same shape. Both deflate at zlib's default level; the publisher also checks
the launcher's three program signatures and writes the information files.
"""
from __future__ import annotations

import subprocess
import sys
import time
from pathlib import Path

import publish as publisher
from . import TOP, gametree
from .figures import Bench, Row

STAGE = TOP / "build" / "stage"


def _build_folder(bench: Bench, n: int) -> tuple[Path, list[str]]:
    """The game build of N files, and their paths relative to it."""
    tree = gametree.game_tree(bench.folder(f"tree-publish-{n}"), n)
    build = bench.folder(f"build-publish-{n}")
    paths = []
    for item in tree.files:
        relative = item.local_path.replace("\\", "/")
        target = build / relative
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_bytes(item.data)
        paths.append(relative)
    return build, paths


def _zip_each(build: Path, paths: list[str], out: Path) -> float:
    started = time.monotonic()
    for relative in paths:
        target = out / (relative + ".zip")
        target.parent.mkdir(parents=True, exist_ok=True)
        subprocess.run(["zip", "-q", "-X", str(target), relative], cwd=build, check=True)
    return time.monotonic() - started


def publish(bench: Bench, n: int) -> list[Row]:
    if not publisher.program().exists():
        sys.exit(f"bench: {publisher.program()} is missing; build the host tree first")
    build, paths = _build_folder(bench, n)
    prefix = publisher.launcher_prefix(STAGE, bench.folder("prefix-publish"))
    ours, theirs = [], []
    for _ in range(bench.rounds):
        tree = bench.folder("published")
        started = time.monotonic()
        publisher.run(tree, build, 1, prefix)
        ours.append(time.monotonic() - started)
        theirs.append(_zip_each(build, paths, bench.folder("zipped")))
    mine, zipped = min(ours), min(theirs)
    size = sum((build / p).stat().st_size for p in paths)
    return [Row("publish vs zip per file", n, mine, zipped, zipped / mine, f"{size / 1e6:.0f} MB of files")]
