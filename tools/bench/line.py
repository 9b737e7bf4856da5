"""The benchmark's figure of a real line: the download-and-apply pass behind a delaying TCP
proxy (tools/servers/delay_proxy.py) between the programs and nginx, so that every request
pays a round trip, optionally with a bandwidth cap (tbf on the loopback device; the bench
runs in a network namespace of its own). tools/bench --only line.

Rows, side by side in one run at each round-trip time: the launcher with 4 archives in
flight against the same launcher with one (KVL_DOWNLOADS_IN_FLIGHT=1), against a bare
serial WinINet loop (bare_pass, 64 KB reads, one kept connection), curl fetching every
archive on one kept connection, curl with 4 transfers in parallel, and the floor (bytes
over the bandwidth, plus one round trip per file over the transfers in flight); and the
launcher with one in flight against the serial references. curl only fetches; the
launcher and bare_pass also unpack.

And the figure of a continued archive (--only resume): one archive of 200 MB whose first
answer is reset at 90 %, served by the fault server; the launcher's pass against the same
pass uncut, and the bytes the request for the rest asked for (the server's log).
"""
from __future__ import annotations

import random
import subprocess
import sys
import zipfile
import time
from pathlib import Path

from delay_proxy import DelayProxy
from fault_server import FaultServer
from nginx import Nginx, free_port
from patchtree import BASE, PatchTree, archive, dos_stamp
from . import gametree
from .figures import COMPLETE, READY, Bench, Row, _check_copies
from .rig import install_launcher, kvl

IN_FLIGHT = 4


def cap_bandwidth(mbit: float | None) -> None:
    """tbf on lo (None: taken off again). Every byte crosses lo twice (into the proxy and
    out of it), so the qdisc gets twice the line's rate. Run the bench in a network
    namespace of its own (./kvl bench inside unshare -n): the cap is that namespace's."""
    if mbit:
        subprocess.run(["tc", "qdisc", "add", "dev", "lo", "root", "tbf", "rate", f"{2 * mbit}mbit",
                        "burst", "64kbit", "latency", "400ms"], check=True)
    else:
        subprocess.run(["tc", "qdisc", "del", "dev", "lo", "root"], capture_output=True)


def _curl(tree, host: str, folder: Path, parallel: int) -> float:
    """curl fetching every archive into `folder` on kept connections; seconds taken."""
    config = folder.parent / f"curl-{parallel}.cfg"
    lines = []
    for i, item in enumerate(tree.files):
        url = f"http://{host}/{BASE}/{item.server_path.replace(chr(92), '/')}.zip"
        lines += [f'url = "{url}"', f'output = "{folder}/{i}.zip"']
    config.write_text("\n".join(lines) + "\n")
    args = ["curl", "-sf", "-K", str(config)]
    if parallel > 1:
        args += ["-Z", "--parallel-max", str(parallel)]
    start = time.monotonic()
    if subprocess.run(args).returncode != 0:
        sys.exit("bench: curl failed over the line")
    return time.monotonic() - start


def line_startup(bench: Bench, rtt_ms: float) -> float:
    """The launcher's start-up over the line: from its start to ready on an empty published
    list behind the same proxy, the fastest of two rounds. Its information files pay their
    round trips there too, one after another, before any archive is asked for; the pass's
    figure leaves them out, as the loopback figures leave out the start-up on loopback."""
    root = bench.folder("tree-line-empty")
    PatchTree(root).publish(version=gametree.VERSION)
    best = float("inf")
    with Nginx(root, port=free_port(), workdir=bench.folder("nginx-line-empty")) as web, \
            DelayProxy(kvl.patch_port(), web.port, rtt_ms / 1000):
        for _ in range(2):
            game = bench.folder("game-line-empty")
            install_launcher(game)
            best = min(best, bench.rig.run(game, (READY,)).seconds)
    return best


