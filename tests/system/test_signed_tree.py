"""The signed tree: a launcher and a bootstrap built with a test publisher key
(build/stage-signed, made by ./kvl build with the throwaway key of build/publisher-keys),
under Wine against nginx, on trees that the publisher signed with --publisher-key.

A signed tree patches an empty folder and an old installation to equality. Each way of
changing the tree on the network path (an update list, an entry's size, an archive, an
archive's entry under a matching CRC, the statement's signature, the key, Patcher.dat)
leaves every file of the game folder as it was, never ends ready or starts a launcher, and
tells the player that the data is not the publisher's; the next start against the good
tree ends equal to it. The programs take every file as the hash-named object that the
signed release statement's manifest names, so each change is made there.
"""
from __future__ import annotations

import io
import shutil
import subprocess
import sys
import time
import zipfile
from dataclasses import dataclass
from pathlib import Path
from typing import Callable, Optional

import pytest

import kvl
from kvl import PANEL_START, PANEL_STATUS, WM_CLOSE

sys.path.insert(0, str(kvl.ROOT / "tools"))
import publish  # noqa: E402
import sample_game  # noqa: E402
import signtree  # noqa: E402

SIGNED_STAGE = kvl.ROOT / "build" / "stage-signed"
KEYS = kvl.ROOT / "build" / "publisher-keys"
BASE = "KVLClientPatch/LIVE1"
INSTALLATION = "HKCU\\SOFTWARE\\Tandro\\KVL"
COMPLETE = "Download Complete!"
NO_INFO = "Cannot get the patch information. Press File Check to try again."
INCOMPLETE = "Download incomplete. Press File Check to try again."
NOT_PUBLISHERS = "is not the publisher's"
# What the programs keep in the game folder besides the game.
OWN = {"KVL.exe", "ZervaKVL.bin", "imgdecoder.dll", "main2.dat", "Patcher.dat", "KVL.dat", "version.dat",
       "UpdateList.dat", "KVLManifest.dat", "KVLRelease.dat", "KVLHighest.dat"} | kvl.SUPPORT_LOGS
WORKING = (".zip", ".kvlunzip", ".kvlpart", ".kvlnew", ".kvldiff", ".kvldelta", "tempmanifest.dat", "temprelease.dat")


@pytest.fixture
def driver_env(unix_locales):
    # The sample game has a Korean file name.
    return {"LC_ALL": "ko_KR.UTF-8", "LOCPATH": str(unix_locales), "TZ": "KST-9"}


@dataclass
class Trees:
    prefix: Path   # the launcher's files as the publisher takes them
    v1: Path       # a document root with version 1
    v2: Path       # a document root with versions 1 and then 2


@pytest.fixture(scope="module")
def trees(tmp_path_factory) -> Trees:
    kvl.require(SIGNED_STAGE / "KVL.exe", "the key-built programs (build/stage-signed)")
    kvl.require(publish.program(), "the publisher (build/host)")
    top = tmp_path_factory.mktemp("signed")
    prefix = publish.launcher_prefix(SIGNED_STAGE, top / "prefix")
    found = Trees(prefix, top / "v1", top / "v2")
    for root, versions in ((found.v1, (1,)), (found.v2, (1, 2))):
        root.mkdir()
        for version in versions:
            build = top / f"build{version}"
            if not build.exists():
                sample_game.write_build(build, version)
            # Without deltas: what these tests change on the way is the archives.
            publish.run(root, build, version, prefix, "--publisher-key", str(KEYS / "publisher.pem"),
                        "--delta-versions", "0")
    return found


def info(root: Path) -> Path:
    return root / BASE / "Patchinfo"


def serve(server_root: Path, tree: Path) -> None:
    """Makes `server_root` (what nginx serves) hold exactly `tree`."""
    shutil.rmtree(server_root, ignore_errors=True)
    shutil.copytree(tree, server_root)


