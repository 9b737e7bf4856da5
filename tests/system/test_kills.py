"""The launcher and the bootstrap killed at moments spread over their work: each next start
ends equal to the published tree with no working file left.

The count of kills is KVL_KILL_COUNT (6 each in the test command's run); the launcher's
tree has KVL_KILL_FILES listed files (200). For the larger set on demand:
    KVL_KILL_COUNT=40 /usr/bin/python3 -m pytest -q tests/system/test_kills.py
"""

from __future__ import annotations

import os
import random
import shutil
import time
from pathlib import Path

import pytest

import kvl
from test_apply_and_start import PUBLISHED
from test_bootstrap import (DECODER, INFO, LAUNCHER, SET, SKIN, P15, P20, check_folder, end_launcher,  # noqa: F401
                            files, install, new_set, old_set, publish, run_bootstrap)

import patchtree

in_flight = kvl.in_flight_counts()

KILLS = int(os.environ.get("KVL_KILL_COUNT", "6"))
FILES = int(os.environ.get("KVL_KILL_FILES", "200"))
COMPLETE = "Download Complete!"
# Endings and names of working files: none may outlive the cycle that made it.
WORKING_ENDINGS = (".kvlzip", ".kvlpart", ".kvlunzip", ".kvlcopy", ".kvlnew")
WORKING_NAMES = {"kvlwork.dat", "kvlresume.dat", "temp.dat", "tempversion.dat", "tempKVL.dat", "TempKVL.exe", "Patcher.tmp"}


def working_files(folder: Path) -> list[str]:
    return sorted(str(p.relative_to(folder)) for p in folder.rglob("*")
                  if p.name.endswith(WORKING_ENDINGS) or p.name in WORKING_NAMES)


def moments(total: float) -> list[float]:
    """KILLS moments spread over `total` seconds, with some jitter so that runs differ."""
    rng = random.Random(KILLS)
    return [total * (i + rng.uniform(0.1, 0.9)) / KILLS for i in range(KILLS)]


@pytest.fixture
def big_tree(tmp_path, stage):
    """FILES listed files, a few of them large enough to be caught mid-download and
    mid-unpack, and a newer KVL.exe so that the start refreshes it."""
    tree = patchtree.PatchTree(tmp_path / "server")
    rng = random.Random(7)
    for n in range(FILES):
        folder = f"kill\\f{n % 10}"
        if n % 40 == 0:
            data = rng.randbytes(400_000)
        else:
            data = f"file {n} of the killed cycle\r\n".encode() * (1 + n % 30)
        tree.add(f"{folder}\\file{n}.dat", data)
    tree.publish(version=PUBLISHED, kvl_version="2.0")
    tree.put_info("KVL.exe", (stage / "KVL.exe").read_bytes())
    return tree


def fresh_folder(base: Path, stage: Path, name: str) -> Path:
    folder = base / name
    folder.mkdir()
    for program in ("ZervaKVL.bin", "imgdecoder.dll", "main2.dat"):
        if (stage / program).exists():
            shutil.copy2(stage / program, folder / program)
    (folder / "KVL.dat").write_bytes(patchtree.kvl_dat("1.0"))
    (folder / "KVL.exe").write_bytes(b"the installed KVL.exe")
    return folder


def start_launcher(driver, folder: Path):
    driver.start(folder / "ZervaKVL.bin", command_line="ZervaKVL.bin", cwd=folder)
    return kvl.launcher_windows(driver)


def assert_published(folder: Path, tree: patchtree.PatchTree) -> None:
    for item in tree.files:
        path = folder / item.local_path.replace("\\", "/")
        assert path.is_file() and path.read_bytes() == item.data, item.local_path
    for local, published in (("version.dat", "Version.dat"), ("UpdateList.dat", "UpdateList.dat"),
                             ("KVL.exe", "KVL.exe"), ("KVL.dat", "KVL.dat")):
        assert (folder / local).read_bytes() == (tree.info / published).read_bytes(), local
    assert working_files(folder) == []


def test_a_killed_launcher_leaves_nothing_for_good(driver, stage, tmp_path, big_tree, patch_nginx):
    patch_nginx(big_tree.root)
    # How long one whole cycle takes here, so that the kills spread over all of it.
    calibration = fresh_folder(tmp_path, stage, "calibration")
    began = time.monotonic()
    _, panel = start_launcher(driver, calibration)
    driver.wait_text(panel.hwnd, kvl.PANEL_STATUS, COMPLETE, timeout=300)
    total = time.monotonic() - began
    driver.kill()
    assert_published(calibration, big_tree)

    for n, moment in enumerate(moments(total)):
        folder = fresh_folder(tmp_path, stage, f"killed{n}")
        pid = driver.start(folder / "ZervaKVL.bin", command_line="ZervaKVL.bin", cwd=folder)
        time.sleep(moment)
        driver.kill(pid)
        kvl.wait_until(lambda: not driver.alive(pid), 10, "the kill")

        seen = len(driver.box_texts())
        _, panel = start_launcher(driver, folder)
        driver.wait_text(panel.hwnd, kvl.PANEL_STATUS, lambda t: t in (COMPLETE, "Start Game"), timeout=300)
        assert driver.box_texts()[seen:] == [], f"killed after {moment:.2f} s of {total:.2f}"
        assert_published(folder, big_tree)
        driver.kill()


def test_a_killed_bootstrap_leaves_nothing_for_good(driver, patch_faults, game_dir, files):
    # Each launcher file trickles in, so that the kills land inside the downloads too.
    publish(patch_faults, files, {"Patcher.dat": P20.decode()})
    for name, key in new_set().items():
        patch_faults.route(INFO + name, body=files[key], drip=(32768, 0.05))
    install(game_dir.path, files, {"KVL.exe": "KVL.exe", "Patcher.dat": P15.decode(), **old_set()})
    snapshot = {p.name: p.read_bytes() for p in game_dir.path.iterdir()}
    began = time.monotonic()
    pid = driver.start(game_dir / "KVL.exe", cwd=game_dir.path)
    driver.wait_exit(timeout=60, pid=pid)
    total = time.monotonic() - began
    end_launcher(driver)

    for n, moment in enumerate(moments(total)):
        for p in game_dir.path.iterdir():
            p.unlink()
        for name, data in snapshot.items():
            (game_dir / name).write_bytes(data)
        pid = driver.start(game_dir / "KVL.exe", cwd=game_dir.path)
        time.sleep(moment)
        driver.kill()
        kvl.wait_until(lambda: not any(p.alive for p in driver.processes()), 10, "the kill")
        record = game_dir / "KVL_Release.record"
        if record.exists():
            record.unlink()

        run = run_bootstrap(driver, game_dir.path)
        assert run.launcher is not None, f"killed after {moment:.2f} s of {total:.2f}"
        check_folder(game_dir.path, files, {"Patcher.dat": P20.decode(), **new_set()})
        end_launcher(driver)
        if record.exists():
            record.unlink()
