"""The patch publisher kvlpublish on the host: the history a tree keeps over three
versions, the refused inputs and the runs stopped midway that leave the published tree
byte for byte as it was, and the Windows build writing the same tree under Wine.

What the launcher makes of the trees (the player's road) is test_publisher_round_trip.py;
the formats read back by the launcher's own readers are the unit tests of the publisher.
"""
from __future__ import annotations

import hashlib
import os
import re
import shutil
import signal
import subprocess
import sys
import time
from pathlib import Path

import pytest

import kvl

sys.path.insert(0, str(kvl.ROOT / "tools"))
import publish  # noqa: E402
import sample_game  # noqa: E402

BASE = "KVLClientPatch/LIVE1"
INFO = BASE + "/Patchinfo"


@pytest.fixture(scope="module")
def prefix(tmp_path_factory, stage):
    kvl.require(publish.program(), "the publisher (build/host)")
    return publish.launcher_prefix(stage, tmp_path_factory.mktemp("prefix"))


def timeless(snapped: dict[str, tuple]) -> dict[str, str]:
    """The contents of a snapshot but the release statements, which carry the moment their
    run published (and the expiry from it): two runs of the same publish differ there alone."""
    return {k: v[0] for k, v in snapped.items()
            if not (k == "Patchinfo/Release.dat" or k.endswith("/Patchinfo/Release.dat")
                    or k.startswith("Releases/") or "/Releases/" in k)}


def snapshot(root: Path) -> dict[str, tuple]:
    """Every folder and file below `root` with its bytes, time and mode."""
    result = {}
    for path in sorted(root.rglob("*")):
        info = path.lstat()
        digest = hashlib.sha256(path.read_bytes()).hexdigest() if path.is_file() else "folder"
        result[str(path.relative_to(root))] = (digest, info.st_mtime_ns, info.st_mode)
    return result


def as_published(root: Path) -> dict[str, tuple]:
    """The snapshot of a document root, but for the time of the folder that holds the tree:
    a run takes its lock there, so the folder's time changes with every run."""
    result = snapshot(root)
    holder = BASE.rsplit("/", 1)[0]
    if holder in result:
        result[holder] = (result[holder][0], result[holder][2])
    return result


def parse_list(tree: Path) -> tuple[dict[str, list[str]], list[str], dict[str, tuple[int, int, int]]]:
    """The published update list: section -> local paths, the deletion list, and every
    file's (size, download size, time)."""
    # Columns count bytes of code page 949, so the lines are taken apart as bytes.
    lines = (tree / INFO / "UpdateList.dat").read_bytes().split(b"\r\n")
    assert lines[0] == b"[OLDVERSION]" and lines[-1] == b""
    sections: dict[str, list[bytes]] = {}
    current = None
    for line in lines[6:-1]:
        if line.startswith(b"["):
            current = line.decode()
            sections[current] = []
        else:
            sections[current].append(line)

    def local(line: bytes) -> str:
        return line[:line.index(b"  ")].split(b"\\", 1)[1].decode("cp949")

    all_files = {local(line): tuple(int(n) for n in line[150:].split()) for line in sections.pop("[ALLFILES]")}
    deletions = [line.decode("cp949") for line in sections.pop("[DELETEFILES]")]
    return {name: [local(line) for line in items] for name, items in sections.items()}, deletions, all_files


def summary(result) -> dict[str, str]:
    return dict(re.findall(r"^\s+(files \w+|to download, [^:]+):\s+(.*)$", result.stderr, re.M))


def local_path(build_path: str) -> str:
    return build_path.replace("/", "\\")


