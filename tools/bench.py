"""The benchmarks, one after another: python3 tools/bench.py [NAME ...] [--build DIR]

Each benchmark is a script in tools/ that prints its ratios measured in one run. Add
yours to BENCHMARKS.
"""

import argparse
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

# name -> script in tools/, called with --build DIR
BENCHMARKS = {
    "download": "bench_download.py",
    "patchscan": "bench_patchscan.py",
    "apply": "bench_apply.py",
}


def main():
    parser = argparse.ArgumentParser(description="Runs the benchmarks.")
    parser.add_argument("names", nargs="*", help=f"which to run (default all: {', '.join(BENCHMARKS)})")
    parser.add_argument("--build", default=os.path.join(os.path.dirname(HERE), "build", "win"),
                        help="the Windows build tree")
    args = parser.parse_args()
    unknown = [n for n in args.names if n not in BENCHMARKS]
    if unknown:
        parser.error(f"unknown benchmark: {', '.join(unknown)}")
    status = 0
    for name in args.names or BENCHMARKS:
        script = os.path.join(HERE, BENCHMARKS[name])
        status |= subprocess.call([sys.executable, script, "--build", args.build])
    return status


if __name__ == "__main__":
    sys.exit(main())
