"""The panel's text lines on the real launcher, as the screen shows them: around their
letters the status line and the percent figure show the panel's own picture (the
background, and the Start ball under the figure), during a download, at the end and after
every drag, with and without a compositing manager; the transfer line under the bars
tells the speed, the bytes left and a time left that comes true."""

import random
import re
import shutil
import subprocess
import sys
import time

import pytest

import kvl
from kvl import MK_LBUTTON, PANEL_STATUS, WM_MOUSEMOVE

sys.path.insert(0, str(kvl.ROOT / "tools"))
import patchtree  # noqa: E402
from test_panel import serve_trickling  # noqa: E402

PANEL_PERCENT = 1025
PANEL_RATE = 1026
COMPLETE = "Download Complete!"
ART = kvl.BUILD_WIN / "launcher" / "shell" / "art"
STATUS_AT = (168, 8, 313, 17)
PERCENT_AT = (490, 30, 70, 30)
START_AT = (484, 0)
STATUS_INK = (0, 0, 0)
PERCENT_INK = (192, 1, 1)
# Incompressible, so that its archive trickles in for several seconds.
BIG = random.Random(27).randbytes(60_000)


def rgb(path, crop) -> bytes:
    """The pixels of `crop` (left, top, width, height) of an image, RGB row by row."""
    left, top, width, height = crop
    return subprocess.run(["convert", str(path), "-crop", f"{width}x{height}+{left}+{top}", "+repage",
                           "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout


def linear(value: int) -> float:
    return (value / 255) ** 2.2


def not_over(shown: bytes, under: bytes, ink) -> list[int]:
    """Indexes of the pixels of `shown` that are neither the picture `under` them nor a
    blend of it with the letters' colour `ink`, as a letter's smoothed edge is: every
    channel between the two, and one share of ink for all of them (in linear light, where
    the font's smoothing blends)."""
    wrong = []
    for i in range(0, len(shown), 3):
        p, b = shown[i:i + 3], under[i:i + 3]
        if p == b:
            continue
        if any(q < min(c, t) - 8 or q > max(c, t) + 8 for q, c, t in zip(p, b, ink)):
            wrong.append(i // 3)
            continue
        shares = [(linear(q) - linear(c)) / (linear(t) - linear(c)) for q, c, t in zip(p, b, ink) if abs(t - c) > 40]
        if shares and max(shares) - min(shares) > 0.4:
            wrong.append(i // 3)
    return wrong


def check_label(shot, panel, at, picture, ink, what):
    left, top, width, height = at
    shown = rgb(shot, (panel.rect.left + left, panel.rect.top + top, width, height))
    wrong = not_over(shown, picture, ink)
    assert not wrong, (f"{what}: {len(wrong)} of {width * height} pixels are not the panel's picture under it, "
                       f"the first at {divmod(wrong[0], width)[::-1]} ({shot})")
    assert shown != picture, f"{what}: no letters on the screen ({shot})"


def status_picture():
    return rgb(ART / "panel_back.bmp", STATUS_AT)


def percent_picture(ball: str):
    left, top, width, height = PERCENT_AT
    return rgb(ART / f"{ball}.bmp", (left - START_AT[0], top - START_AT[1], width, height))


@pytest.fixture(params=[False, True], ids=["plain", "compositor"])
def compositor(request, wine):
    if not request.param:
        yield False
        return
    if not shutil.which("xcompmgr"):
        pytest.skip("xcompmgr is not installed; run ./kvl build")
    process = subprocess.Popen(["xcompmgr"], env=wine.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1)
    yield True
    process.terminate()
    process.wait(timeout=10)


@pytest.fixture
def trickling(tmp_path, game_dir, patch_faults):
    """A published version 7 with a small file and a big one whose archive trickles in."""
    return serve_trickling(tmp_path, game_dir, patch_faults, BIG)


def drag_by(driver, main, start, dx, dy):
    """The player's drag of the main window by (dx, dy): moves with the button down from
    `start`, a point off the launcher's windows, so that no mouse move of the platform
    comes between. Each move message reads the cursor and adds what it moved since the
    last one, so a message that came before the cursor's move reached Wine is made up for
    by the next."""
    origin = (main.rect.left, main.rect.top)
    want = (origin[0] + dx, origin[1] + dy)
    driver.cursor(*start)
    time.sleep(0.5)
    driver.post(main.hwnd, WM_MOUSEMOVE, MK_LBUTTON, 0)
    time.sleep(0.5)
    driver.cursor(start[0] + dx, start[1] + dy)

    def moved():
        driver.post(main.hwnd, WM_MOUSEMOVE, MK_LBUTTON, 0)
        time.sleep(0.3)
        windows = {w.hwnd: w for w in driver.windows()}
        panel = next(w for w in windows.values() if w.owner == main.hwnd and w.visible and not w.box)
        at = windows[main.hwnd].rect
        placed = (at.left, at.top) == want and (panel.rect.left, panel.rect.top) == (want[0] + 26, want[1] + 281)
        return (windows[main.hwnd], panel) if placed else None
    return kvl.wait_until(moved, 15, f"the window and its panel at {want}")


def settled_shot(driver, path):
    # The drawing that follows a move or a text reaches the X server a moment later.
    time.sleep(0.7)
    return kvl.screenshot(path, driver.wine.display)


def test_the_text_lines_show_the_panels_picture_around_their_letters(driver, launcher, trickling, compositor,
                                                                    tmp_path):
    driver.start(launcher, command_line="ZervaKVL.bin")
    main, panel = kvl.launcher_windows(driver)
    driver.wait_text(panel.hwnd, PANEL_STATUS, lambda t: "big.bin" in t, 30)
    # During the download the figure stands on the disabled ball.
    kvl.wait_until(lambda: driver.text(panel.hwnd, PANEL_PERCENT).text.strip() not in ("", "0%"), 30,
                   "a percent figure above 0")
    shot = settled_shot(driver, tmp_path / "during.png")
    check_label(shot, panel, PERCENT_AT, percent_picture("start_disabled"), PERCENT_INK, "percent, during")
    check_label(shot, panel, STATUS_AT, status_picture(), STATUS_INK, "status, during")

    main, panel = drag_by(driver, main, (900, 650), 40, 25)
    shot = settled_shot(driver, tmp_path / "during-dragged.png")
    check_label(shot, panel, PERCENT_AT, percent_picture("start_disabled"), PERCENT_INK, "percent, after a drag")
    check_label(shot, panel, STATUS_AT, status_picture(), STATUS_INK, "status, after a drag")

    driver.wait_text(panel.hwnd, PANEL_STATUS, COMPLETE, 90)
    shot = settled_shot(driver, tmp_path / "end.png")
    check_label(shot, panel, STATUS_AT, status_picture(), STATUS_INK, "status, at the end")

    main, panel = drag_by(driver, main, (940, 675), -30, 20)
    shot = settled_shot(driver, tmp_path / "end-dragged.png")
    check_label(shot, panel, STATUS_AT, status_picture(), STATUS_INK, "status, at the end after a drag")


# 1.5 MB that do not deflate, at about 60 KB a second: some 25 s.
LARGE = random.Random(8).randbytes(1_500_000)
DRIP = (2400, 0.04)
RATE_LINE = re.compile(r"^[\d.]+ [KMG]?B/s   [\d.]+ [KMG]?B left(?:   (?:(\d+):)?(\d+):(\d\d) left)?$")


def test_the_transfer_line_tells_a_time_left_that_comes_true(driver, launcher, game_dir, patch_faults, tmp_path):
    tree = patchtree.PatchTree(tmp_path / "server")
    large = tree.add("data\\large.bin", LARGE)
    tree.publish(version=7)
    kvl.serve_tree(patch_faults, tree.root)
    patch_faults.route(f"/{patchtree.BASE}/{large.server_path.replace(chr(92), '/')}.zip", body=large.zip_bytes,
                       drip=DRIP)
    (game_dir / "version.dat").write_bytes(patchtree.version_file(1))
    (game_dir / "UpdateList.dat").write_bytes(patchtree.update_list(1))

    driver.start(launcher, command_line="ZervaKVL.bin")
    main, panel = kvl.launcher_windows(driver)
    total_bar = driver.control(panel.hwnd, kvl.PANEL_TOTAL_BAR).hwnd
    driver.wait_text(panel.hwnd, PANEL_STATUS, lambda t: "large.bin" in t, 30)
    # Before 3 s of the pass: speed and bytes left only.
    early = driver.wait_text(panel.hwnd, PANEL_RATE, lambda t: t != "", 10)
    assert RATE_LINE.match(early) and early.count("left") == 1, early
    kvl.wait_until(lambda: driver.send(total_bar, kvl.PBM_GETPOS) >= 20, 60, "a fifth of the bytes")
    line = driver.text(panel.hwnd, PANEL_RATE).text
    seen_at = time.monotonic()
    kvl.screenshot(tmp_path / "rate.png", driver.wine.display)
    found = RATE_LINE.match(line)
    assert found and found.group(3), line
    hours, minutes, seconds = (int(found.group(i) or 0) for i in (1, 2, 3))
    told = hours * 3600 + minutes * 60 + seconds
    driver.wait_text(panel.hwnd, PANEL_STATUS, COMPLETE, 120)
    rest = time.monotonic() - seen_at
    assert abs(told - rest) <= rest / 4, f"told {told} s left ({line!r}), the rest took {rest:.1f} s"
    # Once the pass is over the line goes: what it said is no longer true.
    driver.wait_text(panel.hwnd, PANEL_RATE, "", 10)
