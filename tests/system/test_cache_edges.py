"""Patch day through caches: two nginx caching proxies (tools/servers/cache_edges.py) in
front of the origin on the programs' patch address stand for a CDN's edges, the keyless
launcher under Wine on trees written by the publisher.

- Twenty players install at once through the two edges: each ends equal to the published
  version, and the origin serves each object at most once per edge. Objects are asked for
  as caches may answer them (no Pragma), the release statement as the origin must.
- A publish while players are mid-pass, with one edge that keeps serving the old release
  statement: no player ends with two versions mixed or ready on a failure, and each next
  start, once the edges have let the old statement go, ends equal to the new version.
"""
from __future__ import annotations

import collections
import shutil
import sys
import time
from pathlib import Path

import pytest

import kvl
from kvl import PANEL_START, PANEL_STATUS, WM_CLOSE

sys.path.insert(0, str(kvl.ROOT / "tools"))
sys.path.insert(0, str(kvl.ROOT / "tools" / "servers"))
import publish  # noqa: E402
import sample_game  # noqa: E402
from cache_edges import CacheEdges  # noqa: E402

BASE = "KVLClientPatch/LIVE1"
COMPLETE = "Download Complete!"
INSTALLATION = "HKCU\\SOFTWARE\\Tandro\\KVL"
OWN = {"ZervaKVL.bin", "imgdecoder.dll", "main2.dat", "KVL.dat", "KVL.exe", "version.dat", "UpdateList.dat"} | kvl.SUPPORT_LOGS


@pytest.fixture
def driver_env(unix_locales):
    # The sample game has a Korean file name.
    return {"LC_ALL": "ko_KR.UTF-8", "LOCPATH": str(unix_locales), "TZ": "KST-9"}


def game_files(folder: Path) -> dict[str, bytes]:
    return {p.relative_to(folder).as_posix(): p.read_bytes() for p in folder.rglob("*")
            if p.is_file() and p.name not in OWN and p.parts[len(folder.parts)] != "cfg"}


def published(version: int) -> dict[str, bytes]:
    return {path: data for path, (data, _) in sample_game.files(version).items()}


def players(prefix: Path, top: Path, count: int) -> list[Path]:
    folders = []
    for n in range(count):
        folder = top / f"player{n:02}"
        folder.mkdir(parents=True)
        kvl.install_launcher(prefix, folder)
        folders.append(folder)
    return folders


def panel_of(driver, pid: int):
    def found():
        mains = [w.hwnd for w in driver.windows() if w.pid == pid and w.visible and not w.owner and not w.box]
        return next((w for w in driver.windows() if w.owner in mains and w.visible and not w.box), None)
    return kvl.wait_until(found, 180, f"the panel of launcher {pid}")


def run_players(driver, folders: list[Path], done, timeout: float = 300) -> dict[Path, tuple[str, bool]]:
    """Starts the launcher in every folder at once; waits until each status satisfies
    `done`; returns each folder's last status and whether Start was on; closes them."""
    pids = {folder: driver.start(folder / "ZervaKVL.bin", command_line="ZervaKVL.bin", cwd=folder)
            for folder in folders}
    panels = {folder: panel_of(driver, pid) for folder, pid in pids.items()}
    ended = {}
    for folder, panel in panels.items():
        status = driver.wait_text(panel.hwnd, PANEL_STATUS, done, timeout)
        ended[folder] = (status, driver.text(panel.hwnd, PANEL_START).enabled)
        driver.post(panel.owner, WM_CLOSE)
    for pid in pids.values():
        driver.wait_exit(30, pid=pid)
    return ended


def object_paths(requests) -> list[str]:
    return [r["request"].split(" ")[1].split("?")[0] for r in requests if "/Objects/" in r["request"]]


@pytest.fixture
def published_v1(stage, tmp_path):
    kvl.require(publish.program(), "the publisher (build/host)")
    prefix = publish.launcher_prefix(stage, tmp_path / "prefix")
    root = tmp_path / "server"
    root.mkdir()
    build = tmp_path / "build"
    sample_game.write_build(build, 1)
    publish.run(root, build, 1, prefix)
    return prefix, root, build


