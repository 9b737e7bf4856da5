"""The launcher's main window under Wine: it opens with its panel, its system menu opens
the Korean About box, it ends with exit code 0 however the player quits, also in the middle
of a patch cycle, a quit request keeps its exit code wherever it arrives, and only its
one-shot start timer starts a cycle, exactly one."""

import sys

import pytest

import kvl
from kvl import MAIN_CLOSE, PANEL_STATUS, WM_CLOSE, WM_QUIT, WM_TIMER

sys.path.insert(0, str(kvl.ROOT / "tools"))
import patchtree  # noqa: E402

ABOUT_ENTRY = 0x0010


@pytest.fixture
def published(tmp_path, patch_nginx):
    """nginx on the programs' patch address, serving a small published tree."""
    tree = patchtree.PatchTree(tmp_path / "server")
    tree.add("data\\a.txt", b"a file of the game\n")
    tree.publish(version=3)
    return patch_nginx(tree.root)


def main_window(driver):
    """The launcher's main window: the top-level window that owns no other (the panel and
    the About box are owned by it)."""
    return kvl.launcher_windows(driver)[0]


def test_the_window_opens_with_its_panel_below_it(driver, launcher, published):
    driver.start(launcher, command_line="ZervaKVL.bin")
    main, panel = kvl.launcher_windows(driver)
    assert (panel.rect.left - main.rect.left, panel.rect.top - main.rect.top) == (26, 281)
    assert (panel.rect.width, panel.rect.height) == (569, 81)
    # The first tick shows the cycle's first status text.
    driver.wait_text(panel.hwnd, PANEL_STATUS, lambda text: text != "", 10)


def test_the_system_menu_opens_the_korean_about_box(driver, launcher, published):
    driver.start(launcher, command_line="ZervaKVL.bin")
    main = main_window(driver)
    driver.sysmenu(main.hwnd, ABOUT_ENTRY)
    about = driver.wait_window("ZervaKVL 정보", timeout=10)
    texts = [c.text for c in driver.children(about.hwnd)]
    assert "ZervaKVL, 버전 1.0" in texts
    assert driver.text(about.hwnd, 1).text == "확인"
    driver.command(about.hwnd, 1)
    kvl.wait_until(lambda: not any(w.hwnd == about.hwnd for w in driver.windows()), 10, "the About box to close")
    assert driver.alive()


@pytest.mark.parametrize("how", ["WM_CLOSE", "close button"])
def test_quitting_ends_the_process_with_exit_code_0(driver, launcher, published, how):
    driver.start(launcher, command_line="ZervaKVL.bin")
    main = main_window(driver)
    if how == "WM_CLOSE":
        driver.post(main.hwnd, WM_CLOSE, 0, 0)
    else:
        driver.command(main.hwnd, MAIN_CLOSE)
    assert driver.wait_exit(15) == 0


def start_stalled_cycle(driver, launcher, server):
    """The launcher in the middle of its first cycle: the version file trickles in (a read
    of 1024 bytes takes about 80 ms, the whole file half a minute), so the cycle sits in
    its download loop, dispatching messages between reads, once it has asked for it.
    Returns the main window."""
    server.route(f"/{patchtree.BASE}/Patchinfo/Version.dat", body=b"x" * 400_000, drip=(256, 0.02))
    driver.start(launcher, command_line="ZervaKVL.bin")
    main = main_window(driver)
    kvl.wait_until(lambda: server.requests, 15, "the cycle to ask for the version file")
    return main


@pytest.mark.parametrize("how", ["WM_CLOSE", "close button"])
def test_quitting_during_a_stalled_download_ends_the_process(driver, launcher, patch_faults, how):
    main = start_stalled_cycle(driver, launcher, patch_faults)
    if how == "WM_CLOSE":
        driver.post(main.hwnd, WM_CLOSE, 0, 0)
    else:
        driver.command(main.hwnd, MAIN_CLOSE)
    assert driver.wait_exit(15) == 0
    assert driver.box_texts() == []


def test_a_quit_request_during_a_cycle_keeps_its_exit_code(driver, launcher, patch_faults):
    # The cycle's pump takes the request first and must hand it on to the window's own
    # loop as it came.
    main = start_stalled_cycle(driver, launcher, patch_faults)
    driver.post(main.hwnd, WM_QUIT, 7, 0)
    assert driver.wait_exit(15) == 7
    assert driver.box_texts() == []


@pytest.fixture
def slow_version(tmp_path, patch_faults):
    """A small published tree whose version file trickles in over three of the start
    timer's one-second periods, while the cycle pumps messages: a tick that started another
    cycle would ask for the version file again before this cycle ends. Returns a function
    that counts the requests for the version file."""
    tree = patchtree.PatchTree(tmp_path / "server")
    tree.add("data\\a.txt", b"a file of the game\n")
    tree.publish(version=3)
    kvl.serve_tree(patch_faults, tree.root)
    version = f"/{patchtree.BASE}/Patchinfo/Version.dat"
    body = (tree.info / "Version.dat").read_bytes()
    patch_faults.route(version, body=body, drip=(1, 3.0 / len(body)))
    return lambda: len(patch_faults.requests_for(version))


def wait_cycle_end(driver, main) -> None:
    panel = next(w for w in driver.windows() if w.owner == main.hwnd and w.visible and not w.box)
    driver.wait_text(panel.hwnd, PANEL_STATUS, lambda t: t in ("Download Complete!", "Start Game"), 60)


def test_the_first_tick_starts_exactly_one_cycle(driver, launcher, slow_version):
    driver.start(launcher, command_line="ZervaKVL.bin")
    main = main_window(driver)
    wait_cycle_end(driver, main)
    assert slow_version() == 1


def test_another_timer_starts_no_cycle(driver, launcher, slow_version):
    # A tick of another timer, before the start timer's and after it: neither starts a
    # cycle of its own, and the start timer still starts the one cycle.
    driver.start(launcher, command_line="ZervaKVL.bin")
    main = main_window(driver)
    driver.post(main.hwnd, WM_TIMER, 7, 0)
    kvl.wait_until(lambda: slow_version() >= 1, 15, "the first cycle")
    driver.post(main.hwnd, WM_TIMER, 7, 0)
    wait_cycle_end(driver, main)
    assert slow_version() == 1
