"""The mistakes a release engineer makes with kvlpublish on a bad day: each is refused
with what to do, or passes only with the flag that says it is meant, and a refused run
leaves the published tree byte for byte as it was and nothing beside it. Two publishers
on one tree, and a run stopped by Ctrl-C or killed, leave it whole too. One row runs the
Windows build under Wine, on a system whose code page is not Korean.
"""
from __future__ import annotations

import os
import shutil
import signal
import subprocess
import sys
import time
from dataclasses import dataclass, field
from pathlib import Path
from typing import Callable

import pytest

import kvl

sys.path.insert(0, str(kvl.ROOT / "tools"))
import publish  # noqa: E402
import sample_game  # noqa: E402
import wine_env  # noqa: E402

from test_publisher import as_published, snapshot  # noqa: E402

BASE = "KVLClientPatch/LIVE1"
SIGNED_STAGE = kvl.ROOT / "build" / "stage-signed"
SIGNED_TRUST = kvl.ROOT / "build" / "win-signed"
KEYS = kvl.ROOT / "build" / "publisher-keys"
GAME = "KVL_Release.exe"


@dataclass
class Run:
    """One publishing run of a case: a published version 1 below `root`, the version 2
    build in `build`; a case changes what it needs and names the command's parts."""
    top: Path
    root: Path
    build: Path
    prefix: Path
    tree_arg: Path | None = None
    build_arg: Path | None = None
    version: str = "2"
    extra: list[str] = field(default_factory=list)
    trust: list[str] = field(default_factory=publish.signing_args)

    def command(self) -> list[str]:
        return [str(publish.program()), "--tree", str(self.tree_arg or self.root), "--build",
                str(self.build_arg or self.build), "--version", self.version, "--launcher", str(self.prefix),
                *self.trust, *self.extra]


def key(name: str) -> str:
    return str(KEYS / f"{name}.pem")


@pytest.fixture(scope="module")
def published(tmp_path_factory, stage) -> dict[bool, tuple[Path, Path]]:
    """Version 1 published once per kind (unsigned, signed), with the game's program in
    it: (document root, launcher prefix) to copy from."""
    kvl.require(publish.program(), "the publisher (build/host)")
    top = tmp_path_factory.mktemp("published")
    build = sample_game.write_build(top / "build", 1, {GAME: b"MZ the game\r\n"})
    made = {}
    for signed in (False, True):
        source = SIGNED_STAGE if signed else stage
        if signed:
            kvl.require(SIGNED_STAGE / "KVL.exe", "the key-built programs (build/stage-signed)")
        prefix = publish.launcher_prefix(source, top / f"prefix-{signed}")
        root = top / f"root-{signed}"
        publish.run(root, build, 1, prefix, *(["--publisher-key", key("publisher")] if signed else []))
        made[signed] = (root, prefix)
    return made


def prepare(tmp_path: Path, published, signed: bool) -> Run:
    root, prefix = published[signed]
    run = Run(tmp_path, tmp_path / "root", tmp_path / "build", prefix)
    shutil.copytree(root, run.root)
    sample_game.write_build(run.build, 2, {GAME: b"MZ the game\r\n"})
    if signed:
        run.extra += ["--publisher-key", key("publisher")]
    return run


def one_level_too_deep(run: Run) -> None:
    run.build_arg = run.build / "data"


def server_folder_as_root(run: Run) -> None:
    run.tree_arg = run.root / BASE
    run.extra.append("--new-tree")


def mistyped_root(run: Run) -> None:
    run.tree_arg = run.top / "rooot"


def root_without_tree(run: Run) -> None:
    run.tree_arg = run.top / "empty"
    run.tree_arg.mkdir()


def tree_inside_build(run: Run) -> None:
    run.tree_arg = run.build / "www"
    run.extra.append("--new-tree")


def build_inside_tree(run: Run) -> None:
    shutil.copytree(run.build, run.root / "game")
    run.build_arg = run.root / "game"


def without_the_game(run: Run) -> None:
    (run.build / GAME).unlink()


def negative_version(run: Run) -> None:
    run.version = "-5"


BAD_NAMES = {"data/bad  name.txt": "two blanks", "data/caf\u00e9.txt": "code page 949 cannot hold",
             "data/CON.txt": "names a device", "Data/Script/QUEST0.TXT": "differs in case only"}


def bad_names(run: Run) -> None:
    sample_game.write_build(run.build, 2, {GAME: b"MZ the game\r\n", **{p: b"x" for p in BAD_NAMES}})


