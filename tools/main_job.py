#!/usr/bin/env python3
"""The main job: the player's road on this machine, on trees written by the publisher.

Publishes version 1 of a sample game (tools/sample_game.py, with the stand-in game as
KVL_Release.exe) with kvlpublish, serves the tree on the programs' built-in server address
(loopback) with nginx, prepares a game folder that holds only KVL.exe and starts it under
Wine: the bootstrap fetches the launcher's files and starts the launcher, which installs
the game. Then it publishes version 7 over the tree (a large file changed, files added,
changed and removed) and starts KVL.exe again: the launcher patches the installation.
The server holds every answer to the pace of a player's line (--rate, nginx's units), so
that the downloads can be watched. On $DISPLAY each road runs until the player closes the
launcher; without a display each runs under a private Xvfb until the game folder holds
its version (or --seconds pass), writes build/run/screenshot-1.png, a screenshot during
the second road's download (screenshot-download.png) and one at its end (screenshot.png),
and ends.

    ./kvl run [--seconds N] [--rate 512k]
"""
import argparse
import os
import shutil
import subprocess
import sys
import time
from pathlib import Path

TOP = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(TOP / "tools"))
sys.path.insert(0, str(TOP / "tools" / "servers"))

import display  # noqa: E402
import patchtree  # noqa: E402
import publish  # noqa: E402
import sample_game  # noqa: E402
import wine_env  # noqa: E402
from nginx import Nginx  # noqa: E402

BUILD = TOP / "build"
STAGE = BUILD / "stage"
RUN = BUILD / "run"
STAND_IN_GAME = BUILD / "win" / "tests" / "fixtures" / "game" / "KVL_Release.exe"
ROADS = (1, 7)
# The speed line shows after the first 3 s of a pass; the shot during a download waits past it.
SHOT_INTO_DOWNLOAD = 4.0


def settings_host() -> str:
    for line in (BUILD / "win" / "CMakeCache.txt").read_text().splitlines():
        if line.startswith("KVL_PATCH_HOST:"):
            return line.split("=", 1)[1]
    raise SystemExit("build/win is not configured")


