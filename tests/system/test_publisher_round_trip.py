"""The player's road on trees written by the publisher, under Wine against nginx, in two
time zones and the Korean code page: versions 1, 2 and 7 of the sample game published
one after the other; an empty folder, an installation of 1 and an installation of 2 each
end equal to version 7 (content, times, read-only), removed files gone, and a second
start fetches nothing.

Version 1 reaches the empty folder by the version-by-version scan (0 -> 1), version 2 the
installation of 1 the same way (1 -> 2); version 7 is five or more above every one of
them and so comes by the full comparison.
"""
from __future__ import annotations

import calendar
import os
import shutil
import sys
import time
from pathlib import Path

import pytest

import kvl
from kvl import PANEL_STATUS, WM_CLOSE

sys.path.insert(0, str(kvl.ROOT / "tools"))
import publish  # noqa: E402
import sample_game  # noqa: E402
import signtree  # noqa: E402

BASE = "KVLClientPatch/LIVE1"
COMPLETE = "Download Complete!"
READY = "Start Game"
# What the launcher keeps in the game folder besides the game.
OWN = {"ZervaKVL.bin", "imgdecoder.dll", "main2.dat", "KVL.dat", "KVL.exe", "version.dat", "UpdateList.dat",
       *kvl.SUPPORT_LOGS}
WORKING_ENDINGS = (".zip", ".kvlunzip", ".kvlpart", ".kvldiff", ".kvldelta")
INSTALLATION = "HKCU\\SOFTWARE\\Tandro\\KVL"


@pytest.fixture
def driver_env(request, unix_locales):
    return {**request.param, "LC_ALL": "ko_KR.UTF-8", "LOCPATH": str(unix_locales)}


def listed_times(tree: Path) -> dict[str, int]:
    """Local path ("/" separators, as Wine names the player's files) -> its listed time."""
    lines = (tree / BASE / "Patchinfo" / "UpdateList.dat").read_bytes().split(b"\r\n")
    start = lines.index(b"[ALLFILES]") + 1
    return {line[:line.index(b"  ")].split(b"\\", 1)[1].decode("cp949").replace("\\", "/"): int(line[150:].split()[2])
            for line in lines[start:-1]}


def in_zone(zone: str, mtime: float) -> int:
    """The launcher's reading of a file's time in `zone`: its local fields read as UTC."""
    saved = os.environ.get("TZ")
    os.environ["TZ"] = zone
    time.tzset()
    try:
        return calendar.timegm(time.localtime(mtime))
    finally:
        if saved is None:
            del os.environ["TZ"]
        else:
            os.environ["TZ"] = saved
        time.tzset()


def assert_equal_to_published(folder: Path, tree: Path, version: int, zone: str) -> None:
    game = {str(p.relative_to(folder)): p for p in folder.rglob("*")
            if p.is_file() and p.name not in OWN and p.parts[len(folder.parts)] != "cfg"}
    published = sample_game.files(version)
    assert sorted(game) == sorted(published), folder.name
    times = listed_times(tree)
    for path, (data, _) in published.items():
        assert game[path].read_bytes() == data, path
        assert in_zone(zone, game[path].stat().st_mtime) == times[path], path
    # Wine keeps the read-only attribute as a file without write permission.
    assert game[sample_game.READ_ONLY].stat().st_mode & 0o222 == 0
    assert (folder / "version.dat").read_bytes() == (tree / BASE / "Patchinfo" / "Version.dat").read_bytes()
    assert (folder / "UpdateList.dat").read_bytes() == (tree / BASE / "Patchinfo" / "UpdateList.dat").read_bytes()
    assert [p.name for p in folder.rglob("*") if p.name.endswith(WORKING_ENDINGS)] == []


def run_launcher(driver, registry, folder: Path, status: str) -> None:
    # The installation's key names the folder whose update list says what is stale.
    registry.set(INSTALLATION, kvl.winpath(folder))
    driver.start(folder / "ZervaKVL.bin", command_line="ZervaKVL.bin")
    main, panel = kvl.launcher_windows(driver)
    driver.wait_text(panel.hwnd, PANEL_STATUS, status, 180)
    assert driver.box_texts() == []
    driver.post(main.hwnd, WM_CLOSE)
    assert driver.wait_exit(15) == 0


