"""One launcher for a game folder at a time, on the real programs: a second ZervaKVL.bin or
KVL.exe started for a folder whose launcher runs brings that launcher to the front and
ends with exit code 0, touching nothing (no request, no file); a launcher of another
folder runs beside it."""

import shutil
import sys

import pytest

import kvl
from kvl import PANEL_STATUS

sys.path.insert(0, str(kvl.ROOT / "tools"))
import patchtree  # noqa: E402

FINISHED = ("Download Complete!", "Start Game")


@pytest.fixture
def published(tmp_path, patch_faults):
    tree = patchtree.PatchTree(tmp_path / "server")
    tree.add("data\\a.txt", b"a file of the game\n")
    tree.publish(version=3)
    kvl.serve_tree(patch_faults, tree.root)
    return patch_faults


def shown(driver, pid):
    return [w for w in driver.windows() if w.pid == pid and w.visible and not w.box]


def ready_launcher(driver, launcher):
    driver.start(launcher, command_line="ZervaKVL.bin")
    main, panel = kvl.launcher_windows(driver)
    driver.wait_text(panel.hwnd, PANEL_STATUS, lambda t: t in FINISHED, 30)
    return main


@pytest.mark.parametrize("program", ["ZervaKVL.bin", "KVL.exe"])
def test_a_second_start_for_the_folder_brings_the_running_launcher_forward(driver, launcher, stage, game_dir,
                                                                           published, program):
    kvl.require(kvl.LAB_EXE, "driverlab.exe")
    shutil.copy2(stage / "KVL.exe", game_dir / "KVL.exe")
    main = ready_launcher(driver, launcher)
    assert main.title == "ZervaKVL"
    # Another program comes in front of the launcher.
    driver.start(kvl.LAB_EXE)
    lab = driver.wait_window("Driver Lab")
    order = [w.hwnd for w in driver.windows() if w.visible]
    assert order.index(lab.hwnd) < order.index(main.hwnd)
    files = {p.name: p.read_bytes() for p in game_dir.path.iterdir() if p.is_file()}
    asked = len(published.requests)

    second = driver.start(game_dir / program, command_line=program)
    assert driver.wait_exit(20, pid=second) == 0
    assert not shown(driver, second)
    kvl.wait_until(lambda: (lambda o: o.index(main.hwnd) < o.index(lab.hwnd))(
        [w.hwnd for w in driver.windows() if w.visible]), 10, "the running launcher in front of the other program")
    assert driver.alive(main.pid)
    assert driver.box_texts() == []
    assert len(published.requests) == asked
    assert {p.name: p.read_bytes() for p in game_dir.path.iterdir() if p.is_file()} == files


def test_a_launcher_of_another_folder_runs_beside(driver, launcher, stage, tmp_path, published):
    first = ready_launcher(driver, launcher)
    other = tmp_path / "other game"
    other.mkdir()
    second = ready_launcher(driver, kvl.install_launcher(stage, other))
    assert second.pid != first.pid
    assert driver.alive(first.pid) and driver.alive(second.pid)
