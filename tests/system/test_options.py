"""The options window under Wine: hidden at start, shown by the panel's Option button once
a patch cycle has ended, with the settings file's values; every choice reaches
"cfg/mainoption.ini" at once (its folder made when missing, a failed write told), OK, Cancel and the close box only hide the window, and a
shown window stays shown while the main window is dragged."""

import configparser
import shutil
import sys

import pytest

import kvl
from kvl import PANEL_FILECHECK, PANEL_OPTION, PANEL_STATUS, WM_CLOSE

sys.path.insert(0, str(kvl.ROOT / "tools"))
import patchtree  # noqa: E402

LANGUAGE, STANDARD_TIME = 1027, 1028
WINDOW_ON, WINDOW_OFF = 1029, 1030
MOVIE_ROW = (1031, 1032, 1034, 1037)
BM_GETCHECK = 0x00F0
BM_CLICK = 0x00F5
WM_CHAR = 0x0102
SC_CLOSE = 0xF060
ZONES = ["Eastern Standard", "Eastern Daylight", "Central European", "Brasilia", "Brasilia Summer"]
VERSION_FILE = f"/{patchtree.BASE}/Patchinfo/Version.dat"
# An installed version above the published one: the cycle ends at once with "Start Game".
INSTALLED = b"[OLDVERSION]\r\nKVL\r\nLIVE1\r\n-\r\n-\r\n9\r\n[DELETEFILES]\r\n[ALLFILES]\r\n"


@pytest.fixture
def server(tmp_path, patch_faults):
    tree = patchtree.PatchTree(tmp_path / "server")
    tree.publish(version=3)
    kvl.serve_tree(patch_faults, tree.root)
    return patch_faults


@pytest.fixture
def settings(game_dir):
    """The settings file of the game folder; its folder cfg exists."""
    (game_dir / "cfg").mkdir()
    (game_dir / "UpdateList.dat").write_bytes(INSTALLED)
    return game_dir / "cfg" / "mainoption.ini"


def keys(path) -> dict[str, dict[str, str]]:
    """The file's sections and keys, in file order, with their case."""
    return keys_of(path.read_bytes() if path.exists() else b"")


def wait_keys(path, section: str, expected: dict[str, str], timeout: float = 10.0):
    def holds():
        found = keys(path).get(section, {})
        return all(found.get(k) == v for k, v in expected.items())
    kvl.wait_until(holds, timeout, f"{section} {expected} in {path.name} (it holds {keys(path)})")


def keys_of(data: bytes) -> dict[str, dict[str, str]]:
    """keys() of a settings file's bytes."""
    parser = configparser.ConfigParser(interpolation=None, strict=False)
    parser.optionxform = str
    parser.read_string(data.decode("latin-1"))
    return {name: dict(parser[name]) for name in parser.sections()}


def without_full_screen(sections: dict[str, dict[str, str]]) -> dict[str, dict[str, str]]:
    """The sections without their FullScreen keys, and without those that hold no other."""
    kept = {name: {k: v for k, v in values.items() if k != "FullScreen"} for name, values in sections.items()}
    return {name: values for name, values in kept.items() if values}


def checked(driver, options, control_id) -> bool:
    return driver.send(driver.control(options.hwnd, control_id).hwnd, BM_GETCHECK) == 1


def start(driver, launcher, ready=True):
    """Starts the launcher; returns its main window, its panel and the options window,
    once the cycle has ended when `ready`."""
    driver.start(launcher, command_line="ZervaKVL.bin")
    main, panel = kvl.launcher_windows(driver)
    if ready:
        driver.wait_text(panel.hwnd, PANEL_STATUS, "Start Game", 30)
    return main, panel, kvl.options_window(driver, main)


def visible(driver, window) -> bool:
    return driver.text(window.hwnd).visible


def wait_visible(driver, window, shown: bool, timeout: float = 10.0):
    kvl.wait_until(lambda: visible(driver, window) == shown, timeout,
                   f"the options window {'shown' if shown else 'hidden'}")


def test_the_window_is_hidden_at_start_owned_by_the_main_window_and_the_file_normalised(driver, launcher, settings,
                                                                                        server):
    main, panel, options = start(driver, launcher, ready=False)
    assert not options.visible
    assert options.owner == main.hwnd
    # A first start: LocalID 9, LocalTime 1 and TimeOffset 0, nothing else.
    wait_keys(settings, "PATCHER_OPTION", {"LocalID": "9", "LocalTime": "1", "TimeOffset": "0"})
    assert keys(settings) == {"PATCHER_OPTION": {"LocalID": "9", "LocalTime": "1", "TimeOffset": "0"}}
    driver.wait_text(panel.hwnd, PANEL_STATUS, "Start Game", 30)
    assert not visible(driver, options)