def archives_asked(server, before: int, tree: Path) -> list[str]:
    """The archives asked for, by their fixed address: the launcher asks for each as the
    object its release statement's manifest names."""
    objects = {f"/{BASE}/{signtree.listed_object(tree / BASE, name)}": f"/{BASE}/{name}"
               for name in signtree.listed_names(tree / BASE) if name.endswith(".zip")}
    asked = [r["request"].split(" ")[1] for r in server.requests()[before:] if ".zip " in r["request"]]
    return [objects.get(path, path) for path in asked]


def files_fetched(server, before: int, tree: Path) -> list[str]:
    """The game files fetched, by their archive's fixed address: as the archive, or as a
    delta to the content the manifest lists for the file."""
    listed = signtree.listed(tree / BASE)
    by_content = {digest: f"/{BASE}/{name}.zip" for name, digest in listed.items()
                  if name.startswith("Client/") and not name.endswith(".zip")}
    deltas = [by_content[r["request"].split(" ")[1].split("-")[-1][:64]] for r in server.requests()[before:]
              if ".zst " in r["request"]]
    return archives_asked(server, before, tree) + deltas


@pytest.mark.parametrize("driver_env", [{"TZ": "KST-9"}, {"TZ": "EST5EDT"}], ids=["Seoul", "New York"],
                         indirect=True)
def test_every_installation_ends_equal_to_the_published_version(driver, driver_env, registry, stage, tmp_path,
                                                               patch_nginx):
    kvl.require(publish.program(), "the publisher (build/host)")
    zone = driver_env["TZ"]
    prefix = publish.launcher_prefix(stage, tmp_path / "prefix")
    tree = tmp_path / "server"
    tree.mkdir()
    build = tmp_path / "build"
    server = patch_nginx(tree)
    folders = {name: tmp_path / name for name in ("installed 1", "installed 2", "empty")}
    for folder in folders.values():
        folder.mkdir()
        kvl.install_launcher(prefix, folder)

    sample_game.write_build(build, 1)
    publish.run(tree, build, 1, prefix)
    run_launcher(driver, registry, folders["installed 1"], COMPLETE)
    assert_equal_to_published(folders["installed 1"], tree, 1, zone)
    shutil.rmtree(folders["installed 2"])
    shutil.copytree(folders["installed 1"], folders["installed 2"])

    sample_game.write_build(build, 2)
    publish.run(tree, build, 2, prefix)
    before = len(server.requests())
    run_launcher(driver, registry, folders["installed 2"], COMPLETE)
    assert_equal_to_published(folders["installed 2"], tree, 2, zone)
    changed_in_2 = {"data/script/quest1.txt", "data/script/quest6.txt", "readme.txt"}
    assert sorted(files_fetched(server, before, tree)) == sorted(f"/{BASE}/Client/{p}.zip" for p in changed_in_2)

    sample_game.write_build(build, 7)
    publish.run(tree, build, 7, prefix)
    unchanged = [p for p, (data, _) in sample_game.files(7).items() if sample_game.files(2).get(p, (None,))[0] == data]
    for name in ("empty", "installed 1", "installed 2"):
        before = len(server.requests())
        run_launcher(driver, registry, folders[name], COMPLETE)
        assert_equal_to_published(folders[name], tree, 7, zone)
        if name == "installed 2":
            # Unchanged files (the rebuilt one too) are never fetched.
            asked = files_fetched(server, before, tree)
            assert [p for p in unchanged if any(a.endswith(f"/{p}.zip") for a in asked if p.isascii())] == []
            assert not (folders[name] / "data" / "script" / "quest6.txt").exists()
            assert not (folders[name] / "data" / "old" / "gone.txt").exists()

    # The next start finds every file current.
    for name, folder in folders.items():
        before = len(server.requests())
        run_launcher(driver, registry, folder, READY)
        server.wait_requests(before + 3)
        assert files_fetched(server, before, tree) == [], name
