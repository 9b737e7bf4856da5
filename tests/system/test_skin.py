"""The launcher's skin under Wine and Xvfb: the main window is layered and takes the skin's
size, whichever decoder read it; a skin neither decoder takes leaves an ordinary window
and says why; the skin's soft edges and outline show over what lies below, and a click
where its alpha is 0 goes to the window below; the panel and the close button sit on it.
"""

import shutil
import subprocess
import sys
import time
from pathlib import Path

import pytest

import kvl
from kvl import MAIN_CLOSE, PANEL_FILECHECK, PANEL_STATUS

sys.path.insert(0, str(kvl.ROOT / "tools"))
import patchtree  # noqa: E402

SKIN_SIZE = (680, 384)
PANEL_AT = (26, 281)
LOAD_ERROR = "Error while Loading Image"
FINISHED = ("Download Complete!", "Start Game")
# The same pixels as the shipped skin, as a Paint Shop Pro image, and a 24-bit PNG.
SKIN_PSP = kvl.BUILD_WIN / "launcher" / "ui" / "skin" / "art" / "main2.psp"
OPAQUE_PNG = kvl.BUILD_WIN / "tests" / "fixtures" / "skin" / "out" / "opaque.png"
BACKGROUND = (0x2E, 0x8B, 0x57)


class Picture:
    """An image's pixels as ImageMagick reads them: rows top first, 8-bit samples."""

    def __init__(self, path: Path, channels: str = "RGBA"):
        size = subprocess.run(["identify", "-format", "%w %h", str(path)], check=True,
                              stdout=subprocess.PIPE, text=True).stdout.split()
        self.width, self.height = int(size[0]), int(size[1])
        self.step = len(channels)
        self.data = subprocess.run(["convert", str(path), "-depth", "8", f"{channels}:-"], check=True,
                                   stdout=subprocess.PIPE).stdout

    def at(self, x: int, y: int) -> tuple[int, ...]:
        i = (y * self.width + x) * self.step
        return tuple(self.data[i:i + self.step])


@pytest.fixture(scope="module")
def skin(stage) -> Picture:
    return Picture(stage / "main2.dat")


@pytest.fixture
def published(tmp_path, patch_nginx):
    tree = patchtree.PatchTree(tmp_path / "server")
    tree.add("data\\a.txt", b"a file of the game\n")
    tree.publish(version=3)
    return patch_nginx(tree.root)


