"""The benchmark's figure of the publisher's signature: the download-and-apply pass of a
launcher built with the test publisher key (build/stage-signed), which hashes every
archive and every unpacked file, against the keyless launcher on the same signed tree
(tools/bench --only signed).
"""
from __future__ import annotations

import shutil
import sys
from pathlib import Path

import signtree
from . import TOP, gametree
from .figures import COMPLETE, Bench, Row, _check_copies
from .rig import install_launcher, kvl

SIGNED_STAGE = TOP / "build" / "stage-signed"
KEY = TOP / "build" / "publisher-keys" / "publisher.pem"


def signed_pass(bench: Bench, n: int) -> list[Row]:
    for needed in (SIGNED_STAGE / "ZervaKVL.bin", KEY):
        if not needed.exists():
            sys.exit(f"bench: {needed} is missing; run ./kvl build")
    root = bench.folder(f"tree-signed-{n}")
    tree = gametree.game_tree(root, n)
    # The skin the key-built launcher checks before it decodes it.
    tree.put_info("main2.dat", (SIGNED_STAGE / "main2.dat").read_bytes())
    signtree.sign(root, {item.server_path.replace("\\", "/"): item.data for item in tree.files}, KEY)

    def keyless_game() -> Path:
        game = bench.folder("game-keyless")
        install_launcher(game)
        return game

    def signed_game() -> Path:
        game = bench.folder("game-signed")
        install_launcher(game)
        for name in ("ZervaKVL.bin", "imgdecoder.dll", "main2.dat"):
            shutil.copy2(SIGNED_STAGE / name, game / name)
        # What the bootstrap keeps after it checked the launcher's files.
        shutil.copy2(tree.info / "Manifest.dat", game / "KVLManifest.dat")
        shutil.copy2(tree.info / "Release.dat", game / "KVLRelease.dat")
        return game

    keyless, _ = bench.launcher(root, COMPLETE, keyless_game, "pass, keyless", n, repeat_short=False)
    signed, _ = bench.launcher(root, COMPLETE, signed_game, "pass, signed", n, repeat_short=False)
    _check_copies(tree, bench.work / "game-signed", "the key-built launcher")
    megabytes = sum(len(i.zip_bytes) for i in tree.files) / 1e6
    return [Row("pass without hashing vs with (signed tree)", n, signed, keyless, keyless / signed,
                f"{megabytes:.0f} MB of archives")]