def test_three_versions_keep_their_history(tmp_path, prefix):
    tree = tmp_path / "server"
    build = tmp_path / "build"
    results = {}
    inodes = {}
    for version in sample_game.VERSIONS:
        sample_game.write_build(build, version)
        results[version] = publish.run(tree, build, version, prefix)
        inodes[version] = (tree / BASE / "Client" / (sample_game.REBUILT + ".zip")).stat().st_ino
        assert not (tree / (BASE + ".publishing")).exists() and not (tree / (BASE + ".previous")).exists()

    assert summary(results[1])["files added"] == str(len(sample_game.files(1)))
    # 2: quest1 and readme changed, quest6 added, retired removed.
    assert [summary(results[2])[k] for k in ("files changed", "files added", "files removed")] == ["2", "1", "1"]
    # 7: quest2, the large, Korean, read-only files, readme and the restamped quest5
    # changed; theme added and retired back; quest6 and gone removed; the rebuilt quest3
    # unchanged.
    assert [summary(results[7])[k] for k in ("files changed", "files added", "files removed")] == ["6", "2", "2"]

    sections, deletions, all_files = parse_list(tree)
    build7 = sample_game.files(7)
    assert set(all_files) == {local_path(p) for p in build7}
    for path, (data, _) in build7.items():
        assert all_files[local_path(path)][0] == len(data), path
    assert list(sections) == ["[1]", "[2]", "[7]"]
    assert sorted(sections["[2]"]) == [local_path("data/script/quest1.txt")]
    assert sorted(sections["[7]"]) == sorted(local_path(p) for p in (
        "data/script/quest2.txt", sample_game.LARGE, sample_game.KOREAN, sample_game.READ_ONLY, "readme.txt",
        sample_game.RESTAMPED,
        "sound/bgm/theme.ogg", "data/old/retired.txt"))
    # Removed so far and not back: the deletion list of every version behind.
    assert deletions == [local_path("data/old/gone.txt"), local_path("data/script/quest6.txt")]
    # The rebuilt file keeps its entry, its time and its very archive.
    assert local_path(sample_game.REBUILT) in sections["[1]"]
    assert all_files[local_path(sample_game.REBUILT)][2] == sample_game.files(1)[sample_game.REBUILT][1] // 2 * 2
    assert inodes[1] == inodes[7]
    # New bytes under the size and time a player's old copy has: listed as written just
    # past the launcher's tolerance of 60 s, or no player would fetch them.
    assert all_files[local_path(sample_game.RESTAMPED)][2] == sample_game.files(1)[sample_game.RESTAMPED][1] // 2 * 2 + 62
    # Every archive holds its file; their sizes are the listed download sizes.
    for local, (size, download, _) in all_files.items():
        archive = tree / BASE / "Client" / (local.replace("\\", "/").encode("cp949").decode("utf-8", "surrogateescape") + ".zip")
        assert os.path.getsize(archive) == download, local
    version_lines = (tree / INFO / "Version.dat").read_bytes().split(b"\r\n")
    assert version_lines[2] == b"7"
    assert (tree / INFO / "KVL.dat").read_bytes() == b"version = 1.0\r\n"
    assert (tree / INFO / "Patcher.dat").read_bytes() == b"Patcher version 1.0\r\n"

    # A new skin: the bootstrap's version file moves on, KVL.exe's stays.
    (prefix / "main2.dat").write_bytes(b"another skin\n")
    try:
        publish.run(tree, build, 8, prefix)
    finally:
        (prefix / "main2.dat").write_bytes(publish.STAND_IN_SKIN)
    assert (tree / INFO / "Patcher.dat").read_bytes() == b"Patcher version 2.0\r\n"
    assert (tree / INFO / "KVL.dat").read_bytes() == b"version = 1.0\r\n"
    assert (tree / INFO / "main2.dat").read_bytes() == b"another skin\n"
    assert parse_list(tree)[0]["[8]"] == []


def release_fields(tree: Path) -> dict[str, str]:
    lines = (tree / INFO / "Release.dat").read_text().splitlines()
    return dict(line.split(" ", 1) for line in lines[1:])


def test_a_renewal_publishes_the_same_files_under_the_next_version(tmp_path, prefix):
    tree, build = tmp_path / "server", tmp_path / "build"
    for version in (1, 2):
        sample_game.write_build(build, version)
        publish.run(tree, build, version, prefix, "--new-file", "readme.txt", "--valid-days", "5")
    before = snapshot(tree / BASE)
    sections, deletions, all_files = parse_list(tree)
    renewed = subprocess.run([str(publish.program()), "--tree", str(tree), "--renew"],
                             capture_output=True, text=True, errors="surrogateescape")
    assert renewed.returncode == 0, renewed.stderr

    # The next version, every file as it was: the same entries, the same sections (those
    # the studio lists under [NEWFILES] too, which every player compares), no new archive.
    assert (tree / INFO / "Version.dat").read_bytes().split(b"\r\n")[2] == b"3"
    after_sections, after_deletions, after_files = parse_list(tree)
    assert after_files == all_files and after_deletions == deletions
    assert after_sections == {**sections, "[3]": []}
    assert after_sections["[NEWFILES]"] == [local_path("readme.txt")]
    def files(snapped: dict[str, tuple], folder: str) -> dict[str, tuple]:
        return {k: v for k, v in snapped.items() if k.startswith(folder) and v[0] != "folder"}
    after = snapshot(tree / BASE)
    assert files(after, "Client/") == files(before, "Client/")
    # Objects are never rewritten; the renewal adds its information files and manifest.
    assert files(before, "Objects/").items() <= files(after, "Objects/").items()
    # A new statement: the next version, a new expiry at the default 30 days.
    fields = release_fields(tree)
    assert fields["version"] == "3"
    published = time.mktime(time.strptime(fields["published"], "%Y-%m-%dT%H:%M:%SZ"))
    expires = time.mktime(time.strptime(fields["expires"], "%Y-%m-%dT%H:%M:%SZ"))
    assert expires - published == 30 * 86_400


