"""kvlpublish as the main job, the system tests and the benchmarks run it: the host tree's
program, checking the launcher's programs against the Windows tree's signing CA and the
signers its programs accept.

    publish.run(tree_root, build, version, launcher_prefix, "--new-file", "a.txt")
                    # --new-tree when tree_root holds no tree yet (new_tree=False: never)
    publish.launcher_prefix(stage, folder)   # the stage's launcher files, with a skin
"""
from __future__ import annotations

import re
import shutil
import subprocess
from pathlib import Path

TOP = Path(__file__).resolve().parent.parent
BUILD_HOST = TOP / "build" / "host"
BUILD_WIN = TOP / "build" / "win"
LAUNCHER_FILES = ("KVL.exe", "ZervaKVL.bin", "imgdecoder.dll", "main2.dat")
# Until the build draws a skin, the launcher keeps its ordinary look for a file it cannot
# read; the bootstrap only needs the whole set to be there.
STAND_IN_SKIN = b"no skin drawn yet\n"


def program(build_host: Path = BUILD_HOST) -> Path:
    return build_host / "publisher" / "kvlpublish"


def _cache_value(build_win: Path, name: str) -> str:
    for line in (build_win / "CMakeCache.txt").read_text().splitlines():
        if line.startswith(name + ":"):
            return line.split("=", 1)[1]
    return ""


def signing_args(build_win: Path = BUILD_WIN) -> list[str]:
    """The CA that the build's programs chain to and the signers they accept."""
    settings = (build_win / "generated" / "kvl_settings.h").read_text()
    signers = re.search(r'#define KVL_SIGNER_SHA256 "([^"]*)"', settings).group(1)
    ca = _cache_value(build_win, "KVL_SIGN_CERT") or str(build_win / "signing" / "dev-ca.pem")
    return ["--signing-ca", ca, "--signer", signers]


def launcher_prefix(stage: Path, folder: Path) -> Path:
    """A copy of the launcher's files of `stage` in `folder`, with a stand-in skin when the
    stage has none."""
    folder.mkdir(parents=True, exist_ok=True)
    for name in LAUNCHER_FILES:
        if (stage / name).exists():
            shutil.copy2(stage / name, folder / name)
    if not (folder / "main2.dat").exists():
        (folder / "main2.dat").write_bytes(STAND_IN_SKIN)
    return folder


BASE = "KVLClientPatch/LIVE1"


def command(tree_root, build, version: int, launcher, *extra: str, new_tree: bool | None = None) -> list[str]:
    """The command line; `new_tree` None gives --new-tree when `tree_root` holds no tree yet,
    as the callers here start their trees on purpose."""
    if new_tree is None:
        new_tree = not (Path(tree_root) / BASE).exists()
    return [str(program()), "--tree", str(tree_root), "--build", str(build), "--version", str(version),
            "--launcher", str(launcher), *signing_args(), *(["--new-tree"] if new_tree else []), *extra]


def run(tree_root, build, version: int, launcher, *extra: str, check: bool = True,
        env: dict | None = None, new_tree: bool | None = None) -> subprocess.CompletedProcess:
    """Runs the publisher; its output (progress, summary, messages) is in .stderr, the
    addresses it changed on the server in .stdout (names in the tree's own bytes, kept
    through surrogate escapes)."""
    result = subprocess.run(command(tree_root, build, version, launcher, *extra, new_tree=new_tree),
                            capture_output=True, text=True, errors="surrogateescape", env=env)
    if check and result.returncode != 0:
        raise RuntimeError(f"kvlpublish failed ({result.returncode}):\n{result.stderr}")
    return result
