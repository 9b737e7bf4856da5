"""The bootstrap updater KVL.exe under Wine, against a test server on the built-in address.

The launcher it starts is a stand-in: the stand-in game, signed like a shipped program
and installed as "ZervaKVL.bin", which writes "KVL_Release.record" (its command line and
current folder) in the folder it was started in. The player's road at the end uses the
real launcher.
"""

from __future__ import annotations

import dataclasses
import shutil
import subprocess
import sys
import time
from pathlib import Path
from typing import Optional

import pytest

import kvl

sys.path.insert(0, str(kvl.ROOT / "tools"))
sys.path.insert(0, str(kvl.ROOT / "tools" / "servers"))

import patchtree  # noqa: E402
from fault_server import FaultServer  # noqa: E402
from nginx import Nginx  # noqa: E402

KEY = r"HKCU\SOFTWARE\Tandro\KVL"
INFO = f"/{patchtree.BASE}/Patchinfo/"
LAUNCHER, DECODER, SKIN = "ZervaKVL.bin", "imgdecoder.dll", "main2.dat"
SET = (LAUNCHER, DECODER, SKIN)

DL_PATCHER = "Cannot Download Patcher.dat!"
DL_LAUNCHER = "Cannot Download ZervaKVL.bin!"
FIND = "Cannot Find ZervaKVL.bin!"
EXEC = "Cannot Execute KVL_Release.exe!"


def patcher(version: str) -> bytes:
    return f"Patcher version {version}\r\n".encode()


# ---------------------------------------------------------------------------------------
# The files: the bootstrap, two builds each of the launcher stand-in and the library
# ("old" installed, "new" published), and the bad variants for the signature check.


@pytest.fixture(scope="session")
def files(stage, tmp_path_factory) -> dict[str, bytes]:
    game = kvl.require(kvl.BUILD_WIN / "tests" / "fixtures" / "game" / "KVL_Release.exe", "the stand-in game")
    kvl.require(stage / "KVL.exe", "the bootstrap")
    signing = kvl.BUILD_WIN / "signing"
    chain = kvl.cache_value("KVL_SIGN_CERT") or str(signing / "dev-chain.pem")
    key = kvl.cache_value("KVL_SIGN_KEY") or str(signing / "dev.key")
    work = tmp_path_factory.mktemp("bootstrap-files")

    def osslsigncode(*args: str) -> None:
        subprocess.run(["osslsigncode", *args], check=True, stdout=subprocess.DEVNULL)

    def variants(name: str, source: Path) -> dict[str, bytes]:
        unsigned, old, foreign = (work / f"{name}.{kind}" for kind in ("unsigned", "old", "foreign"))
        osslsigncode("remove-signature", "-in", str(source), "-out", str(unsigned))
        # Signed again under another description: ours, but other bytes than the build's.
        osslsigncode("sign", "-certs", chain, "-key", key, "-n", "old", "-h", "sha256",
                     "-in", str(unsigned), "-out", str(old))
        osslsigncode("sign", "-certs", str(signing / "foreign-chain.pem"), "-key", str(signing / "foreign.key"),
                     "-n", name, "-h", "sha256", "-in", str(unsigned), "-out", str(foreign))
        return {f"{name} new": source.read_bytes(), f"{name} old": old.read_bytes(),
                f"{name} unsigned": unsigned.read_bytes(), f"{name} foreign": foreign.read_bytes()}

    made = {"KVL.exe": (stage / "KVL.exe").read_bytes(), "skin new": b"published skin", "skin old": b"old skin"}
    made.update(variants("launcher", game))
    made.update(variants("decoder", stage / DECODER))
    assert made["launcher new"] != made["launcher old"] and made["decoder new"] != made["decoder old"]
    return made


def install(folder: Path, files: dict[str, bytes], which: dict[str, str]) -> None:
    """Puts files into a folder: {file name: key of `files`, or raw text for Patcher.dat}."""
    for name, what in which.items():
        (folder / name).write_bytes(files[what] if what in files else what.encode())


