"""Benchmark: the launcher's version-by-version scan of the update list, by list length.

    python3 tools/bench_patchscan.py [--build build/win] [--sizes 25000,100000]

Publishes one update list per size with nginx on loopback and runs patch_scan_bench.exe
(tests/unit/patch_cycle) under Wine in the build tree's prefix, which scans each with
the launcher's own steps into an empty game folder. Every list has the same shape:

    [1]          N/2 entries, each path new
    [2]          N/4 entries repeating paths of [1]   (first one wins: each looked up)
    [NEWFILES]   N/4 entries replacing paths of [1]   (each looked up and replaced)

and prints the time per line for each size and the ratio of the longest list's time per
line to the shortest one's: about 1 when the scan's cost grows linearly with the list.
"""

import argparse
import subprocess
import sys
import tempfile
from pathlib import Path

TOOLS = Path(__file__).resolve().parent
sys.path.insert(0, str(TOOLS))
sys.path.insert(0, str(TOOLS / "servers"))
from nginx import Nginx  # noqa: E402
from patchtree import PatchTree, entry_line, update_list  # noqa: E402
from bench_support import bench_program, figures  # noqa: E402

TOP = TOOLS.parent


def write_list(root: Path, size: int) -> None:
    def line(n: int, download: int) -> str:
        return entry_line(f"Client\\data\\f{n:06d}.dat", 100, download, 1_700_000_000)

    half, quarter = size // 2, size // 4
    tree = PatchTree(root)
    tree.put_info("UpdateList.dat", update_list(
        2,
        sections={1: [line(n, 10) for n in range(half)], 2: [line(n, 20) for n in range(quarter)]},
        new_files=[line(n, 30) for n in range(quarter, half)]))


def main(argv=None) -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=str(TOP / "build" / "win"), help="the Windows build tree")
    parser.add_argument("--sizes", default="25000,100000", help="list lengths, comma-separated")
    args = parser.parse_args(argv)
    sizes = sorted(int(s) for s in args.sizes.split(","))

    runner, program = bench_program(args.build, "tests/unit/patch_cycle/patch_scan_bench.exe", "bench_patchscan")

    with tempfile.TemporaryDirectory(prefix="kvl-bench-scan-") as work:
        work = Path(work)
        for size in sizes:
            write_list(work / "tree" / f"n{size}", size)
        game = work / "game"
        game.mkdir()
        with Nginx(work / "tree", workdir=work / "nginx") as web:
            result = subprocess.run([str(runner), str(program), web.host] + [f"n{s}" for s in sizes],
                                    cwd=game, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"bench_patchscan: patch_scan_bench failed ({result.returncode}): {result.stderr.strip()}")

    per_line = {}
    for text in result.stdout.split("\n"):
        if not text.startswith("tree="):
            continue
        printed = figures(text)
        size = int(printed["tree"][1:])
        per_line[size] = float(printed["seconds"]) / int(printed["lines"])
        print(f"patchscan: {size} entries, {printed['lines']} lines in {float(printed['seconds']):.2f} s, "
              f"{per_line[size] * 1e6:.1f} us per line, {printed['entries']} files listed")
    if len(per_line) != len(sizes):
        sys.exit(f"bench_patchscan: expected {len(sizes)} results, got: {result.stdout.strip()}")
    print(f"patchscan: time per line, {sizes[-1]} entries against {sizes[0]}: "
          f"ratio {per_line[sizes[-1]] / per_line[sizes[0]]:.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
