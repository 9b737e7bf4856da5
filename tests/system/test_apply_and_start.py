"""The download-and-apply pass and the game start under Wine, against nginx and the fault
server on the programs' patch address: what the player sees on the panel, the boxes, the
game folder afterwards, and what the stand-in game receives when the launcher starts it.

A listed file is never lost or damaged on the way: it is replaced only by a whole entry
that passed its CRC check, and when one could not be put in place, the applied version
file and update list stay the old ones, so that the next start fetches it again.
"""

from __future__ import annotations

import dataclasses
import os
import random
import shutil
import sys
import time
from pathlib import Path
from typing import Optional

import pytest

import kvl
from kvl import MAIN_START, PANEL_START, PANEL_STATUS, WM_CLOSE, WM_NULL

sys.path.insert(0, str(kvl.ROOT / "tools"))
import patchtree  # noqa: E402

INFO = f"/{patchtree.BASE}/Patchinfo/"
# The release statement first: this tree has none, so the rest comes from the fixed addresses.
INFO_FILES = ("Release.dat", "Version.dat", "KVL.dat", "UpdateList.dat")
COMPLETE = "Download Complete!"
INCOMPLETE = "Download incomplete. Press File Check to try again."
NOT_READY = "You Can Start Game After Download Complete!"
NO_DOWNLOAD = "Can not DownloadFile!!!"
# Files the launcher leaves only while it runs: fetched archives, entries being unpacked,
# downloads being received, and the copy of the published KVL.dat that step 0 compares.
WORKING_ENDINGS = (".zip", ".kvlzip", ".kvlunzip", ".kvlpart", ".kvlcopy")
WORKING_NAMES = {"tempKVL.dat"}

# The version the launcher has applied before a run, and the one the test trees publish:
# seven is five or more above one, so the whole list is compared.
OLD_VERSION = patchtree.version_file(1)
OLD_LIST = patchtree.update_list(1)
PUBLISHED = 7

GAMES = kvl.BUILD_WIN / "tests" / "fixtures" / "game"
# The patch notes the launcher deletes before the game starts, as Wine stores the name
# (UTF-8) when it is given in code page 949.
PATCH_NOTES = "data/string/" + b"\xC6\xD0\xC4\xA1\xC0\xFC\xC7\xCA\xB5\xB6".decode("cp949") + ".txt"
RECREATED = (PATCH_NOTES, "ServerCount.ini", "Interface/img/main/loading/loading_champ.pjx")


def on_disk(game_dir, local_path: str) -> Path:
    return game_dir.path / local_path.replace("\\", "/")


def put(game_dir, local_path: str, data: bytes, read_only: bool = False) -> Path:
    path = on_disk(game_dir, local_path)
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)
    if read_only:
        path.chmod(0o444)
    return path


def content(game_dir, local_path: str) -> Optional[bytes]:
    """The file's bytes, None when there is none; "..\\" climbs out of the game folder.
    A folder in its place is a fault of its own."""
    path = on_disk(game_dir, local_path)
    assert not path.is_dir(), f"{local_path} is a folder"
    return path.read_bytes() if path.is_file() else None


def files_below(folder: Path) -> set[str]:
    """Every file below `folder` but the programs' support logs."""
    return {p.relative_to(folder).as_posix() for p in folder.rglob("*")
            if p.is_file() and p.relative_to(folder).as_posix() not in kvl.SUPPORT_LOGS}


def installed_before(game_dir, files: dict[str, bytes]) -> None:
    """The state of an earlier installation: version 1 applied, and `files` in place."""
    (game_dir / "version.dat").write_bytes(OLD_VERSION)
    (game_dir / "UpdateList.dat").write_bytes(OLD_LIST)
    for local_path, data in files.items():
        put(game_dir, local_path, data)


def assert_old_version_applied(game_dir) -> None:
    assert (game_dir / "version.dat").read_bytes() == OLD_VERSION
    assert (game_dir / "UpdateList.dat").read_bytes() == OLD_LIST


def working_files(folder: Path) -> list[str]:
    return sorted(str(p.relative_to(folder)) for p in folder.rglob("*")
                  if p.name.endswith(WORKING_ENDINGS) or p.name in WORKING_NAMES)


