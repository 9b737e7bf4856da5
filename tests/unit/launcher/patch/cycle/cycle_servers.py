"""Runs the patch cycle's component tests against real servers on loopback.

    cycle_servers.py --workdir DIR --programs DIR -- EMULATOR PROGRAM [ARGS...]

Publishes the patch trees below with tools/patchtree.py, serves them with nginx, starts
the fault-injecting server with the broken information files, runs the command and
exits with its status. --programs holds signed.exe, unsigned.exe and foreign.exe, the
candidates for KVL.exe. The test program learns where everything is from the
environment:

    KVL_TEST_NGINX_HOST    host:port of nginx; each tree lies in its own folder there
    KVL_TEST_NGINX_ROOT    the folder nginx serves (a Windows path)
    KVL_TEST_NGINX_LOG     nginx's access log (a Windows path)
    KVL_TEST_FAULT_HOST    host:port of the fault-injecting server
    KVL_TEST_FAULT_LOG     its log of request heads (a Windows path)
"""

import os
import shutil
import sys
from pathlib import Path

TOOLS = Path(__file__).resolve().parents[5] / "tools"
sys.path.insert(0, str(TOOLS))
sys.path.insert(0, str(TOOLS / "servers"))
import patchtree  # noqa: E402
from patchtree import PatchTree, entry_line, update_list, version_file  # noqa: E402
from fault_server import FaultServer  # noqa: E402
from nginx import Nginx  # noqa: E402
from around_test import make_workdir, parse_wrapper_args, run_and_tidy, windows_path  # noqa: E402

T = 1_700_000_000  # the listed time of the hand-written entry lines


def decide(root: Path, version: int) -> None:
    """A list of `version` version sections, each with one file "data\\v<N>.dat", and
    "data\\new.dat" under [NEWFILES]. Section [1] also lists "data\\old1.dat", which is
    no longer part of the game, so [ALLFILES] has "data\\base.dat", v1..v<version>, new.dat."""
    tree = PatchTree(root)
    tree.add("data\\base.dat", b"the base of every version")
    sections = {v: [tree.add(f"data\\v{v}.dat", f"file of version {v}".encode())] for v in range(1, version + 1)}
    # Its archive is still on the server, as the scan of version 1 may ask for it.
    gone = tree.add("data\\old1.dat", b"left behind by version 1")
    tree.files.remove(gone)
    tree.put(gone.server_path.replace("\\", "/") + ".zip", gone.zip_bytes)
    sections[1].append(gone)
    new = tree.add("data\\new.dat", b"always new")
    tree.publish(version, sections=sections, new_files=[new], delete=["data\\removed.dat"])


def three_versions(root: Path) -> None:
    """Version 17: sections [15] to [17] listing quest.txt twice, title.bmp and
    forest.map, [NEWFILES] with a new quest.txt, one deletion, then [ALLFILES]."""
    tree = PatchTree(root)
    quest = "Client\\data\\script\\quest.txt"
    title = "Client\\Interface\\img\\main\\title.bmp"
    forest = "Client\\data\\map\\forest.map"
    tree.put_info("Version.dat", version_file(17))
    tree.put_info("KVL.dat", patchtree.kvl_dat("1.0"))
    tree.put_info("UpdateList.dat", update_list(
        17,
        sections={15: [entry_line(quest, 900, 300, T)],
                  16: [entry_line(quest, 900, 300, T), entry_line(title, 960, 510, T)],
                  17: [entry_line(forest, 800, 620, T)]},
        new_files=[entry_line(quest, 940, 310, T)],
        delete=["data\\script\\oldquest.txt"],
        all_files=[entry_line(quest, 940, 310, T), entry_line(title, 960, 510, T),
                   entry_line(forest, 800, 620, T), entry_line("Client\\data\\town.map", 700, 400, T)]))


def listed(root: Path, version: int, section: list[str]) -> None:
    """Version `version` whose section [version] holds the given lines as they are."""
    tree = PatchTree(root)
    tree.put_info("Version.dat", version_file(version))
    tree.put_info("KVL.dat", patchtree.kvl_dat("1.0"))
    tree.put_info("UpdateList.dat", update_list(version, sections={version: section}))


def self_update(root: Path, programs: Path) -> None:
    """Candidates for KVL.exe and KVL.dat, each at its own address."""
    for name in ("signed", "unsigned", "foreign"):
        target = root / name / "KVL.exe"
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(programs / f"{name}.exe", target)
    for name, text in (("dat150", "1.50"), ("dat20", "2.0")):
        target = root / name / "KVL.dat"
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_bytes(patchtree.kvl_dat(text))


def publish(root: Path, programs: Path) -> None:
    for version in (4, 5, 14, 15, 19, 20):
        decide(root / f"decide{version}", version)
    three_versions(root / "threeversions")
    listed(root / "status", 16, [entry_line("Client\\" + "s" * 26 + ".txt", 1, 2, T),
                                 entry_line("Client\\" + "t" * 27 + ".txt", 1, 3, T)])
    listed(root / "hostile", 16, [
        entry_line("Client\\..\\evil.txt", 1, 2, T),
        entry_line("Client\\\\rooted.txt", 1, 2, T),
        entry_line("Client\\C:\\drive.txt", 1, 2, T),
        entry_line("Client\\data\\..\\..\\up.txt", 1, 2, T),
        entry_line("readme.txt", 1, 2, T),
        "",
        "Client\\data\\single.txt 1 2 3",
        entry_line("Client\\data\\ok.txt", 5, 7, T)])
    listed(root / "blocked", 16, [entry_line("Client\\block\\x.txt", 5, 7, T)])
    listed(root / "zerosize", 16, [entry_line("Client\\data\\a.txt", 5, 0, T), entry_line("Client\\data\\b.txt", 5, 0, T)])
    listed(root / "maxversion", 2**31 - 1, [entry_line("Client\\data\\a.txt", 5, 7, T)])
    twolines = PatchTree(root / "twolines")
    twolines.put_info("Version.dat", b"KVL patch version\r\nlive\r\n")
    self_update(root / "self", programs)


def main() -> int:
    args = parse_wrapper_args(extra=("--programs",))
    work = make_workdir(args.workdir, "cycle-servers-")
    root = Path(work) / "tree"
    publish(root, Path(args.programs))
    fault_log = os.path.join(work, "requests.log")

    good_version = version_file(15)
    with FaultServer(log_path=fault_log) as fault, Nginx(root, workdir=os.path.join(work, "nginx")) as web:
        for name in ("Version.dat", "UpdateList.dat"):
            fault.route(f"/missing/{name}", status=404, body=b"<html>not found</html>")
            fault.route(f"/broken/{name}", status=500, body=b"<html>server error</html>")
            # Announces more than it sends, then closes.
            fault.route(f"/truncated/{name}", body=good_version, length=4000)
        env = dict(KVL_TEST_NGINX_HOST=web.host,
                   KVL_TEST_NGINX_ROOT=windows_path(root),
                   KVL_TEST_NGINX_LOG=windows_path(web.access_log),
                   KVL_TEST_FAULT_HOST=fault.host,
                   KVL_TEST_FAULT_LOG=windows_path(fault_log))
        return run_and_tidy(args.command, env, work)


if __name__ == "__main__":
    sys.exit(main())
