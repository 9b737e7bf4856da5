"""The real launcher with its window, as the benchmarks run it: installed in a game folder,
started under Wine by the test driver on the harness's display, against nginx on the
programs' patch address, and watched until its status line says the cycle ended.

    with LauncherRig() as rig:                   # Wine session, display, driver
        run = rig.run(game, ("Download Complete!",))
        run.seconds, run.status, run.peak_kb     # from the start to that status

The time includes the launcher's start-up (Wine, the window, the one-second timer, the
information files); a benchmark subtracts the time of a run on an empty list.
"""
from __future__ import annotations

import contextlib
import os
import shutil
import sys
import time
from dataclasses import dataclass
from pathlib import Path

import kvl
from patchtree import kvl_dat

# How often the status line is read; a figure is late by at most this much.
POLL_S = 0.02


@dataclass
class LauncherRun:
    seconds: float
    status: str
    peak_kb: int   # the launcher process's peak resident memory (VmHWM), 0 when unknown
    seen: frozenset[str] = frozenset()  # the status texts seen on the way (File Check only)


def install_launcher(game: Path) -> Path:
    """The shipped launcher, its library and skin in `game`; KVL.dat says 1.0, the version
    of KVL.exe that every benchmark tree publishes."""
    for name in ("ZervaKVL.bin", "imgdecoder.dll", "main2.dat"):
        if (kvl.STAGE / name).exists():
            shutil.copy2(kvl.STAGE / name, game / name)
    (game / "KVL.dat").write_bytes(kvl_dat("1.0"))
    return game / "ZervaKVL.bin"


def _wine_process(marker: str) -> int | None:
    """The Linux process whose command line names `marker` (a game folder's unique name)."""
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/cmdline", "rb") as f:
                line = f.read().decode("utf-8", "replace")
        except OSError:
            continue
        if marker in line and "ZervaKVL.bin" in line:
            return int(entry)
    return None


def _peak_kb(pid: int | None) -> int:
    if pid is None:
        return 0
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


class LauncherRig:
    def __init__(self) -> None:
        self.wine = kvl.WineSession()
        self.driver: kvl.Driver | None = None

    def __enter__(self) -> "LauncherRig":
        self.wine.open()
        self.driver = kvl.Driver(self.wine)
        self._env: dict[str, str] = {}
        return self

    def use_env(self, env: dict[str, str]) -> None:
        """The launchers started from here on see `env` (the driver passes its own on):
        a new driver when it differs from the one in use."""
        if env == self._env:
            return
        self.driver.close()
        self.driver = kvl.Driver(self.wine, env=env)
        self._env = dict(env)

    def __exit__(self, *exc) -> None:
        if self.driver is not None:
            self.driver.close()
        self.wine.close()

    def run(self, game: Path, finals: tuple[str, ...], timeout: float = 3600.0) -> LauncherRun:
        """Starts the launcher installed in `game` and waits until its status line shows one
        of `finals`; then closes it. Message boxes are answered and reported."""
        with self._launcher(game) as started:
            status = self._await_status(started, finals, timeout)
            return LauncherRun(time.monotonic() - started.start, status, started.peak())

    def file_check(self, game: Path, ready: str, timeout: float = 3600.0) -> LauncherRun:
        """Starts the launcher installed in `game`, waits until its status line shows
        `ready`, then clicks File Check and waits until `ready` shows again; the time is
        that of the File Check alone, from the click."""
        with self._launcher(game) as started:
            self._await_status(started, (ready,), timeout)
            clicked = time.monotonic()
            self.driver.click(started.panel.hwnd, kvl.PANEL_FILECHECK)
            # The click is posted: the check has begun once the status line left `ready`.
            seen = {self._await_status(started, None, 30.0, leave=ready)}
            status = self._await_status(started, (ready,), timeout, seen=seen)
            return LauncherRun(time.monotonic() - clicked, status, started.peak(), frozenset(seen))

    @contextlib.contextmanager
    def _launcher(self, game: Path):
        """The launcher installed in `game`, started, while the block runs; then closed.
        Message boxes it showed meanwhile are answered and reported."""
        driver = self.driver
        started = _Started(game, len(driver.boxes()), time.monotonic())
        started.pid = driver.start(game / "ZervaKVL.bin")
        main, started.panel = kvl.launcher_windows(driver)
        started.unix_pid = _wine_process(game.name)
        failure = None
        try:
            yield started
        except RuntimeError as error:
            failure = error
        boxes = driver.box_texts()[started.seen_boxes:]
        driver.post(main.hwnd, kvl.WM_CLOSE, 0, 0)
        try:
            driver.wait_exit(30, started.pid)
        except kvl.DriverError:
            driver.kill(started.pid)
        if failure is not None:
            raise RuntimeError(f"{failure}; boxes: {boxes}")
        if boxes:
            raise RuntimeError(f"the launcher in {game} showed message boxes: {boxes}")

    def _await_status(self, started: "_Started", finals: tuple[str, ...] | None, timeout: float,
                      leave: str | None = None, seen: set[str] | None = None) -> str:
        """The status line once it shows one of `finals` (or, with `leave`, anything else);
        raises when it does not within `timeout`. Every text read goes into `seen`."""
        deadline = time.monotonic() + timeout
        status = ""
        while time.monotonic() < deadline:
            status = self.driver.text(started.panel.hwnd, kvl.PANEL_STATUS).text
            if seen is not None:
                seen.add(status)
            if (status != leave) if leave is not None else (status in finals):
                return status
            time.sleep(POLL_S)
        raise RuntimeError(f"the launcher in {started.game} ended at {status!r}")


@dataclass
class _Started:
    """A launcher the rig started, while it runs."""
    game: Path
    seen_boxes: int
    start: float
    pid: int = 0
    panel: object = None
    unix_pid: int | None = None

    def peak(self) -> int:
        return _peak_kb(self.unix_pid or _wine_process(self.game.name))
