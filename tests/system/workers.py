"""The system tests' workers (pytest-xdist: "-n N", or "-n auto" for one per core).

Every test starts its servers on the programs' built-in patch address, one fixed port, so
tests can only run side by side when each worker has a loopback of its own: a worker is a
pytest process started through in_namespace.sh, in a network namespace of its own. Each
worker also has its own temporary folder (TMPDIR, below the worker's base folder), its own
Wine prefix (a copy of the build tree's, so its own wineserver and registry) and its own
Xvfb, and writes what it runs to a log there, which a failing test's report names.

A run without workers keeps the caller's namespace, temporary folder and display, and the
build tree's prefix: a single test file run by hand works as before.
"""

from __future__ import annotations

import math
import os
import shlex
import shutil
import sys
import tempfile
import time
from pathlib import Path
from typing import Optional

HERE = Path(__file__).resolve().parent
IN_NAMESPACE = HERE / "in_namespace.sh"
LOG_NAME = "worker.log"

# Files of a prefix that Wine only ever reads (its own programs, libraries and tables): a
# worker's copy links them instead of copying half a gigabyte. Everything else (the
# registry, the user's folders, configuration files) is copied, so that nothing a worker
# writes reaches the build tree's prefix.
READ_ONLY_SUFFIXES = frozenset({".dll", ".exe", ".drv", ".sys", ".nls", ".ocx", ".cpl", ".acm", ".tlb",
                                ".vxd", ".msstyles", ".ttf", ".ttc", ".fon"})


def cores() -> int:
    """The processors this process may run on: its CPU affinity (taskset), lowered by a
    CPU quota of its cgroup (cgroup v2 cpu.max or v1 cfs), at least one."""
    count = len(os.sched_getaffinity(0))
    quota = _cgroup_quota()
    if quota is not None:
        count = min(count, max(1, math.ceil(quota)))
    return max(1, count)


def _cgroup_quota() -> Optional[float]:
    """The cgroup's CPU limit in processors, None when it has none."""
    try:
        own = Path("/proc/self/cgroup").read_text().splitlines()
    except OSError:
        return None
    for line in own:
        _, controllers, path = line.split(":", 2)
        if controllers == "":
            limit = _read(Path("/sys/fs/cgroup") / path.lstrip("/") / "cpu.max")
            if limit:
                quota, _, period = limit.partition(" ")
                if quota != "max" and period:
                    return int(quota) / int(period)
        elif "cpu" in controllers.split(","):
            base = Path("/sys/fs/cgroup") / controllers
            quota = _read(base / path.lstrip("/") / "cpu.cfs_quota_us") or _read(base / "cpu.cfs_quota_us")
            period = _read(base / path.lstrip("/") / "cpu.cfs_period_us") or _read(base / "cpu.cfs_period_us")
            if quota and period and int(quota) > 0:
                return int(quota) / int(period)
    return None


def _read(path: Path) -> Optional[str]:
    try:
        return path.read_text().strip()
    except OSError:
        return None


def in_namespaces(gateways: list[str]) -> list[str]:
    """xdist's worker gateways with every local one ("popen") started in a network
    namespace of its own; other gateways as they are."""
    python = shlex.join(["bash", str(IN_NAMESPACE), sys.executable])
    return [f"popen//python={python}" if gateway == "popen" else gateway for gateway in gateways]


def copy_prefix(source: Path, target: Path) -> Path:
    """A Wine prefix of the worker's own at `target`, made from the ready prefix `source`."""
    partial = target.with_name(target.name + ".partial")
    shutil.rmtree(partial, ignore_errors=True)

    def copy(src: str, dst: str) -> None:
        if Path(src).suffix.lower() in READ_ONLY_SUFFIXES:
            try:
                os.link(src, dst)
                return
            except OSError:
                pass  # another file system: copy it after all
        shutil.copy2(src, dst)
    # Wine finds a prefix's wineserver through the prefix folder's inode, so the copy has a
    # server of its own.
    shutil.copytree(source, partial, symlinks=True, copy_function=copy)
    partial.rename(target)
    return target


class WorkerLog:
    """The worker's log: where it runs, then one line as each test starts and ends."""

    def __init__(self, path: Path, worker_id: str):
        self.path = path
        self.worker_id = worker_id
        path.parent.mkdir(parents=True, exist_ok=True)
        self._file = open(path, "a", encoding="utf-8", buffering=1)
        self._started: dict[str, tuple[float, str]] = {}

    def note(self, text: str) -> None:
        self._file.write(f"{time.strftime('%H:%M:%S')} {text}\n")

    def describe_worker(self) -> None:
        self.note(f"worker {self.worker_id}, pid {os.getpid()}, network namespace "
                  f"{os.readlink('/proc/self/ns/net')}, temporary folder {tempfile.gettempdir()}")

    def test_started(self, nodeid: str) -> None:
        self._started[nodeid] = (time.monotonic(), "passed")
        self.note(f"start {nodeid}")

    def test_reported(self, nodeid: str, when: str, outcome: str) -> None:
        """Notes a phase's report; the line of the test's end comes with its tear-down and
        carries the first phase that did not pass."""
        began, result = self._started.get(nodeid, (time.monotonic(), "passed"))
        if outcome != "passed" and result == "passed":
            result = f"{outcome} in {when}"
        self._started[nodeid] = (began, result)
        if when == "teardown":
            del self._started[nodeid]
            self.note(f"{result} after {time.monotonic() - began:.1f} s: {nodeid}")

    def close(self) -> None:
        self._file.close()
