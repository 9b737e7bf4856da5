"""The launcher's main window under Wine: it opens with its panel, its system menu opens
the Korean About box, it ends with exit code 0 however the player quits, also in the middle
of a patch cycle, and its one-shot timer starts exactly one cycle."""

import shutil
import sys
import time

import pytest

import kvl
from kvl import WM_CLOSE

sys.path.insert(0, str(kvl.ROOT / "tools"))
sys.path.insert(0, str(kvl.ROOT / "tools" / "servers"))
import patchtree  # noqa: E402
from fault_server import FaultServer  # noqa: E402
from nginx import Nginx  # noqa: E402

ABOUT_ENTRY = 0x0010
CLOSE_BUTTON = 1002
PANEL_STATUS = 1024


def patch_port() -> int:
    """The port of the patch server the programs were built for (KVL_PATCH_HOST)."""
    for line in (kvl.BUILD_WIN / "CMakeCache.txt").read_text().splitlines():
        if line.startswith("KVL_PATCH_HOST:"):
            host = line.split("=", 1)[1]
            return int(host.partition(":")[2] or 80)
    raise AssertionError("build/win has no KVL_PATCH_HOST")


@pytest.fixture
def launcher(stage, game_dir):
    shutil.copy2(stage / "ZervaKVL.bin", game_dir.path / "ZervaKVL.bin")
    for name in ("imgdecoder.dll", "main2.dat"):
        if (stage / name).exists():
            shutil.copy2(stage / name, game_dir.path / name)
    return game_dir.path / "ZervaKVL.bin"


@pytest.fixture
def published(tmp_path):
    """nginx on the programs' patch address, serving a small published tree."""
    tree = patchtree.PatchTree(tmp_path / "server")
    tree.add("data\\a.txt", b"a file of the game\n")
    tree.publish(version=3)
    with Nginx(tree.root, port=patch_port(), workdir=tmp_path / "nginx") as server:
        yield server


def main_window(driver):
    """The launcher's main window: the top-level window that owns no other (the panel and
    the About box are owned by it)."""
    return kvl.wait_until(
        lambda: next((w for w in driver.windows() if w.visible and not w.owner and not w.box), None),
        10, "the launcher's main window")


def test_the_window_opens_with_its_panel_below_it(driver, launcher, published):
    driver.start(launcher, command_line="ZervaKVL.bin")
    main = main_window(driver)
    panel = kvl.wait_until(
        lambda: next((w for w in driver.windows() if w.owner == main.hwnd and w.visible), None),
        10, "the floating panel")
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
        driver.command(main.hwnd, CLOSE_BUTTON)
    assert driver.wait_exit(15) == 0


@pytest.mark.parametrize("how", ["WM_CLOSE", "close button"])
def test_quitting_during_a_stalled_download_ends_the_process(driver, launcher, tmp_path, how):
    # The version file trickles in (a read of 1024 bytes takes about 80 ms, the whole file
    # half a minute), so the cycle sits in its download loop, dispatching messages
    # between reads, when the quit arrives.
    with FaultServer(port=patch_port()) as server:
        server.route(f"/{patchtree.BASE}/Patchinfo/Version.dat", body=b"x" * 400_000, drip=(256, 0.02))
        driver.start(launcher, command_line="ZervaKVL.bin")
        main = main_window(driver)
        kvl.wait_until(lambda: server.requests, 15, "the cycle to ask for the version file")
        time.sleep(0.5)
        if how == "WM_CLOSE":
            driver.post(main.hwnd, WM_CLOSE, 0, 0)
        else:
            driver.command(main.hwnd, CLOSE_BUTTON)
        assert driver.wait_exit(15) == 0
        assert driver.box_texts() == []


def test_the_first_tick_starts_exactly_one_cycle(driver, launcher, published):
    driver.start(launcher, command_line="ZervaKVL.bin")
    main_window(driver)
    kvl.wait_until(lambda: any("Version.dat" in r["request"] for r in published.requests()), 15,
                   "the first cycle")
    # The timer's period is one second: another tick would have started another cycle.
    time.sleep(3.5)
    asked = [r["request"] for r in published.requests() if "Version.dat" in r["request"]]
    assert len(asked) == 1, asked
