"""Call trace of the real launcher: which platform calls its pass and its comparison make,
per file, from Wine's relay log.

    python3 -m bench.calltrace [--files 40] [--top 45]     (in tools/)

Publishes a tree of FILES files (gametree.py), serves it with nginx on the
programs' patch address and runs the installed launcher under WINEDEBUG=+relay in an
empty game folder on the display until the pass has put the version file in place; then
once more on the now current folder with the applied list removed, which runs the full
comparison of every file. Prints, for each run, the calls from the launcher's own image
into the platform's libraries per listed file, with the time spent inside them, largest
first; a run on an empty list is taken off, so start-up does not count. Relay logging
makes every call slower, so the times say where the time goes, not how long it takes.
"""
from __future__ import annotations

import argparse
import collections
import re
import subprocess
import sys
import tempfile
import time
from pathlib import Path

from . import gametree
from .rig import install_launcher, kvl
from nginx import Nginx

# "1234.567:0024:Call user32.PeekMessageA(...) ret=0040a1b2" and its "Ret" line:
# when, which thread, the call and where it returns to.
_LINE = re.compile(r"^(\d+\.\d+):([0-9a-f]+):(Call|Ret ) ([\w.]+)\(.*\) .*ret=([0-9a-f]+)$")
# An i686 program's image is loaded at 0x400000; Wine's libraries lie far above it.
_IMAGE = range(0x400000, 0x1000000)


def trace(game: Path, wine_env: dict, log: Path, done, timeout: float = 900) -> None:
    env = dict(wine_env, WINEDEBUG="+timestamp,+relay")
    with open(log, "wb") as out:
        proc = subprocess.Popen(["wine", str(game / "ZervaKVL.bin")], cwd=game, env=env,
                                stdout=subprocess.DEVNULL, stderr=out)
        deadline = time.monotonic() + timeout
        try:
            while not done() and time.monotonic() < deadline and proc.poll() is None:
                time.sleep(0.2)
            time.sleep(0.5)
        finally:
            proc.kill()
            proc.wait()
    if not done():
        sys.exit(f"calltrace: the launcher in {game} did not finish")


def counts(log: Path) -> dict[str, list[float]]:
    """Per function that the launcher's own image calls: [calls, seconds inside them]."""
    found: dict[str, list[float]] = collections.defaultdict(lambda: [0, 0.0])
    open_calls: dict[tuple[str, str, str], list[float]] = collections.defaultdict(list)
    with open(log, "rb") as f:
        for raw in f:
            match = _LINE.match(raw.decode("latin-1").rstrip())
            if not match or int(match.group(5), 16) not in _IMAGE:
                continue
            when, thread, kind, name, ret = match.groups()
            key = (thread, name, ret)
            if kind == "Call":
                found[name][0] += 1
                open_calls[key].append(float(when))
            elif open_calls[key]:
                found[name][1] += float(when) - open_calls[key].pop()
    return found


def per_file(run: dict, empty: dict, files: int) -> list[tuple[str, float, float]]:
    """Calls and milliseconds per file, the empty list's run taken off."""
    rows = []
    for name, (calls, seconds) in run.items():
        base_calls, base_seconds = empty.get(name, (0, 0.0))
        rows.append((name, (calls - base_calls) / files, (seconds - base_seconds) * 1000 / files))
    return sorted(rows, key=lambda r: -r[2])


def main(argv=None) -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--files", type=int, default=40)
    parser.add_argument("--top", type=int, default=45)
    args = parser.parse_args(argv)
    wine = kvl.WineSession().open()
    try:
        with tempfile.TemporaryDirectory(prefix="kvl-calltrace-") as work:
            work = Path(work)
            from patchtree import PatchTree
            PatchTree(work / "empty").publish(version=gametree.VERSION)
            gametree.game_tree(work / "tree", args.files)
            runs = {}
            for name, root in (("empty", work / "empty"), ("pass", work / "tree")):
                game = work / f"game-{name}"
                game.mkdir()
                install_launcher(game)
                with Nginx(root, port=kvl.patch_port(), workdir=work / f"nginx-{name}"):
                    trace(game, wine.env, work / f"{name}.log", lambda: (game / "version.dat").exists())
                    runs[name] = counts(work / f"{name}.log")
                    if name == "pass":
                        (game / "version.dat").unlink()
                        (game / "UpdateList.dat").unlink()
                        trace(game, wine.env, work / "compare.log", lambda: (game / "version.dat").exists())
                        runs["compare"] = counts(work / "compare.log")
    finally:
        wine.close()
    for title, run in (("pass from an empty folder", runs["pass"]), ("full comparison", runs["compare"])):
        print(f"\n{title}, per listed file ({args.files} files, the empty list's run taken off):")
        print(f"  {'calls':>9}  {'ms':>8}  function")
        for name, calls, ms in per_file(run, runs["empty"], args.files)[: args.top]:
            print(f"  {calls:9.2f}  {ms:8.3f}  {name}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