def start_compositor(name: str):
    """A compositing manager on the private display, so that the screenshot shows the
    skin's soft edges blended over what lies below; without one, X shows them over black."""
    if not shutil.which("xcompmgr"):
        return None
    return subprocess.Popen(["xcompmgr"], env={**os.environ, "DISPLAY": name},
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def installed_version(game: Path) -> int:
    """Line 6 of the game folder's applied update list; 0 before the first cycle."""
    try:
        return int((game / "UpdateList.dat").read_bytes().split(b"\r\n")[5])
    except (OSError, IndexError, ValueError):
        return 0


def korean_locale(env: dict) -> None:
    """The game's own code page for Wine, when this machine can make the Korean locale."""
    folder = RUN / "locales"
    if not (folder / "ko_KR.UTF-8" / "LC_CTYPE").exists():
        folder.mkdir(parents=True, exist_ok=True)
        subprocess.run(["localedef", "-i", "ko_KR", "-f", "UTF-8", str(folder / "ko_KR.UTF-8")],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    if (folder / "ko_KR.UTF-8" / "LC_CTYPE").exists():
        env.update(LOCPATH=str(folder), LC_ALL="ko_KR.UTF-8")


def downloading(game: Path) -> bool:
    """Whether an archive is arriving: the launcher stages each beside its target under a
    working ending of its own (".kvlzip"), never in place."""
    return any(path.is_file() for path in game.rglob("*.kvlzip*"))


def screenshot(env: dict, shot: Path) -> None:
    subprocess.run(["import", "-display", env["DISPLAY"], "-window", "root", str(shot)], check=False)
    print(f"Screenshot:   {shot}", flush=True)


def road(version: int, game: Path, env: dict, headless: bool, seconds: float, shot: Path,
         download_shot: Path | None = None) -> bool:
    """One start of KVL.exe, until the player closes it or the game folder holds `version`;
    whether it holds it then. `download_shot` is taken while an archive arrives."""
    bootstrap = subprocess.Popen(["wine", "KVL.exe"], cwd=game, env=env)
    try:
        if not headless:
            # The bootstrap ends as soon as the launcher runs; the launcher (and the
            # game after it) end when the player closes them.
            bootstrap.wait()
            subprocess.run(["wineserver", "-w"], env=env, check=False)
        else:
            deadline = time.monotonic() + seconds
            arriving_since = None
            while installed_version(game) != version and time.monotonic() < deadline:
                if download_shot is not None:
                    if arriving_since is None and downloading(game):
                        arriving_since = time.monotonic()
                    elif arriving_since is not None and time.monotonic() - arriving_since >= SHOT_INTO_DOWNLOAD:
                        screenshot(env, download_shot)
                        download_shot = None
                time.sleep(0.1)
            if download_shot is not None:
                print("No screenshot during the download: it ended too soon (a faster --rate?)", flush=True)
            time.sleep(2)   # the panel's last state on the screenshot
            screenshot(env, shot)
    finally:
        subprocess.run(["wineserver", "-k"], env=env, check=False)
        bootstrap.wait()
    print(f"Installed:    version {installed_version(game)} of {version}", flush=True)
    return installed_version(game) == version


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--seconds", type=float, default=90, help="the longest each road runs without a display")
    parser.add_argument("--rate", default="512k",
                        help="the pace of every answer, in nginx's units (512k, 2m); 0 for loopback's own")
    args = parser.parse_args()

    host = settings_host()
    name, _, port = host.partition(":")
    if name not in ("127.0.0.1", "localhost"):
        raise SystemExit(f"the programs are built for {host}; the main job serves on loopback only")

    for folder in ("server", "game", "nginx", "build"):
        shutil.rmtree(RUN / folder, ignore_errors=True)
    for old in RUN.glob("screenshot*.png"):
        old.unlink()
    game = RUN / "game"
    game.mkdir(parents=True)
    # The player's installation holds only the bootstrap; it fetches the launcher's files.
    shutil.copy2(STAGE / "KVL.exe", game / "KVL.exe")
    prefix = publish.launcher_prefix(STAGE, RUN / "launcher")
    # The stand-in game, so that the player can press Start at the end of the road.
    extra = {"KVL_Release.exe": STAND_IN_GAME.read_bytes()} if STAND_IN_GAME.exists() else {}
    (RUN / "server").mkdir(parents=True)

    env = wine_env.environment(RUN / "wineprefix")
    korean_locale(env)
    xvfb = compositor = None
    if not env.get("DISPLAY"):
        xvfb = display.Xvfb().start()
        env["DISPLAY"] = xvfb.name
        compositor = start_compositor(env["DISPLAY"])
    if not (RUN / "wineprefix" / ".kvl-ready").exists():
        print("Preparing the Wine prefix of the main job (once)...", flush=True)
    subprocess.run(["bash", str(TOP / "tools" / "wine_prefix.sh"), str(RUN / "wineprefix")], env=env, check=True)
    # What the game's installation records: the folder whose update list names stale files.
    subprocess.run(["wine", "reg", "add", r"HKCU\SOFTWARE\Tandro\KVL", "/ve", "/d", "Z:" + str(game).replace("/", "\\"),
                    "/f"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)

    server = Nginx(RUN / "server", port=int(port or 80), workdir=RUN / "nginx",
                   rate="" if args.rate == "0" else args.rate)
    failed = 0
    try:
        try:
            server.start()
        except RuntimeError as error:
            # Another program's answers would pass for the patch server's.
            raise SystemExit(f"./kvl run: the patch server cannot serve on {host}: {error}") from None
        print(f"Patch server: http://{server.host}/{patchtree.BASE}/", flush=True)
        print(f"Game folder:  {game}", flush=True)
        for version in ROADS:
            sample_game.write_build(RUN / "build", version, extra)
            result = publish.run(RUN / "server", RUN / "build", version, prefix)
            print(result.stderr.rstrip(), flush=True)
            last = version == ROADS[-1]
            shot = RUN / ("screenshot.png" if last else f"screenshot-{version}.png")
            download_shot = RUN / "screenshot-download.png" if last else None
            if not road(version, game, env, xvfb is not None, args.seconds, shot, download_shot) and xvfb is not None:
                failed = version
                break
        for request in server.requests():
            print(f"  served: {request['status']} {request['request']}")
        if failed:
            raise SystemExit(f"./kvl run: the game folder did not reach version {failed} within {args.seconds:.0f} s")
    finally:
        server.stop()
        if compositor is not None:
            compositor.terminate()
        if xvfb is not None:
            xvfb.stop()


if __name__ == "__main__":
    main()