def line_pass(bench: Bench, n: int, rtt_ms: float, mbit: float | None = None) -> list[Row]:
    root = bench.folder(f"tree-line-{n}")
    tree = gametree.game_tree(root, n)
    manifest = gametree.pass_manifest(bench.work / f"line-{n}.txt", tree)
    size = sum(len(i.zip_bytes) for i in tree.files)
    bare = bench.program("tools/bench/bare/bare_pass.exe")
    if mbit:
        cap_bandwidth(mbit)
    try:
        startup = line_startup(bench, rtt_ms)
        with Nginx(root, port=free_port(), workdir=bench.folder("nginx-line")) as web, \
                DelayProxy(kvl.patch_port(), web.port, rtt_ms / 1000) as line:
            launcher = {}
            for count in (1, IN_FLIGHT):
                bench.rig.use_env({"KVL_DOWNLOADS_IN_FLIGHT": str(count)})
                game = bench.folder(f"game-line-{count}")
                install_launcher(game)
                launcher[count] = max(bench.rig.run(game, (COMPLETE,)).seconds - startup, 1e-3)
                _check_copies(tree, game, "the launcher")
            bench.rig.use_env({})
            bare_game = bench.folder("game-line-bare")
            printed = bench.wine(bare, [line.host, f"{BASE}/", kvl.winpath(manifest), "65536"], bare_game)
            bare_s = float(printed["seconds"])
            curl_1 = _curl(tree, line.host, bench.folder("curl-line-1"), 1)
            curl_4 = _curl(tree, line.host, bench.folder("curl-line-4"), IN_FLIGHT)
    finally:
        if mbit:
            cap_bandwidth(None)
    wire = size * 8 / (mbit * 1e6) if mbit else 0.0
    floor_1 = wire + n * rtt_ms / 1000
    floor_4 = wire + n * rtt_ms / 1000 / IN_FLIGHT
    line_text = f"{rtt_ms:.0f} ms" + (f", {mbit:g} Mbit/s" if mbit else "")
    note = f"{line_text}; {size / 1e6:.0f} MB; start-up over the line ({startup:.2f} s) taken off"
    serial = launcher[1]
    parallel = launcher[IN_FLIGHT]
    label = f"pass over {line_text}"
    many = f"{label}, {IN_FLIGHT} in flight"
    one = f"{label}, 1 in flight"
    return [
        Row(f"{many} vs 1 in flight", n, parallel, serial, serial / parallel, note + ", target at least 4"),
        Row(f"{many} vs curl {IN_FLIGHT} in parallel", n, parallel, curl_4, curl_4 / parallel,
            note + ", curl only fetches; target at least 0.77"),
        Row(f"{many} vs floor, {IN_FLIGHT} in flight", n, parallel, floor_4, floor_4 / parallel, note),
        Row(f"{one} vs bare serial WinINet", n, serial, bare_s, bare_s / serial, note),
        Row(f"{one} vs curl serial", n, serial, curl_1, curl_1 / serial, note + ", curl only fetches"),
        Row(f"{one} vs floor, 1 in flight", n, serial, floor_1, floor_1 / serial, note),
    ]


RESUME_MB = 200


def resume_pass(bench: Bench, megabytes: int = RESUME_MB) -> list[Row]:
    root = bench.folder("tree-resume")
    tree = PatchTree(root)
    data = random.Random(5).randbytes(megabytes * 1024 * 1024)
    fields, _ = dos_stamp(tree.when)
    item = tree.add("big\\pack.dat", data, zip_bytes=archive("pack.dat", data, fields, method=zipfile.ZIP_STORED))
    tree.publish(version=gametree.VERSION)
    startup = bench.startup()
    target = f"/{BASE}/{item.server_path.replace(chr(92), '/')}.zip"
    size = len(item.zip_bytes)
    cut_at = size * 9 // 10
    seconds = {}
    with FaultServer(port=kvl.patch_port()) as server:
        kvl.serve_tree(server, root)
        for how in ("uncut", "cut"):
            fault = dict(fault="reset", reset_after=cut_at) if how == "cut" else {}
            server.route(target, body=item.zip_bytes, etag='"v1"', ranges="honour", **fault)
            game = bench.folder(f"game-resume-{how}")
            install_launcher(game)
            seconds[how] = max(bench.rig.run(game, (COMPLETE,)).seconds - startup, 1e-3)
            _check_copies(tree, game, "the launcher")
        asked = [r.header("Range") or "" for r in server.requests_for(target)][1:]
    if len(asked) != 2 or not asked[1].startswith("bytes="):
        sys.exit(f"bench: the cut archive was not continued: {asked}")
    again = size - int(asked[1][len("bytes="):-1])
    rest = size - cut_at
    note = (f"{size / 1e6:.0f} MB cut at 90 %: the second request fetched {again / 1e6:.2f} MB, the rest "
            f"{rest / 1e6:.2f} MB (at most the rest + 64 KB: {'yes' if again <= rest + 65536 else 'NO'})")
    return [Row("pass of a cut and continued archive vs uncut", 1, seconds["cut"], seconds["uncut"],
                seconds["uncut"] / seconds["cut"], note)]
