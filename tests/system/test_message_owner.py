"""Every message box of both programs belongs to the program's window, also while another
program is the active one: the box is modal to that window, which cannot be used under it."""

import pytest

import kvl


@pytest.fixture
def nothing_served(patch_faults):
    """The patch address answers 404 to everything, so the first fetch shows a box."""
    return patch_faults


def open_boxes(driver):
    return [w for w in driver.windows() if w.box and w.visible]


def test_a_box_of_the_launcher_belongs_to_its_main_window(driver, launcher, nothing_served):
    kvl.require(kvl.LAB_EXE, "driverlab.exe")
    driver.auto_answer(False)
    driver.start(launcher, command_line="ZervaKVL.bin")
    main, panel = kvl.launcher_windows(driver)
    launcher_pid = main.pid
    # Another program opens and becomes the active one before the cycle's first box.
    driver.start(kvl.LAB_EXE)
    driver.wait_window("Driver Lab")

    [box] = driver.wait_boxes(1, timeout=30)
    window = next(w for w in open_boxes(driver) if w.hwnd == box.hwnd)
    assert window.pid == launcher_pid
    assert window.owner == main.hwnd
    # Modal: neither the main window nor its panel takes input while the box is open.
    shown = {w.hwnd: w for w in driver.windows()}
    assert not shown[main.hwnd].enabled and not shown[panel.hwnd].enabled
    # Once the cycle's boxes are answered, both take input again.
    driver.auto_answer(True)
    kvl.wait_until(lambda: not open_boxes(driver) and all(
        w.enabled for w in driver.windows() if w.hwnd in (main.hwnd, panel.hwnd)), 30, "the windows' input back")


def test_a_box_of_the_bootstrap_belongs_to_its_window(driver, stage, game_dir, nothing_served):
    (game_dir / "KVL.exe").write_bytes((stage / "KVL.exe").read_bytes())
    driver.auto_answer(False)
    pid = driver.start(game_dir / "KVL.exe", cwd=game_dir.path)

    [box] = driver.wait_boxes(1, timeout=30)
    assert box.text == "Cannot Download Patcher.dat!"
    dialog = driver.wait_window("KVL Quorlin")
    window = next(w for w in open_boxes(driver) if w.hwnd == box.hwnd)
    assert window.pid == pid
    assert window.owner == dialog.hwnd
    driver.answer_box(box)