def another_key(run: Run) -> None:
    run.extra[-1] = key("other")


def unsigned_over_signed(run: Run) -> None:
    del run.extra[-2:]


@dataclass
class Case:
    change: Callable[[Run], None]
    says: list[str]              # parts of the refusal
    signed: bool = False
    allow: list[str] | None = None   # the flags with which it passes; None: never
    code: int = 1


CASES = {
    "the server folder as --tree": Case(server_folder_as_root, [
        "is a published tree's folder itself", "--tree takes the server's document root, here \""]),
    "a mistyped --tree": Case(mistyped_root, ["does not exist", "give --new-tree"], allow=["--new-tree"]),
    "a --tree without a tree": Case(root_without_tree, ["No tree is published", "give --new-tree"],
                                    allow=["--new-tree"]),
    "--tree inside --build": Case(tree_inside_build, ["lies inside --build", "side by side"]),
    "--build inside --tree": Case(build_inside_tree, ["lies inside --tree", "side by side"]),
    "--build one level too deep": Case(one_level_too_deep, [f"would remove {len(sample_game.files(1)) + 1} of the",
                                                             "Check --build", "--allow-removals"],
                                       allow=["--allow-removals"]),
    "the game's program gone": Case(without_the_game, [f"the game's program \"{GAME}\" among them"],
                                    allow=["--allow-removals"]),
    "--version -5": Case(negative_version, ["--version needs a whole number from 1 up, not \"-5\"."], code=2),
    "several bad names": Case(bad_names, [f"{len(BAD_NAMES)} files of the build cannot be published"] +
                              [f'"{p}"' for p in BAD_NAMES] + list(BAD_NAMES.values())),
    "a key other than the manifest's": Case(another_key, ["is not the key that signed the published tree",
                                                           "--new-key"], signed=True, allow=["--new-key"]),
    "a signed tree published unsigned": Case(unsigned_over_signed, ["The published tree is signed", "--new-key"],
                                             signed=True, allow=["--new-key"]),
}


@pytest.mark.parametrize("name", CASES)
def test_a_mistake_is_refused_with_what_to_do(tmp_path, published, name):
    case = CASES[name]
    run = prepare(tmp_path, published, case.signed)
    case.change(run)
    before = {"root": as_published(run.root), "build": snapshot(run.build),
              "top": sorted(p.name for p in tmp_path.iterdir())}

    result = subprocess.run(run.command(), capture_output=True, text=True, errors="surrogateescape")
    assert result.returncode == case.code, result.stderr
    for part in case.says:
        assert part in result.stderr, result.stderr
    if case.code == 2:
        # The fault stands out: the usage line and a pointer, not the whole usage text.
        assert len(result.stderr.splitlines()) <= 3, result.stderr
    else:
        assert "The published tree is as it was." in result.stderr
    assert {"root": as_published(run.root), "build": snapshot(run.build),
            "top": sorted(p.name for p in tmp_path.iterdir())} == before

    if case.allow is not None:
        run.extra += case.allow
        allowed = subprocess.run(run.command(), capture_output=True, text=True, errors="surrogateescape")
        assert allowed.returncode == 0, allowed.stderr
        assert "Published version 2" in allowed.stderr


def test_the_summary_names_the_folder_and_warns_of_a_key_the_programs_refuse(tmp_path, published):
    run = prepare(tmp_path, published, True)
    kvl.require(SIGNED_TRUST / "kvlpublish-trust.txt", "the key-built tree's trust file (build/win-signed)")
    # The programs' own trust: their CA and signers, and the one key they accept.
    run.trust = ["--trust-from", str(SIGNED_TRUST)]
    run.extra = ["--publisher-key", key("other"), "--new-key"]
    result = subprocess.run(run.command(), capture_output=True, text=True, errors="surrogateescape")
    assert result.returncode == 0, result.stderr
    assert f'Published version 2 over version 1 in "{run.root / BASE}" (' in result.stderr
    assert "Warning: The publisher key" in result.stderr and "not among the keys" in result.stderr


def with_a_long_write(run: Run) -> Run:
    """A file that does not deflate and takes the publisher seconds to store, so that a run
    still works while the test acts on it."""
    (run.build / "data" / "huge.bin").write_bytes(os.urandom(200_000_000))
    return run