def road(driver, registry, folder: Path, status: Optional[str], start_on: bool = False) -> None:
    """KVL.exe started in `folder`. With a `status`, the launcher it starts ends its cycle
    there and is closed (Start is on only for COMPLETE, or with `start_on`); without, no
    launcher may start."""
    registry.set(INSTALLATION, kvl.winpath(folder))
    before = len(driver.boxes())
    # The driver may have run a road before this one (the installation of version 1).
    earlier = {p.pid for p in driver.processes()}
    bootstrap = driver.start(folder / "KVL.exe", cwd=folder)
    assert driver.wait_exit(timeout=90, pid=bootstrap) == 0
    if status is None:
        ended = driver.wait_all_exit(30)
        assert [p.name for p in ended if "ZervaKVL" in p.name and p.pid not in earlier] == []
        return
    panel = kvl.launcher_panel(driver)
    driver.wait_text(panel.hwnd, PANEL_STATUS, status, timeout=180)
    if status != COMPLETE:
        # Not ready: Start stays off, unless the installed game may still be played.
        assert driver.text(panel.hwnd, PANEL_START).enabled is start_on
    assert len(driver.boxes()) >= before
    driver.post(panel.owner, WM_CLOSE)
    driver.wait_all_exit(30)


# Not the game's: the bootstrap keeps the manifest it verified (those trees change what it
# does not list).
# A cycle that stops for File Check keeps its fetched version file (and list) until the next
# cycle; a cycle that ends well leaves neither.
REFETCHED = {"KVLManifest.dat", "KVLRelease.dat", "KVLHighest.dat"} | kvl.SUPPORT_LOGS
CYCLE_FILES = {"tempversion.dat", "temp.dat"}


def folder_state(folder: Path) -> dict[str, tuple[bytes, int, int]]:
    """Every file but the settings and REFETCHED: content, time and mode."""
    return {str(p.relative_to(folder)): (p.read_bytes(), p.stat().st_mtime_ns, p.stat().st_mode)
            for p in folder.rglob("*")
            if p.is_file() and p.parts[len(folder.parts)] != "cfg" and p.name not in REFETCHED | CYCLE_FILES}


def assert_equal_to_published(folder: Path, tree: Path, version: int) -> None:
    game = {str(p.relative_to(folder)): p for p in folder.rglob("*")
            if p.is_file() and p.name not in OWN and p.parts[len(folder.parts)] != "cfg"}
    published = sample_game.files(version)
    assert sorted(game) == sorted(published)
    for path, (data, _) in published.items():
        assert game[path].read_bytes() == data, path
    for name in ("ZervaKVL.bin", "imgdecoder.dll", "main2.dat", "Patcher.dat", "KVL.exe"):
        assert (folder / name).read_bytes() == (info(tree) / name).read_bytes(), name
    assert (folder / "UpdateList.dat").read_bytes() == (info(tree) / "UpdateList.dat").read_bytes()
    assert (folder / "KVLManifest.dat").read_bytes() == (info(tree) / "Manifest.dat").read_bytes()
    assert (folder / "KVLRelease.dat").read_bytes() == (info(tree) / "Release.dat").read_bytes()
    assert [p.name for p in folder.rglob("*") if p.name.endswith(WORKING) or p.name in CYCLE_FILES] == []


def installer(cache: dict[str, Path], tree: Path, check: Callable[[Path], None], driver, registry, patch_nginx,
              tmp_path_factory, tmp_path) -> Callable[[Path], None]:
    """copy(folder): an installation of `tree`, patched once by the signed road from KVL.exe
    alone (held to what it must be by `check`) and then copied. Kept in `cache` by the tree
    it was patched from: a module that takes these fixtures has trees of its own, and a
    folder remembers the release it accepted."""
    def copy(folder: Path) -> None:
        key = str(tree)
        if key not in cache:
            made = tmp_path_factory.mktemp("installed") / "game"
            made.mkdir()
            shutil.copy2(SIGNED_STAGE / "KVL.exe", made / "KVL.exe")
            server_root = tmp_path / "v1root"
            serve(server_root, tree)
            server = patch_nginx(server_root)
            road(driver, registry, made, COMPLETE)
            server.stop()
            check(made)
            cache[key] = made
        shutil.copytree(cache[key], folder, symlinks=True)
    return copy


_installed_v1: dict[str, Path] = {}


