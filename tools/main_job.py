#!/usr/bin/env python3
"""The main job: the player's road on this machine.

Serves a sample patch tree on the programs' built-in server address (loopback) with
nginx, prepares a game folder that holds only KVL.exe and starts it under Wine: the
bootstrap fetches the launcher's files and starts the launcher, which patches the game.
On $DISPLAY it runs until the player closes the launcher; without a display it runs
under a private Xvfb for a while, writes build/run/screenshot.png and ends.

    ./kvl run [--seconds N]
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
from nginx import Nginx  # noqa: E402

BUILD = TOP / "build"
STAGE = BUILD / "stage"
RUN = BUILD / "run"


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


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--seconds", type=float, default=12, help="how long to run without a display")
    args = parser.parse_args()

    host = settings_host()
    name, _, port = host.partition(":")
    if name not in ("127.0.0.1", "localhost"):
        raise SystemExit(f"the programs are built for {host}; the main job serves on loopback only")

    shutil.rmtree(RUN / "server", ignore_errors=True)
    shutil.rmtree(RUN / "game", ignore_errors=True)
    shutil.rmtree(RUN / "nginx", ignore_errors=True)
    # The stand-in game, so that the player can press Start at the end of the road.
    patchtree.sample(RUN / "server", STAGE, BUILD / "win" / "tests" / "fixtures" / "game" / "KVL_Release.exe")
    game = RUN / "game"
    game.mkdir(parents=True)
    # The player's installation holds only the bootstrap; it fetches the launcher's files.
    shutil.copy2(STAGE / "KVL.exe", game / "KVL.exe")

    env = dict(os.environ)
    env.update(WINEPREFIX=str(RUN / "wineprefix"), WINEDEBUG="-all",
               WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d")
    xvfb = compositor = None
    if not env.get("DISPLAY"):
        xvfb = display.Xvfb().start()
        env["DISPLAY"] = xvfb.name
        compositor = start_compositor(env["DISPLAY"])
    if not (RUN / "wineprefix" / ".kvl-ready").exists():
        print("Preparing the Wine prefix of the main job (once)...", flush=True)
    subprocess.run(["bash", str(TOP / "tools" / "wine_prefix.sh"), str(RUN / "wineprefix")], env=env, check=True)

    with Nginx(RUN / "server", port=int(port or 80), workdir=RUN / "nginx") as server:
        print(f"Patch server: http://{server.host}/{patchtree.BASE}/", flush=True)
        print(f"Game folder:  {game}", flush=True)
        bootstrap = subprocess.Popen(["wine", "KVL.exe"], cwd=game, env=env)
        try:
            if xvfb is None:
                # The bootstrap ends as soon as the launcher runs; the launcher (and the
                # game after it) end when the player closes them.
                bootstrap.wait()
                subprocess.run(["wineserver", "-w"], env=env, check=False)
            else:
                time.sleep(args.seconds)
                shot = RUN / "screenshot.png"
                subprocess.run(["import", "-display", env["DISPLAY"], "-window", "root", str(shot)], check=False)
                print(f"Screenshot:   {shot}", flush=True)
        finally:
            subprocess.run(["wineserver", "-k"], env=env, check=False)
            bootstrap.wait()
            if compositor is not None:
                compositor.terminate()
            if xvfb is not None:
                xvfb.stop()
        for request in server.requests():
            print(f"  served: {request['status']} {request['request']}")


if __name__ == "__main__":
    main()
