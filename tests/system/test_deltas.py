"""Deltas on the signed road (build/stage-signed against trees the publisher signed): a
game file that changed a little between versions 1 and 2 reaches an installation of
version 1 as the delta the publisher made from version 1's content, when the player holds
exactly that content. Whatever else the player holds or the server gives (another local
content, a damaged delta, a delta that makes another file, no delta at all) the archive is
fetched instead without a word, and the folder ends equal to version 2. A launcher killed
while it applies the delta leaves nothing that its next start does not mend.
"""
from __future__ import annotations

import hashlib
import random
import shutil
import subprocess
import time
from dataclasses import dataclass
from pathlib import Path
from typing import Callable, Optional

import pytest

import kvl
from kvl import PANEL_STATUS
from test_signed_tree import (BASE, COMPLETE, DAY, INSTALLATION, KEYS, SIGNED_STAGE, info, installer, object_of, road,
                              serve)

import publish  # noqa: E402  (on the path through test_signed_tree)
import sample_game  # noqa: E402
import signtree  # noqa: E402

PACK = "data/pack.dat"
PACK_NAME = "Client/" + PACK
# Large enough that applying its delta takes a while under Wine (the kill lands inside).
PACK_SIZE = 24_000_000
WORKING = (".kvldiff", ".kvldelta", ".kvlzip", ".kvlpart", ".kvlunzip")


@pytest.fixture
def driver_env(unix_locales):
    # The sample game has a Korean file name.
    return {"LC_ALL": "ko_KR.UTF-8", "LOCPATH": str(unix_locales), "TZ": "KST-9"}