def new_set() -> dict[str, str]:
    return {LAUNCHER: "launcher new", DECODER: "decoder new", SKIN: "skin new"}


def old_set() -> dict[str, str]:
    return {LAUNCHER: "launcher old", DECODER: "decoder old", SKIN: "skin old"}


@pytest.fixture
def server(patch_faults):
    return patch_faults


def publish(server: FaultServer, files: dict[str, bytes], which: dict[str, object]) -> None:
    """Serves the information folder: {file name: key of `files`, Patcher.dat text, or a
    status code}. Names left out answer 404."""
    for name, what in which.items():
        if isinstance(what, int):
            server.route(INFO + name, status=what, body=b"not here")
        else:
            server.route(INFO + name, body=files[what] if what in files else what.encode())


def fetched(server: FaultServer) -> list[str]:
    """What the bootstrap asked for, but the release statement that it asks for first (on
    these trees, which have none, a 404; the signed tree's tests are about it)."""
    return [r.target.removeprefix(INFO) for r in server.requests if r.target != INFO + "Release.dat"]


@pytest.fixture
def clean_key(registry):
    """The installation's key is absent at the start and deleted at the end."""
    registry.delete(KEY)
    yield registry
    registry.delete(KEY)


# ---------------------------------------------------------------------------------------
# One run


@dataclasses.dataclass
class Run:
    boxes: list[str]
    exit_code: Optional[int]
    launcher: Optional[dict[str, str]]   # the stand-in's record, None when not started


def run_bootstrap(driver: kvl.Driver, start: Path, args: str = "", record_in: Optional[Path] = None,
                  launcher_expected: bool = True) -> Run:
    """Starts KVL.exe from `start` (its current folder) and waits until it has ended.
    Message boxes are answered with OK as they come. The launcher's record is looked for
    in `record_in` (default: the start folder); a started launcher writes it at once, so
    the wait is long only where one is expected."""
    pid = driver.start(start / "KVL.exe", args=args, cwd=start)
    exit_code = driver.wait_exit(timeout=60, pid=pid)
    path = (record_in or start) / "KVL_Release.record"
    try:
        kvl.wait_until(lambda: kvl.game_record(path), 20 if launcher_expected else 3, "the launcher's record")
    except AssertionError:
        pass
    return Run(driver.box_texts(), exit_code, kvl.game_record(path))


def end_launcher(driver: kvl.Driver) -> None:
    """Ends the started launcher, which holds its program file open while it runs."""
    for process in driver.processes():
        if process.alive:
            driver.kill(process.pid)
    kvl.wait_until(lambda: not any(p.alive for p in driver.processes()), 10, "the launcher's end")


def same_folder(windows_path: str, folder: str) -> bool:
    def norm(p: str) -> str:
        return p.replace("/", "\\").rstrip("\\").lower()
    return norm(windows_path) == norm(folder)


# ---------------------------------------------------------------------------------------
# The sequence, row by row


@dataclasses.dataclass
class Row:
    local: dict[str, str]         # the game folder before the start (besides KVL.exe)
    served: dict[str, object]     # the server's information folder
    requests: list[str]           # what the bootstrap asks the server for, in order
    boxes: list[str]
    after: dict[str, Optional[str]]  # the game folder afterwards (None: missing)
    started: Optional[str]        # which launcher was started, None when none


P15, P150, P20 = patcher("1.5"), patcher("1.50"), patcher("2.0")
ASKED_SET = ["Patcher.dat", *SET]

