"""The support log on the real launcher: KVL.log in the game folder holds the run's
requests with their status and bytes, its refusal boxes' texts and the end state; each
start keeps the five logs before it as KVL.1.log ... KVL.5.log, the oldest dropped."""

import re

import kvl
from kvl import WM_CLOSE
from test_apply_and_start import (INCOMPLETE, NO_DOWNLOAD, PUBLISHED, archive_target, installed_before, start,
                                  wait_status)

import patchtree

OLD = b"the installed content\r\n"
NEW = b"the published content\r\n" * 40


@kvl.one_at_a_time
def test_a_run_logs_its_requests_and_boxes_and_keeps_five_earlier_logs(driver, launcher, game_dir, tmp_path,
                                                                       patch_faults):
    tree = patchtree.PatchTree(tmp_path / "server")
    kept = tree.add("data\\kept.txt", NEW)
    missing = tree.add("data\\missing.txt", NEW)
    tree.publish(version=PUBLISHED)
    kvl.serve_tree(patch_faults, tree.root)
    patch_faults.route(archive_target(missing), status=404, body=b"not here")
    installed_before(game_dir, {kept.local_path: OLD, missing.local_path: OLD})
    earlier = {name: f"log of start {n}\r\n".encode() for n, name in
               enumerate(["KVL.log"] + [f"KVL.{n}.log" for n in range(1, 6)])}
    for name, data in earlier.items():
        (game_dir / name).write_bytes(data)

    _, main, panel = start(driver, launcher)
    assert [b.text for b in driver.wait_boxes(1, 60)] == [NO_DOWNLOAD]
    wait_status(driver, panel, INCOMPLETE)
    driver.post(main.hwnd, WM_CLOSE)
    driver.wait_exit(15)

    # The five before it, each moved one place on; the oldest is gone.
    assert [(game_dir / f"KVL.{n}.log").read_bytes() for n in range(1, 6)] == \
        [earlier[name] for name in ["KVL.log"] + [f"KVL.{n}.log" for n in range(1, 5)]]
    assert not list(game_dir.path.glob("KVL.6.log"))

    log = (game_dir / "KVL.log").read_text("latin-1")
    lines = log.splitlines()
    assert all(re.match(r"\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} ", line) for line in lines), log
    assert "ZervaKVL started" in lines[0]

    def request(target):
        return next((line for line in lines if "GET " in line and target in line), None)

    for target, status, size in [(archive_target(kept), 200, len(kept.zip_bytes)),
                                 (archive_target(missing), 404, None)]:
        line = request(target)
        assert line, (target, log)
        assert f": {status}, " in line
        assert re.search(r", \d+ ms, ", line)
        if size is not None:
            assert f", {size} bytes, " in line and line.endswith("stored")
        else:
            assert line.endswith("failed")
    assert any(line.endswith("message box: " + NO_DOWNLOAD) for line in lines), log
    assert any("cycle ended: not ready, File Check offered" in line for line in lines), log
    assert "ended, exit code 0" in lines[-1]