@pytest.mark.parametrize("second_run", ["publish", "--renew", "--prune"])
def test_a_second_publisher_is_refused_at_once(tmp_path, published, second_run):
    run = with_a_long_write(prepare(tmp_path, published, False))
    first = subprocess.Popen(run.command(), stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, errors="surrogateescape")
    kvl.wait_until(lambda: (run.root / (BASE + ".publishing")).exists(), 30, "the first run's staging")
    started = time.monotonic()
    run.version = "3"
    # A renewing or pruning run rewrites the tree too, and waits its turn no more than a
    # publishing one.
    command = run.command() if second_run == "publish" else [str(publish.program()), "--tree", str(run.root), second_run]
    second = subprocess.run(command, capture_output=True, text=True, errors="surrogateescape")
    assert time.monotonic() - started < 10
    assert second.returncode == 1
    assert f"another kvlpublish (pid {first.pid}) is writing this tree" in second.stderr
    _, errors = first.communicate(timeout=120)
    assert first.returncode == 0, errors
    # The first run's tree is whole: every archive its list names.
    lines = (run.root / BASE / "Patchinfo" / "UpdateList.dat").read_bytes().split(b"\r\n")
    archives = [line[:line.index(b"  ")].decode("cp949").replace("\\", "/") for line in
                lines[lines.index(b"[ALLFILES]") + 1:lines.index(b"[DELETEFILES]")]]
    assert all((run.root / BASE / (a.encode("cp949").decode("utf-8", "surrogateescape") + ".zip")).is_file()
               for a in archives)
    assert sorted(p.name for p in (run.root / "KVLClientPatch").iterdir()) == ["LIVE1"]


@pytest.mark.parametrize("stop", [signal.SIGINT, signal.SIGKILL], ids=["ctrl-c", "killed"])
def test_a_stopped_run_leaves_nothing_beside_the_tree(tmp_path, published, stop):
    run = with_a_long_write(prepare(tmp_path, published, False))
    before = as_published(run.root)
    stopped = subprocess.Popen(run.command(), stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, errors="surrogateescape")
    kvl.wait_until(lambda: any((run.root / (BASE + ".publishing")).rglob("*.zip")), 30, "an archive staged")
    stopped.send_signal(stop)
    _, errors = stopped.communicate(timeout=60)
    assert stopped.returncode != 0
    if stop == signal.SIGINT:
        assert "Stopped before the new tree was put in place.\nThe published tree is as it was." in errors
        assert as_published(run.root) == before
        return
    # Killed: its staging stays until the next run, which removes it even when refused.
    assert (run.root / (BASE + ".publishing")).exists()
    assert before_tree(snapshot(run.root)) == before_tree(before)
    run.version = "1"
    refused = subprocess.run(run.command(), capture_output=True, text=True, errors="surrogateescape")
    assert "not above the published version 1" in refused.stderr
    assert sorted(p.name for p in (run.root / "KVLClientPatch").iterdir()) == ["LIVE1"]


def before_tree(before: dict) -> dict:
    return {k: v for k, v in before.items() if k.startswith(BASE + "/") or k == BASE}


def test_the_windows_build_names_every_refused_file_readably(tmp_path, stage, unix_locales):
    exe = kvl.require(kvl.BUILD_WIN / "publisher" / "kvlpublish.exe", "the Windows publisher")
    if not kvl.have_wine():
        pytest.skip("wine is not installed; run ./kvl build")
    prefix = publish.launcher_prefix(stage, tmp_path / "prefix")
    # Wine gives device names a meaning of its own; the other three are plain names.
    bad = {p: why for p, why in BAD_NAMES.items() if "CON" not in p}
    build = sample_game.write_build(tmp_path / "build", 1, {p: b"x" for p in bad})
    # An American system: code page 1252 holds "é", code page 949 does not.
    env = {**wine_env.environment(kvl.WINEPREFIX), "LC_ALL": "en_US.UTF-8", "LOCPATH": str(unix_locales)}
    result = subprocess.run(["wine", str(exe), "--tree", kvl.winpath(tmp_path / "win"), "--new-tree", "--build",
                             kvl.winpath(build), "--version", "1", "--launcher", kvl.winpath(prefix)],
                            env=env, capture_output=True, timeout=300)
    assert result.returncode == 1
    text = result.stderr.decode("utf-8")
    assert 'Cannot publish "data/caf\u00e9.txt": code page 949 cannot hold its name.' in text
    for path in bad:
        assert f'"{path}"' in text, text
    # The sample's Korean folder: its name this system cannot even read, said as such.
    korean = sample_game.KOREAN.split("/")
    assert f'Cannot publish "{korean[0]}/??": this system\'s code page (1252) cannot hold its name' in text, text
    assert not (tmp_path / "win").exists()