ROWS = {
    "patcher not fetched, launcher present": Row(
        local={"Patcher.dat": P15.decode(), **old_set()}, served={"Patcher.dat": 404, **new_set()},
        requests=["Patcher.dat"], boxes=[DL_PATCHER],
        after={"Patcher.dat": P15.decode(), **old_set()}, started="launcher old"),
    "patcher not fetched, launcher missing": Row(
        local={"Patcher.dat": P15.decode()}, served={"Patcher.dat": 404, **new_set()},
        requests=["Patcher.dat"], boxes=[DL_PATCHER, FIND, EXEC],
        after={"Patcher.dat": P15.decode(), LAUNCHER: None}, started=None),
    # 1.5 and 1.50 are the same float.
    "versions equal, launcher present": Row(
        local={"Patcher.dat": P15.decode(), **old_set()}, served={"Patcher.dat": P150.decode(), **new_set()},
        requests=["Patcher.dat"], boxes=[],
        after={"Patcher.dat": P15.decode(), **old_set()}, started="launcher old"),
    "versions equal, launcher missing": Row(
        local={"Patcher.dat": P15.decode()}, served={"Patcher.dat": P150.decode(), **new_set()},
        requests=ASKED_SET, boxes=[],
        after={"Patcher.dat": P15.decode(), **new_set()}, started="launcher new"),
    "versions differ, all three fetched": Row(
        local={"Patcher.dat": P15.decode(), **old_set()}, served={"Patcher.dat": P20.decode(), **new_set()},
        requests=ASKED_SET, boxes=[],
        after={"Patcher.dat": P20.decode(), **new_set()}, started="launcher new"),
    "no local Patcher.dat, server's no number": Row(
        local=old_set(), served={"Patcher.dat": "Patcher version none\r\n", **new_set()},
        requests=["Patcher.dat"], boxes=[],
        after={"Patcher.dat": None, **old_set()}, started="launcher old"),
    # A failed fetch keeps the installed file.
    "versions differ, library not fetched, launcher present": Row(
        local={"Patcher.dat": P15.decode(), **old_set()},
        served={"Patcher.dat": P20.decode(), **new_set(), DECODER: 404},
        requests=ASKED_SET, boxes=[DL_LAUNCHER],
        after={"Patcher.dat": P15.decode(), **new_set(), DECODER: "decoder old"}, started="launcher new"),
    "versions differ, launcher not fetched twice, launcher gone": Row(
        local={"Patcher.dat": P15.decode()},
        served={"Patcher.dat": P20.decode(), **new_set(), LAUNCHER: 404},
        requests=ASKED_SET + list(SET), boxes=[DL_LAUNCHER, DL_LAUNCHER, FIND, EXEC],
        after={"Patcher.dat": P15.decode(), LAUNCHER: None, DECODER: "decoder new"}, started=None),
    # An answer with nothing in it is no file: the installed one stays, and so does the
    # installed version.
    "versions differ, launcher answered empty": Row(
        local={"Patcher.dat": P15.decode(), **old_set()},
        served={"Patcher.dat": P20.decode(), **new_set(), LAUNCHER: ""},
        requests=ASKED_SET, boxes=[DL_LAUNCHER],
        after={"Patcher.dat": P15.decode(), **new_set(), LAUNCHER: "launcher old"}, started="launcher old"),
    "versions differ, skin answered empty": Row(
        local={"Patcher.dat": P15.decode(), **old_set()},
        served={"Patcher.dat": P20.decode(), **new_set(), SKIN: ""},
        requests=ASKED_SET, boxes=[DL_LAUNCHER],
        after={"Patcher.dat": P15.decode(), **new_set(), SKIN: "skin old"}, started="launcher new"),
    "server's Patcher.dat empty, a Patcher.tmp left by a killed run": Row(
        local={"Patcher.dat": P15.decode(), "Patcher.tmp": P20.decode(), **old_set()},
        served={"Patcher.dat": "", **new_set()},
        requests=["Patcher.dat"], boxes=[DL_PATCHER],
        after={"Patcher.dat": P15.decode(), **old_set()}, started="launcher old"),
    # Working files of a run that was killed part-way are not this run's.
    "versions equal, working files left by a killed run": Row(
        local={"Patcher.dat": P15.decode(), **old_set(), "ZervaKVL.bin.kvlnew": "launcher new",
               "imgdecoder.dll.kvlnew.kvlpart": "half a library", "Patcher.tmp.kvlpart": "Patcher"},
        served={"Patcher.dat": P150.decode(), **new_set()},
        requests=["Patcher.dat"], boxes=[],
        after={"Patcher.dat": P15.decode(), **old_set()}, started="launcher old"),
    # A program that is not ours never takes the place of the installed one.
    "published launcher unsigned": Row(
        local={"Patcher.dat": P15.decode(), **old_set()},
        served={"Patcher.dat": P20.decode(), **new_set(), LAUNCHER: "launcher unsigned"},
        requests=ASKED_SET, boxes=[DL_LAUNCHER],
        after={"Patcher.dat": P15.decode(), **new_set(), LAUNCHER: "launcher old"}, started="launcher old"),
    "published launcher signed by somebody else": Row(
        local={"Patcher.dat": P15.decode(), **old_set()},
        served={"Patcher.dat": P20.decode(), **new_set(), LAUNCHER: "launcher foreign"},
        requests=ASKED_SET, boxes=[DL_LAUNCHER],
        after={"Patcher.dat": P15.decode(), **new_set(), LAUNCHER: "launcher old"}, started="launcher old"),
    "published library unsigned": Row(
        local={"Patcher.dat": P15.decode(), **old_set()},
        served={"Patcher.dat": P20.decode(), **new_set(), DECODER: "decoder unsigned"},
        requests=ASKED_SET, boxes=[DL_LAUNCHER],
        after={"Patcher.dat": P15.decode(), **new_set(), DECODER: "decoder old"}, started="launcher new"),
    "published library signed by somebody else": Row(
        local={"Patcher.dat": P15.decode(), **old_set()},
        served={"Patcher.dat": P20.decode(), **new_set(), DECODER: "decoder foreign"},
        requests=ASKED_SET, boxes=[DL_LAUNCHER],
        after={"Patcher.dat": P15.decode(), **new_set(), DECODER: "decoder old"}, started="launcher new"),
    # Every start checks the installed set, also when the versions are equal.
    "versions equal, installed launcher signed by somebody else": Row(
        local={"Patcher.dat": P15.decode(), **old_set(), LAUNCHER: "launcher foreign"},
        served={"Patcher.dat": P150.decode(), **new_set()},
        requests=ASKED_SET, boxes=[],
        after={"Patcher.dat": P15.decode(), **new_set()}, started="launcher new"),
    "versions equal, installed library missing": Row(
        local={"Patcher.dat": P15.decode(), LAUNCHER: "launcher old", SKIN: "skin old"},
        served={"Patcher.dat": P150.decode(), **new_set()},
        requests=ASKED_SET, boxes=[],
        after={"Patcher.dat": P15.decode(), **new_set()}, started="launcher new"),
    "versions equal, installed launcher unsigned and so is the published one": Row(
        local={"Patcher.dat": P15.decode(), **old_set(), LAUNCHER: "launcher unsigned"},
        served={"Patcher.dat": P150.decode(), **new_set(), LAUNCHER: "launcher unsigned"},
        requests=ASKED_SET, boxes=[DL_LAUNCHER, EXEC],
        after={"Patcher.dat": P15.decode(), **new_set(), LAUNCHER: "launcher unsigned"}, started=None),
}

