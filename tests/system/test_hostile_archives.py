"""Archives made to attack the player's machine, against the real launcher: names that
leave the game folder in every form Windows knows, other spellings of the listed file,
overlapping entries, sizes that lie and bombs. Nothing is written outside the game folder,
no listed file is lost or altered unless by its own whole content, and no short or long
file passes as whole: the pass ends incomplete and the launcher is not ready."""

import zipfile

import pytest

import kvl
from kvl import PANEL_FILECHECK, PANEL_START
from test_apply_and_start import (INCOMPLETE, PUBLISHED, assert_old_version_applied, content, files_below,
                                  installed_before, start, wait_status, working_files)

import patchtree

in_flight = kvl.in_flight_counts()

OLD = b"the installed content\r\n"
NEW = b"the published content\r\n" * 30


def hostile_names(outside) -> dict[str, str]:
    """Stored names that must write nothing, by what they try."""
    return {
        "parent": "..\\escaped.txt",
        "parent with slashes": "../escaped.txt",
        "down and out": "sub\\..\\..\\escaped.txt",
        "drive relative": "C:escaped.txt",
        "drive absolute": kvl.winpath(outside / "escaped.txt"),
        "rooted": "\\escaped.txt",
        "rooted slash": "/escaped.txt",
        "UNC": "\\\\127.0.0.1\\share\\escaped.txt",
        "device namespace": "\\\\.\\C:\\escaped.txt",
        "long path namespace": "\\\\?\\" + kvl.winpath(outside / "escaped.txt"),
        "device name": "CON",
        "device name with extension": "NUL.txt",
        "alternate data stream": "hostile.txt:hidden",
        "stream of the folder": "::$DATA",
        "another game file": "other.txt",
        "the archive itself": "hostile.txt.zip",
        "an empty name": "",
    }


# Spellings that Windows resolves to the listed file "alias.txt".
ALIASES = {"capitals": "ALIAS.TXT", "dot component": ".\\alias.txt", "slash dot": "./alias.txt",
           "trailing dot": "alias.txt.", "trailing blanks": "alias.txt  "}


@pytest.mark.filterwarnings("ignore:Duplicate name")  # the overlapping entries are meant
def test_one_pass_of_hostile_names_and_aliases(driver, launcher, game_dir, tmp_path, patch_faults):
    outside = game_dir.path.parent
    tree = patchtree.PatchTree(tmp_path / "server")
    fields = patchtree.dos_stamp(tree.when)[0]
    before = {}
    expected = {}
    for n, (what, name) in enumerate(hostile_names(outside).items()):
        listed = f"hostile{n}\\hostile.txt"
        tree.add(listed, NEW, zip_bytes=patchtree.archive_of([(name, NEW)], fields))
        before[listed] = expected[listed] = OLD
        before[f"hostile{n}\\other.txt"] = expected[f"hostile{n}\\other.txt"] = OLD
    for n, (what, name) in enumerate(ALIASES.items()):
        listed = f"alias{n}\\alias.txt"
        tree.add(listed, NEW, zip_bytes=patchtree.archive_of([(name, NEW)], fields))
        before[listed] = OLD
        expected[listed] = NEW
    # Two entries under the listed name: the first is the file.
    tree.add("overlap\\twice.txt", NEW, zip_bytes=patchtree.archive_of(
        [("twice.txt", NEW), ("twice.txt", b"the second entry")], fields))
    before["overlap\\twice.txt"] = OLD
    expected["overlap\\twice.txt"] = NEW
    # A whole entry of another size than the list gives is not the listed file.
    tree.add("sized\\longer.txt", NEW, zip_bytes=patchtree.archive_of([("longer.txt", NEW + b"more")], fields))
    tree.add("sized\\shorter.txt", NEW, zip_bytes=patchtree.archive_of([("shorter.txt", NEW[:-5])], fields))
    for listed in ("sized\\longer.txt", "sized\\shorter.txt"):
        before[listed] = expected[listed] = OLD
    tree.publish(version=PUBLISHED)
    kvl.serve_tree(patch_faults, tree.root)
    installed_before(game_dir, before)
    around = sorted(p.name for p in outside.iterdir())
    in_folder = files_below(game_dir.path)

    _, main, panel = start(driver, launcher)
    wait_status(driver, panel, INCOMPLETE, timeout=120)

    assert driver.box_texts() == []
    assert {path: content(game_dir, path) for path in expected} == expected
    # Nothing outside the game folder, nothing new inside it.
    assert sorted(p.name for p in outside.iterdir()) == around
    assert files_below(game_dir.path) - in_folder == set()
    assert working_files(game_dir.path) == []
    assert_old_version_applied(game_dir)
    assert not driver.text(panel.hwnd, PANEL_START).enabled
    assert driver.text(panel.hwnd, PANEL_FILECHECK).enabled


DAMAGED = {
    # A deflate stream that holds far more than its entry declares.
    "bomb declaring the listed size": lambda fields: patchtree.with_sizes(
        patchtree.archive_of([("bomb.txt", b"\0" * 4_000_000)], fields), uncompressed=len(NEW)),
    # Its stream ends before the declared size.
    "deflate shorter than declared": lambda fields: patchtree.with_sizes(
        patchtree.archive_of([("bomb.txt", NEW[:-40])], fields), uncompressed=len(NEW)),
    "stored entry whose sizes differ": lambda fields: patchtree.with_sizes(
        patchtree.archive_of([("bomb.txt", NEW + b"x" * 40)], fields, method=zipfile.ZIP_STORED),
        uncompressed=len(NEW)),
}


@pytest.mark.parametrize("what", DAMAGED)
def test_an_archive_that_lies_about_its_sizes_is_damaged(driver, launcher, game_dir, tmp_path, patch_faults, what):
    tree = patchtree.PatchTree(tmp_path / "server")
    fields = patchtree.dos_stamp(tree.when)[0]
    item = tree.add("bomb\\bomb.txt", NEW, zip_bytes=DAMAGED[what](fields))
    tree.publish(version=PUBLISHED)
    kvl.serve_tree(patch_faults, tree.root)
    installed_before(game_dir, {item.local_path: OLD})

    _, main, panel = start(driver, launcher)
    (box,) = driver.wait_boxes(1, timeout=60)
    assert '"bomb\\bomb.txt.kvlzip"' in box.text, box.text
    kvl.wait_until(lambda: all(b.answer for b in driver.boxes()), 10, "the box to be answered")

    assert content(game_dir, item.local_path) == OLD
    assert working_files(game_dir.path) == []
    assert_old_version_applied(game_dir)
    kvl.wait_until(lambda: driver.text(panel.hwnd, PANEL_FILECHECK).enabled, 10, "File Check offered")
    assert not driver.text(panel.hwnd, PANEL_START).enabled
