"""The launcher's patch cycle under Wine, against nginx serving a published tree on the
programs' patch address: from the first timer tick to the finishing step, as the player
sees it on the panel and finds it in the game folder afterwards."""

import sys

import pytest

import kvl
from kvl import NO_PATCH_INFO, PANEL_FILECHECK, PANEL_START, PANEL_STATUS

sys.path.insert(0, str(kvl.ROOT / "tools"))
import patchtree  # noqa: E402

FINISHED = ("Download Complete!", "Start Game")
INFO = f"/{patchtree.BASE}/Patchinfo"


@pytest.fixture
def tree(tmp_path):
    """A small game published for version 7."""
    published = patchtree.PatchTree(tmp_path / "server")
    for name in ("data\\script\\quest.txt", "data\\map\\forest.map", "Interface\\img\\title.bmp"):
        published.add(name, f"{name} of version 7\r\n".encode() * 40)
    published.publish(version=7, delete=["data\\script\\oldquest.txt"])
    return published


@pytest.fixture
def server(tree, patch_nginx):
    return patch_nginx(tree.root)


def requested(server, name: str) -> int:
    return sum(1 for r in server.requests() if r["request"].startswith(f"GET {INFO}/{name} "))


def start(driver, launcher):
    """Starts the launcher; returns its panel."""
    driver.start(launcher, command_line="ZervaKVL.bin")
    return kvl.launcher_windows(driver)[1]


def wait_status(driver, panel, expected, timeout=60.0) -> str:
    return driver.wait_text(panel.hwnd, PANEL_STATUS, expected if callable(expected) else (lambda t: t == expected),
                            timeout)


def applied(game_dir, tree, local: str, published: str) -> bool:
    """The game folder's `local` is the published information file `published`."""
    path = game_dir / local
    return path.exists() and path.read_bytes() == (tree.info / published).read_bytes()


def test_a_first_installation_runs_the_full_comparison_to_the_end(driver, launcher, game_dir, tree, server):
    panel = start(driver, launcher)
    # Installed version 0, published 7: the full comparison, and every file to fetch.
    assert wait_status(driver, panel, lambda t: t in FINISHED) == "Download Complete!"
    assert driver.box_texts() == []
    assert driver.text(panel.hwnd, PANEL_START).enabled
    assert applied(game_dir, tree, "version.dat", "Version.dat")
    assert applied(game_dir, tree, "UpdateList.dat", "UpdateList.dat")
    for working in ("tempversion.dat", "temp.dat", "tempKVL.dat", "TempKVL.exe"):
        assert not (game_dir / working).exists(), working
    # The folders of the listed files were made during the scan.
    for folder in ("data\\script", "data\\map", "Interface\\img"):
        assert (game_dir.path / folder.replace("\\", "/")).is_dir(), folder
    assert [requested(server, n) for n in ("Version.dat", "KVL.dat", "UpdateList.dat", "KVL.exe")] == [1, 1, 1, 0]

    # File Check runs the cycle again, fetching the version file and the list once more.
    driver.click(panel.hwnd, PANEL_FILECHECK)
    kvl.wait_until(lambda: requested(server, "UpdateList.dat") == 2, 30, "the re-check to fetch the list")
    wait_status(driver, panel, lambda t: t in FINISHED)
    assert requested(server, "Version.dat") == 2
    assert driver.box_texts() == []
    assert driver.alive()


def test_an_installed_version_above_the_published_one_is_ready_at_once(driver, launcher, game_dir, server):
    installed = b"[OLDVERSION]\r\nKVL\r\nLIVE1\r\n-\r\n-\r\n9\r\n[DELETEFILES]\r\n[ALLFILES]\r\n"
    (game_dir / "UpdateList.dat").write_bytes(installed)
    panel = start(driver, launcher)
    wait_status(driver, panel, "Start Game")
    assert driver.box_texts() == []
    assert (game_dir / "UpdateList.dat").read_bytes() == installed
    assert requested(server, "UpdateList.dat") == 0
    assert driver.text(panel.hwnd, PANEL_START).enabled


def test_a_missing_version_file_stops_after_three_tries_and_file_check_recovers(driver, launcher, game_dir, tree,
                                                                               server):
    version_file = tree.info / "Version.dat"
    published = version_file.read_bytes()
    version_file.unlink()
    panel = start(driver, launcher)
    wait_status(driver, panel, NO_PATCH_INFO)
    assert driver.box_texts() == ["Cannot Open Version File!", "Cannot Open version File!",
                                  "Cannot Download Version File!", "Cannot Open version File!",
                                  "Cannot Download Version File!", "Cannot Open version File!"]
    assert not (game_dir / "version.dat").exists()
    assert not (game_dir / "UpdateList.dat").exists()
    assert not driver.text(panel.hwnd, PANEL_START).enabled

    # The server is back; the status line's File Check runs a whole cycle.
    version_file.write_bytes(published)
    driver.click(panel.hwnd, PANEL_FILECHECK)
    assert wait_status(driver, panel, lambda t: t in FINISHED) == "Download Complete!"
    assert len(driver.box_texts()) == 6
    assert applied(game_dir, tree, "version.dat", "Version.dat")
