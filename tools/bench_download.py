"""Benchmark: the launcher's form of the downloader against a bare WinINet loop.

    python3 tools/bench_download.py [--build build/win] [--size-mb 4] [--rounds 5]

Serves one file with nginx on loopback and runs http_bench.exe (tests/unit/http) under
Wine in the build tree's prefix. In one run it alternates the bare loop (1024-byte reads,
one WriteFile each, nothing else) with CHTTPDown::DownloadFile as the launcher calls it
(progress on, the message pump and the panel's controls after every read, the staged
file), and prints the throughput of both and their ratio.
"""

import argparse
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "servers"))
from nginx import Nginx  # noqa: E402
from bench_support import bench_program, figures  # noqa: E402

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(TOP, "build", "win"), help="the Windows build tree")
    parser.add_argument("--size-mb", type=float, default=4.0, help="size of the file fetched")
    parser.add_argument("--rounds", type=int, default=5, help="fetches of each form")
    args = parser.parse_args(argv)

    runner, program = bench_program(args.build, "tests/unit/http/http_bench.exe", "bench_download")

    with tempfile.TemporaryDirectory(prefix="kvl-bench-") as work:
        root = os.path.join(work, "tree")
        os.makedirs(os.path.join(root, "KVLClientPatch", "LIVE1", "Data"))
        with open(os.path.join(root, "KVLClientPatch", "LIVE1", "Data", "bench.zip"), "wb") as f:
            f.write(os.urandom(int(args.size_mb * 1024 * 1024)))
        with Nginx(root, workdir=os.path.join(work, "nginx")) as web:
            address = f"{web.host}/KVLClientPatch/LIVE1/Data/bench.zip"
            result = subprocess.run([runner, program, address, str(args.rounds)], cwd=work,
                                    capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"bench_download: http_bench failed ({result.returncode}): {result.stderr.strip()}")
    printed = figures(result.stdout.strip().splitlines()[-1])
    print(f"download: launcher form {printed['launcher_mb_s']} MB/s, bare WinINet loop "
          f"{printed['bare_mb_s']} MB/s, ratio {printed['ratio']} "
          f"({int(printed['bytes']) / 1e6:.1f} MB x {printed['rounds']} rounds each)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
