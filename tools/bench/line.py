"""The benchmark's figure of a real line: the download-and-apply pass behind a delaying TCP
proxy (tools/servers/delay_proxy.py) between the programs and nginx, so that every request
pays a round trip, optionally with a bandwidth cap (tbf on the loopback device; the bench
runs in a network namespace of its own). tools/bench --only line.

Rows, side by side in one run at each round-trip time: the launcher with one archive in
flight, against a bare serial WinINet loop (bare_pass, 64 KB reads, one kept connection),
curl fetching every archive on one kept connection, curl with 4 transfers in parallel,
and the floor (bytes over the bandwidth, plus one round trip per file over the transfers
in flight). curl only fetches; the launcher and bare_pass also unpack.
"""
from __future__ import annotations

import subprocess
import sys
import time
from pathlib import Path

from delay_proxy import DelayProxy
from nginx import Nginx, free_port
from patchtree import BASE
from . import gametree
from .figures import COMPLETE, Bench, Row, _check_copies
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


def line_pass(bench: Bench, n: int, rtt_ms: float, mbit: float | None = None) -> list[Row]:
    root = bench.folder(f"tree-line-{n}")
    tree = gametree.game_tree(root, n)
    manifest = gametree.pass_manifest(bench.work / f"line-{n}.txt", tree)
    size = sum(len(i.zip_bytes) for i in tree.files)
    bare = bench.program("tools/bench/bare/bare_pass.exe")
    startup = bench.startup()
    if mbit:
        cap_bandwidth(mbit)
    try:
        with Nginx(root, port=free_port(), workdir=bench.folder("nginx-line")) as web, \
                DelayProxy(kvl.patch_port(), web.port, rtt_ms / 1000) as line:
            game = bench.folder("game-line")
            install_launcher(game)
            launcher = max(bench.rig.run(game, (COMPLETE,)).seconds - startup, 1e-3)
            _check_copies(tree, game, "the launcher")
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
    note = f"{line_text}; {size / 1e6:.0f} MB"
    label = f"pass over {line_text}, 1 in flight"
    return [
        Row(f"{label} vs bare serial WinINet", n, launcher, bare_s, bare_s / launcher, note),
        Row(f"{label} vs curl serial", n, launcher, curl_1, curl_1 / launcher, note + ", curl only fetches"),
        Row(f"{label} vs curl {IN_FLIGHT} in parallel", n, launcher, curl_4, curl_4 / launcher,
            note + ", curl only fetches"),
        Row(f"{label} vs floor, 1 in flight", n, launcher, floor_1, floor_1 / launcher, note),
        Row(f"{label} vs floor, {IN_FLIGHT} in flight", n, launcher, floor_4, floor_4 / launcher, note),
    ]