def test_the_tree_does_not_depend_on_the_studios_time_zone(tmp_path, prefix):
    build = sample_game.write_build(tmp_path / "build", 1)
    trees = []
    for zone in ("UTC0", "KST-9", "EST5EDT"):
        trees.append(tmp_path / zone)
        publish.run(trees[-1], build, 1, prefix, env={**os.environ, "TZ": zone})
    # Every byte of the tree but the moment of publishing is the same in every zone.
    first = timeless(snapshot(trees[0]))
    assert all(timeless(snapshot(t)) == first for t in trees[1:])


def unsigned(prefix: Path, folder: Path, name: str, make) -> Path:
    """A copy of the prefix whose program `name` is made by make(original bytes, path)."""
    copy = folder / "prefix"
    shutil.copytree(prefix, copy)
    make((prefix / name).read_bytes(), copy / name)
    return copy


def strip_signature(data: bytes, target: Path) -> None:
    target.unlink()
    subprocess.run(["osslsigncode", "remove-signature", "-in", "-", "-out", str(target)], input=data, check=False,
                   capture_output=True)
    if not target.exists():
        source = target.with_suffix(".signed")
        source.write_bytes(data)
        subprocess.run(["osslsigncode", "remove-signature", "-in", str(source), "-out", str(target)], check=True,
                       capture_output=True)
        source.unlink()


def flip_last_byte(data: bytes, target: Path) -> None:
    # The last bytes are the signature's; one in the middle is covered by its digest.
    middle = len(data) // 2
    target.write_bytes(data[:middle] + bytes([data[middle] ^ 0xFF]) + data[middle + 1:])


FOREIGN = kvl.BUILD_WIN / "tests" / "fixtures" / "game" / "KVL_Release.foreign.exe"


REFUSED = [
    pytest.param({"version": 1}, "Version 1 is not above the published version 1", id="version not above"),
    pytest.param({"extra": {"data/bad  name.txt": b"x"}}, 'Cannot publish "data/bad  name.txt": two blanks',
                 id="two blanks in a name"),
    pytest.param({"extra": {"data/" + "x" * 140: b"x"}}, "more than the 148", id="a path over the limit"),
    pytest.param({"extra": {"data/caf\u00e9.txt": b"x"}}, "code page 949 cannot hold", id="a name code page 949 lacks"),
    pytest.param({"extra": {"Data/Script/QUEST0.TXT": b"x"}}, "differs in case only", id="names that differ in case"),
    pytest.param({"program": ("ZervaKVL.bin", strip_signature)}, "does not carry a valid signature",
                 id="an unsigned launcher"),
    pytest.param({"program": ("KVL.exe", flip_last_byte)}, "does not carry a valid signature",
                 id="a tampered bootstrap"),
    pytest.param({"program": ("imgdecoder.dll", lambda data, target: shutil.copy(kvl.require(FOREIGN, "the foreign-signed game"), target))},
                 "does not carry a valid signature", id="a library signed by somebody else"),
    pytest.param({"program": ("main2.dat", lambda data, target: target.unlink())}, "is missing", id="no skin"),
    pytest.param({"no_build": True}, "does not exist", id="no build folder"),
]


@pytest.mark.parametrize("change, message", REFUSED)
def test_a_refused_input_leaves_the_tree_as_it_was(tmp_path, prefix, change, message):
    tree = tmp_path / "server"
    build = sample_game.write_build(tmp_path / "build", 1)
    publish.run(tree, build, 1, prefix)
    before = as_published(tree)

    launcher = prefix
    if "program" in change:
        launcher = unsigned(prefix, tmp_path, *change["program"])
    sample_game.write_build(build, 2, change.get("extra"))
    if change.get("no_build"):
        shutil.rmtree(build, onerror=lambda f, p, e: (os.chmod(p, 0o755), f(p)))
    result = publish.run(tree, build, change.get("version", 2), launcher, check=False)
    assert result.returncode == 1, result.stderr
    assert message in result.stderr
    assert "The published tree is as it was." in result.stderr
    assert as_published(tree) == before