# What a game folder of the bootstrap may hold afterwards: no working file of any run.
SETTLED = {"KVL.exe", "Patcher.dat", *SET, "KVL_Release.record", *kvl.SUPPORT_LOGS}


def check_folder(folder: Path, files: dict[str, bytes], after: dict[str, Optional[str]]) -> None:
    for name, what in after.items():
        path = folder / name
        if what is None:
            assert not path.exists(), f"{name} should be missing"
        else:
            assert path.exists(), f"{name} should be there"
            expected = files[what] if what in files else what.encode()
            assert path.read_bytes() == expected, f"{name} should hold {what}"
    left = {p.name for p in folder.iterdir()} - SETTLED
    assert not left, f"working files left behind: {sorted(left)}"


@pytest.mark.parametrize("row", ROWS.values(), ids=ROWS.keys())
def test_failure_table(driver, server, game_dir, files, row):
    install(game_dir.path, files, {"KVL.exe": "KVL.exe", **row.local})
    publish(server, files, row.served)

    run = run_bootstrap(driver, game_dir.path, launcher_expected=row.started is not None)

    assert run.boxes == row.boxes
    assert fetched(server) == row.requests
    assert run.exit_code == 0
    check_folder(game_dir.path, files, row.after)
    if row.started is None:
        assert run.launcher is None
    else:
        assert run.launcher is not None, "the launcher should have started"
        # The one that was in the folder when it started.
        assert (game_dir / LAUNCHER).read_bytes() == files[row.started]
        assert same_folder(run.launcher["folder"], game_dir.win)