@pytest.fixture
def installed_v1(driver, registry, trees, patch_nginx, tmp_path_factory, tmp_path) -> Callable[[Path], None]:
    """copy(folder): an installation of version 1 (see installer)."""
    def published(made: Path) -> None:
        assert_equal_to_published(made, trees.v1, 1)
    return installer(_installed_v1, trees.v1, published, driver, registry, patch_nginx, tmp_path_factory, tmp_path)


def test_a_signed_tree_patches_an_empty_folder_and_an_old_installation(driver, registry, trees, installed_v1,
                                                                      patch_nginx, tmp_path):
    empty = tmp_path / "empty"
    empty.mkdir()
    shutil.copy2(SIGNED_STAGE / "KVL.exe", empty / "KVL.exe")
    old = tmp_path / "old"
    installed_v1(old)
    server_root = tmp_path / "root"
    serve(server_root, trees.v2)
    patch_nginx(server_root)
    for folder in (empty, old):
        road(driver, registry, folder, COMPLETE)
        assert_equal_to_published(folder, trees.v2, 2)
    assert driver.box_texts() == []


# --- what a network path can do to the tree, and where each is refused -----------------

def flip_byte(path: Path, offset: int) -> None:
    data = bytearray(path.read_bytes())
    data[offset] ^= 0x01
    path.write_bytes(bytes(data))


def object_of(root: Path, name: str) -> Path:
    """The object file that delivers the tree's `name`, as the release statement names it."""
    return root / BASE / signtree.listed_object(root / BASE, name)


