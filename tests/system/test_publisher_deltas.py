"""The deltas kvlpublish writes (the host build): a changed file gets one from each of its
last K published contents, named by the two contents, listed in the manifest with its own
size and SHA-256, and each makes the new file from the old one with zstd's own tool; a
delta not under half the file's archive is left out; pruning and renewing keep what a kept
release lists.
"""
from __future__ import annotations

import hashlib
import random
import re
import subprocess
import sys
from pathlib import Path

import pytest

import kvl

sys.path.insert(0, str(kvl.ROOT / "tools"))
import publish  # noqa: E402
import signtree  # noqa: E402

BASE = "KVLClientPatch/LIVE1"
PACK = "data/pack.dat"
SIZE = 200_000


@pytest.fixture(scope="module")
def prefix(tmp_path_factory, stage):
    kvl.require(publish.program(), "the publisher (build/host)")
    return publish.launcher_prefix(stage, tmp_path_factory.mktemp("prefix"))


def pack(version: int) -> bytes:
    """Version `version` of the pack: each version rewrites one more record of 2 KB."""
    data = bytearray(random.Random(1).randbytes(SIZE))
    for n in range(1, version):
        data[n * 10_000:n * 10_000 + 2_000] = random.Random(100 + n).randbytes(2_000)
    return bytes(data)


def write_build(build: Path, version: int) -> None:
    (build / "data").mkdir(parents=True, exist_ok=True)
    (build / PACK).write_bytes(pack(version))
    # Wholly new bytes every version: no delta of it is worth fetching.
    (build / "data/noise.dat").write_bytes(random.Random(version).randbytes(50_000))
    (build / "readme.txt").write_bytes(b"the same in every version\r\n" * 20)


def deltas(root: Path) -> dict[tuple[str, str], str]:
    """(from, to) -> the name of every delta the current manifest lists."""
    found = {}
    for name in signtree.listed(root / BASE):
        match = re.fullmatch(r"Objects/([0-9a-f]{2})/([0-9a-f]{64})-([0-9a-f]{64})\.zst", name)
        if match:
            assert match[1] == match[3][:2], name
            found[(match[2], match[3])] = name
    return found


def sha(data: bytes) -> str:
    return hashlib.sha256(data).hexdigest()


def apply_with_zstd(delta: Path, old: bytes, tmp_path: Path) -> bytes:
    (tmp_path / "old").write_bytes(old)
    subprocess.run(["zstd", "-q", "-d", "-f", "--long=31", "--patch-from", str(tmp_path / "old"), str(delta),
                    "-o", str(tmp_path / "new")], check=True)
    return (tmp_path / "new").read_bytes()


def test_a_changed_file_gets_deltas_from_its_last_three_contents(tmp_path, prefix):
    tree = tmp_path / "server"
    build = tmp_path / "build"
    for version in range(1, 6):
        write_build(build, version)
        result = publish.run(tree, build, version, prefix)
    listed = signtree.listed(tree / BASE)
    new = sha(pack(5))
    assert listed["Client/" + PACK] == new
    # From versions 4, 3 and 2 (the default of 3), none from 1, none for the noise.
    assert sorted(deltas(tree)) == sorted((sha(pack(v)), new) for v in (2, 3, 4))
    archive = (tree / BASE / signtree.object_name(listed["Client/" + PACK + ".zip"], "x.zip")).stat().st_size
    for (old, _), name in deltas(tree).items():
        path = tree / BASE / name
        # Listed under its own bytes, so that a launcher checks what arrives.
        assert listed[name] == sha(path.read_bytes())
        assert path.stat().st_size * 2 < archive
        version = next(v for v in range(1, 5) if sha(pack(v)) == old)
        assert apply_with_zstd(path, pack(version), tmp_path) == pack(5)
        assert f"object {BASE}/{name}" in result.stdout
    assert "deltas from earlier versions:                  3," in result.stderr

    # A later tree lists only the deltas to its own content; those of version 5 stay as
    # objects while a kept release names them, and --prune takes them once none does.
    write_build(build, 6)
    publish.run(tree, build, 6, prefix)
    assert sorted(deltas(tree)) == sorted((sha(pack(v)), sha(pack(6))) for v in (3, 4, 5))
    to_5 = [tree / BASE / f"Objects/{new[:2]}/{sha(pack(v))}-{new}.zst" for v in (2, 3, 4)]
    assert all(p.exists() for p in to_5)
    subprocess.run([str(publish.program()), "--tree", str(tree), "--prune", "--keep-versions", "1", "--keep-days", "0"],
                   check=True, capture_output=True)
    assert not any(p.exists() for p in to_5)
    assert all((tree / BASE / name).exists() for name in deltas(tree).values())

    # Renewed, the tree lists the same deltas.
    before = deltas(tree)
    subprocess.run([str(publish.program()), "--tree", str(tree), "--renew"], check=True, capture_output=True)
    assert deltas(tree) == before


@pytest.mark.parametrize("extra, expected", [(("--delta-versions", "0"), 0), (("--delta-versions", "1"), 1)],
                         ids=["none", "one"])
def test_the_count_of_deltas_is_a_setting(tmp_path, prefix, extra, expected):
    tree = tmp_path / "server"
    build = tmp_path / "build"
    for version in range(1, 4):
        write_build(build, version)
        publish.run(tree, build, version, prefix, *extra)
    assert len(deltas(tree)) == expected
    if expected:
        assert list(deltas(tree)) == [(sha(pack(2)), sha(pack(3)))]
