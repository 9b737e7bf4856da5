"""The benchmark's delta figure (tools/bench --only delta): one large file (200 MB; 20 MB in
the quick form) of which 1 % changed (a few records rewritten) between two versions the
publisher wrote. The real launcher brings an installation of version 1 to version 2: the
bytes it fetched for the file against the file's archive, its pass and its peak memory.
Then the apply step alone (ApplyDelta in delta_bench) against a plain copy of the new file
by the platform (CopyFile); for context, the same apply with CNG's SHA-256 alone.
"""
from __future__ import annotations

import hashlib
import random
import shutil
import sys
import time
from pathlib import Path

import publish as publisher
import signtree
from . import TOP
from .figures import COMPLETE, Bench, Row
from .rig import install_launcher, kvl

STAGE = TOP / "build" / "stage"
BASE = "KVLClientPatch/LIVE1"
PACK = "data/pack.dat"
RECORDS = 20


def _versions(megabytes: int) -> tuple[bytes, bytes]:
    size = megabytes * 1024 * 1024
    old = random.Random(11).randbytes(size)
    new = bytearray(old)
    record = size // 100 // RECORDS
    rng = random.Random(12)
    for n in range(RECORDS):
        at = (2 * n + 1) * size // (2 * RECORDS)
        new[at:at + record] = rng.randbytes(record)
    return old, bytes(new)


def delta_figures(bench: Bench, megabytes: int) -> tuple[list[Row], str]:
    if not publisher.program().exists():
        sys.exit(f"bench: {publisher.program()} is missing; build the host tree first")
    program = bench.program("tools/bench/delta/delta_bench.exe")
    old, new = _versions(megabytes)
    build = bench.folder("build-delta")
    (build / "data").mkdir()
    prefix = publisher.launcher_prefix(STAGE, bench.folder("prefix-delta"))
    root = bench.folder("tree-delta")
    (build / PACK).write_bytes(old)
    publisher.run(root, build, 1, prefix)

    installed = bench.folder("game-delta-1")
    install_launcher(installed)
    with bench.serve(root):
        bench.rig.run(installed, (COMPLETE,))
    if (installed / PACK).read_bytes() != old:
        sys.exit("bench: the installation of version 1 differs")

    (build / PACK).write_bytes(new)
    started = time.monotonic()
    publisher.run(root, build, 2, prefix)
    made_s = time.monotonic() - started
    listed = signtree.listed(root / BASE)
    to = listed["Client/" + PACK]
    delta_name = f"Objects/{to[:2]}/{hashlib.sha256(old).hexdigest()}-{to}.zst"
    if delta_name not in listed:
        sys.exit("bench: the publisher made no delta of the pack")
    delta = root / BASE / delta_name
    archive_object = signtree.object_name(listed["Client/" + PACK + ".zip"], "pack.zip")
    archive = (root / BASE / archive_object).stat().st_size

    game = bench.work / "game-delta-2"
    shutil.rmtree(game, ignore_errors=True)
    shutil.copytree(installed, game)
    startup = bench.startup()
    with bench.serve(root) as web:
        run = bench.rig.run(game, (COMPLETE,))
        asked = web.requests()
    if (game / PACK).read_bytes() != new:
        sys.exit("bench: the launcher's copy of the pack differs")
    for_pack = sum(int(r["bytes"]) for r in asked if delta_name in r["request"] or archive_object in r["request"])
    bench.memory.append((f"pass with a delta of a {megabytes} MB file", 1, run.peak_kb))

    work = bench.folder("apply-delta")
    (work / "old.dat").write_bytes(old)
    printed = bench.wine(program, ["old.dat", kvl.winpath(delta), str(len(new)), to, str(max(2, bench.rounds))], work)
    apply_s, copy_s = float(printed["apply_seconds"]), float(printed["copy_seconds"])
    platform_s = float(printed["apply_platform_seconds"])
    note = (f"{megabytes} MB, 1 % changed; goal: at most 2x a copy (ratio at least 0.5); the SHA-256 of the "
            f"result alone takes {float(printed['hash_seconds']):.2f} s ({printed['engine']})")
    rows = [Row("delta apply vs plain copy of the file", 1, apply_s, copy_s, copy_s / apply_s, note),
            Row("delta apply on CNG's SHA-256 vs plain copy of the file", 1, platform_s, copy_s, copy_s / platform_s,
                f"context: the hash alone takes {float(printed['hash_platform_seconds']):.2f} s on CNG")]
    text = (f"one {megabytes} MB file with 1 % changed: the launcher fetched {for_pack:,} bytes for it, "
            f"{100 * for_pack / archive:.2f} % of its {archive:,}-byte archive (goal at most 5 %); "
            f"its pass {max(run.seconds - startup, 1e-3):.2f} s (start-up off) at a peak of {run.peak_kb / 1024:.0f} MB; "
            f"the publisher made the delta in {made_s:.0f} s; delta_bench's peak private memory "
            f"{printed['peak_private_mb']} MB, working set {printed['peak_working_set_mb']} MB "
            f"(both files mapped)")
    return rows, text