def pack(version: int) -> bytes:
    """The pack of `version`: version 2 has a few records (1 % of it) rewritten."""
    data = bytearray(random.Random(29).randbytes(PACK_SIZE))
    if version >= 2:
        rng = random.Random(version)
        for n in range(4):
            at = (n * 2 + 1) * PACK_SIZE // 8
            data[at:at + PACK_SIZE // 400] = rng.randbytes(PACK_SIZE // 400)
    return bytes(data)


@dataclass
class DeltaTrees:
    prefix: Path
    builds: dict[int, Path]
    v1: Path   # a document root with version 1
    v2: Path   # the same root after version 2


@pytest.fixture(scope="module")
def delta_trees(tmp_path_factory) -> DeltaTrees:
    kvl.require(SIGNED_STAGE / "KVL.exe", "the key-built programs (build/stage-signed)")
    kvl.require(publish.program(), "the publisher (build/host)")
    top = tmp_path_factory.mktemp("deltas")
    prefix = publish.launcher_prefix(SIGNED_STAGE, top / "prefix")
    builds = {v: sample_game.write_build(top / f"build{v}", v, {PACK: pack(v)}) for v in (1, 2)}
    key = ("--publisher-key", str(KEYS / "publisher.pem"))
    v2 = top / "v2"
    publish.run(v2, builds[1], 1, prefix, *key)
    shutil.copytree(v2, top / "v1")
    publish.run(v2, builds[2], 2, prefix, *key)
    return DeltaTrees(prefix, builds, top / "v1", v2)


def listed_manifest(base: Path) -> str:
    statement = (base / "Patchinfo" / "Release.dat").read_text()
    return next(l for l in statement.splitlines() if l.startswith("manifest ")).split()[1]


def delta_of_pack(root: Path) -> str:
    """The name (and object) of the pack's delta from version 1 to version 2."""
    listed = signtree.listed(root / BASE)
    to = listed[PACK_NAME]
    name = f"Objects/{to[:2]}/{hashlib.sha256(pack(1)).hexdigest()}-{to}.zst"
    assert name in listed, sorted(n for n in listed if n.endswith(".zst"))
    return name


def relist(root: Path, name: str, data: bytes) -> None:
    """Puts `data` at the object `name` and lists it there in a manifest signed anew."""
    base = root / BASE
    (base / name).write_bytes(data)
    manifest_path = base / signtree.object_name(listed_manifest(base), "Patchinfo/Manifest.dat")
    lines = manifest_path.read_bytes().split(b"\n")
    at = next(i for i, l in enumerate(lines) if l.endswith(b" " + name.encode()))
    lines[at] = signtree.line(name, data).rstrip("\n").encode()
    manifest = b"\n".join(lines)
    target = base / signtree.object_name(hashlib.sha256(manifest).hexdigest(), "Patchinfo/Manifest.dat")
    target.parent.mkdir(parents=True, exist_ok=True)
    target.write_bytes(manifest)
    (info(root) / "Manifest.dat").write_bytes(manifest)
    (info(root) / "Manifest.sig").write_text(signtree.sign_file(info(root) / "Manifest.dat", KEYS / "publisher.pem"))
    key = KEYS / "publisher.pem"
    (info(root) / "Release.dat").write_bytes(signtree.release_statement(manifest, 2, time.time() + 30 * DAY, key))


def damage_delta(root: Path, work: Path) -> None:
    path = root / BASE / delta_of_pack(root)
    data = bytearray(path.read_bytes())
    data[len(data) // 2] ^= 0x01
    path.write_bytes(bytes(data))


def remove_delta(root: Path, work: Path) -> None:
    (root / BASE / delta_of_pack(root)).unlink()


def list_a_delta_to_another_file(root: Path, work: Path) -> None:
    """A sound delta from version 1's pack, listed as it is, that makes a file of the new
    pack's size with one byte else."""
    other = bytearray(pack(2))
    other[PACK_SIZE // 3] ^= 0x01
    (work / "old").write_bytes(pack(1))
    (work / "other").write_bytes(bytes(other))
    subprocess.run(["zstd", "-q", "-f", "-3", "--long=27", "--patch-from", str(work / "old"), str(work / "other"),
                    "-o", str(work / "other.zst")], check=True)
    relist(root, delta_of_pack(root), (work / "other.zst").read_bytes())


def change_local_pack(folder: Path) -> None:
    path = folder / PACK
    data = bytearray(path.read_bytes())
    data[7] ^= 0x01
    path.write_bytes(bytes(data))


@dataclass
class Case:
    name: str
    change_tree: Optional[Callable[[Path, Path], None]]
    change_local: Optional[Callable[[Path], None]]
    delta_asked: bool
    archive_asked: bool


CASES = [
    Case("delta used", None, None, True, False),
    Case("local file not the from-version", None, change_local_pack, False, True),
    Case("delta damaged", damage_delta, None, True, True),
    Case("result not matching", list_a_delta_to_another_file, None, True, True),
    Case("delta missing", remove_delta, None, True, True),
]


_installed: dict[str, Path] = {}


@pytest.fixture
def installed_v1(driver, registry, delta_trees, patch_nginx, tmp_path_factory, tmp_path) -> Callable[[Path], None]:
    """copy(folder): an installation of version 1, patched once from KVL.exe alone."""
    def first_pack(made: Path) -> None:
        assert (made / PACK).read_bytes() == pack(1)
    return installer(_installed, delta_trees.v1, first_pack, driver, registry, patch_nginx, tmp_path_factory,
                     tmp_path)


def asked(server) -> list[str]:
    return [r["request"].split()[1].split("?")[0] for r in server.requests()]


def assert_version_2(folder: Path, trees: DeltaTrees) -> None:
    build = trees.builds[2]
    for path in (p for p in build.rglob("*") if p.is_file()):
        assert (folder / path.relative_to(build)).read_bytes() == path.read_bytes(), path.relative_to(build)
    assert [p.name for p in folder.rglob("*") if p.name.endswith(WORKING)] == []


@pytest.mark.parametrize("case", CASES, ids=[c.name for c in CASES])
def test_a_delta_is_used_only_when_it_makes_the_published_file(case, driver, registry, delta_trees, installed_v1,
                                                               patch_nginx, tmp_path):
    folder = tmp_path / "game"
    installed_v1(folder)
    if case.change_local:
        case.change_local(folder)
    server_root = tmp_path / "root"
    serve(server_root, delta_trees.v2)
    delta = "/" + BASE + "/" + delta_of_pack(server_root)
    archive = "/" + object_of(server_root, PACK_NAME + ".zip").relative_to(server_root).as_posix()
    if case.change_tree:
        work = tmp_path / "work"
        work.mkdir()
        case.change_tree(server_root, work)
    server = patch_nginx(server_root)

    road(driver, registry, folder, COMPLETE)
    assert_version_2(folder, delta_trees)
    assert (delta in asked(server)) is case.delta_asked
    assert (archive in asked(server)) is case.archive_asked
    # No message: the fallback is the archive, quietly.
    assert driver.box_texts() == []

    # The file patched is current by its listed size and time: the next start fetches nothing.
    before = len(server.requests())
    road(driver, registry, folder, "Start Game", start_on=True)
    assert [a for a in asked(server)[before:] if a.endswith((".zip", ".zst"))] == []


def test_a_launcher_killed_while_it_applies_a_delta_leaves_nothing_for_good(driver, registry, delta_trees,
                                                                           installed_v1, patch_nginx, tmp_path):
    folder = tmp_path / "game"
    installed_v1(folder)
    server_root = tmp_path / "root"
    serve(server_root, delta_trees.v2)
    patch_nginx(server_root)
    registry.set(INSTALLATION, kvl.winpath(folder))
    staged = folder / (PACK + ".kvldelta")

    bootstrap = driver.start(folder / "KVL.exe", cwd=folder)
    assert driver.wait_exit(timeout=90, pid=bootstrap) == 0
    panel = kvl.launcher_panel(driver)
    # Killed the moment the delta's new contents begin beside the pack.
    deadline = time.monotonic() + 180
    next_look = 0.0
    while not staged.exists():
        now = time.monotonic()
        assert now < deadline, "the delta's result never appeared"
        if now >= next_look:
            assert driver.text(panel.hwnd, PANEL_STATUS).text != COMPLETE, "the delta was applied before it was seen"
            next_look = now + 0.5
        time.sleep(0.001)
    driver.kill()
    kvl.wait_until(lambda: not any(p.alive for p in driver.processes()), 10, "the kill")
    # The pack is version 1's or version 2's, never anything between.
    assert (folder / PACK).read_bytes() in (pack(1), pack(2))

    road(driver, registry, folder, COMPLETE)
    assert_version_2(folder, delta_trees)
