"""A large listed file on the real launcher: its archive is small (zeros deflate well), so
nearly all of its pass is the unpack. Meanwhile the window answers within half a second,
the file bar shows the unpack's own progress, and a quit ends the unpack at once with the
game folder as it was."""

import sys
import time

import pytest

import kvl
from kvl import PANEL_FILE_BAR, PANEL_STATUS, PBM_GETPOS, WM_CLOSE, WM_NULL
from test_apply_and_start import installed_before, start, working_files

sys.path.insert(0, str(kvl.ROOT / "tools"))
import patchtree  # noqa: E402

COMPLETE = "Download Complete!"
SIZE = 600 * 1024 * 1024
ANSWER_WITHIN = 0.5


@pytest.fixture
def large(tmp_path, game_dir, patch_faults):
    tree = patchtree.PatchTree(tmp_path / "server")
    tree.add("data\\large.bin", bytes(SIZE))
    tree.publish(version=7)
    kvl.serve_tree(patch_faults, tree.root)
    installed_before(game_dir, {})
    return game_dir


def file_bar(driver, panel) -> int:
    return driver.send(driver.control(panel.hwnd, PANEL_FILE_BAR).hwnd, PBM_GETPOS, timeout=60)


def unpacking(driver, panel) -> bool:
    """Whether the launcher is past the archive's download of large.bin (a few reads of
    loopback) and has not finished the pass."""
    return "large.bin" in driver.text(panel.hwnd, PANEL_STATUS).text


def test_the_window_answers_and_the_file_bar_moves_while_a_large_entry_unpacks(driver, launcher, large):
    _, main, panel = start(driver, launcher)
    driver.wait_text(panel.hwnd, PANEL_STATUS, lambda text: "large.bin" in text, 30)
    slowest = 0.0
    positions = set()
    while unpacking(driver, panel):
        asked = time.monotonic()
        assert driver.send(main.hwnd, WM_NULL, timeout=60) == 0
        slowest = max(slowest, time.monotonic() - asked)
        positions.add(file_bar(driver, panel))
        time.sleep(0.05)
    driver.wait_text(panel.hwnd, PANEL_STATUS, COMPLETE, 30)
    assert slowest < ANSWER_WITHIN
    # The unpack's own figures, not only the download's end and the pass's.
    assert len({p for p in positions if 0 < p < 100}) >= 3, sorted(positions)
    assert (large / "data/large.bin").stat().st_size == SIZE


def test_a_quit_during_a_large_unpack_ends_it_and_changes_nothing(driver, launcher, large):
    _, main, panel = start(driver, launcher)
    driver.wait_text(panel.hwnd, PANEL_STATUS, lambda text: "large.bin" in text, 30)
    kvl.wait_until(lambda: 0 < file_bar(driver, panel) < 100 or not unpacking(driver, panel), 30, "the unpack")
    assert unpacking(driver, panel), "the unpack ended before the quit could be sent"
    asked = time.monotonic()
    driver.post(main.hwnd, WM_CLOSE)
    assert driver.wait_exit(30) == 0
    assert time.monotonic() - asked < 5
    assert not (large / "data/large.bin").exists()
    assert working_files(large.path) == []
