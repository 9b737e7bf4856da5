"""Faults of the patch server at the launcher's archive fetch, one parametrised table: after
each, no good file is lost or altered, the launcher is not ready and says why, and the
next start with the fault gone ends equal to the published tree. A stall ends within the
stall time-out (shortened for this module) while the window keeps answering."""

import time

import pytest

import kvl
from kvl import MAIN_START, PANEL_FILECHECK, PANEL_START, WM_CLOSE, WM_NULL
from test_apply_and_start import (COMPLETE, INCOMPLETE, NO_DOWNLOAD, NOT_READY, PUBLISHED, archive_target,
                                  assert_old_version_applied, content, installed_before, start, wait_status,
                                  working_files)

import patchtree

STALL_MS = 3000
OLD = b"the installed content\r\n"
NEW = b"the published content\r\n" * 40


@pytest.fixture
def driver_env():
    return {"KVL_STALL_TIMEOUT_MS": str(STALL_MS)}


def faults(body: bytes) -> dict[str, dict]:
    """How the archive is served, by fault."""
    return {
        "404": dict(status=404, body=b"not here"),
        "500": dict(status=500, body=b"broken"),
        "401": dict(status=401, body=b"who", headers=[("WWW-Authenticate", 'Basic realm="patch"')]),
        "407": dict(status=407, body=b"who", headers=[("Proxy-Authenticate", 'Basic realm="proxy"')]),
        "length 0": dict(body=b"", length=0),
        "short body": dict(body=body[:len(body) // 2], length=len(body)),
        "reset": dict(body=body, fault="reset"),
        "cut without length": dict(body=body, fault="cut"),
        "stall": dict(body=body, fault="stall"),
    }


FAULTS = list(faults(b"x" * 10))


@pytest.mark.parametrize("fault", FAULTS)
def test_a_fault_at_the_archive_fetch(driver, launcher, game_dir, tmp_path, patch_faults, fault):
    tree = patchtree.PatchTree(tmp_path / "server")
    item = tree.add("fault\\file.txt", NEW)
    tree.publish(version=PUBLISHED)
    kvl.serve_tree(patch_faults, tree.root)
    patch_faults.route(archive_target(item), **faults(item.zip_bytes)[fault])
    installed_before(game_dir, {item.local_path: OLD})
    before = (game_dir / "fault/file.txt").stat()

    _, main, panel = start(driver, launcher)
    started = time.monotonic()
    if fault == "stall":
        kvl.wait_until(lambda: patch_faults.requests_for(archive_target(item)), 30, "the archive's request")
        # The window answers at once while the server is silent.
        asked = time.monotonic()
        assert driver.send(main.hwnd, WM_NULL, timeout=2) == 0
        assert time.monotonic() - asked < 2
    if fault == "length 0":
        # Nothing arrived: no archive to unpack, so the file is not in place.
        wait_status(driver, panel, INCOMPLETE)
        boxes = []
    else:
        boxes = [b.text for b in driver.wait_boxes(1, timeout=60)]
    if fault == "stall":
        assert time.monotonic() - started < STALL_MS / 1000 + 10
    kvl.wait_until(lambda: all(b.answer for b in driver.boxes()), 10, "the boxes to be answered")
    assert boxes == ([] if fault == "length 0" else [NO_DOWNLOAD])

    # Nothing lost or altered, not ready, and the player may try again.
    assert content(game_dir, item.local_path) == OLD
    assert (game_dir / "fault/file.txt").stat().st_mtime_ns == before.st_mtime_ns
    assert_old_version_applied(game_dir)
    # The box returns before the pass has ended; the panel says so a moment later.
    kvl.wait_until(lambda: not driver.text(panel.hwnd, PANEL_START).enabled, 10, "Start to be off")
    assert driver.text(panel.hwnd, PANEL_FILECHECK).enabled
    driver.command(main.hwnd, MAIN_START)
    kvl.wait_until(lambda: NOT_READY in driver.box_texts(), 10, "Start refused")
    assert working_files(game_dir.path) == []
    driver.post(main.hwnd, WM_CLOSE)
    driver.wait_exit(15)

    # The fault gone, the next start ends equal to the published tree.
    patch_faults.route(archive_target(item), body=item.zip_bytes)
    _, main, panel = start(driver, launcher)
    wait_status(driver, panel, COMPLETE)
    assert content(game_dir, item.local_path) == NEW
    assert (game_dir / "version.dat").read_bytes() == (tree.info / "Version.dat").read_bytes()
    assert (game_dir / "UpdateList.dat").read_bytes() == (tree.info / "UpdateList.dat").read_bytes()
    assert working_files(game_dir.path) == []
    assert driver.text(panel.hwnd, PANEL_START).enabled