def test_option_does_nothing_after_a_cycle_that_failed(driver, launcher, settings, server):
    # The version file never arrives: the cycle stops not ready and asks for File Check,
    # which acts; Option needs a completed cycle and does nothing.
    server.route(VERSION_FILE, status=404)
    main, panel, options = start(driver, launcher, ready=False)
    driver.wait_text(panel.hwnd, PANEL_STATUS, kvl.NO_PATCH_INFO, 60)
    kvl.wait_until(lambda: all(b.answer for b in driver.boxes()), 10, "the boxes to be answered")
    assert driver.text(panel.hwnd, PANEL_OPTION).enabled
    driver.click(panel.hwnd, PANEL_OPTION)
    asked = len(server.requests_for(VERSION_FILE))
    driver.click(panel.hwnd, PANEL_FILECHECK)
    # The click on Option was handled before the one on File Check, which starts a cycle.
    kvl.wait_until(lambda: len(server.requests_for(VERSION_FILE)) > asked, 15, "File Check's cycle")
    assert not visible(driver, options)


def test_without_a_cfg_folder_a_choice_makes_it_and_reaches_the_file(driver, launcher, game_dir, server):
    # A game installed by the bootstrap alone has no cfg folder.
    (game_dir / "UpdateList.dat").write_bytes(INSTALLED)
    main, panel, options = start(driver, launcher)
    driver.click(panel.hwnd, PANEL_OPTION)
    wait_visible(driver, options, True)
    driver.select(options.hwnd, STANDARD_TIME, 3)
    driver.click(options.hwnd, WINDOW_OFF)
    path = game_dir / "cfg" / "mainoption.ini"
    wait_keys(path, "MAIN_OPTION", {"FullScreen": "1"})
    # The start wrote nothing (it makes no folder: the player chose nothing then).
    assert keys(path)["PATCHER_OPTION"] == {"LocalTime": "4", "TimeOffset": "2", "FullScreen": "1"}
    assert driver.box_texts() == []


def test_a_choice_that_cannot_be_saved_is_told(driver, launcher, game_dir, server):
    # A file where the folder must go. (A read-only settings file would not do: the tests
    # run as root, whom Wine lets write it.)
    (game_dir / "UpdateList.dat").write_bytes(INSTALLED)
    (game_dir / "cfg").write_bytes(b"not a folder")
    main, panel, options = start(driver, launcher)
    # Nothing the player chose was lost at start: no word yet.
    assert driver.box_texts() == []
    driver.click(panel.hwnd, PANEL_OPTION)
    wait_visible(driver, options, True)
    driver.select(options.hwnd, STANDARD_TIME, 2)
    [box] = driver.wait_boxes(1, 15)
    assert box.text.startswith("The setting could not be saved in cfg\\mainoption.ini: "), box.text
    assert len(box.text) > len("The setting could not be saved in cfg\\mainoption.ini: ")


@pytest.mark.parametrize("initial, zone, windowed", [
    (None, "Eastern Standard", True),
    ("[PATCHER_OPTION]\r\nLocalID=9\r\nLocalTime=3\r\nTimeOffset=6\r\n[MAIN_OPTION]\r\nFullScreen=1\r\n",
     "Central European", False),
    ("[PATCHER_OPTION]\r\nLocalTime=5\r\nFullScreen=1\r\n[MAIN_OPTION]\r\nFullScreen=0\r\n", "Brasilia Summer", True),
    ("[PATCHER_OPTION]\r\nLocalTime=6\r\nFullScreen=1\r\n", "Eastern Standard", False),
], ids=["no file", "central european full screen", "main option wins", "zone out of range"])
def test_option_shows_the_window_with_the_values_of_the_file(driver, launcher, settings, server, initial, zone,
                                                             windowed):
    if initial is not None:
        settings.write_bytes(initial.encode())
    main, panel, options = start(driver, launcher)
    driver.click(panel.hwnd, PANEL_OPTION)
    wait_visible(driver, options, True)
    assert driver.combo(options.hwnd, LANGUAGE) == kvl.Combo(["English"], 0, "English")
    assert driver.combo(options.hwnd, STANDARD_TIME) == kvl.Combo(ZONES, ZONES.index(zone), zone)
    assert (checked(driver, options, WINDOW_ON), checked(driver, options, WINDOW_OFF)) == (windowed, not windowed)
    assert not any(driver.control(options.hwnd, c).visible for c in MOVIE_ROW)
    # Centred on the screen, which is the work area of the owner's monitor under Xvfb.
    shown = [w for w in driver.windows() if w.hwnd == options.hwnd][0].rect
    assert abs((shown.left + shown.right) / 2 - 512) <= 1 and abs((shown.top + shown.bottom) / 2 - 384) <= 1
    assert driver.box_texts() == []


