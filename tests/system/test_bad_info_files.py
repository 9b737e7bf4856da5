"""Version files and update lists that do not hold what their format promises, served to
the real launcher: each is one that did not open (the bounded tries, then File Check), a
clear message says so, nothing of it is applied, and the next start with a good tree
catches up."""

import pytest

import kvl
from kvl import NO_PATCH_INFO, PANEL_FILECHECK, PANEL_START, PANEL_STATUS, WM_CLOSE
from test_apply_and_start import (COMPLETE, INFO, PUBLISHED, assert_old_version_applied, content,
                                  installed_before, start, wait_status, working_files)

import patchtree

OLD = b"the installed content\r\n"
NEW = b"the published content\r\n" * 20
BAD_LIST = "Cannot Open Update List File!"
OTHER_VERSION = "The update list does not match the version file!"
BAD_VERSION = "Cannot Open version File!"


def header(version) -> list[str]:
    return ["[OLDVERSION]", "KVL", "LIVE1", "-", "-", str(version)]


def bad_files(entry: str) -> dict[str, tuple[str, bytes, str]]:
    """What is served in place of a good information file: (file, bytes, message)."""
    good_list = patchtree.update_list(PUBLISHED, all_files=[entry])
    return {
        "a list of the header only": ("UpdateList.dat", ("\r\n".join(header(PUBLISHED)) + "\r\n").encode(), BAD_LIST),
        "binary garbage after the header": (
            "UpdateList.dat", ("\r\n".join(header(PUBLISHED)) + "\r\n").encode() + bytes(range(256)) * 8, BAD_LIST),
        "a list without [ALLFILES]": (
            "UpdateList.dat", good_list.replace(b"[ALLFILES]", b"[ALLFILEZ]"), BAD_LIST),
        "a NUL byte in an entry": ("UpdateList.dat", good_list.replace(b"Client\\", b"Client\\\0", 1), BAD_LIST),
        "a header of 2147483647": (
            "UpdateList.dat", patchtree.update_list(2147483647, all_files=[entry]), OTHER_VERSION),
        "a header of another version": (
            "UpdateList.dat", patchtree.update_list(PUBLISHED + 1, all_files=[entry]), OTHER_VERSION),
        "a version file of two lines": ("Version.dat", b"KVL patch version\r\nlive\r\n", BAD_VERSION),
        "a version file with text for a number": ("Version.dat", b"KVL\r\nlive\r\nseven\r\n", BAD_VERSION),
        "a version file of binary garbage": ("Version.dat", bytes(range(256)) * 4, BAD_VERSION),
        "a version file with very long lines": (
            "Version.dat", b"x" * 5000 + b"\r\nlive\r\n7\r\n", BAD_VERSION),
    }


CASES = list(bad_files("x"))


@pytest.mark.parametrize("case", CASES)
def test_a_bad_information_file_applies_nothing(driver, launcher, game_dir, tmp_path, patch_faults, case):
    tree = patchtree.PatchTree(tmp_path / "server")
    item = tree.add("info\\file.txt", NEW)
    tree.publish(version=PUBLISHED)
    kvl.serve_tree(patch_faults, tree.root)
    name, data, message = bad_files(item.line)[case]
    patch_faults.route(INFO + name, body=data)
    installed_before(game_dir, {item.local_path: OLD})

    _, main, panel = start(driver, launcher)
    wait_status(driver, panel, NO_PATCH_INFO, timeout=60)
    kvl.wait_until(lambda: all(b.answer for b in driver.boxes()), 10, "the boxes to be answered")

    boxes = driver.box_texts()
    assert boxes.count(message) == 3, boxes   # the bounded tries
    assert content(game_dir, item.local_path) == OLD
    assert_old_version_applied(game_dir)
    assert not driver.text(panel.hwnd, PANEL_START).enabled
    assert driver.text(panel.hwnd, PANEL_FILECHECK).enabled
    assert working_files(game_dir.path) == []
    assert not (game_dir / "temp.dat").exists(), "a bad list is never kept"

    # The tree mended, File Check catches up.
    patch_faults.route(INFO + name, body=(tree.info / name).read_bytes())
    driver.click(panel.hwnd, PANEL_FILECHECK)
    wait_status(driver, panel, COMPLETE)
    assert content(game_dir, item.local_path) == NEW
    game_dir.assert_info_from(tree.info)
    assert driver.text(panel.hwnd, PANEL_START).enabled
    for fetched in ("temp.dat", "tempversion.dat"):
        assert not (game_dir / fetched).exists(), fetched
