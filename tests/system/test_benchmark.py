"""The benchmark's quick form runs to its end on this build: every figure's programs (the
launcher, the bare loops, the scan and unpack programs, the publisher) still do the work
the benchmark gives them. The figures themselves are the benchmark's business, not a test's.
It takes over a minute, so it runs only when asked for (--bench); `./kvl bench --quick` is
the same run.
"""
from __future__ import annotations

import os
import subprocess
import sys

import pytest

import kvl

FIGURES = ("download vs", "scan cost", "unpack vs", "full comparison vs", "pass vs bare 1024-byte reads", "delta apply vs",
           "pass vs bare 64 KB reads", "pass vs curl + unzip", "pass without hashing", "publish vs")


@pytest.mark.bench
def test_the_quick_benchmark_runs_every_figure(wine, tmp_path):
    out = tmp_path / "bench"
    result = subprocess.run([sys.executable, str(kvl.ROOT / "tools" / "bench"), "--quick", "--rounds", "1",
                             "--out", str(out)], cwd=kvl.ROOT, env=dict(os.environ, DISPLAY=wine.display),
                            capture_output=True, text=True, timeout=900)
    assert result.returncode == 0, result.stdout[-2000:] + result.stderr[-2000:]
    table = (out / "bench.md").read_text()
    missing = [figure for figure in FIGURES if f"| {figure}" not in table]
    assert missing == [], table
