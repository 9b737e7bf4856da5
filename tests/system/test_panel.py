"""The floating control panel on the real launcher: it stays at (+26, +281) of the main
window, 569 x 81, however the window is dragged, and above it on the screen, with a shown
options window, whatever the player clicks; a download moves its status line, both
bars and its percent figure; its commands do nothing while a cycle runs; Escape on it ends
the launcher; and its Start button shows the picture of its state."""

import random
import subprocess
import sys
import time

import pytest

import kvl
from kvl import MK_LBUTTON, PANEL_FILE_BAR, PANEL_FILECHECK, PANEL_START, PANEL_STATUS, PANEL_TOTAL_BAR, WM_MOUSEMOVE

sys.path.insert(0, str(kvl.ROOT / "tools"))
import patchtree  # noqa: E402

PANEL_OPTION = 1005
PANEL_PERCENT = 1025
WM_KEYDOWN = 0x0100
BM_CLICK = 0x00F5
VK_ESCAPE = 0x1B
BM_SETSTATE = 0x00F3
PBM_GETPOS = kvl.PBM_GETPOS
COMPLETE = "Download Complete!"
ART = kvl.BUILD_WIN / "launcher" / "shell" / "art"
# Incompressible, so that its archive trickles in for a few seconds.
BIG = random.Random(14).randbytes(40_000)


def installed_before(game_dir) -> None:
    """An earlier installation: version 1 applied, nothing of the new files."""
    (game_dir / "version.dat").write_bytes(patchtree.version_file(1))
    (game_dir / "UpdateList.dat").write_bytes(patchtree.update_list(1))


def archive_target(item: patchtree.Listed) -> str:
    return f"/{patchtree.BASE}/{item.server_path.replace(chr(92), '/')}.zip"


def serve_trickling(tmp_path, game_dir, server, big: bytes):
    """Serves a published version 7 with a small file and the file `big`, whose archive
    trickles in, over an installation of version 1; returns the server."""
    tree = patchtree.PatchTree(tmp_path / "server")
    tree.add("data\\small.txt", b"a small file\r\n")
    item = tree.add("data\\big.bin", big)
    tree.publish(version=7)
    kvl.serve_tree(server, tree.root)
    server.route(archive_target(item), body=item.zip_bytes, drip=(256, 0.03))
    installed_before(game_dir)
    return server


@pytest.fixture
def trickling(tmp_path, game_dir, patch_faults):
    return serve_trickling(tmp_path, game_dir, patch_faults, BIG)


@pytest.fixture
def published(tmp_path, game_dir, patch_faults):
    """A published version 7 with one small file, served at once."""
    tree = patchtree.PatchTree(tmp_path / "server")
    tree.add("data\\small.txt", b"a small file\r\n")
    tree.publish(version=7)
    kvl.serve_tree(patch_faults, tree.root)
    installed_before(game_dir)
    return patch_faults


def start(driver, launcher):
    driver.start(launcher, command_line="ZervaKVL.bin")
    return kvl.launcher_windows(driver)


def placed(driver, main_hwnd):
    """(offset of the panel from the main window, panel size, main window's top-left)."""
    windows = {w.hwnd: w for w in driver.windows()}
    main = windows[main_hwnd]
    panel = next(w for w in windows.values() if w.owner == main_hwnd and w.visible and not w.box)
    return ((panel.rect.left - main.rect.left, panel.rect.top - main.rect.top),
            (panel.rect.width, panel.rect.height), (main.rect.left, main.rect.top))


def drag(driver, main_hwnd, x, y):
    """One mouse-move message with the left button down, the cursor at (x, y)."""
    driver.cursor(x, y)
    # The launcher reads the cursor when the message arrives; Wine may answer from the
    # display's pointer, which follows the driver's move a moment later.
    time.sleep(0.3)
    driver.post(main_hwnd, WM_MOUSEMOVE, MK_LBUTTON, 0)


