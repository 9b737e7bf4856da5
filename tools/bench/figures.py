"""The figures of the benchmark, each measured side by side in one run (run.py).

Every figure returns rows: (figure, N, launcher seconds, reference seconds, ratio, note),
where the ratio is the reference's time over the launcher's (1.0: the launcher costs what
the platform needs; the scan's row is a cost ratio instead, see scan()).
"""
from __future__ import annotations

import os
import random
import subprocess
import sys
import time
from dataclasses import dataclass
from typing import Callable
from pathlib import Path

from . import gametree
from .rig import LauncherRig, install_launcher, kvl
from .support import figures
from nginx import Nginx
from patchtree import BASE, PatchTree

COMPLETE = "Download Complete!"
READY = "Start Game"


@dataclass
class Row:
    figure: str
    n: int
    launcher_s: float
    reference_s: float
    ratio: float
    note: str = ""


class Bench:
    """What the figures share: the build tree, a scratch folder, the launcher rig."""

    # Launcher runs this short are repeated more often (start-up included they last a few
    # seconds), and so is the start-up that every launcher figure subtracts.
    SHORT_RUN_N = 1000
    SHORT_RUN_ROUNDS = 3

    def __init__(self, build: Path, work: Path, rig: LauncherRig, rounds: int) -> None:
        self.build = Path(build).resolve()
        self.work = Path(work)
        self.rig = rig
        self.rounds = rounds
        self.memory: list[tuple[str, int, int]] = []   # (what, N, peak kB)
        self._startup: float | None = None

    def program(self, relative: str) -> Path:
        path = self.build / relative
        if not path.exists():
            sys.exit(f"bench: {path} is missing; build the Windows tree first")
        return path

    def wine(self, program: Path, args: list[str], cwd: Path) -> dict[str, str]:
        """A bare or bench program under Wine; the figures of its last line."""
        result = subprocess.run(["wine", str(program)] + args, cwd=cwd, env=self.rig.wine.env,
                                capture_output=True, text=True)
        if result.returncode != 0:
            sys.exit(f"bench: {program.name} failed ({result.returncode}): {result.stdout.strip()} "
                     f"{result.stderr.strip()[-2000:]}")
        return figures(result.stdout.strip().splitlines()[-1])

    def folder(self, name: str) -> Path:
        path = self.work / name
        if path.exists():
            subprocess.run(["rm", "-rf", str(path)], check=True)
        path.mkdir(parents=True)
        return path

    def serve(self, root: Path) -> Nginx:
        return Nginx(root, port=kvl.patch_port(), workdir=self.folder("nginx"))

    def startup(self) -> float:
        """The launcher's time from its start to ready on an empty published list: what
        every launcher figure subtracts. The fastest of the rounds."""
        if self._startup is None:
            root = self.folder("tree-empty")
            PatchTree(root).publish(version=gametree.VERSION)
            best = float("inf")
            with self.serve(root):
                for _ in range(self.SHORT_RUN_ROUNDS * self.rounds):
                    game = self.folder("game-empty")
                    install_launcher(game)
                    os.sync()
                    best = min(best, self.rig.run(game, (READY,)).seconds)
            self._startup = best
        return self._startup

    def launcher(self, root: Path, final: str, prepare, what: str, n: int,
                 references: dict[str, Callable[[Nginx], float]] | None = None,
                 repeat_short: bool = True) -> tuple[float, dict[str, float]]:
        """The fastest of the rounds of the launcher from start to `final`, start-up taken
        off; `prepare()` returns a fresh game folder for each round. Each of `references`
        (given the server) runs once after every round of the launcher, so that both meet
        the same state of the machine; the fastest of its rounds comes back by name. A
        figure of at most SHORT_RUN_N files runs SHORT_RUN_ROUNDS times the rounds (unless
        `repeat_short` is false): its runs last a second or two, where the start-up taken
        off varies by a tenth."""
        startup = self.startup()
        rounds = self.rounds * (self.SHORT_RUN_ROUNDS if repeat_short and n <= self.SHORT_RUN_N else 1)
        best = float("inf")
        bests = {name: float("inf") for name in references or {}}
        with self.serve(root) as web:
            for _ in range(rounds):
                game = prepare()
                # Every run starts with nothing left to write back from the one before: the
                # launcher flushes its work journal once a pass, and that flush would
                # otherwise wait for whatever the earlier runs wrote.
                os.sync()
                run = self.rig.run(game, (final,))
                best = min(best, run.seconds)
                self.memory.append((what, n, run.peak_kb))
                for name, measure in (references or {}).items():
                    os.sync()
                    bests[name] = min(bests[name], measure(web))
        return max(best - startup, 1e-3), bests


def _once(measure: Callable[[Nginx], float]) -> Callable[[Nginx], float]:
    """`measure` run the first time only; later calls give its first figure."""
    seconds: list[float] = []

    def first(web: Nginx) -> float:
        if not seconds:
            seconds.append(measure(web))
        return seconds[0]
    return first