def test_a_wrong_command_line_says_how_to_call(tmp_path):
    result = subprocess.run([str(kvl.require(publish.program(), "the publisher")), "--tree", str(tmp_path)],
                            capture_output=True, text=True)
    assert result.returncode == 2
    assert "--tree, --build, --version and --launcher are all needed." in result.stderr
    assert "usage: kvlpublish" in result.stderr


def test_a_run_stopped_midway_leaves_the_tree_as_it_was(tmp_path, prefix):
    tree = tmp_path / "server"
    build = tmp_path / "build"

    def many(version: int) -> dict[str, bytes]:
        files = {f"data/many/part{n % 20}/file{n}.txt": f"file {n} of version {version}\r\n".encode() * 50
                 for n in range(3000)}
        files["data/huge.bin"] = os.urandom(20_000_000)
        return files

    sample_game.write_build(build, 1, many(1))
    started = time.monotonic()
    publish.run(tree, build, 1, prefix)
    duration = time.monotonic() - started
    published = tree / BASE
    before = snapshot(published)

    # Every file changes, so that the second run writes as much as the first did. What a
    # whole run of it publishes, written over a copy of the tree:
    sample_game.write_build(build, 2, many(2))
    shutil.copytree(tree, tmp_path / "reference", symlinks=True)
    publish.run(tmp_path / "reference", build, 2, prefix)
    after = timeless(snapshot(tmp_path / "reference" / BASE))

    stopped = 0
    for share in (0.05, 0.2, 0.4, 0.6, 0.8, 0.95):
        run = subprocess.Popen(publish.command(tree, build, 2, prefix), stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
        time.sleep(duration * share)
        run.send_signal(signal.SIGKILL)
        finished = run.wait() == 0
        now = snapshot(published)
        if now != before:
            # Stopped once the new tree was in place (or not stopped at all): it is whole.
            assert timeless(now) == after, f"stopped after {share:.0%} of a run"
            break
        assert not finished
        stopped += 1
    assert stopped >= 3
    version = int((published / "Patchinfo" / "Version.dat").read_bytes().split(b"\r\n")[2])

    # Stopped between the two renames of a swap (Windows has no swap in one step): the
    # next run finds the tree parked, puts it back, and then refuses or publishes.
    before = snapshot(published)
    published.rename(tree / (BASE + ".previous"))
    result = publish.run(tree, build, version, prefix, check=False)
    assert f"not above the published version {version}" in result.stderr
    assert snapshot(published) == before

    # The next run with the fault gone leaves nothing of the stopped ones behind.
    publish.run(tree, build, 3, prefix)
    assert sorted(p.name for p in (tree / "KVLClientPatch").iterdir()) == ["LIVE1"]
    assert (published / "Patchinfo" / "Version.dat").read_bytes().split(b"\r\n")[2] == b"3"


def test_the_windows_build_writes_the_same_tree(tmp_path, prefix, unix_locales, wine):
    exe = kvl.require(kvl.BUILD_WIN / "publisher" / "kvlpublish.exe", "the Windows publisher")
    build = sample_game.write_build(tmp_path / "build", 1)
    publish.run(tmp_path / "host", build, 1, prefix)
    env = {**wine.env, "LC_ALL": "ko_KR.UTF-8", "LOCPATH": str(unix_locales)}
    result = subprocess.run(["wine", str(exe), "--tree", kvl.winpath(tmp_path / "win"), "--build", kvl.winpath(build),
                             "--version", "1", "--launcher", kvl.winpath(prefix), "--new-tree"],
                            env=env, capture_output=True, text=True, errors="surrogateescape", timeout=300)
    assert result.returncode == 0, result.stderr

    def by_name(root: Path, encoding: str) -> dict[str, bytes]:
        # The host names the tree's files in code page 949, Windows in its own Unicode. A
        # release statement says when it was written: the two runs' moments are left out.
        return {str(p.relative_to(root)).encode("utf-8", "surrogateescape").decode(encoding):
                re.sub(rb"(published|expires) \S+\n", b"", p.read_bytes()) if p.name.endswith(".dat") and
                p.read_bytes().startswith(b"KVL-RELEASE") else p.read_bytes()
                for p in root.rglob("*") if p.is_file()}
    assert by_name(tmp_path / "win", "utf-8") == by_name(tmp_path / "host", "cp949")
