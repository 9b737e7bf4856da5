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
        return self

    def __exit__(self, *exc) -> None:
        if self.driver is not None:
            self.driver.close()
        self.wine.close()

    def run(self, game: Path, finals: tuple[str, ...], timeout: float = 3600.0) -> LauncherRun:
        """Starts the launcher installed in `game` and waits until its status line shows one
        of `finals`; then closes it. Message boxes are answered and reported."""
        driver = self.driver
        program = game / "ZervaKVL.bin"
        seen_boxes = len(driver.boxes())
        start = time.monotonic()
        pid = driver.start(program)
        main, panel = kvl.launcher_windows(driver)
        unix_pid = _wine_process(game.name)
        status = ""
        deadline = start + timeout
        while time.monotonic() < deadline:
            status = driver.text(panel.hwnd, kvl.PANEL_STATUS).text
            if status in finals:
                break
            time.sleep(POLL_S)
        seconds = time.monotonic() - start
        peak = _peak_kb(unix_pid or _wine_process(game.name))
        boxes = driver.box_texts()[seen_boxes:]
        driver.post(main.hwnd, kvl.WM_CLOSE, 0, 0)
        try:
            driver.wait_exit(30, pid)
        except kvl.DriverError:
            driver.kill(pid)
        if status not in finals:
            raise RuntimeError(f"the launcher in {game} ended at {status!r}; boxes: {boxes}")
        if boxes:
            raise RuntimeError(f"the launcher in {game} showed message boxes: {boxes}")
        return LauncherRun(seconds, status, peak)