def test_the_panel_stays_below_the_window_at_start_and_after_drags(driver, launcher, published):
    main, _ = start(driver, launcher)
    offset, size, origin = placed(driver, main.hwnd)
    assert (offset, size) == ((26, 281), (569, 81))

    # The cursor stays off the launcher's windows, so that the platform's own mouse-move
    # messages cannot come between the posted ones. The first drag message only records
    # where the window is.
    drag(driver, main.hwnd, 900, 650)
    time.sleep(0.5)
    assert placed(driver, main.hwnd)[2] == origin
    for cursor, moved in [((940, 670), (40, 20)), ((910, 680), (10, 30)), ((930, 695), (30, 45))]:
        drag(driver, main.hwnd, *cursor)
        want = (origin[0] + moved[0], origin[1] + moved[1])
        # The driver can see the window moved a moment before the panel has followed.
        kvl.wait_until(lambda: placed(driver, main.hwnd) == ((26, 281), (569, 81), want), 10,
                       f"the window at {want} with its panel")


WS_EX_TOPMOST = 0x00000008
# A point of the skin away from the panel, the close button and the options window, where
# its alpha is 255.
ON_THE_SKIN = (200, 150)


def x_click(wine, x: int, y: int) -> None:
    """A real click of the X server at a screen point, as the player's mouse gives it."""
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], env=wine.env, check=True, timeout=30,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def shown_windows(driver):
    """The launcher's shown windows, topmost first (the driver lists them in Z order)."""
    return [w for w in driver.windows() if w.visible and not w.box]


@pytest.mark.parametrize("options_shown, activated_by", [
    (False, "click"),
    (True, "click"),
    (True, "options OK"),
], ids=["click", "click-options-shown", "options-ok"])
def test_the_panel_and_the_options_window_stay_above_the_window_when_it_is_activated(
        driver, launcher, published, tmp_path, options_shown, activated_by):
    main, panel = start(driver, launcher)
    driver.wait_text(panel.hwnd, PANEL_STATUS, COMPLETE, 30)
    wine = driver.wine
    options = None
    if options_shown:
        driver.click(panel.hwnd, PANEL_OPTION)
        options = kvl.wait_until(lambda: next((w for w in shown_windows(driver) if w.title == "Option"), None), 10,
                                 "the options window")

    def screen(region, name):
        return screen_rgb(wine.display, *region, tmp_path / f"{name}.png")

    # What the screen shows of each where it lies over the main window: the panel's File
    # Check button (its normal picture once the launcher is ready), a strip of the options
    # window's face.
    button = (panel.rect.left + 86, panel.rect.top + 6, 77, 17)
    kvl.wait_until(lambda: screen(button, "button") == picture_rgb("check_normal", 77, 17), 10,
                   "the File Check button on the screen")
    if options:
        face = (options.rect.left + 10, options.rect.top + 28, 30, 15)
        assert main.rect.left <= face[0] and face[0] + face[2] <= main.rect.right
        assert main.rect.top <= face[1] and face[1] + face[3] <= main.rect.bottom
        options_face = screen(face, "face")
    assert [w.hwnd for w in shown_windows(driver)] == [w.hwnd for w in (options, panel) if w] + [main.hwnd]

    if activated_by == "click":
        x_click(wine, main.rect.left + ON_THE_SKIN[0], main.rect.top + ON_THE_SKIN[1])
    else:
        # OK hides the options window, and the main window is the active one again.
        driver.click(options.hwnd, kvl.IDOK)
        kvl.wait_until(lambda: not driver.text(options.hwnd).visible, 10, "the options window to close")
        options = None
    time.sleep(1)
    kvl.screenshot(tmp_path / "activated.png", wine.display)

    # Still above the main window, in the windows' order and on the screen, none of them
    # made topmost on the way; and the click moved nothing.
    assert [w.hwnd for w in shown_windows(driver)] == [w.hwnd for w in (options, panel) if w] + [main.hwnd]
    assert not any(w.exstyle & WS_EX_TOPMOST for w in shown_windows(driver))
    kvl.wait_until(lambda: screen(button, "button") == picture_rgb("check_normal", 77, 17)
                   and (not options or screen(face, "face") == options_face), 5,
                   "the panel and the options window above the main window on the screen")
    now = {w.hwnd: w.rect for w in shown_windows(driver)}
    assert (now[main.hwnd], now[panel.hwnd]) == (main.rect, panel.rect)


