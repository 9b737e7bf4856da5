"""Benchmark: the launcher's download-and-apply pass against curl plus unzip.

    python3 tools/bench_apply.py [--build build/win] [--files 300] [--size 32768]

Publishes a tree of FILES game files of about SIZE bytes each in nested folders with
nginx on loopback. Runs patch_apply_bench.exe (tests/unit/patch_cycle) under Wine, which
lists every file with the launcher's full comparison into an empty game folder and times
the finishing step that fetches and unpacks them all; then, on the same tree and server,
times `curl` fetching each archive and `unzip` unpacking it, file by file, the way a
script would. Prints both and their ratio (the launcher's time over the script's).
"""

import argparse
import os
import random
import subprocess
import sys
import tempfile
import time
from pathlib import Path

TOOLS = Path(__file__).resolve().parent
sys.path.insert(0, str(TOOLS))
sys.path.insert(0, str(TOOLS / "servers"))
from nginx import Nginx  # noqa: E402
from patchtree import BASE, PatchTree  # noqa: E402
from bench_support import bench_program, figures  # noqa: E402

TOP = TOOLS.parent


def publish(root: Path, files: int, size: int) -> PatchTree:
    tree = PatchTree(root)
    rng = random.Random(7)
    words = [bytes(rng.choice(b"abcdefghijklmnopqrstuvwxyz") for _ in range(rng.randint(2, 9))) for _ in range(500)]
    for n in range(files):
        text = b" ".join(rng.choice(words) for _ in range(size // 6))[:size]
        tree.add(f"data\\d{n % 10}\\s{n % 7}\\file{n:05d}.dat", text)
    tree.publish(version=30)
    return tree


def script_pass(tree: PatchTree, base_url: str, game: Path) -> float:
    """curl and unzip per file, as a shell script would do it; seconds taken."""
    lines = ["set -e"]
    for item in tree.files:
        local = item.local_path.replace("\\", "/")
        folder = os.path.dirname(local)
        url = f"{base_url}/{BASE}/{item.server_path.replace(chr(92), '/')}.zip"
        lines.append(f"mkdir -p '{folder}' && curl -sf -o '{local}.zip' '{url}' && "
                     f"unzip -oq '{local}.zip' -d '{folder}' && rm '{local}.zip'")
    start = time.monotonic()
    if subprocess.run(["bash", "-c", "\n".join(lines)], cwd=game).returncode != 0:
        sys.exit("bench_apply: curl or unzip failed")
    return time.monotonic() - start


def main(argv=None) -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=str(TOP / "build" / "win"), help="the Windows build tree")
    parser.add_argument("--files", type=int, default=300)
    parser.add_argument("--size", type=int, default=32768)
    args = parser.parse_args(argv)

    runner, program = bench_program(args.build, "tests/unit/patch_cycle/patch_apply_bench.exe", "bench_apply")

    with tempfile.TemporaryDirectory(prefix="kvl-bench-apply-") as work:
        work = Path(work)
        tree = publish(work / "tree" / "t", args.files, args.size)
        launcher_game, script_game = work / "game-launcher", work / "game-script"
        launcher_game.mkdir()
        script_game.mkdir()
        with Nginx(work / "tree", workdir=work / "nginx") as web:
            result = subprocess.run([runner, program, web.host, "t"], cwd=launcher_game,
                                    capture_output=True, text=True)
            if result.returncode != 0:
                sys.exit(f"bench_apply: patch_apply_bench failed ({result.returncode}): "
                         f"{result.stdout.strip()} {result.stderr.strip()}")
            script_seconds = script_pass(tree, f"http://{web.host}/t", script_game)
        printed = figures(result.stdout.strip().splitlines()[-1])
        launcher_seconds = float(printed["seconds"])
        for item in tree.files[:: max(1, len(tree.files) // 20)]:
            local = item.local_path.replace("\\", "/")
            if (launcher_game / local).read_bytes() != item.data:
                sys.exit(f"bench_apply: the launcher's copy of {local} differs")
    print(f"apply: {printed['files']} files, {int(printed['bytes']) / 1e6:.1f} MB of archives: "
          f"launcher pass {launcher_seconds:.2f} s, curl + unzip {script_seconds:.2f} s, "
          f"ratio {launcher_seconds / script_seconds:.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
