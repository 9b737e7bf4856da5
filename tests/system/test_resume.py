"""A large archive cut in the middle is continued, not fetched again: after a stall or a
reset within the same pass, after a kill at the next start. The folder ends equal to the
published tree with no working file left, and the server saw one request for the rest."""

import random
import time

import pytest

import kvl
from test_apply_and_start import (COMPLETE, PUBLISHED, archive_target, content, start, wait_status,
                                  working_files)

import patchtree

STALL_MS = 1500
SIZE = 3 * 1024 * 1024
CUT_AT = SIZE * 6 // 10
ETAG = '"resume-v1"'
JOURNAL = ("kvlwork.dat", "kvlresume.dat")


@pytest.fixture
def driver_env():
    return {"KVL_STALL_TIMEOUT_MS": str(STALL_MS)}


def ranges_asked(server, target: str) -> list[str]:
    return [r.header("Range") or "" for r in server.requests_for(target)]


@pytest.mark.parametrize("cut", ["stall", "reset", "kill"])
def test_a_cut_archive_is_continued(driver, launcher, game_dir, tmp_path, patch_faults, cut):
    tree = patchtree.PatchTree(tmp_path / "server")
    # Random bytes do not deflate: the archive is as large as the file.
    item = tree.add("big\\pack.dat", random.Random(31).randbytes(SIZE))
    tree.publish(version=PUBLISHED)
    kvl.serve_tree(patch_faults, tree.root)
    target = archive_target(item)
    served = dict(body=item.zip_bytes, etag=ETAG, ranges="honour")
    first = {"stall": dict(fault="stall", stall_after=CUT_AT),
             "reset": dict(fault="reset", reset_after=CUT_AT),
             "kill": dict(drip=(65536, 0.05))}[cut]
    patch_faults.route(target, **served, **first)

    pid, main, panel = start(driver, launcher)
    if cut == "kill":
        kvl.wait_until(lambda: patch_faults.requests_for(target), 60, "the archive's request")
        time.sleep(1.0)
        driver.kill(pid)
        kvl.wait_until(lambda: not driver.alive(pid), 10, "the kill")
        kept = (game_dir.path / "big" / "pack.dat.kvlzip").stat().st_size
        assert 0 < kept < len(item.zip_bytes)
        patch_faults.route(target, **served)
        _, main, panel = start(driver, launcher)
    wait_status(driver, panel, COMPLETE, timeout=120)
    assert driver.box_texts() == []

    asked = ranges_asked(patch_faults, target)
    assert len(asked) == 2 and asked[0] == "", asked
    assert asked[1].startswith("bytes=") and asked[1].endswith("-"), asked
    resumed_from = int(asked[1][len("bytes="):-1])
    if cut == "stall":
        # Every byte sent before the silence was kept.
        assert resumed_from == CUT_AT
    elif cut == "reset":
        assert 0 < resumed_from <= CUT_AT
    else:
        assert resumed_from == kept
    assert content(game_dir, item.local_path) == item.data
    game_dir.assert_info_from(tree.info)
    assert working_files(game_dir.path) == []
    assert [name for name in JOURNAL if (game_dir.path / name).exists()] == []