def _check_copies(tree: PatchTree, game: Path, who: str) -> None:
    for item in tree.files[:: max(1, len(tree.files) // 25)]:
        local = game / item.local_path.replace("\\", "/")
        if not local.is_file() or local.read_bytes() != item.data:
            sys.exit(f"bench: {who}'s copy of {item.local_path} differs")


def _curl_unzip(tree: PatchTree, host: str, game: Path) -> float:
    """curl and unzip per file, as a shell script would do it; seconds taken."""
    lines = ["set -e"]
    for item in tree.files:
        local = item.local_path.replace("\\", "/")
        folder = os.path.dirname(local)
        url = f"http://{host}/{BASE}/{item.server_path.replace(chr(92), '/')}.zip"
        lines.append(f"mkdir -p '{folder}' && curl -sf -o '{local}.zip' '{url}' && "
                     f"unzip -oq '{local}.zip' -d '{folder}' && rm '{local}.zip'")
    script = game.parent / "curl-unzip.sh"
    script.write_text("\n".join(lines) + "\n")
    start = time.monotonic()
    if subprocess.run(["bash", str(script)], cwd=game).returncode != 0:
        sys.exit("bench: curl or unzip failed")
    return time.monotonic() - start


def apply_pass(bench: Bench, n: int) -> list[Row]:
    """The pass from an empty folder to ready: the launcher with its window against
    bare_pass (1024-byte and 64 KB reads; and 1024-byte reads with what the launcher adds
    so that no good file is lost and no wait is unbounded: asynchronous WinINet with
    bounded waits, each entry inflated beside its file and moved into place) and, for
    context, curl plus unzip."""
    root = bench.folder(f"tree-pass-{n}")
    tree = gametree.game_tree(root, n)
    manifest = gametree.pass_manifest(bench.work / f"pass-{n}.txt", tree)
    megabytes = sum(len(i.zip_bytes) for i in tree.files) / 1e6
    bare = bench.program("tools/bench/bare/bare_pass.exe")

    def fresh_game() -> Path:
        game = bench.folder("game-pass")
        install_launcher(game)
        return game

    def bare_pass(read: int, *mode: str) -> Callable[[Nginx], float]:
        def measure(web: Nginx) -> float:
            game = bench.folder("game-bare")
            printed = bench.wine(bare, [web.host, f"{BASE}/", kvl.winpath(manifest), str(read), *mode], game)
            _check_copies(tree, game, "bare_pass")
            return float(printed["seconds"])
        return measure

    def script(web: Nginx) -> float:
        return _curl_unzip(tree, web.host, bench.folder("game-script"))

    # The ratio the launcher is held to has every round; the rows that only tell what
    # the read size, the launcher's safety and native tools cost run once, after the
    # first round.
    launcher, reference = bench.launcher(root, COMPLETE, fresh_game, "pass", n,
                                         {1024: bare_pass(1024), 65536: _once(bare_pass(65536)),
                                          "safe": _once(bare_pass(1024, "safe")), "script": _once(script)})
    _check_copies(tree, bench.work / "game-pass", "the launcher")
    note = f"{megabytes:.0f} MB of archives"
    return [
        Row("pass vs bare 1024-byte reads", n, launcher, reference[1024], reference[1024] / launcher, note),
        Row("pass vs bare 64 KB reads", n, launcher, reference[65536], reference[65536] / launcher, note),
        Row("pass vs bare 1024-byte reads, asynchronous, staged", n, launcher, reference["safe"],
            reference["safe"] / launcher, note),
        Row("pass vs curl + unzip (native)", n, launcher, reference["script"], reference["script"] / launcher, note),
    ]


def comparison(bench: Bench, n: int) -> list[Row]:
    """The full comparison of a current installation: the launcher, started on a game
    folder that holds every listed file with its listed size and time and no applied
    list, fetches the update list, compares the whole list and ends ready; against
    bare_find, which fetches the same list in the launcher's 64 KB reads, searches each
    listed folder once for "*.zip" as the launcher's sweep of old archives does, and
    searches every path (FindFirstFile); the same with one GetFileAttributesEx per path
    instead, the call the launcher makes (the ratio the launcher is held to); and that
    loop without the sweep, for context."""
    root = bench.folder(f"tree-compare-{n}")
    game = bench.folder("game-compare")
    paths = gametree.installed_tree(root, game, n)
    manifest = gametree.write_manifest(bench.work / f"compare-{n}.txt", paths)
    install_launcher(game)

    def same_game() -> Path:
        for name in ("UpdateList.dat", "version.dat"):
            (game / name).unlink(missing_ok=True)
        return game

    bare = bench.program("tools/bench/bare/bare_find.exe")

    def bare_find(*mode: str) -> Callable[[Nginx], float]:
        def measure(web: Nginx) -> float:
            printed = bench.wine(bare, [kvl.winpath(manifest), web.host, f"{BASE}/Patchinfo/UpdateList.dat", *mode],
                                 game)
            if int(printed["found"]) != n:
                sys.exit(f"bench: bare_find found {printed['found']} of {n} files")
            (game / "bare_list.dat").unlink(missing_ok=True)
            return float(printed["seconds"])
        return measure

    launcher, reference = bench.launcher(root, READY, same_game, "comparison", n,
                                         {"search": bare_find(), "attributes": bare_find("attributes"),
                                          "bare": bare_find("attributes", "nosweep")})
    return [Row("full comparison vs bare FindFirstFile", n, launcher, reference["search"],
                reference["search"] / launcher, "with the sweep of old archives"),
            Row("full comparison vs bare GetFileAttributesEx", n, launcher, reference["attributes"],
                reference["attributes"] / launcher, "the launcher's call, with the sweep of old archives"),
            Row("full comparison vs bare GetFileAttributesEx, no sweep", n, launcher, reference["bare"],
                reference["bare"] / launcher, "the launcher's call alone")]


def scan(bench: Bench, sizes: list[int]) -> list[Row]:
    """The version-by-version scan, "[NEWFILES]" replacing half of the entries: the
    launcher's own steps (patch_scan_bench) at each size. The row's ratio is the cost
    of the largest list over the smallest (linear: the ratio of their sizes)."""
    program = bench.program("tools/bench/scan/patch_scan_bench.exe")
    trees = bench.folder("tree-scan")
    for size in sizes:
        gametree.scan_list(trees / f"n{size}", size)
    seconds: dict[int, float] = {}
    with Nginx(trees, workdir=bench.folder("nginx-scan")) as web:
        for _ in range(bench.rounds):
            game = bench.folder("game-scan")
            result = subprocess.run(["wine", str(program), web.host] + [f"n{s}" for s in sizes], cwd=game,
                                    env=bench.rig.wine.env, capture_output=True, text=True)
            if result.returncode != 0:
                sys.exit(f"bench: patch_scan_bench failed: {result.stderr.strip()}")
            for line in result.stdout.splitlines():
                if line.startswith("tree="):
                    printed = figures(line)
                    size = int(printed["tree"][1:])
                    seconds[size] = min(seconds.get(size, float("inf")), float(printed["seconds"]))
    low, high = sizes[0], sizes[-1]
    cost = seconds[high] / seconds[low]
    return [Row("scan cost, largest list over smallest", high, seconds[high], seconds[low], cost,
                f"{high // low}x the entries; {seconds[low]:.2f} s at {low}")]


def unpack(bench: Bench, n: int) -> list[Row]:
    """The unpacking step alone, file to file: UnpackFirstEntry against raw zlib."""
    root = bench.folder(f"tree-unpack-{n}")
    tree = gametree.game_tree(root, n)
    folder = bench.folder("game-unpack")
    made = set()
    for item in tree.files:
        target = folder / (item.local_path.replace("\\", "/") + ".zip")
        if target.parent not in made:
            target.parent.mkdir(parents=True, exist_ok=True)
            made.add(target.parent)
        target.write_bytes(item.zip_bytes)
    manifest = gametree.pass_manifest(bench.work / f"unpack-{n}.txt", tree)
    program = bench.program("tools/bench/unpack/unpack_bench.exe")
    printed = bench.wine(program, [kvl.winpath(manifest), str(max(2, bench.rounds))], folder)
    _check_copies(tree, folder, "the unpacking")
    launcher, bare = float(printed["launcher_seconds"]), float(printed["bare_seconds"])
    return [Row("unpack vs raw zlib", n, launcher, bare, bare / launcher)]


def download(bench: Bench, megabytes: float) -> list[Row]:
    """The downloader of the launcher (progress, pump, the panel's controls) against the
    bare WinINet loop of 1024-byte reads on one file (http_bench)."""
    program = bench.program("tools/bench/http/http_bench.exe")
    root = bench.folder("tree-download")
    data = root / BASE / "Data" / "bench.zip"
    data.parent.mkdir(parents=True)
    data.write_bytes(random.Random(3).randbytes(int(megabytes * 1024 * 1024)))
    with Nginx(root, workdir=bench.folder("nginx-download")) as web:
        printed = bench.wine(program, [f"{web.host}/{BASE}/Data/bench.zip", str(max(3, bench.rounds))],
                             bench.work)
    size = int(printed["bytes"])
    launcher = size / (float(printed["launcher_mb_s"]) * 1e6)
    bare = size / (float(printed["bare_mb_s"]) * 1e6)
    return [Row("download vs bare 1024-byte reads", 1, launcher, bare, bare / launcher,
                f"{size / 1e6:.1f} MB: {printed['launcher_mb_s']} MB/s against {printed['bare_mb_s']} MB/s")]