def test_a_set_fetched_in_part_is_fetched_again_at_the_next_start(driver, server, game_dir, files):
    install(game_dir.path, files, {"KVL.exe": "KVL.exe", "Patcher.dat": P15.decode(), **old_set()})
    publish(server, files, {"Patcher.dat": P20.decode(), **new_set(), DECODER: 404})
    first = run_bootstrap(driver, game_dir.path)
    assert first.boxes == [DL_LAUNCHER]
    assert (game_dir / "Patcher.dat").read_bytes() == P15

    end_launcher(driver)
    (game_dir / "KVL_Release.record").unlink()
    publish(server, files, {DECODER: "decoder new"})
    second = run_bootstrap(driver, game_dir.path)

    assert second.boxes == [DL_LAUNCHER]      # the first run's box; none of its own
    assert fetched(server) == ASKED_SET * 2
    check_folder(game_dir.path, files, {"Patcher.dat": P20.decode(), **new_set()})
    assert second.launcher is not None


# ---------------------------------------------------------------------------------------
# Faults of the server at each of the bootstrap's fetch points: the installed set stays
# whole and is started, the player is told, and the next start with the fault gone
# installs the published set.


@pytest.fixture
def driver_env():
    from test_fault_matrix import STALL_MS
    return {"KVL_STALL_TIMEOUT_MS": str(STALL_MS)}


def _fault_table():
    from test_fault_matrix import FAULTS, faults
    return FAULTS, faults


@pytest.mark.parametrize("fault", _fault_table()[0])
@pytest.mark.parametrize("point", ["Patcher.dat", *SET])
def test_a_fault_at_a_bootstrap_fetch(driver, server, game_dir, files, point, fault):
    install(game_dir.path, files, {"KVL.exe": "KVL.exe", "Patcher.dat": P15.decode(), **old_set()})
    publish(server, files, {"Patcher.dat": P20.decode(), **new_set()})
    served = P20 if point == "Patcher.dat" else files[new_set()[point]]
    server.route(INFO + point, **_fault_table()[1](served)[fault])

    first = run_bootstrap(driver, game_dir.path)
    if point == "Patcher.dat":
        assert first.boxes == [DL_PATCHER]
        check_folder(game_dir.path, files, {"Patcher.dat": P15.decode(), **old_set()})
    else:
        assert first.boxes == [DL_LAUNCHER]
        check_folder(game_dir.path, files, {"Patcher.dat": P15.decode(), **new_set(), point: old_set()[point]})
    # What is installed is a whole set of ours, so it starts.
    assert first.launcher is not None

    end_launcher(driver)
    (game_dir / "KVL_Release.record").unlink()
    server.route(INFO + point, body=served)
    second = run_bootstrap(driver, game_dir.path)
    assert second.boxes == first.boxes, "no box of its own"
    check_folder(game_dir.path, files, {"Patcher.dat": P20.decode(), **new_set()})
    assert second.launcher is not None


