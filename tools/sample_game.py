"""Builds of a generated sample game, as a studio's build pipeline leaves them: nested
folders, a Korean file name, a read-only file, an empty file and one of several MB, with
files changed, added, removed, brought back and rebuilt unchanged from one version to the
next (and one whose bytes change under the same size and time, as a pipeline
that stamps every file alike leaves it). Every file's time is that of the version in which its bytes last changed (a rebuilt
one gets a new time with the old bytes), so that a build is the same on every run.

    write_build(folder, version)   # version 1, 2 or 7
    python3 tools/sample_game.py FOLDER VERSION   # the same from the shell
"""
from __future__ import annotations

import os
import random
import shutil
from pathlib import Path

KOREAN = "data/지도/한글 이름.txt"
READ_ONLY = "Interface/img/main/title.bmp"
EMPTY = "data/empty.dat"
LARGE = "data/map/forest.map"
REBUILT = "data/script/quest3.txt"      # its bytes stay, its time moves on in version 7
RESTAMPED = "data/script/quest5.txt"    # its bytes change in version 7, its size and time stay
BASE_TIME = 1_700_000_000
VERSIONS = (1, 2, 7)


def _time(version: int) -> int:
    return BASE_TIME + 86_400 * version + 7   # an odd second: DOS times count in twos


def files(version: int) -> dict[str, tuple[bytes, int]]:
    """Path -> (bytes, last write time) of the build of `version`."""
    def text(path: str, changed_in: int) -> tuple[bytes, int]:
        return (f"{path} as of version {changed_in}\r\n" * 40).encode(), _time(changed_in)

    def noise(seed: int, size: int, changed_in: int) -> tuple[bytes, int]:
        return random.Random(seed).randbytes(size), _time(changed_in)

    build = {f"data/script/quest{n}.txt": text(f"quest{n}", 1) for n in range(6)}
    build[EMPTY] = (b"", _time(1))
    build[LARGE] = noise(1, 3_000_000, 1)
    build[KOREAN] = text("korean", 1)
    build[READ_ONLY] = noise(2, 5000, 1)
    build["data/old/retired.txt"] = text("retired", 1)
    build["data/old/gone.txt"] = text("gone", 1)
    build["readme.txt"] = text("readme", version)
    if version >= 2:
        build["data/script/quest1.txt"] = text("quest1", 2)
        build["data/script/quest6.txt"] = text("quest6", 2)
        del build["data/old/retired.txt"]
    if version >= 7:
        build["data/script/quest2.txt"] = text("quest2", 7)
        build[LARGE] = noise(7, 3_200_000, 7)
        build[KOREAN] = text("korean", 7)
        build[READ_ONLY] = noise(3, 5000, 7)
        build["sound/bgm/theme.ogg"] = noise(4, 200_000, 7)
        build["data/old/retired.txt"] = text("retired again", 7)
        build[REBUILT] = (build[REBUILT][0], _time(7))
        build[RESTAMPED] = (text("quest5", 7)[0], _time(1))
        del build["data/script/quest6.txt"]
        del build["data/old/gone.txt"]
    return build


def write_build(folder: Path, version: int, extra: dict[str, bytes] | None = None) -> Path:
    """Makes `folder` hold exactly the build of `version` (and `extra` files, with the base
    time), the read-only file read-only."""
    if folder.exists():
        for path in folder.rglob("*"):
            path.chmod(0o755 if path.is_dir() else 0o644)
        shutil.rmtree(folder)
    content = files(version)
    for path, data in (extra or {}).items():
        content[path] = (data, BASE_TIME)
    for path, (data, when) in content.items():
        target = folder / path
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_bytes(data)
        os.utime(target, (when, when))
    (folder / READ_ONLY).chmod(0o444)
    return folder


if __name__ == "__main__":
    import argparse

    parser = argparse.ArgumentParser(description="Writes the sample game's build of a version into a folder.")
    parser.add_argument("folder", type=Path)
    parser.add_argument("version", type=int, choices=VERSIONS)
    arguments = parser.parse_args()
    print(write_build(arguments.folder, arguments.version))
