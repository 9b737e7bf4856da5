"""File Check by content, on the signed road (build/stage-signed against a tree the
publisher signed): a file damaged under its listed size and time passes the start-up check
(size and time) and is found and fetched again by File Check, which holds every listed
file against the manifest's SHA-256; a file the running game holds cannot be read, is named
to the player and is neither counted as damaged nor fetched.
"""
from __future__ import annotations

import os
import shutil
from pathlib import Path

import pytest

import kvl
from kvl import PANEL_STATUS, WM_CLOSE
from test_signed_tree import (COMPLETE, INSTALLATION, SIGNED_STAGE, assert_equal_to_published, installed_v1,  # noqa: F401
                              object_of, serve, trees)

GAMES = kvl.BUILD_WIN / "tests" / "fixtures" / "game"
DAMAGED = "data/map/forest.map"
HELD = "readme.txt"


@pytest.fixture
def driver_env(unix_locales):
    # The sample game has a Korean file name; the stand-in game holds one file unshared.
    return {"LC_ALL": "ko_KR.UTF-8", "LOCPATH": str(unix_locales), "TZ": "KST-9", "KVL_GAME_HOLD": HELD}


def damage_keeping_size_and_time(path: Path) -> None:
    facts = path.stat()
    data = bytearray(path.read_bytes())
    data[len(data) // 2] ^= 0x20
    path.write_bytes(bytes(data))
    os.utime(path, ns=(facts.st_atime_ns, facts.st_mtime_ns))


def archive_requests(server) -> list[str]:
    return [r["request"].split()[1] for r in server.requests() if ".zip" in r["request"]]


def test_file_check_finds_a_file_damaged_under_its_listed_size_and_time(driver, registry, trees, installed_v1,
                                                                        patch_nginx, tmp_path):
    folder = tmp_path / "game"
    installed_v1(folder)
    damage_keeping_size_and_time(folder / DAMAGED)
    shutil.copy2(kvl.require(GAMES / "KVL_Release.exe", "the stand-in game"), folder / "KVL_Release.exe")
    server_root = tmp_path / "root"
    serve(server_root, trees.v1)
    server = patch_nginx(server_root)
    registry.set(INSTALLATION, kvl.winpath(folder))

    driver.start(folder / "KVL_Release.exe", cwd=folder)
    kvl.wait_until(lambda: kvl.game_record(folder / "KVL_Release.record"), 15, "the game to hold its file")
    bootstrap = driver.start(folder / "KVL.exe", cwd=folder)
    assert driver.wait_exit(timeout=90, pid=bootstrap) == 0
    panel = kvl.launcher_panel(driver)
    # The start-up check compares size and time only: the damage passes it.
    driver.wait_text(panel.hwnd, PANEL_STATUS, "Start Game", timeout=120)
    assert archive_requests(server) == []

    driver.click(panel.hwnd, kvl.PANEL_FILECHECK)
    boxes = driver.wait_boxes(1, timeout=120)
    assert "could not be read" in boxes[0].text and HELD.replace("/", "\\") in boxes[0].text
    driver.wait_text(panel.hwnd, PANEL_STATUS, COMPLETE, timeout=120)
    # Only the damaged file was fetched; the held one was not taken for damaged.
    kvl.wait_until(lambda: archive_requests(server), 10, "nginx's log line")
    # As the object the release statement's manifest names for its archive.
    forest = object_of(server_root, "Client/" + DAMAGED + ".zip").relative_to(server_root).as_posix()
    assert [r.split("?")[0] for r in archive_requests(server)] == ["/" + forest]
    driver.post(panel.owner, WM_CLOSE)
    game = driver.wait_window("KvlSampleGame")
    driver.post(game.hwnd, WM_CLOSE)
    driver.wait_all_exit(30)
    for name in ("KVL_Release.exe", "KVL_Release.record"):
        (folder / name).unlink(missing_ok=True)
    assert_equal_to_published(folder, trees.v1, 1)