def test_option_before_the_first_cycle_ends_does_nothing(driver, launcher, settings, server):
    # The version file is held back: the cycle is still running when the command comes.
    server.route(VERSION_FILE, body=patchtree.version_file(3), fault="hold")
    main, panel, options = start(driver, launcher, ready=False)
    kvl.wait_until(lambda: server.requests_for(VERSION_FILE), 15, "the cycle to ask for the version file")
    # The button is still disabled; the command itself must not act either. The cycle's
    # pump takes the command before the cycle can end.
    driver.command(panel.hwnd, PANEL_OPTION)
    server.release(VERSION_FILE)
    driver.wait_text(panel.hwnd, PANEL_STATUS, "Start Game", 30)
    assert not visible(driver, options)


def test_each_choice_reaches_the_file_at_once(driver, launcher, settings, server):
    main, panel, options = start(driver, launcher)
    driver.click(panel.hwnd, PANEL_OPTION)
    wait_visible(driver, options, True)
    steps = [
        (lambda: driver.select(options.hwnd, STANDARD_TIME, 4), "PATCHER_OPTION", {"LocalTime": "5", "TimeOffset": "3"}),
        (lambda: driver.select(options.hwnd, STANDARD_TIME, 2), "PATCHER_OPTION", {"LocalTime": "3", "TimeOffset": "6"}),
        (lambda: driver.select(options.hwnd, STANDARD_TIME, 1), "PATCHER_OPTION", {"LocalTime": "2", "TimeOffset": "1"}),
        (lambda: driver.select(options.hwnd, STANDARD_TIME, 3), "PATCHER_OPTION", {"LocalTime": "4", "TimeOffset": "2"}),
        (lambda: driver.select(options.hwnd, STANDARD_TIME, 0), "PATCHER_OPTION", {"LocalTime": "1", "TimeOffset": "0"}),
        (lambda: driver.click(options.hwnd, WINDOW_OFF), "PATCHER_OPTION", {"FullScreen": "1"}),
        (lambda: driver.click(options.hwnd, WINDOW_ON), "MAIN_OPTION", {"FullScreen": "0"}),
    ]
    for act, section, expected in steps:
        act()
        wait_keys(settings, section, expected)
    assert keys(settings) == {"PATCHER_OPTION": {"LocalID": "9", "LocalTime": "1", "TimeOffset": "0", "FullScreen": "0"},
                              "MAIN_OPTION": {"FullScreen": "0"}}
    # The language entry is the only one; choosing it writes LocalID 9 again.
    settings.write_bytes(settings.read_bytes().replace(b"LocalID=9", b"LocalID=4"))
    driver.select(options.hwnd, LANGUAGE, 0)
    wait_keys(settings, "PATCHER_OPTION", {"LocalID": "9"})
    assert driver.box_texts() == []


@pytest.mark.parametrize("how", ["On when On is marked", "typing into a list's field"])
def test_what_changes_nothing_writes_nothing(driver, launcher, settings, server, how):
    main, panel, options = start(driver, launcher)
    driver.click(panel.hwnd, PANEL_OPTION)
    wait_visible(driver, options, True)
    before = settings.read_bytes()
    if how == "typing into a list's field":
        field = next(c for c in driver.children(options.hwnd)
                     if c.cls == "Edit" and c.parent == driver.control(options.hwnd, STANDARD_TIME).hwnd)
        for char in "Tokyo":
            driver.post(field.hwnd, WM_CHAR, ord(char), 1)
        # The field took the keys (Wine's field does not show them as typed, but it changes).
        driver.wait_text(options.hwnd, STANDARD_TIME, lambda t: t != "Eastern Standard")
    else:
        driver.click(options.hwnd, WINDOW_ON)
    # A choice that does change the file, made after it: once that is written, the one
    # before has been handled too (the window's posted messages are handled in order).
    driver.click(options.hwnd, WINDOW_OFF)
    wait_keys(settings, "PATCHER_OPTION", {"FullScreen": "1"})
    assert without_full_screen(keys(settings)) == without_full_screen(keys_of(before))


@pytest.mark.parametrize("how", ["OK", "Cancel", "close box"])
def test_ok_cancel_and_the_close_box_hide_the_window_and_undo_nothing(driver, launcher, settings, server, how):
    main, panel, options = start(driver, launcher)
    driver.click(panel.hwnd, PANEL_OPTION)
    wait_visible(driver, options, True)
    driver.select(options.hwnd, STANDARD_TIME, 4)
    driver.click(options.hwnd, WINDOW_OFF)
    wait_keys(settings, "MAIN_OPTION", {"FullScreen": "1"})
    written = settings.read_bytes()
    if how == "OK":
        driver.click(options.hwnd, kvl.IDOK)
    elif how == "Cancel":
        driver.click(options.hwnd, kvl.IDCANCEL)
    else:
        driver.sysmenu(options.hwnd, SC_CLOSE)
    wait_visible(driver, options, False)
    assert settings.read_bytes() == written
    # The next Option shows the window again, as it was left.
    driver.click(panel.hwnd, PANEL_OPTION)
    wait_visible(driver, options, True)
    assert driver.combo(options.hwnd, STANDARD_TIME).selected == 4
    assert checked(driver, options, WINDOW_OFF)
    assert settings.read_bytes() == written
    assert driver.alive()


