"""Faults of the patch server at each of the launcher's fetch points, as parametrised tables:
after each, no good file is lost or altered, the launcher is never ready on a failed fetch
of what the game needs and says why, and the next start with the fault gone ends equal to
the published tree. A stall ends within the stall time-out (shortened for this module)
while the window keeps answering."""

import time

import pytest

import kvl
from kvl import MAIN_START, NO_PATCH_INFO, PANEL_FILECHECK, PANEL_START, WM_CLOSE, WM_NULL
from test_apply_and_start import (COMPLETE, INCOMPLETE, INFO, NO_DOWNLOAD, NOT_READY, PUBLISHED, archive_target,
                                  assert_old_version_applied, content, installed_before, start, wait_status,
                                  working_files)

import patchtree

in_flight = kvl.in_flight_counts()

# The stall time-out of the component tests: a stall row waits it out once or twice.
STALL_MS = 1500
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
    # What the player can do, instead of the file's name over frozen bars.
    wait_status(driver, panel, INCOMPLETE, 10)

    # Nothing lost or altered, not ready, and the player may try again.
    assert content(game_dir, item.local_path) == OLD
    assert (game_dir / "fault/file.txt").stat().st_mtime_ns == before.st_mtime_ns
    assert_old_version_applied(game_dir)
    # The box returns before the pass has ended; File Check, offered at its end, says when
    # it has (Start is off for the whole pass).
    kvl.wait_until(lambda: driver.text(panel.hwnd, PANEL_FILECHECK).enabled, 15, "File Check to be offered")
    assert not driver.text(panel.hwnd, PANEL_START).enabled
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
    game_dir.assert_info_from(tree.info)
    assert working_files(game_dir.path) == []
    assert driver.text(panel.hwnd, PANEL_START).enabled


OLD_PROGRAM = b"the installed KVL.exe"

# Per information fetch point: does the game need it (a failure leaves the launcher not
# ready), and the message of its failed download.
POINTS = {
    "Version.dat": (True, "Cannot Open Version File!"),
    "UpdateList.dat": (True, "Cannot Open Notifymsg File!"),
    "KVL.dat": (False, "Cannot Open KVL.dat File!"),
    "KVL.exe": (False, "Cannot Open TempKVL.exe!"),
}


@pytest.mark.parametrize("fault", FAULTS)
@pytest.mark.parametrize("point", POINTS)
def test_a_fault_at_an_information_fetch(driver, launcher, stage, game_dir, tmp_path, patch_faults, point, fault):
    needed, message = POINTS[point]
    tree = patchtree.PatchTree(tmp_path / "server")
    item = tree.add("info\\file.txt", NEW)
    # KVL.exe is published as a newer version only where its own fetch is under test.
    tree.publish(version=PUBLISHED, kvl_version="2.0" if point == "KVL.exe" else "1.0")
    tree.put_info("KVL.exe", (stage / "KVL.exe").read_bytes())
    kvl.serve_tree(patch_faults, tree.root)
    served = (tree.info / point).read_bytes()
    patch_faults.route(INFO + point, **faults(served)[fault])
    installed_before(game_dir, {item.local_path: OLD})
    (game_dir / "KVL.exe").write_bytes(OLD_PROGRAM)
    kvl_dat = (game_dir / "KVL.dat").read_bytes()

    _, main, panel = start(driver, launcher)
    if needed:
        wait_status(driver, panel, NO_PATCH_INFO, timeout=60)
    else:
        wait_status(driver, panel, COMPLETE, timeout=60)
    kvl.wait_until(lambda: all(b.answer for b in driver.boxes()), 10, "the boxes to be answered")
    boxes = driver.box_texts()
    # A download that fails says so; so does an empty answer, which stores nothing.
    assert message in boxes, boxes

    assert (game_dir / "KVL.exe").read_bytes() == OLD_PROGRAM
    assert (game_dir / "KVL.dat").read_bytes() == kvl_dat
    assert working_files(game_dir.path) == []
    if needed:
        assert content(game_dir, item.local_path) == OLD
        assert_old_version_applied(game_dir)
        assert not driver.text(panel.hwnd, PANEL_START).enabled
        assert driver.text(panel.hwnd, PANEL_FILECHECK).enabled
    else:
        assert content(game_dir, item.local_path) == NEW
    driver.post(main.hwnd, WM_CLOSE)
    driver.wait_exit(15)

    # The fault gone, the next start ends equal to the published tree.
    patch_faults.route(INFO + point, body=served)
    _, main, panel = start(driver, launcher)
    wait_status(driver, panel, lambda t: t in (COMPLETE, "Start Game"), timeout=60)
    assert content(game_dir, item.local_path) == NEW
    game_dir.assert_info_from(tree.info)
    if point == "KVL.exe":
        assert (game_dir / "KVL.exe").read_bytes() == (tree.info / "KVL.exe").read_bytes()
        assert (game_dir / "KVL.dat").read_bytes() == (tree.info / "KVL.dat").read_bytes()
    assert working_files(game_dir.path) == []
    assert driver.text(panel.hwnd, PANEL_START).enabled