def x_display(wine, *args: str, check: bool = True) -> subprocess.CompletedProcess:
    return subprocess.run(list(args), env={**wine.env}, check=check, timeout=30,
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def click_at(wine, x: int, y: int) -> None:
    """A real click of the X server at a screen point, as the player's mouse gives it."""
    x_display(wine, "xdotool", "mousemove", str(x), str(y), "click", "1")


def transparent_point(skin: Picture) -> tuple[int, int]:
    """A point of the skin whose alpha is 0 all around it, above the body."""
    for y in range(2, 20):
        for x in range(330, 620):
            if all(skin.at(x + dx, y + dy)[3] == 0 for dx in range(-3, 4) for dy in range(-3, 4)):
                return x, y
    raise AssertionError("the skin has no transparent place above its body")


@pytest.mark.parametrize("what, picture, layered", [
    ("the shipped PNG", None, True),
    ("the Paint Shop Pro copy", SKIN_PSP, True),
    ("a 24-bit PNG", OPAQUE_PNG, False),
    ("no picture", b"not a picture at all\n", False),
], ids=["png", "psp-fallback", "24-bit", "not-a-picture"])
def test_the_main_window_takes_the_skin_or_says_why(driver, launcher, game_dir, published, what, picture, layered):
    if isinstance(picture, Path):
        kvl.require(picture, what)
        shutil.copy2(picture, game_dir / "main2.dat")
    elif picture is not None:
        (game_dir / "main2.dat").write_bytes(picture)
    driver.start(launcher, command_line="ZervaKVL.bin")
    main, panel = kvl.launcher_windows(driver)
    # Start-up goes on either way: the panel is there, glued to the window, and the cycle runs.
    assert (panel.rect.left - main.rect.left, panel.rect.top - main.rect.top) == PANEL_AT
    driver.wait_text(panel.hwnd, PANEL_STATUS, lambda t: t in FINISHED, 30)
    assert main.layered == layered
    if layered:
        assert (main.rect.width, main.rect.height) == SKIN_SIZE
        assert driver.box_texts() == []
    else:
        assert (main.rect.width, main.rect.height) != SKIN_SIZE
        assert driver.box_texts() == [LOAD_ERROR]


def test_the_panel_and_the_close_button_sit_on_the_skin(driver, launcher, published, skin):
    driver.start(launcher, command_line="ZervaKVL.bin")
    main, panel = kvl.launcher_windows(driver)
    assert (skin.width, skin.height) == SKIN_SIZE == (main.rect.width, main.rect.height)
    px, py = panel.rect.left - main.rect.left, panel.rect.top - main.rect.top
    under_panel = [skin.at(x, y)[3] for x in range(px, px + panel.rect.width) for y in range(py, py + panel.rect.height)]
    assert min(under_panel) == 255
    # The button's rectangle is in client coordinates; the border moves it by a pixel at most.
    close = driver.control(main.hwnd, MAIN_CLOSE).rect
    under_close = [skin.at(x, y)[3] for x in range(close.left - 1, close.right + 2)
                   for y in range(close.top - 1, close.bottom + 2)]
    assert min(under_close) == 255


@pytest.fixture
def coloured_desktop(wine):
    """A green backdrop over the whole screen and a compositing manager, so that what the
    screen shows is the skin blended over green, as on a player's desktop."""
    for tool in ("xcompmgr", "display"):
        if not shutil.which(tool):
            pytest.skip(f"{tool} is not installed; run ./kvl build")
    colour = "#%02x%02x%02x" % BACKGROUND
    started = [subprocess.Popen(["display", "-backdrop", "-background", colour, "-size", "1x1", f"xc:{colour}"],
                                env=wine.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL),
               subprocess.Popen(["xcompmgr"], env=wine.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)]
    time.sleep(1.5)
    yield
    for process in reversed(started):
        process.terminate()
        process.wait(timeout=10)


def test_a_screenshot_shows_the_soft_edges_and_the_outline(driver, launcher, published, skin, coloured_desktop,
                                                           tmp_path):
    driver.start(launcher, command_line="ZervaKVL.bin")
    main, panel = kvl.launcher_windows(driver)
    driver.wait_text(panel.hwnd, PANEL_STATUS, lambda t: t in FINISHED, 30)
    time.sleep(1)
    path = kvl.screenshot(tmp_path / "skin-over-green.png", driver.wine.display)
    print(f"screenshot: {path}")
    shot = Picture(path, "RGB")

    def screen(x, y):
        return shot.at(main.rect.left + x, main.rect.top + y)

    # Outside the outline (above the body, beside the title plate) the desktop shows.
    tx, ty = transparent_point(skin)
    assert close_to(screen(tx, ty), BACKGROUND, 3)
    # Inside, the skin's own colour.
    assert close_to(screen(200, 120), skin.at(200, 120)[:3], 3)
    # Along the left edge of the body, the soft edge: the skin blended over green.
    edge = [(x, 200) for x in range(0, 20) if 40 <= skin.at(x, 200)[3] <= 215]
    assert edge, "the skin has no soft edge on its left side"
    for x, y in edge:
        *colour, alpha = skin.at(x, y)
        blended = tuple(c * alpha // 255 + b * (255 - alpha) // 255 for c, b in zip(colour, BACKGROUND))
        shown = screen(x, y)
        assert close_to(shown, blended, 6), (x, y, shown, blended)
        assert shown != BACKGROUND and not close_to(shown, tuple(colour), 6)


def close_to(a, b, tolerance: int) -> bool:
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def test_a_click_where_the_skin_is_transparent_reaches_the_window_below(driver, launcher, game_dir, stage,
                                                                       published, skin, tmp_path):
    # Below: a ready launcher, whose File Check button starts a new check when it is pressed.
    driver.start(launcher, command_line="ZervaKVL.bin")
    below_main, below_panel = kvl.launcher_windows(driver)
    status = driver.wait_text(below_panel.hwnd, PANEL_STATUS, lambda t: t in FINISHED, 30)
    check = driver.control(below_panel.hwnd, PANEL_FILECHECK).rect
    target = (below_panel.rect.left + (check.left + check.right) // 2,
              below_panel.rect.top + (check.top + check.bottom) // 2)

    # Above it: a second launcher, from a game folder of its own.
    other = tmp_path / "other game"
    other.mkdir()
    for name in ("ZervaKVL.bin", "imgdecoder.dll", "main2.dat", "KVL.dat"):
        shutil.copy2(game_dir / name, other / name)
    driver.start(other / "ZervaKVL.bin", command_line="ZervaKVL.bin", cwd=other)
    above_main, above_panel = kvl.launcher_windows(driver)
    driver.wait_text(above_panel.hwnd, PANEL_STATUS, lambda t: t in FINISHED, 30)
    assert above_main.layered

    def put_over_target(x: int, y: int) -> None:
        """Moves the upper launcher so that its skin's point (x, y) covers the button."""
        driver.move(above_main.hwnd, target[0] - x, target[1] - y)
        kvl.wait_until(lambda: next(w for w in driver.windows() if w.hwnd == above_main.hwnd).rect.left
                       == target[0] - x, 10, "the upper launcher to move")
        time.sleep(0.5)

    # Where the skin is opaque, the click is the upper launcher's.
    assert skin.at(200, 150)[3] == 255
    put_over_target(200, 150)
    click_at(driver.wine, *target)
    time.sleep(2)
    assert driver.text(below_panel.hwnd, PANEL_STATUS).text == status

    # Where its alpha is 0, the click goes through to the button below.
    put_over_target(*transparent_point(skin))
    click_at(driver.wine, *target)
    driver.wait_text(below_panel.hwnd, PANEL_STATUS, lambda t: t != status, 15)
    assert driver.box_texts() == []


def test_the_install_prefix_holds_what_ships_with_the_skin(stage, skin):
    # The bootstrap fetches the launcher's three files and the publisher publishes them
    # from here: nothing else may slip in, and the skin must be the real picture.
    assert sorted(p.name for p in stage.iterdir()) == ["KVL.exe", "ZervaKVL.bin", "imgdecoder.dll", "main2.dat"]
    assert (stage / "main2.dat").read_bytes().startswith(b"\x89PNG\r\n\x1a\n")
    assert (skin.width, skin.height) == SKIN_SIZE


def test_the_close_mark_closes_the_launcher_before_any_drag(driver, launcher, published):
    # The player sees the close mark from the start; a click on it ends the launcher at
    # once, without a drag first.
    driver.start(launcher, command_line="ZervaKVL.bin")
    main, panel = kvl.launcher_windows(driver)
    driver.wait_text(panel.hwnd, PANEL_STATUS, lambda t: t in FINISHED, 30)
    close = driver.control(main.hwnd, MAIN_CLOSE)
    click_at(driver.wine, main.rect.left + (close.rect.left + close.rect.right) // 2,
             main.rect.top + (close.rect.top + close.rect.bottom) // 2)
    assert driver.wait_exit(15) == 0