def change_update_list_byte(root: Path) -> None:
    path = object_of(root, "Patchinfo/UpdateList.dat")
    flip_byte(path, path.stat().st_size // 2)


def change_entry_size(root: Path) -> None:
    path = object_of(root, "Patchinfo/UpdateList.dat")
    lines = path.read_bytes().split(b"\r\n")
    at = lines.index(b"[ALLFILES]") + 1
    line = bytearray(lines[at])
    # The file size starts at column 150; a larger first digit keeps the line's form.
    line[150] = ord("9") if line[150] != ord("9") else ord("8")
    lines[at] = bytes(line)
    path.write_bytes(b"\r\n".join(lines))


CHANGED_IN_2 = "Client/data/script/quest1.txt.zip"
OTHER_IN_2 = "Client/data/script/quest6.txt.zip"


def swap_archive(root: Path) -> None:
    shutil.copy2(object_of(root, OTHER_IN_2), object_of(root, CHANGED_IN_2))


def change_entry_with_its_crc(root: Path, archive: str = CHANGED_IN_2) -> None:
    path = object_of(root, archive)
    with zipfile.ZipFile(path) as archive:
        entry = archive.infolist()[0]
        data = bytearray(archive.read(entry))
    data[0] ^= 0x01
    rebuilt = io.BytesIO()
    with zipfile.ZipFile(rebuilt, "w", zipfile.ZIP_DEFLATED) as archive:
        archive.writestr(entry, bytes(data))   # zipfile writes the CRC of the new bytes
    path.write_bytes(rebuilt.getvalue())


def remove_signature(root: Path) -> None:
    path = info(root) / "Release.dat"
    path.write_bytes(path.read_bytes().split(b"signature ")[0])


def sign_with_another_key(root: Path) -> None:
    path = info(root) / "Release.dat"
    unsigned = path.read_bytes().split(b"signature ")[0]
    path.write_bytes(unsigned + f"signature {signtree.sign_bytes(unsigned, KEYS / 'other.pem')}\n".encode())


def change_patcher_dat(root: Path) -> None:
    path = object_of(root, "Patchinfo/Patcher.dat")
    path.write_bytes(path.read_bytes().replace(b"1.0", b"7.5", 1) + b" ")


@dataclass
class Tampering:
    name: str
    change: Callable[[Path], None]
    status: Optional[str]   # where the launcher stops; None: the bootstrap refuses, no launcher starts


TAMPERINGS = [
    Tampering("update list, one byte", change_update_list_byte, NO_INFO),
    Tampering("an entry's size", change_entry_size, NO_INFO),
    Tampering("an archive swapped for another", swap_archive, INCOMPLETE),
    Tampering("an archive's entry, CRC matching", change_entry_with_its_crc, INCOMPLETE),
    Tampering("statement without its signature", remove_signature, None),
    Tampering("signed by another key", sign_with_another_key, None),
    Tampering("Patcher.dat", change_patcher_dat, None),
]


@kvl.one_at_a_time
@pytest.mark.parametrize("tampering", TAMPERINGS, ids=[t.name for t in TAMPERINGS])
def test_a_changed_tree_changes_nothing_and_the_good_tree_mends_it(driver, registry, trees, installed_v1,
                                                                 patch_nginx, tmp_path, tampering):
    folder = tmp_path / "game"
    installed_v1(folder)
    before = folder_state(folder)
    server_root = tmp_path / "root"
    serve(server_root, trees.v2)
    tampering.change(server_root)
    patch_nginx(server_root)

    road(driver, registry, folder, tampering.status)
    assert any(NOT_PUBLISHERS in text for text in driver.box_texts()), driver.box_texts()
    if tampering.status is None:
        # The refusal is the whole story: no box after it blames a download or the game.
        assert [t for t in driver.box_texts() if NOT_PUBLISHERS not in t] == []
    assert folder_state(folder) == before
    assert [p.name for p in folder.rglob("*") if p.name.endswith(WORKING)] == []

    serve(server_root, trees.v2)
    road(driver, registry, folder, COMPLETE)
    assert_equal_to_published(folder, trees.v2, 2)


LAST_IN_2 = "Client/readme.txt.zip"
NOTHING_CHANGED = "It was not used, and no game file was changed."
PLACED_ARE_PUBLISHERS = "It was not used. The game files already updated are the publisher's."


# Version 2's pass fetches quest1, quest6 and readme.txt in this order: a refused first
# archive leaves the game as it was, a refused last one comes after two files in place.
@kvl.one_at_a_time
@pytest.mark.parametrize("archive, placed, told", [
    (CHANGED_IN_2, [], NOTHING_CHANGED),
    (LAST_IN_2, ["data/script/quest1.txt", "data/script/quest6.txt"], PLACED_ARE_PUBLISHERS),
], ids=["first of the pass", "after two in place"])
def test_a_refusal_says_only_what_is_true_of_the_game_files(driver, registry, trees, installed_v1, patch_nginx,
                                                           tmp_path, archive, placed, told):
    folder = tmp_path / "game"
    installed_v1(folder)
    before = folder_state(folder)
    server_root = tmp_path / "root"
    serve(server_root, trees.v2)
    change_entry_with_its_crc(server_root, archive)
    patch_nginx(server_root)

    road(driver, registry, folder, INCOMPLETE)
    refusals = [t for t in driver.box_texts() if NOT_PUBLISHERS in t]
    assert len(refusals) == 1 and refusals[0].endswith(told), driver.box_texts()
    assert sorted(p for p, state in folder_state(folder).items() if before.get(p) != state) == placed
    published = sample_game.files(2)
    assert all((folder / p).read_bytes() == published[p][0] for p in placed)


def test_a_refused_launcher_file_is_told_as_refused_only(driver, registry, trees, patch_nginx, tmp_path):
    # A fresh folder fetches the launcher's three files; the skin on the server is not the
    # publisher's. The player reads why, and no box says that a download failed.
    folder = tmp_path / "game"
    folder.mkdir()
    shutil.copy2(SIGNED_STAGE / "KVL.exe", folder / "KVL.exe")
    server_root = tmp_path / "root"
    serve(server_root, trees.v2)
    skin = object_of(server_root, "Patchinfo/main2.dat")
    flip_byte(skin, skin.stat().st_size // 2)
    patch_nginx(server_root)
    road(driver, registry, folder, None)
    texts = driver.box_texts()
    assert [t for t in texts if NOT_PUBLISHERS in t and "main2.dat" in t], texts
    assert [t for t in texts if NOT_PUBLISHERS not in t] == []
    assert not (folder / "main2.dat").exists()
    assert [p.name for p in folder.rglob("*") if p.name.endswith(WORKING)] == []


@pytest.mark.parametrize("altered", [False, True], ids=["the publisher's skin", "an altered skin"])
def test_the_launcher_decodes_only_the_publishers_skin(driver, registry, trees, installed_v1, patch_nginx, tmp_path,
                                                      altered):
    folder = tmp_path / "game"
    installed_v1(folder)
    if altered:
        flip_byte(folder / "main2.dat", (folder / "main2.dat").stat().st_size // 2)
    server_root = tmp_path / "root"
    serve(server_root, trees.v1)
    patch_nginx(server_root)
    registry.set(INSTALLATION, kvl.winpath(folder))
    driver.start(folder / "ZervaKVL.bin", command_line="ZervaKVL.bin")
    main, panel = kvl.launcher_windows(driver)
    driver.wait_text(panel.hwnd, PANEL_STATUS, "Start Game", timeout=60)
    refused = [t for t in driver.box_texts() if NOT_PUBLISHERS in t and "main2.dat" in t]
    # An ordinary window, and why, instead of a skin no image decoder should parse.
    assert main.layered is not altered
    assert bool(refused) is altered
    driver.post(main.hwnd, WM_CLOSE)
    assert driver.wait_exit(15) == 0


@pytest.mark.parametrize("key", ["missing", "rsa", "not a key"])
def test_the_publisher_refuses_a_key_it_cannot_sign_with(tmp_path, key):
    kvl.require(publish.program(), "the publisher (build/host)")
    kvl.require(SIGNED_STAGE / "KVL.exe", "the key-built programs (build/stage-signed)")
    prefix = publish.launcher_prefix(SIGNED_STAGE, tmp_path / "prefix")
    build = tmp_path / "build"
    sample_game.write_build(build, 1)
    path = tmp_path / "key.pem"
    if key == "rsa":
        subprocess.run(["openssl", "genrsa", "-out", str(path), "2048"], check=True, capture_output=True)
    elif key == "not a key":
        path.write_text("-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n")
    tree = tmp_path / "server"
    tree.mkdir()
    result = publish.run(tree, build, 1, prefix, "--publisher-key", str(path), check=False)
    assert result.returncode == 1
    assert "publisher key" in result.stderr and str(path) in result.stderr
    assert "The published tree is as it was." in result.stderr
    # Refused before anything was staged.
    assert list(tree.iterdir()) == []


# --- rollback and freeze: statements the folder must not take ------------------------------

OLDER = "offered older data"
EXPIRED_PLAYABLE = "Patch information expired; the installed game can start."
OLDER_STATUS = "The server offered older data. Press File Check to retry."
DAY = 86400


@pytest.fixture(scope="module")
def later_trees(trees, tmp_path_factory) -> dict[str, Path]:
    """Document roots for the rollback table: "v2 other" (versions 1 and 2, version 2 with
    other bytes than trees.v2's), "v3" (versions 1, 2 and 3)."""
    top = tmp_path_factory.mktemp("later")
    made = {"v2 other": top / "v2other", "v3": top / "v3"}
    for name, versions in (("v2 other", (1, 2)), ("v3", (1, 2, 3))):
        root = made[name]
        root.mkdir()
        for version in versions:
            build = top / f"{name}-build{version}"
            extra = {"data/other.txt": b"other bytes\r\n"} if name == "v2 other" and version == 2 else None
            sample_game.write_build(build, version, extra)
            publish.run(root, build, version, trees.prefix, "--publisher-key", str(KEYS / "publisher.pem"),
                        "--delta-versions", "0")
    return made


def resign_statement(root: Path, key: Path = KEYS / "publisher.pem", expires: Optional[float] = None,
                     version: Optional[int] = None) -> None:
    """The tree's statement again, with another expiry or version, signed with `key`."""
    path = info(root) / "Release.dat"
    text = path.read_text()
    manifest_hex, manifest_size = next(l for l in text.splitlines() if l.startswith("manifest ")).split()[1:]
    manifest = (root / BASE / signtree.object_name(manifest_hex, "Patchinfo/Manifest.dat")).read_bytes()
    assert len(manifest) == int(manifest_size)
    number = version or int(next(l for l in text.splitlines() if l.startswith("version ")).split()[1])
    path.write_bytes(signtree.release_statement(manifest, number, expires or time.time() + 30 * DAY, key))


def edit_version_after_signing(root: Path) -> None:
    path = info(root) / "Release.dat"
    path.write_bytes(path.read_bytes().replace(b"version 3\n", b"version 9\n"))


@dataclass
class Replay:
    name: str
    served: str                           # trees.v1, trees.v2, or a later_trees name
    change: Optional[Callable[[Path], None]]
    status: Optional[str]                 # where the launcher stops; None: the bootstrap refuses
    message: str                          # in a box the player saw
    playable: bool = False                # Start stays on


REPLAYS = [
    Replay("a lower version", "v1", None, OLDER_STATUS, OLDER),
    Replay("the same version, other bytes", "v2 other", None, OLDER_STATUS, "other data for version 2"),
    Replay("an expired statement", "v3", lambda root: resign_statement(root, expires=time.time() - 2 * DAY),
           EXPIRED_PLAYABLE, "expired on", playable=True),
    Replay("expired within a day of clock skew", "v3", lambda root: resign_statement(root, expires=time.time() - DAY / 2),
           COMPLETE, ""),
    Replay("a version edited after signing", "v3", edit_version_after_signing, None, NOT_PUBLISHERS),
]


@pytest.fixture
def installed_v2(driver, registry, trees, installed_v1, patch_nginx, tmp_path) -> Callable[[Path], None]:
    """copy(folder): an installation of version 1 patched to version 2 by the signed road."""
    def copy(folder: Path) -> None:
        installed_v1(folder)
        server_root = tmp_path / "v2root"
        serve(server_root, trees.v2)
        server = patch_nginx(server_root)
        road(driver, registry, folder, COMPLETE)
        server.stop()
    return copy


def served_root(trees: Trees, later: dict[str, Path], name: str) -> Path:
    return {"v1": trees.v1, "v2": trees.v2}.get(name) or later[name]


@pytest.mark.parametrize("replay", REPLAYS, ids=[r.name for r in REPLAYS])
def test_a_statement_the_folder_must_not_take_changes_nothing(driver, registry, trees, later_trees, installed_v2,
                                                             patch_nginx, tmp_path, replay):
    folder = tmp_path / "game"
    installed_v2(folder)
    before = folder_state(folder)
    floor = (folder / "KVLHighest.dat").read_bytes()
    assert b"version 2\n" in floor
    server_root = tmp_path / "root"
    serve(server_root, served_root(trees, later_trees, replay.served))
    if replay.change:
        replay.change(server_root)
    patch_nginx(server_root)
    seen = len(driver.box_texts())

    road(driver, registry, folder, replay.status, start_on=replay.playable)
    texts = driver.box_texts()[seen:]
    if replay.status == COMPLETE:
        assert texts == []
        assert_equal_to_published(folder, server_root, 3)
        return
    assert any(replay.message in t for t in texts), texts
    assert folder_state(folder) == before
    assert (folder / "KVLHighest.dat").read_bytes() == floor


def test_an_old_statement_replayed_after_an_interrupted_update_is_refused(driver, registry, trees, later_trees,
                                                                         installed_v2, patch_nginx, tmp_path):
    folder = tmp_path / "game"
    installed_v2(folder)
    # Version 3's pass stops: an archive it names is not on the server. The folder has
    # accepted version 3 by then.
    server_root = tmp_path / "root"
    serve(server_root, later_trees["v3"])
    object_of(server_root, "Client/readme.txt.zip").unlink()
    server = patch_nginx(server_root)
    road(driver, registry, folder, INCOMPLETE)
    assert any("does not have" in t and "readme.txt.zip" in t for t in driver.box_texts())
    assert b"version 3\n" in (folder / "KVLHighest.dat").read_bytes()
    server.stop()

    # Version 2's statement, validly signed, replayed: refused, nothing changes.
    before = folder_state(folder)
    serve(server_root, trees.v2)
    server = patch_nginx(server_root)
    road(driver, registry, folder, OLDER_STATUS)
    assert any(OLDER in t for t in driver.box_texts())
    assert folder_state(folder) == before
    server.stop()

    serve(server_root, later_trees["v3"])
    patch_nginx(server_root)
    road(driver, registry, folder, COMPLETE)
    assert_equal_to_published(folder, later_trees["v3"], 3)