def test_option_twice_shows_then_hides_the_window(driver, launcher, settings, server):
    main, panel, options = start(driver, launcher)
    driver.click(panel.hwnd, PANEL_OPTION)
    wait_visible(driver, options, True)
    driver.click(panel.hwnd, PANEL_OPTION)
    wait_visible(driver, options, False)


def test_dragging_the_main_window_keeps_a_shown_options_window_shown(driver, launcher, settings, server):
    main, panel, options = start(driver, launcher)
    # A hidden options window stays hidden when the main window moves.
    driver.move(main.hwnd, 40, 30)
    kvl.wait_until(lambda: driver.text(panel.hwnd).visible and
                   [w for w in driver.windows() if w.hwnd == panel.hwnd][0].rect.left == 66, 10, "the panel to follow")
    assert not visible(driver, options)
    driver.click(panel.hwnd, PANEL_OPTION)
    wait_visible(driver, options, True)
    for x, y in [(60, 50), (80, 20), (10, 70)]:
        driver.move(main.hwnd, x, y)
        kvl.wait_until(lambda: [w for w in driver.windows() if w.hwnd == panel.hwnd][0].rect.left == x + 26, 10,
                       "the panel to follow")
        wait_visible(driver, options, True)
    # Still shown by the flag: the next Option hides it.
    driver.click(panel.hwnd, PANEL_OPTION)
    wait_visible(driver, options, False)
    assert driver.box_texts() == []


def test_during_a_recheck_option_does_nothing_and_a_move_hides_the_window(driver, launcher, settings, server):
    main, panel, options = start(driver, launcher)
    driver.click(panel.hwnd, PANEL_OPTION)
    wait_visible(driver, options, True)
    # The re-check's version file is held back until the test has done its part.
    server.route(VERSION_FILE, body=patchtree.version_file(3), fault="hold")
    asked = len(server.requests_for(VERSION_FILE))
    driver.click(panel.hwnd, PANEL_FILECHECK)
    kvl.wait_until(lambda: len(server.requests_for(VERSION_FILE)) > asked, 15, "the re-check to ask for the version")
    # The window shown before the re-check stays as it is until the main window moves.
    assert visible(driver, options)
    driver.move(main.hwnd, 50, 40)
    wait_visible(driver, options, False)
    # Option is enabled during a re-check, but acts only once the cycle has ended. The click
    # is sent, not posted, so that the re-check's pump has handled it before the version
    # file is let go (a posted one may wait in the queue until the cycle has ended, and then
    # rightly shows the window); the window stays hidden to the end.
    driver.send(driver.control(panel.hwnd, PANEL_OPTION).hwnd, BM_CLICK)
    server.release(VERSION_FILE)
    driver.wait_text(panel.hwnd, PANEL_STATUS, "Start Game", 30)
    assert not visible(driver, options)
    assert driver.alive()


def test_the_game_started_afterwards_reads_the_choices(driver, launcher, game_dir, settings, server):
    game = kvl.BUILD_WIN / "tests" / "fixtures" / "game" / "KVL_Release.exe"
    shutil.copy2(kvl.require(game, "the stand-in game"), game_dir / "KVL_Release.exe")
    main, panel, options = start(driver, launcher)
    driver.click(panel.hwnd, PANEL_OPTION)
    wait_visible(driver, options, True)
    driver.select(options.hwnd, STANDARD_TIME, 3)
    driver.click(options.hwnd, WINDOW_OFF)
    wait_keys(settings, "MAIN_OPTION", {"FullScreen": "1"})
    driver.click(options.hwnd, kvl.IDOK)
    driver.click(panel.hwnd, kvl.PANEL_START)
    record = kvl.wait_until(lambda: kvl.game_record(game_dir / "KVL_Release.record"), 15, "the game's record")
    assert {k: v for k, v in record.items() if "_OPTION." in k} == {
        "PATCHER_OPTION.LocalID": "9", "PATCHER_OPTION.LocalTime": "4", "PATCHER_OPTION.TimeOffset": "2",
        "PATCHER_OPTION.FullScreen": "1", "PATCHER_OPTION.SupportMovie": "<absent>", "MAIN_OPTION.FullScreen": "1"}