def test_a_download_moves_the_status_line_the_bars_and_the_percent_figure(driver, launcher, trickling, tmp_path):
    _, panel = start(driver, launcher)
    bars = {bar: driver.control(panel.hwnd, bar).hwnd for bar in (PANEL_FILE_BAR, PANEL_TOTAL_BAR)}
    driver.wait_text(panel.hwnd, PANEL_STATUS, lambda t: "big.bin" in t, 30)
    seen = {"file": set(), "total": set(), "percent": set()}
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        status = driver.text(panel.hwnd, PANEL_STATUS).text
        if status == COMPLETE:
            break
        seen["file"].add(driver.send(bars[PANEL_FILE_BAR], PBM_GETPOS))
        seen["total"].add(driver.send(bars[PANEL_TOTAL_BAR], PBM_GETPOS))
        seen["percent"].add(driver.text(panel.hwnd, PANEL_PERCENT).text)
        if len(seen["file"]) == 4:
            kvl.screenshot(tmp_path / "during.png", driver.wine.display)
        time.sleep(0.2)
    assert all(len(values) >= 4 for values in seen.values()), seen
    assert all(text.endswith("%") for text in seen["percent"]), seen["percent"]

    # At the end: ready, Start enabled, the percent figure hidden, both bars full.
    driver.wait_text(panel.hwnd, PANEL_STATUS, COMPLETE, 60)
    kvl.wait_until(lambda: not driver.text(panel.hwnd, PANEL_PERCENT).visible, 10, "the percent figure to go")
    assert driver.text(panel.hwnd, PANEL_START).enabled
    assert [driver.send(bars[b], PBM_GETPOS) for b in (PANEL_FILE_BAR, PANEL_TOTAL_BAR)] == [100, 100]
    kvl.screenshot(tmp_path / "end.png", driver.wine.display)
    assert (launcher.parent / "data" / "big.bin").read_bytes() == BIG


def test_nothing_to_fetch_hides_the_percent_figure_with_start_game(driver, launcher, game_dir, published):
    (game_dir / "UpdateList.dat").write_bytes(patchtree.update_list(9))
    _, panel = start(driver, launcher)
    driver.wait_text(panel.hwnd, PANEL_STATUS, "Start Game", 30)
    kvl.wait_until(lambda: not driver.text(panel.hwnd, PANEL_PERCENT).visible, 10, "the percent figure to go")
    assert driver.text(panel.hwnd, PANEL_START).enabled


def test_file_check_and_option_do_nothing_while_a_re_check_runs(driver, launcher, published):
    server = published
    main, panel = start(driver, launcher)
    driver.wait_text(panel.hwnd, PANEL_STATUS, COMPLETE, 30)
    version = f"/{patchtree.BASE}/Patchinfo/Version.dat"
    # The re-check's version file is held back: the cycle sits in its download, pumping
    # messages, while the panel's buttons are enabled.
    server.route(version, body=patchtree.version_file(7), fault="hold")
    asked = len(server.requests_for(version))
    driver.click(panel.hwnd, PANEL_FILECHECK)
    kvl.wait_until(lambda: len(server.requests_for(version)) == asked + 1, 15, "the re-check")
    windows_before = {w.hwnd for w in driver.windows() if w.visible}
    assert driver.text(panel.hwnd, PANEL_FILECHECK).enabled and driver.text(panel.hwnd, PANEL_OPTION).enabled
    # Sent, not posted: the re-check's pump has handled both clicks before the version file
    # is let go (a posted click may wait in the queue until the cycle has ended).
    for button in (PANEL_FILECHECK, PANEL_OPTION):
        driver.send(driver.control(panel.hwnd, button).hwnd, BM_CLICK)
    assert not driver.text(panel.hwnd, PANEL_START).enabled
    server.release(version)
    driver.wait_text(panel.hwnd, PANEL_STATUS, "Start Game", 30)
    assert len(server.requests_for(version)) == asked + 1
    assert {w.hwnd for w in driver.windows() if w.visible} == windows_before
    assert driver.alive()