@pytest.fixture
def cache_edges(tmp_path):
    """cache_edges(root, **options) starts the front, the edges and the origin on the
    programs' patch address; they stop when the test ends."""
    running = []

    def start(root, **options):
        cdn = CacheEdges(root, port=kvl.patch_port(), workdir=tmp_path / f"cdn{len(running)}", **options)
        cdn.start()
        running.append(cdn)
        return cdn
    yield start
    for cdn in reversed(running):
        cdn.stop()


def test_twenty_players_through_two_edges_cost_the_origin_each_object_once_per_edge(
        driver, registry, published_v1, cache_edges, tmp_path):
    prefix, root, _ = published_v1
    cdn = cache_edges(root)
    # Stale files are removed in the installation's folder, which is none of these.
    registry.set(INSTALLATION, kvl.winpath(tmp_path))
    folders = players(prefix, tmp_path / "players", 20)

    ended = run_players(driver, folders, COMPLETE)
    assert driver.box_texts() == []
    for folder in folders:
        assert ended[folder] == (COMPLETE, True)
        assert game_files(folder) == published(1), folder.name

    origin = cdn.wait_requests(1)
    per_object = collections.Counter(object_paths(origin))
    objects = {p.relative_to(root).as_posix() for p in (root / BASE / "Objects").rglob("*") if p.is_file()}
    # Every archive and information file a new player reads came as an object, and the
    # origin gave each one to each edge at most once.
    assert len(per_object) >= len(published(1)) + 4
    assert {path.lstrip("/") for path in per_object} <= objects
    assert max(per_object.values()) <= 2, per_object.most_common(3)
    # Nothing of the game came from its fixed address.
    assert [r for r in origin if "/Client/" in r["request"]] == []
    edge_log = cdn.edge_requests(0) + cdn.edge_requests(1)
    asked_objects = [r for r in edge_log if "/Objects/" in r["request"]]
    assert len(asked_objects) >= 20 * len(published(1))
    assert {r["pragma"] for r in asked_objects} == {"-"}
    statements = [r for r in edge_log if "/Release.dat" in r["request"]]
    assert len(statements) >= 20 and {r["pragma"] for r in statements} == {"no-cache"}


def test_a_publish_mid_pass_and_a_stale_edge_never_mix_two_versions(driver, registry, published_v1, cache_edges,
                                                                   tmp_path):
    prefix, root, build = published_v1
    stale_seconds = 25
    # Edge 0 keeps the statement it has for stale_seconds whatever the origin says; every
    # answer trickles, so that the players are mid-pass when version 2 comes out.
    cdn = cache_edges(root, stale_edges={0}, stale_seconds=stale_seconds, entry_seconds=5, rate=400_000)
    registry.set(INSTALLATION, kvl.winpath(tmp_path))
    folders = players(prefix, tmp_path / "players", 6)

    pids = {folder: driver.start(folder / "ZervaKVL.bin", command_line="ZervaKVL.bin", cwd=folder)
            for folder in folders}
    panels = {folder: panel_of(driver, pid) for folder, pid in pids.items()}
    kvl.wait_until(lambda: any(".zip " in r["request"] for r in cdn.requests()), 120, "a pass under way")
    sample_game.write_build(build, 2)
    publish.run(root, build, 2, prefix)
    published_at = time.monotonic()

    for folder, panel in panels.items():
        status = driver.wait_text(panel.hwnd, PANEL_STATUS, lambda t: t == COMPLETE or "File Check" in t, 300)
        ready = driver.text(panel.hwnd, PANEL_START).enabled
        # The version it started with, whole, or not ready.
        files = game_files(folder)
        if status == COMPLETE:
            assert ready and files in (published(1), published(2)), folder.name
        else:
            assert not ready, folder.name
        driver.post(panel.owner, WM_CLOSE)
    for pid in pids.values():
        driver.wait_exit(30, pid=pid)

    # Once no edge holds the old statement, every next start ends on version 2; one at a
    # time, for the installation's key names the folder whose removed files go.
    time.sleep(max(0.0, stale_seconds + 1 - (time.monotonic() - published_at)))
    for folder in folders:
        registry.set(INSTALLATION, kvl.winpath(folder))
        ended = run_players(driver, [folder], lambda t: t == COMPLETE or t == "Start Game" or "File Check" in t)
        # Ready either way: a player whose first pass already took version 2 (a slow
        # machine starts it after the publish) has nothing left to fetch.
        assert ended[folder] in ((COMPLETE, True), ("Start Game", True)), (folder.name, ended[folder])
        assert game_files(folder) == published(2), folder.name
