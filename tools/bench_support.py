"""What the benchmark scripts share: the Windows bench program of a build tree and the
figures it prints.

    runner, program = bench_program(build, "tests/unit/http/http_bench.exe", "bench_download")
    subprocess.run([runner, program, ...])            # under Wine, in the tree's prefix
    figures("files=3 seconds=1.5 status=Download Complete!")
        -> {"files": "3", "seconds": "1.5", "status": "Download Complete!"}
"""

import re
import sys
from pathlib import Path

_FIGURE = re.compile(r"(\w+)=(.*?)(?= \w+=|$)")


def bench_program(build, relative: str, who: str) -> tuple[str, str]:
    """The tree's Wine runner and the program at `relative` below it; ends the benchmark
    `who` with a message when either is missing."""
    build = Path(build).resolve()
    runner, program = build / "wine-run.sh", build / relative
    for path in (program, runner):
        if not path.exists():
            sys.exit(f"{who}: {path} is missing; build the Windows tree first")
    return str(runner), str(program)


def figures(line: str) -> dict[str, str]:
    """The key=value figures of one output line; a value runs up to the next key."""
    return dict(_FIGURE.findall(line.strip()))