def test_the_window_answers_while_the_server_is_silent(driver, server, game_dir, files):
    from test_fault_matrix import STALL_MS
    install(game_dir.path, files, {"KVL.exe": "KVL.exe", "Patcher.dat": P15.decode(), **old_set()})
    publish(server, files, new_set())
    server.route(INFO + "Patcher.dat", body=P20, fault="stall", stall_after=0)
    began = time.monotonic()
    pid = driver.start(game_dir / "KVL.exe", cwd=game_dir.path)
    window = driver.wait_window("KVL Quorlin")
    kvl.wait_until(lambda: server.requests_for(INFO + "Patcher.dat"), 10, "the request")

    asked = time.monotonic()
    assert driver.send(window.hwnd, kvl.WM_NULL, timeout=2) == 0
    assert time.monotonic() - asked < 2
    [box] = driver.wait_boxes(1, timeout=STALL_MS / 1000 + 15)
    assert box.text == DL_PATCHER
    assert time.monotonic() - began < STALL_MS / 1000 + 15
    assert driver.wait_exit(timeout=30, pid=pid) == 0


# ---------------------------------------------------------------------------------------
# The command line


@pytest.mark.parametrize("args", ["", 'one "two three"  four /x'])
def test_the_launcher_gets_its_name_a_blank_and_the_argument_text(driver, server, game_dir, files, clean_key,
                                                                  args):
    install(game_dir.path, files, {"KVL.exe": "KVL.exe", "Patcher.dat": P15.decode(), **old_set()})
    publish(server, files, {"Patcher.dat": P15.decode()})
    # With arguments and no key the bootstrap tries the default folder; make sure there is none.
    ostrel = driver.wine.prefix / "drive_c" / "Ostrel" / "KVL"
    if args and ostrel.exists():
        pytest.skip(f"{ostrel} exists in the test prefix")

    run = run_bootstrap(driver, game_dir.path, args=args)

    assert run.launcher is not None
    assert run.launcher["commandline"] == f"ZervaKVL.bin {args}"


# ---------------------------------------------------------------------------------------
# The game folder


@pytest.fixture
def ostrel(wine):
    """The default installation folder C:/Ostrel/KVL in the test prefix, made for the test
    and removed afterwards."""
    top = wine.prefix / "drive_c" / "Ostrel"
    if top.exists():
        pytest.skip(f"{top} exists in the test prefix and is not ours to remove")
    folder = top / "KVL"
    folder.mkdir(parents=True)
    yield folder
    shutil.rmtree(top, ignore_errors=True)


@pytest.fixture
def no_ostrel(wine):
    top = wine.prefix / "drive_c" / "Ostrel"
    if top.exists():
        pytest.skip(f"{top} exists in the test prefix")


# Where the bootstrap works: "start" (the folder it was started in), "key" (the folder the
# registry names), "default" (C:/Ostrel/KVL). The default folder exists in every case but
# the last, so that falling back to it when the key is there is seen.
FOLDER_ROWS = {
    "no arguments: the registry is not read": ("", "folder", True, "start"),
    "arguments: the folder of the key": ("play", "folder", True, "key"),
    "arguments, a folder of 199 characters: the folder of the key": ("play", 199, True, "key"),
    "arguments, a folder of 200 characters does not fit: stays": ("play", 200, True, "start"),
    "arguments, key without default value: stays": ("play", "nameless", True, "start"),
    "arguments, no key: the default folder": ("play", None, True, "default"),
    "arguments, no key, no default folder: stays": ("play", None, False, "start"),
}


def folder_of_length(parent: Path, length: int) -> Path:
    """A new folder below `parent` whose Windows path has exactly `length` characters."""
    pad = length - len(kvl.winpath(parent)) - 1
    assert 0 < pad < 256
    folder = parent / ("i" * pad)
    assert len(kvl.winpath(folder)) == length
    return folder