def local_mtime(fields) -> float:
    """The moment that a DOS date and time stand for as local wall-clock time: what the
    launcher gives an unpacked file (Wine's zone is the host's)."""
    return time.mktime(tuple(fields) + (0, 0, -1))


def archive_target(item: patchtree.Listed) -> str:
    return f"/{patchtree.BASE}/{item.server_path.replace(chr(92), '/')}.zip"


def start(driver, launcher, args: str = ""):
    """Starts the launcher with the command-line tail `args`; returns (pid, main, panel)."""
    pid = driver.start(launcher, command_line="ZervaKVL.bin" + (f" {args}" if args else ""))
    main, panel = kvl.launcher_windows(driver)
    return pid, main, panel


def wait_status(driver, panel, expected, timeout: float = 60.0) -> str:
    return driver.wait_text(panel.hwnd, PANEL_STATUS, expected, timeout)


def nginx_requests(server, at_least: int = 0) -> list[str]:
    """The paths asked for, once at least `at_least` requests are in nginx's log."""
    return [r["request"].split(" ")[1] for r in server.wait_requests(at_least)]


# ---------------------------------------------------------------------------------------
# A whole cycle: from an empty game folder to a published tree of a few hundred files


def game_tree(root: Path) -> patchtree.PatchTree:
    """211 files in nested folders: an empty one, small ones, one of exactly two pieces of
    16384 bytes and a few incompressible ones of several pieces."""
    tree = patchtree.PatchTree(root)
    rng = random.Random(20240517)
    sizes = [0, 1, 16384 * 2, 16384 * 3 + 1, 100_000] + [rng.randrange(20, 3000) for _ in range(205)]
    for n, size in enumerate(sizes):
        top = ("data", "Interface", "sound", "map")[n % 4]
        path = f"{top}\\set{n % 5}\\part{n % 3}\\file{n:03}.dat"
        if size >= 16384 * 2:
            data = rng.randbytes(size)
        else:
            data = (f"{path} line\r\n".encode() * (size // 20 + 1))[:size]
        tree.add(path, data)
    tree.add("readme.txt", b"The sample game.\r\n")
    tree.publish(version=PUBLISHED)
    return tree


def test_a_whole_cycle_installs_the_published_tree_and_the_next_start_only_checks(
        driver, launcher, game_dir, tmp_path, patch_nginx):
    tree = game_tree(tmp_path / "server")
    server = patch_nginx(tree.root)

    _, main, panel = start(driver, launcher)
    wait_status(driver, panel, COMPLETE, timeout=120)
    assert driver.box_texts() == []
    assert driver.text(panel.hwnd, PANEL_START).enabled
    wrong = [item.local_path for item in tree.files
             if content(game_dir, item.local_path) != item.data
             or os.stat(on_disk(game_dir, item.local_path)).st_mtime != local_mtime(item.stamp_fields)]
    assert wrong == []
    game_dir.assert_info_from(tree.info)
    assert working_files(game_dir.path) == []
    for name in ("tempversion.dat", "temp.dat"):
        assert not (game_dir / name).exists(), name
    asked = nginx_requests(server, at_least=len(tree.files) + len(INFO_FILES))
    assert sum(target.endswith(".zip") for target in asked) == len(tree.files)
    driver.post(main.hwnd, WM_CLOSE)
    assert driver.wait_exit(15) == 0

    # The same version is installed now: the information files are fetched, nothing else.
    first_run = len(server.requests())
    _, _, panel = start(driver, launcher)
    wait_status(driver, panel, "Start Game")
    asked = nginx_requests(server, at_least=first_run + len(INFO_FILES))
    assert asked[first_run:] == [INFO + name for name in INFO_FILES]
    assert driver.box_texts() == []


# ---------------------------------------------------------------------------------------
# The edge cases of one pass, all in one run against the fault server


@dataclasses.dataclass
class Case:
    what: str
    listed: str                                  # the listed file's local path
    entries: Optional[list[tuple[str, bytes]]]   # the archive's entries; None: the file itself
    before: dict[str, bytes]                     # in the game folder before the run
    after: dict[str, Optional[bytes]]            # afterwards (None: not there); "..\\" leaves it
    route: dict = dataclasses.field(default_factory=dict)   # how the archive is served
    read_only: bool = False                      # the listed file is installed read-only
    published: bytes = b""                       # the listed content (default NEW)


NEW = b"the published content\r\n" * 30
OLD = b"the installed content\r\n"
# Incompressible, so that a trickled archive takes about a second.
TRICKLED = random.Random(5).randbytes(6000)
PATH_55 = "edge\\" + "f" * 46 + ".txt"
PATH_60 = "edge\\sixty\\" + "n" * 45 + ".txt"


def edge_cases(outside: Path) -> list[Case]:
    """`outside`: the folder that holds the game folder."""
    drive = kvl.winpath(outside / "drive.txt")
    rooted = str(outside / "rooted.txt").replace("/", "\\")
    return [
        Case("a path of 55 characters is shown whole", PATH_55, None, {}, {PATH_55: TRICKLED},
             route={"drip": (256, 0.04)}, published=TRICKLED),
        # Slower than the first, so that it is still in flight, the oldest, once the first
        # has been unpacked, when several archives arrive at once.
        Case("a path of 60 characters is shown by its last 55", PATH_60, None, {}, {PATH_60: TRICKLED},
             route={"drip": (256, 0.08)}, published=TRICKLED),
        Case("only the first of two entries is written", "edge\\two.txt",
             [("two.txt", NEW), ("second.txt", b"second entry")], {"edge\\two.txt": OLD},
             {"edge\\two.txt": NEW, "edge\\second.txt": None}),
        # Only the listed file may be written: another name would alter another file.
        Case("a stored name that differs writes nothing", "edge\\listed.txt",
             [("stored.txt", NEW)], {"edge\\listed.txt": OLD, "edge\\stored.txt": OLD},
             {"edge\\listed.txt": OLD, "edge\\stored.txt": OLD}),
        Case("another spelling of the listed file is the listed file", "edge\\Spelled.txt",
             [("./SPELLED.TXT. ", NEW)], {"edge\\Spelled.txt": OLD}, {"edge\\Spelled.txt": NEW}),
        Case("a stored name into a missing folder writes nothing", "edge\\nofolder.txt",
             [("missing\\nofolder.txt", NEW)], {"edge\\nofolder.txt": OLD},
             {"edge\\nofolder.txt": OLD, "edge\\missing": None}),
        Case("a stored name that climbs out writes nothing", "edge\\climb.txt",
             [("..\\..\\climbed.txt", NEW)], {"edge\\climb.txt": OLD},
             {"edge\\climb.txt": OLD, "climbed.txt": None, "..\\climbed.txt": None}),
        Case("a stored name with a drive writes nothing", "edge\\drive.txt",
             [(drive, NEW)], {"edge\\drive.txt": OLD}, {"edge\\drive.txt": OLD, "..\\drive.txt": None}),
        Case("a stored name from the root writes nothing", "edge\\rooted.txt",
             [(rooted, NEW)], {"edge\\rooted.txt": OLD}, {"edge\\rooted.txt": OLD, "..\\rooted.txt": None}),
        Case("an empty answer leaves the file, and an archive of an earlier run is not unpacked",
             "edge\\empty.txt", None,
             {"edge\\empty.txt": OLD, "edge\\empty.txt.zip": patchtree.archive("empty.txt", b"stale", (2020, 1, 1, 0, 0, 0))},
             {"edge\\empty.txt": OLD}, route={"body": b""}),
        Case("a read-only file is replaced", "edge\\readonly.txt", None, {"edge\\readonly.txt": OLD},
             {"edge\\readonly.txt": NEW}, read_only=True),
        Case("the pass goes on to the last file", "edge\\last.txt", None, {}, {"edge\\last.txt": NEW}),
    ]


def test_the_edge_cases_of_one_pass(driver, launcher, game_dir, tmp_path, patch_faults):
    cases = edge_cases(game_dir.path.parent)
    tree = patchtree.PatchTree(tmp_path / "server")
    fields = patchtree.dos_stamp(tree.when)[0]
    listed = {}
    for case in cases:
        zipped = patchtree.archive_of(case.entries, fields) if case.entries else None
        listed[case.what] = tree.add(case.listed, case.published or NEW, zip_bytes=zipped)
    tree.publish(version=PUBLISHED)
    kvl.serve_tree(patch_faults, tree.root)
    installed_before(game_dir, {})
    for case in cases:
        for local_path, data in case.before.items():
            put(game_dir, local_path, data, read_only=case.read_only and local_path == case.listed)
        if case.route:
            item = listed[case.what]
            patch_faults.route(archive_target(item), **{"body": item.zip_bytes, **case.route})

    before = files_below(game_dir.path) - {"edge/empty.txt.zip"}
    _, main, panel = start(driver, launcher)
    wait_status(driver, panel, PATH_55)
    wait_status(driver, panel, PATH_60[-55:])
    # Start in the middle of the pass is refused and the pass goes on.
    driver.command(main.hwnd, MAIN_START)
    assert [b.text for b in driver.wait_boxes(1)] == [NOT_READY]
    wait_status(driver, panel, INCOMPLETE)

    assert driver.box_texts() == [NOT_READY]
    # A file is not in place: not ready, so Start stays off and is refused; File Check acts.
    assert not driver.text(panel.hwnd, PANEL_START).enabled
    assert driver.text(panel.hwnd, kvl.PANEL_FILECHECK).enabled
    driver.command(main.hwnd, MAIN_START)
    assert [b.text for b in driver.wait_boxes(2)] == [NOT_READY, NOT_READY]
    assert kvl.game_record(game_dir / "KVL_Release.record") is None
    outcome = {case.what: {path: content(game_dir, path) for path in case.after} for case in cases}
    assert outcome == {case.what: case.after for case in cases}
    # Nothing was written anywhere else in the game folder either, and the cycle's copy of
    # the published KVL.dat is gone although KVL.exe is current.
    after = {p.replace("\\", "/"): data for case in cases for p, data in case.after.items()}
    expected = before - {p for p, data in after.items() if data is None} | {p for p, data in after.items() if data}
    assert files_below(game_dir.path) ^ expected == set()
    # A file is not in place: the next start must fetch it again.
    assert_old_version_applied(game_dir)
    for name in ("tempversion.dat", "temp.dat"):
        assert not (game_dir / name).exists(), name


def test_file_check_fetches_a_file_that_was_not_put_in_place(driver, launcher, game_dir, tmp_path, patch_nginx):
    tree = patchtree.PatchTree(tmp_path / "server")
    fields = patchtree.dos_stamp(tree.when)[0]
    good = tree.add("again\\good.txt", NEW)
    broken = tree.add("again\\broken.txt", NEW, zip_bytes=patchtree.archive_of([("missing\\broken.txt", NEW)], fields))
    tree.publish(version=PUBLISHED)
    server = patch_nginx(tree.root)
    installed_before(game_dir, {broken.local_path: OLD})

    _, _, panel = start(driver, launcher)
    wait_status(driver, panel, INCOMPLETE)
    assert content(game_dir, good.local_path) == NEW and content(game_dir, broken.local_path) == OLD
    assert_old_version_applied(game_dir)

    # The server's archive is mended; File Check fetches what is not current, and only that.
    tree.put(archive_target(broken).removeprefix(f"/{patchtree.BASE}/"), patchtree.archive("broken.txt", NEW, fields))
    first_pass = len(server.requests())
    driver.click(panel.hwnd, kvl.PANEL_FILECHECK)
    kvl.wait_until(lambda: len(server.requests()) > first_pass, 15, "the re-check")
    wait_status(driver, panel, COMPLETE)
    assert [t for t in nginx_requests(server)[first_pass:] if t.endswith(".zip")] == [archive_target(broken)]
    assert content(game_dir, broken.local_path) == NEW
    game_dir.assert_info_from(tree.info)
    assert driver.box_texts() == []


def test_the_overall_bar_counts_the_listed_archive_sizes(driver, launcher, game_dir, tmp_path, patch_faults):
    tree = patchtree.PatchTree(tmp_path / "server")
    # The list gives the two small archives 4000 bytes each and the trickled one 2000.
    small = [tree.add(f"bar\\small{n}.txt", NEW) for n in (1, 2)]
    for item in small:
        item.listed_download_size = 4000
    trickled = tree.add("bar\\trickled.bin", TRICKLED)
    trickled.listed_download_size = 2000
    tree.publish(version=PUBLISHED)
    kvl.serve_tree(patch_faults, tree.root)
    patch_faults.route(archive_target(trickled), body=trickled.zip_bytes, drip=(256, 0.1))
    installed_before(game_dir, {})

    _, main, panel = start(driver, launcher)
    # Asked for before the pass: the panel answers only between reads then.
    bar = driver.control(panel.hwnd, kvl.PANEL_TOTAL_BAR).hwnd
    wait_status(driver, panel, trickled.local_path)
    # 8000 of 10000 listed bytes are handled, whatever the archives really held; the bytes
    # of the trickled archive received so far come on top.
    assert driver.send(bar, kvl.PBM_GETPOS) >= 80
    wait_status(driver, panel, COMPLETE)
    assert driver.send(bar, kvl.PBM_GETPOS) == 100
    assert content(game_dir, trickled.local_path) == TRICKLED


HELD = "held\\data.pak"


@pytest.mark.parametrize("driver_env", [{"KVL_GAME_HOLD": HELD}], indirect=True, ids=["game holds a file"])
def test_a_file_that_the_running_game_holds_stays_and_the_pass_goes_on(driver, launcher, game_dir, tmp_path,
                                                                        patch_nginx):
    tree = patchtree.PatchTree(tmp_path / "server")
    held = tree.add(HELD, NEW)
    after = tree.add("held\\after.txt", NEW)
    tree.publish(version=PUBLISHED)
    server = patch_nginx(tree.root)
    installed_before(game_dir, {held.local_path: OLD, after.local_path: OLD})
    install_game(game_dir, "signed")
    driver.start(game_dir / "KVL_Release.exe", cwd=game_dir.path)
    kvl.wait_until(lambda: kvl.game_record(game_dir / "KVL_Release.record"), 15, "the game to hold its file")

    _, _, panel = start(driver, launcher)
    wait_status(driver, panel, INCOMPLETE)
    assert driver.box_texts() == []
    assert archive_target(held) in nginx_requests(server)
    assert content(game_dir, held.local_path) == OLD and content(game_dir, after.local_path) == NEW
    assert working_files(game_dir.path) == []
    assert_old_version_applied(game_dir)


# ---------------------------------------------------------------------------------------
# Passes that end early


def five_files(tmp_path) -> tuple[patchtree.PatchTree, list[patchtree.Listed]]:
    tree = patchtree.PatchTree(tmp_path / "server")
    items = [tree.add(f"five\\f{n}.txt", f"file {n} as published\r\n".encode() * 20) for n in range(1, 6)]
    tree.publish(version=PUBLISHED)
    return tree, items


@pytest.mark.parametrize("in_flight", kvl.IN_FLIGHT_COUNTS, ids=[f"{n} in flight" for n in kvl.IN_FLIGHT_COUNTS])
def test_a_failed_download_on_the_third_of_five_files(driver, launcher, game_dir, tmp_path, patch_faults, in_flight):
    tree, items = five_files(tmp_path)
    kvl.serve_tree(patch_faults, tree.root)
    # The third archive's body breaks off halfway.
    third = items[2]
    patch_faults.route(archive_target(third), body=third.zip_bytes[:len(third.zip_bytes) // 2],
                       length=len(third.zip_bytes))
    installed_before(game_dir, {item.local_path: OLD for item in items})

    _, main, panel = start(driver, launcher)
    assert [b.text for b in driver.wait_boxes(1, timeout=60)] == [NO_DOWNLOAD]
    kvl.wait_until(lambda: all(b.answer for b in driver.boxes()), 10, "the box to be answered")

    contents = [content(game_dir, item.local_path) for item in items]
    if in_flight == 1:
        assert contents == [items[0].data, items[1].data, OLD, OLD, OLD]
        asked = [r.target for r in patch_faults.requests]
        assert archive_target(items[3]) not in asked and archive_target(items[4]) not in asked
    else:
        # Which of the others were put in place before the pass stopped is the order's
        # of the downloads; each file is whole, as it was or as published.
        assert contents[2] == OLD
        assert all(data in (OLD, item.data) for data, item in zip(contents, items)), contents
    assert_old_version_applied(game_dir)
    # No finishing step ran: the fetched information stays for the next start to replace,
    # the status line says what the player can do, and the game cannot be started.
    assert (game_dir / "tempversion.dat").exists() and (game_dir / "temp.dat").exists()
    assert driver.text(panel.hwnd, PANEL_STATUS).text == INCOMPLETE
    assert not driver.text(panel.hwnd, PANEL_START).enabled
    assert driver.text(panel.hwnd, kvl.PANEL_FILECHECK).enabled
    driver.command(main.hwnd, MAIN_START)
    assert [b.text for b in driver.wait_boxes(2)] == [NO_DOWNLOAD, NOT_READY]
    assert working_files(game_dir.path) == []


@kvl.one_at_a_time
def test_a_crc_mismatch_changes_no_game_file_and_the_box_names_the_archive(driver, launcher, game_dir, tmp_path,
                                                                           patch_faults):
    tree = patchtree.PatchTree(tmp_path / "server")
    fields = patchtree.dos_stamp(tree.when)[0]
    bad = tree.add("crc\\bad.txt", NEW, zip_bytes=patchtree.with_wrong_crc(patchtree.archive("bad.txt", NEW, fields)))
    after = tree.add("crc\\after.txt", NEW)
    tree.publish(version=PUBLISHED)
    kvl.serve_tree(patch_faults, tree.root)
    installed_before(game_dir, {bad.local_path: OLD, after.local_path: OLD})

    start(driver, launcher)
    (box,) = driver.wait_boxes(1, timeout=60)
    assert '"crc\\bad.txt.kvlzip"' in box.text and "CRC" in box.text, box.text
    kvl.wait_until(lambda: all(b.answer for b in driver.boxes()), 10, "the box to be answered")

    # The pass and the cycle ended there: nothing was replaced, the archive that can never
    # unpack is gone, the next file was not fetched, and the launcher is not ready.
    assert content(game_dir, bad.local_path) == OLD and content(game_dir, after.local_path) == OLD
    assert working_files(game_dir.path) == []
    assert archive_target(after) not in [r.target for r in patch_faults.requests]
    assert_old_version_applied(game_dir)
    main, panel = kvl.launcher_windows(driver)
    assert not driver.text(panel.hwnd, PANEL_START).enabled
    assert driver.text(panel.hwnd, kvl.PANEL_FILECHECK).enabled
    assert driver.alive()


@kvl.one_at_a_time
def test_a_quit_during_a_download_applies_nothing_more(driver, launcher, game_dir, tmp_path, patch_faults):
    tree, items = five_files(tmp_path)
    kvl.serve_tree(patch_faults, tree.root)
    # The second archive would take a quarter of a minute to trickle in.
    second = items[1]
    patch_faults.route(archive_target(second), body=second.zip_bytes + b"\0" * 200_000, drip=(256, 0.02))
    installed_before(game_dir, {item.local_path: OLD for item in items})

    _, main, panel = start(driver, launcher)
    wait_status(driver, panel, second.local_path)
    kvl.wait_until(lambda: patch_faults.requests_for(archive_target(second)), 10, "the second archive's request")
    driver.post(main.hwnd, WM_CLOSE)
    assert driver.wait_exit(15) == 0

    assert driver.box_texts() == []
    assert [content(game_dir, item.local_path) for item in items] == [items[0].data, OLD, OLD, OLD, OLD]
    assert_old_version_applied(game_dir)
    for name in ("tempversion.dat", "temp.dat"):
        assert not (game_dir / name).exists(), name
    assert working_files(game_dir.path) == []


# ---------------------------------------------------------------------------------------
# The game start


@pytest.fixture
def driver_env(request):
    """Environment for the driver and its programs, for the tests that give one; an LC_ALL
    locale is looked for among the locales made for these tests."""
    env = dict(getattr(request, "param", {}))
    if "LC_ALL" in env:
        env["LOCPATH"] = str(request.getfixturevalue("unix_locales"))
    return env


@pytest.fixture
def ready(patch_nginx, tmp_path, game_dir):
    """A published tree below the installed version, so that the launcher is ready at once,
    and the files the launcher deletes before the start."""
    tree = patchtree.PatchTree(tmp_path / "server")
    tree.add("data\\a.txt", b"a file of the game\r\n")
    tree.publish(version=3)
    patch_nginx(tree.root)
    (game_dir / "UpdateList.dat").write_bytes(patchtree.update_list(9))
    for name in RECREATED:
        put(game_dir, name, b"written by the game\r\n")


def install_game(game_dir, kind: str) -> None:
    """The game program: "signed" (ours), "unsigned", "foreign" (signed by somebody else)
    or "missing"."""
    target = game_dir / "KVL_Release.exe"
    target.unlink(missing_ok=True)
    if kind != "missing":
        name = "KVL_Release.exe" if kind == "signed" else f"KVL_Release.{kind}.exe"
        shutil.copy2(kvl.require(GAMES / name, f"the {kind} stand-in game"), target)


def press_start(driver, launcher, args: str = ""):
    """Starts the launcher, waits until it is ready and presses the panel's Start."""
    pid, main, panel = start(driver, launcher, args)
    wait_status(driver, panel, "Start Game")
    driver.click(panel.hwnd, PANEL_START)
    return pid, main, panel


def same_folder(windows_path: str, folder: Path) -> bool:
    return windows_path.rstrip("\\").lower() == kvl.winpath(folder).rstrip("\\").lower()


@pytest.mark.parametrize("driver_env, args, code_page", [
    pytest.param({"LC_ALL": "en_US.UTF-8"}, "", 1252, id="western code page, no arguments"),
    pytest.param({"LC_ALL": "ko_KR.UTF-8"}, "a b", 949, id="Korean code page, arguments a b"),
], indirect=["driver_env"])
def test_the_game_replaces_the_launcher(driver, launcher, game_dir, ready, args, code_page):
    install_game(game_dir, "signed")
    pid, _, _ = press_start(driver, launcher, args)

    record = kvl.wait_until(lambda: kvl.game_record(game_dir / "KVL_Release.record"), 15, "the game's record")
    assert record["commandline"] == "KVL_Release.exe" + (f" {args}" if args else "")
    assert same_folder(record["folder"], game_dir.path)
    assert record["acp"] == str(code_page)
    assert driver.wait_exit(15, pid=pid) == 0
    assert not [w for w in driver.windows() if w.pid == pid]
    assert [name for name in RECREATED if (game_dir.path / name).exists()] == []
    assert driver.box_texts() == []


@pytest.mark.parametrize("kind", ["missing", "unsigned", "foreign"])
def test_a_game_that_is_not_ours_is_not_started(driver, launcher, game_dir, ready, kind):
    install_game(game_dir, kind)
    pid, main, panel = press_start(driver, launcher)
    kvl.wait_until(lambda: not any((game_dir.path / name).exists() for name in RECREATED), 10,
                   "the three files to be deleted")
    # Answered once the start has been handled.
    driver.send(main.hwnd, WM_NULL)

    assert driver.box_texts() == []
    assert [p.pid for p in driver.processes() if p.alive] == [pid]
    assert driver.windows() and all(w.enabled for w in driver.windows() if w.pid == pid and w.visible)
    assert driver.text(panel.hwnd, PANEL_STATUS).text == "Start Game"
    # Still ready: with our game in place, Start starts it.
    install_game(game_dir, "signed")
    driver.click(panel.hwnd, PANEL_START)
    assert kvl.wait_until(lambda: kvl.game_record(game_dir / "KVL_Release.record"), 15, "the game's record")
    assert driver.wait_exit(15, pid=pid) == 0
