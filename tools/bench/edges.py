"""What a patch day costs the origin behind caches: a published tree served by the origin
behind two nginx proxy_cache edges (tools/servers/cache_edges.py) on the programs' patch
address, and P new players at once, each asking what a new player's launcher asks of a
tree with a release statement: the statement (as the origin must answer it: Pragma
no-cache), then the manifest object, the information files' objects and every archive's
object (as caches may answer them). The players here are HTTP clients that make exactly
those requests (tests/system/test_cache_edges.py holds the real launcher to the same
pattern); the figure is the origin's requests and bytes per 1,000 players, against what the
players received.

    python3 tools/bench --only edges      # 1,000 players (200 with --quick), the sample game
"""
from __future__ import annotations

import concurrent.futures
import http.client
import re
import time
from pathlib import Path

import publish
import sample_game
import signtree
from cache_edges import CacheEdges
from nginx import free_port

from . import TOP

BASE = "KVLClientPatch/LIVE1"
INFO = ("Patchinfo/Version.dat", "Patchinfo/KVL.dat", "Patchinfo/UpdateList.dat")


def new_player_requests(root: Path) -> list[tuple[str, bool]]:
    """(path, fresh) in the order a new player's launcher asks for them."""
    base = root / BASE
    statement = (base / "Patchinfo" / "Release.dat").read_text()
    digest = re.search(r"^manifest ([0-9a-f]{64}) ", statement, re.M).group(1)
    manifest_object = signtree.object_name(digest, "Patchinfo/Manifest.dat")
    names = list(INFO)
    for line in (base / manifest_object).read_bytes().split(b"\n")[1:]:
        parts = line.split(b" ", 2)
        if len(parts) == 3 and parts[2].endswith(b".zip"):
            names.append(parts[2].decode("utf-8", "surrogateescape"))
    requests = [(f"/{BASE}/Patchinfo/Release.dat", True), (f"/{BASE}/{manifest_object}", False)]
    requests += [(f"/{BASE}/{signtree.listed_object(base, name)}", False) for name in names]
    return requests


def one_player(port: int, requests: list[tuple[str, bool]]) -> int:
    received = 0
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=60)
    for path, fresh in requests:
        quoted = path.encode("utf-8", "surrogateescape").decode("latin-1")
        headers = {"Pragma": "no-cache", "Cache-Control": "no-cache"} if fresh else {}
        connection.request("GET", quoted, headers=headers)
        answer = connection.getresponse()
        body = answer.read()
        if answer.status != 200:
            raise RuntimeError(f"{path}: {answer.status}")
        received += len(body)
    connection.close()
    return received


def measure(root: Path, players: int, work: Path, port: int) -> dict:
    requests = new_player_requests(root)
    with CacheEdges(root, port=port, workdir=work / "cdn") as cdn:
        began = time.monotonic()
        with concurrent.futures.ThreadPoolExecutor(max_workers=64) as pool:
            received = sum(pool.map(lambda _: one_player(port, requests), range(players)))
        took = time.monotonic() - began
        origin = cdn.wait_requests(1)
        time.sleep(0.5)
        origin = cdn.requests()
    origin_bytes = sum(int(r["bytes"]) for r in origin)
    return {"players": players, "requests_per_player": len(requests), "received": received,
            "origin_requests": len(origin), "origin_bytes": origin_bytes, "seconds": took}


def report(m: dict) -> str:
    per = 1000 / m["players"]
    return (f"edges: {m['players']} new players through 2 edges in {m['seconds']:.1f} s; "
            f"per 1,000 players the origin served {m['origin_requests'] * per:.0f} requests and "
            f"{m['origin_bytes'] * per / 1e6:.2f} MB, the players received {m['received'] * per / 1e6:.0f} MB "
            f"({m['requests_per_player'] * 1000} requests)")


def sample_tree(work: Path) -> Path:
    """A document root with version 1 of the sample game, published by the host's publisher."""
    root = work / "server"
    root.mkdir()
    sample_game.write_build(work / "build", 1)
    prefix = publish.launcher_prefix(TOP / "build" / "stage", work / "prefix")
    publish.run(root, work / "build", 1, prefix)
    return root