@pytest.mark.parametrize("args, key, default_exists, works_in", FOLDER_ROWS.values(), ids=FOLDER_ROWS.keys())
def test_the_folder_it_works_in(request, driver, server, clean_key, files, tmp_path, args, key, default_exists,
                                works_in):
    default = request.getfixturevalue("ostrel" if default_exists else "no_ostrel")
    start = tmp_path / "start"
    named = folder_of_length(tmp_path, key) if isinstance(key, int) else tmp_path / "installed"
    start.mkdir()
    named.mkdir()
    install(start, files, {"KVL.exe": "KVL.exe"})
    if key == "nameless":
        clean_key.set(KEY, kvl.winpath(named), name="Folder")
    elif key is not None:
        # Read into 200 bytes: 199 characters and the terminator fit, 200 do not.
        clean_key.set(KEY, kvl.winpath(named))
    # Nothing local anywhere: wherever it works, it fetches the launcher and starts it there.
    publish(server, files, {"Patcher.dat": P15.decode(), **new_set()})
    folder = {"start": start, "key": named, "default": default}[works_in]

    run = run_bootstrap(driver, start, args=args, record_in=folder)

    assert run.boxes == []
    assert run.launcher is not None
    assert same_folder(run.launcher["folder"], kvl.winpath(folder) if works_in != "default" else r"C:\Ostrel\KVL")
    check_folder(folder, files, {"Patcher.dat": P15.decode(), **new_set()})
    for other in {start, named} - {folder}:
        assert sorted(p.name for p in other.iterdir()) == (["KVL.exe"] if other == start else [])


# ---------------------------------------------------------------------------------------
# A launcher that still runs holds its program file: the file error is reported, the
# window stays until the player closes it, nothing is started, and the installed
# launcher stays exactly as it was, read-only and times included.


def test_a_running_launcher_cannot_be_replaced(driver, server, game_dir, files):
    install(game_dir.path, files, {"KVL.exe": "KVL.exe", "Patcher.dat": P15.decode(), **old_set()})
    installed = game_dir / LAUNCHER
    installed.chmod(0o444)
    before = installed.stat()
    publish(server, files, {"Patcher.dat": P20.decode(), **new_set()})
    record = game_dir / "KVL_Release.record"
    driver.start(game_dir / LAUNCHER, cwd=game_dir.path)
    kvl.wait_until(lambda: kvl.game_record(record), 20, "the running launcher's record")
    record.unlink()

    pid = driver.start(game_dir / "KVL.exe", cwd=game_dir.path)
    [box] = driver.wait_boxes(1, timeout=30)
    window = driver.wait_window("KVL Quorlin")

    assert LAUNCHER in box.text
    assert [c.text for c in driver.children(window.hwnd)] == ["Downloading KVL Version Info..."]
    assert driver.alive(pid)
    driver.sysmenu(window.hwnd, kvl.SC_CLOSE)
    assert driver.wait_exit(timeout=20, pid=pid) == 0
    assert driver.box_texts() == [box.text]
    assert kvl.game_record(record) is None
    check_folder(game_dir.path, files, {"Patcher.dat": P15.decode(), LAUNCHER: "launcher old"})
    after = installed.stat()
    assert (after.st_mode & 0o222) == 0, "the launcher lost its read-only attribute"
    assert after.st_mtime_ns == before.st_mtime_ns


# ---------------------------------------------------------------------------------------
# The player's road: a game folder with nothing but KVL.exe, the sample tree on nginx.

PANEL_STATUS = 1024


def test_from_kvl_exe_alone_to_a_patched_game(driver, stage, game_dir, tmp_path):
    port = kvl.patch_port()
    tree = patchtree.sample(tmp_path / "server", stage)
    shutil.copy2(stage / "KVL.exe", game_dir / "KVL.exe")

    with Nginx(tree.root, port=port, workdir=tmp_path / "nginx"):
        bootstrap = driver.start(game_dir / "KVL.exe", cwd=game_dir.path)
        assert driver.wait_exit(timeout=60, pid=bootstrap) == 0
        panel = kvl.launcher_panel(driver)
        driver.wait_text(panel.hwnd, PANEL_STATUS, "Download Complete!", timeout=60)

    assert driver.box_texts() == []
    assert panel.pid != bootstrap
    for name in patchtree.LAUNCHER_FILES:
        assert (game_dir / name).read_bytes() == (tree.info / name).read_bytes()
    assert (game_dir / "Patcher.dat").read_bytes() == (tree.info / "Patcher.dat").read_bytes()
    # The launcher's cycle ran against the published state to its end.
    assert (game_dir / "version.dat").read_bytes() == (tree.info / "Version.dat").read_bytes()