def test_escape_on_the_panel_ends_the_launcher_with_exit_code_0(driver, launcher, published):
    _, panel = start(driver, launcher)
    driver.post(panel.hwnd, WM_KEYDOWN, VK_ESCAPE, 0)
    assert driver.wait_exit(15) == 0


def screen_rgb(display: str, left: int, top: int, width: int, height: int, shot) -> bytes:
    """The screen's pixels of a rectangle, as RGB bytes row by row."""
    kvl.screenshot(shot, display)
    return subprocess.run(["convert", str(shot), "-crop", f"{width}x{height}+{left}+{top}", "+repage", "-depth", "8",
                           "rgb:-"], check=True, capture_output=True).stdout


def picture_rgb(name: str, width: int, height: int) -> bytes:
    """The top-left width x height pixels of one of the launcher's bitmaps, as RGB bytes."""
    return subprocess.run(["convert", str(ART / f"{name}.bmp"), "-crop", f"{width}x{height}+0+0", "+repage",
                           "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout


def rows(data: bytes, width: int, first: int, last: int) -> bytes:
    return data[first * width * 3:last * width * 3]


def test_the_buttons_show_the_pictures_of_their_states(driver, launcher, trickling, tmp_path):
    _, panel = start(driver, launcher)
    button = driver.control(panel.hwnd, PANEL_START)
    assert (button.rect.left, button.rect.top, button.rect.width, button.rect.height) == (484, 0, 80, 80)
    left, top = panel.rect.left + 484, panel.rect.top
    display = driver.wine.display

    def shown(shot):
        return screen_rgb(display, left, top, 80, 80, tmp_path / shot)

    # File Check and Option have no disabled picture: disabled, they show their normal one.
    for control, x, picture in [(PANEL_FILECHECK, 86, "check_normal"), (PANEL_OPTION, 5, "option_normal")]:
        bar_button = driver.control(panel.hwnd, control)
        assert not bar_button.enabled
        assert (bar_button.rect.left, bar_button.rect.top, bar_button.rect.width, bar_button.rect.height) == (x, 6, 77, 17)
        expected = picture_rgb(picture, 77, 17)
        kvl.wait_until(lambda: screen_rgb(display, panel.rect.left + x, panel.rect.top + 6, 77, 17,
                                          tmp_path / f"{picture}.png") == expected, 10, f"the disabled {picture}")

    # Disabled while the cycle runs: bitmap 168, cut to the button. The percent figure
    # lies over rows 30 to 59, so only the rows above and below it are compared.
    driver.wait_text(panel.hwnd, PANEL_STATUS, lambda t: "big.bin" in t, 30)
    disabled = picture_rgb("start_disabled", 80, 80)
    seen = shown("disabled.png")
    assert rows(seen, 80, 0, 30) == rows(disabled, 80, 0, 30)
    assert rows(seen, 80, 60, 80) == rows(disabled, 80, 60, 80)

    driver.wait_text(panel.hwnd, PANEL_STATUS, COMPLETE, 60)
    kvl.wait_until(lambda: not driver.text(panel.hwnd, PANEL_PERCENT).visible, 10, "the percent figure to go")
    normal = picture_rgb("start_normal", 80, 80)
    kvl.wait_until(lambda: shown("normal.png") == normal, 10, "the enabled Start button's picture")

    pressed = picture_rgb("start_pressed", 80, 80)
    assert pressed != normal
    driver.send(button.hwnd, BM_SETSTATE, 1, 0)
    kvl.wait_until(lambda: shown("pressed.png") == pressed, 10, "the pressed Start button's picture")
    driver.send(button.hwnd, BM_SETSTATE, 0, 0)
    kvl.wait_until(lambda: shown("released.png") == normal, 10, "the released Start button's picture")
