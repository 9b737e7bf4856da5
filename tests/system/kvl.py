"""System-test harness: the real Windows programs under Wine, driven from pytest.

Fixtures (conftest.py)
    wine        the session's Wine set-up (WineSession): prefix, display, wineserver.
                Every test that uses it is skipped when build/win has not been built.
    driver      a Driver for this test; at the end it ends the driver and every program
                it started. When the test failed, a screenshot goes to tmp_path. Its
                programs get the environment of the fixture driver_env ({} unless a test
                module overrides it).
    game_dir    an empty scratch game folder (GameFolder): .path, .win (Z:\\...).
    registry    a Registry on the test prefix; what it set is undone at the end.
    stage       the installed stage folder (build/stage); skips when it is missing.

Driver (one kvldriver.exe inside Wine; it watches the started program and every
process that program starts in turn, e.g. bootstrap -> launcher -> game)
    kvl.Driver(wine, env={"TZ": "KST-9"}) for programs that need more environment
    pid = driver.start(program, args="", cwd=None, command_line=None)
        program: Path or Windows path; cwd defaults to the program's folder;
        command_line defaults to '"<program>" <args>'.
    w = driver.wait_window("ZervaKVL", timeout=10)  -> Window (title or class part)
    driver.windows(everyone=False)                  -> [Window] in Z order, topmost first
                                                    (.layered: WS_EX_LAYERED)
    driver.boxes() / driver.wait_boxes(n, timeout)  -> [Box] (title, text, answer ...)
    driver.box_texts()                              -> [str]
    driver.auto_answer(False)                       leave boxes open (answer_box later)
    driver.answer_box(box)                          press its OK
    driver.click(hwnd, control_id)                  as a player: refused when hidden,
                                                    disabled or behind a modal window
    driver.command(hwnd, id), driver.sysmenu(hwnd, id), driver.post(hwnd, msg, w, l),
    driver.send(hwnd, msg, w, l) -> int
    driver.text(hwnd, control_id=None)              -> Control (.text, .enabled, .visible)
    driver.wait_text(hwnd, control_id, expected, timeout)  expected: str or predicate
    driver.children(hwnd), driver.control(hwnd, id) -> Control (rect in parent client coords)
    driver.select(hwnd, control_id, index)         a player's pick from a combo box's list
    driver.combo(hwnd, control_id) -> Combo         its entries, selected index and field text
    driver.wait_exit(timeout, pid=None)             -> exit code (None when unknown)
    driver.wait_all_exit(timeout)                   -> [Process]
    driver.alive(pid=None), driver.process(pid=None), driver.processes(everyone=False)
    driver.kill(pid=None), driver.cursor(x, y), driver.move(hwnd, x, y)
    driver.describe() (what is on screen), driver.call(name, *args) (any driver command,
    tests/driver/README.md), driver.stray_output (non-answer lines; should stay empty).
    Failures raise DriverError; waits that run out raise DriverTimeout, whose text lists
    the windows and boxes on screen at that moment.

The launcher (conftest's `launcher` fixture installs it in game_dir)
    main, panel = launcher_windows(driver)  the main window and its floating panel
    PANEL_START, PANEL_FILECHECK, PANEL_OPTION, PANEL_STATUS, PANEL_FILE_BAR, PANEL_TOTAL_BAR,
    MAIN_START, MAIN_CLOSE              control ids (the bars answer PBM_GETPOS)
    options_window(driver, main)        the options window (owned by main, shown or not)
    patch_port()                        the port of the patch host the build was made for
                                        (skips unless it is on loopback)
    patch_nginx(tree.root) (fixture)    nginx on that port, until the test ends
    patch_faults (fixture)              a FaultServer on that port; serve_tree(it, root)
                                        routes every file of a published tree on it
    game_record(path)                   the stand-in game's record (dict), None until whole

Other helpers
    install_launcher(source, folder)    the launcher (with its library and skin when `source`
                                        has them) and a KVL.dat of 1.0 in `folder`; returns
                                        the launcher's path (the `launcher` fixture's work)
    winpath(path)                       Linux path -> "Z:\\..." as Wine sees it
    screenshot(path, display=None)      the whole screen of the harness's display
    wait_until(predicate, timeout, what) poll a Python condition
    cache_value(name)                   a build setting from build/win's CMakeCache.txt
    Registry: set(key, value, name=None, kind="REG_SZ"), get(key, name=None), exists(key),
        delete(key), delete_value(key, name=None); keys as "HKCU\\SOFTWARE\\Tandro\\KVL",
        name None is the default value. The registry fixture undoes what set() did.
    WM_* and ID* constants for post/command.

Locations can be moved with KVL_BUILD_WIN (default build/win), KVL_STAGE (build/stage)
and KVL_WINEPREFIX (the build tree's prefix, the one ctest uses; a worker of a run in
workers uses a copy of its own, wine.prefix).
"""

from __future__ import annotations

import dataclasses
import json
import os
import queue
import shutil
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path
from typing import Any, Callable, Optional, Union

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools"))
import display  # noqa: E402
import wine_env  # noqa: E402
BUILD_WIN = Path(os.environ.get("KVL_BUILD_WIN", ROOT / "build" / "win"))
STAGE = Path(os.environ.get("KVL_STAGE", ROOT / "build" / "stage"))
DRIVER_DIR = BUILD_WIN / "tests" / "driver"
DRIVER_EXE = DRIVER_DIR / "kvldriver.exe"
LAB_EXE = DRIVER_DIR / "driverlab.exe"
WINEPREFIX = Path(os.environ.get("KVL_WINEPREFIX", BUILD_WIN / "wineprefix"))

# Messages and identifiers for post(), command() and sysmenu().
WM_CLOSE = 0x0010
WM_QUIT = 0x0012
WM_COMMAND = 0x0111
WM_SYSCOMMAND = 0x0112
WM_TIMER = 0x0113
WM_MOUSEMOVE = 0x0200
WM_LBUTTONDOWN = 0x0201
WM_LBUTTONUP = 0x0202
WM_KEYDOWN = 0x0100
WM_KEYUP = 0x0101
MK_LBUTTON = 0x0001
SC_MINIMIZE = 0xF020
SC_RESTORE = 0xF120
SC_CLOSE = 0xF060
IDOK = 1
IDCANCEL = 2
VK_ESCAPE = 0x1B
VK_RETURN = 0x0D
WM_NULL = 0x0000
WS_EX_LAYERED = 0x00080000

# The launcher's controls: the main window's hidden start button and its close button,
# the floating panel's buttons and status line.
MAIN_START = 1001
MAIN_CLOSE = 1002
PANEL_START = 1001
PANEL_FILECHECK = 1004
PANEL_OPTION = 1005
PANEL_STATUS = 1024
PANEL_FILE_BAR = 1020
PANEL_TOTAL_BAR = 1021
PBM_GETPOS = 0x0408
# The status line when the information files did not arrive whole.
NO_PATCH_INFO = "Cannot get the patch information. Press File Check to try again."
# The support logs both programs keep in the game folder: theirs, like Patcher.dat, never
# a game file nor a working file left behind.
SUPPORT_LOGS = frozenset({"KVL.log"} | {f"KVL.{n}.log" for n in range(1, 6)})

# The persistent wineserver ends this long after the last Wine program of the session.
SERVER_LINGER_S = 5
# Allowance on top of a command's own wait: Wine itself can be slow to answer.
ANSWER_MARGIN_S = 15.0
# The first start in a fresh prefix takes a while.
DRIVER_START_S = 120.0


def makelparam(low: int, high: int) -> int:
    """The LPARAM of two 16-bit values (mouse coordinates, for instance)."""
    return ((high & 0xFFFF) << 16) | (low & 0xFFFF)


def winpath(path: Union[str, os.PathLike]) -> str:
    """The Windows form of a Linux path: Wine's drive Z: is the Linux root."""
    return "Z:" + str(Path(path).resolve()).replace("/", "\\")


def wait_until(predicate: Callable[[], Any], timeout: float, what: str = "condition",
               interval: float = 0.05) -> Any:
    """Polls until predicate() is true and returns its value; AssertionError on timeout."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise AssertionError(f"{what} not reached within {timeout} s")
        time.sleep(interval)


def cache_value(name: str) -> str:
    """A build setting of the Windows tree ("" when it is not set)."""
    for line in (BUILD_WIN / "CMakeCache.txt").read_text().splitlines():
        if line.startswith(name + ":"):
            return line.split("=", 1)[1]
    return ""


def patch_port() -> int:
    """The port of the patch server the programs were built for (KVL_PATCH_HOST, port 80
    when it names none). Skips the test when that host is not on loopback."""
    host = cache_value("KVL_PATCH_HOST")
    name, _, port = host.partition(":")
    if name not in ("127.0.0.1", "localhost"):
        import pytest
        pytest.skip(f"the programs are built for {host!r}, not for loopback")
    return int(port or 80)


def serve_tree(server, root: Union[str, os.PathLike]) -> None:
    """Routes every file below `root` on a FaultServer at the address nginx would serve it
    at, so that single files can then be made to misbehave."""
    root = Path(root)
    for path in sorted(root.rglob("*")):
        if path.is_file():
            server.route("/" + path.relative_to(root).as_posix(), body=path.read_bytes())


# The stand-in game writes its record key by key; this one comes last.
RECORD_END = "MAIN_OPTION.FullScreen"


def game_record(path: Union[str, os.PathLike]) -> Optional[dict[str, str]]:
    """The stand-in game's record ("KVL_Release.record"): its command line, current folder,
    ANSI code page and settings keys, or None while it is missing or not yet whole."""
    path = Path(path)
    if not path.exists():
        return None
    record = dict(line.split("=", 1) for line in path.read_text("latin-1").splitlines() if "=" in line)
    return record if RECORD_END in record else None


def screenshot(path: Union[str, os.PathLike], display: Optional[str] = None) -> Path:
    """Saves the whole screen as an image file (PNG by its name) and returns its path."""
    env = dict(os.environ)
    if display:
        env["DISPLAY"] = display
    subprocess.run(["import", "-window", "root", str(path)], env=env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=30)
    return Path(path)


# ---------------------------------------------------------------------------------------
# Records the driver answers with


@dataclasses.dataclass(frozen=True)
class Rect:
    left: int
    top: int
    right: int
    bottom: int

    @property
    def width(self) -> int:
        return self.right - self.left

    @property
    def height(self) -> int:
        return self.bottom - self.top


def _rect(value) -> Optional[Rect]:
    return Rect(*value) if value is not None else None


@dataclasses.dataclass(frozen=True)
class Window:
    """A top-level window; rect in screen coordinates."""
    hwnd: int
    pid: int
    title: str
    cls: str
    visible: bool
    enabled: bool
    owner: int
    box: bool
    rect: Rect
    exstyle: int = 0

    @property
    def layered(self) -> bool:
        return bool(self.exstyle & WS_EX_LAYERED)

    @classmethod
    def of(cls, d: dict) -> "Window":
        return cls(d["hwnd"], d["pid"], d["title"], d["class"], d["visible"], d["enabled"],
                   d["owner"], d["box"], _rect(d["rect"]), d.get("exstyle", 0))


@dataclasses.dataclass(frozen=True)
class Control:
    """A child window; rect in the client coordinates of its parent (None from text())."""
    hwnd: int
    id: int
    cls: str
    text: str
    visible: bool
    enabled: bool
    parent: Optional[int] = None
    rect: Optional[Rect] = None

    @classmethod
    def of(cls, d: dict) -> "Control":
        return cls(d["hwnd"], d["id"], d["class"], d["text"], d["visible"], d["enabled"],
                   d.get("parent"), _rect(d.get("rect")))


@dataclasses.dataclass(frozen=True)
class Combo:
    """A combo box: its list's entries in order, the selected index (-1: none) and the
    text its field shows."""
    items: list[str]
    selected: int
    text: str


@dataclasses.dataclass(frozen=True)
class Box:
    """A message box as recorded when it was first shown; time in ms since driver start,
    answer the button pressed (0 while unanswered), open whether it is still there."""
    hwnd: int
    pid: int
    title: str
    text: str
    time: int
    answer: int
    open: bool

    @classmethod
    def of(cls, d: dict) -> "Box":
        return cls(d["hwnd"], d["pid"], d["title"], d["text"], d["time"], d["answer"], d["open"])


@dataclasses.dataclass(frozen=True)
class Process:
    pid: int
    parent: int
    name: str
    alive: bool
    exit_code: Optional[int]
    tracked: Optional[bool] = None   # only in processes(everyone=True)

    @classmethod
    def of(cls, d: dict) -> "Process":
        return cls(d["pid"], d["parent"], d["name"], d["alive"], d["exit_code"], d.get("tracked"))


class DriverError(Exception):
    """The driver refused a command, or the driver itself failed."""


class DriverTimeout(DriverError):
    """A wait ran out of time."""


# ---------------------------------------------------------------------------------------
# The Wine session


def make_prefix(prefix: Path) -> None:
    """Makes the Wine prefix ready for the programs once (fonts, unmanaged windows): the
    project's one prefix set-up, under the same lock as the build tree's wine-run.sh, so
    that the two never race."""
    subprocess.run(["bash", str(ROOT / "tools" / "wine_prefix.sh"), str(prefix)], env=wine_env.environment(prefix),
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   timeout=300, check=True)


class WineSession:
    """Environment for Wine programs of the test prefix, a display, and a wineserver that
    stays up between programs (each cold start of Wine costs about half a second).
    `own_prefix`: nobody else uses the prefix, so the session ends its wineserver."""

    def __init__(self, prefix: Path = WINEPREFIX, own_prefix: bool = False):
        self.prefix = Path(prefix)
        self.own_prefix = own_prefix
        self.env = wine_env.environment(self.prefix)
        self._xvfb: Optional[display.Xvfb] = None
        self._server: Optional[subprocess.Popen] = None

    @property
    def display(self) -> str:
        return self.env["DISPLAY"]

    def open(self) -> "WineSession":
        if not self.env.get("DISPLAY"):
            self._xvfb = display.Xvfb().start()
            self.env["DISPLAY"] = self._xvfb.name
        make_prefix(self.prefix)
        self.ensure_server()
        return self

    def close(self) -> None:
        # A shared prefix's wineserver is left to end by itself once the session's
        # programs are gone: killing it would kill programs of anybody else who shares the
        # prefix.
        if self.own_prefix:
            subprocess.run(["wineserver", "-k"], env=self.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=30, check=False)
        if self._xvfb is not None:
            self._xvfb.stop()
            self._xvfb = None

    def ensure_server(self) -> None:
        """Starts a lingering wineserver unless one of ours still runs. When somebody
        else's server runs, ours gives way at once (it cannot take the prefix's lock), and
        Wine programs use theirs."""
        if self._server is not None and self._server.poll() is None:
            return
        self._server = subprocess.Popen(
            ["wineserver", "-f", f"-p{SERVER_LINGER_S}"], env=self.env, stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        # A program started before the socket is there starts a server of its own and
        # then waits seconds for the two to sort themselves out. The server works in its
        # socket's folder, so its working folder shows when it is ready.
        socket = Path(f"/proc/{self._server.pid}/cwd/socket")
        deadline = time.monotonic() + 10
        while self._server.poll() is None and time.monotonic() < deadline:
            try:
                if socket.exists():
                    break
            except OSError:
                pass
            time.sleep(0.01)

    def run(self, args: list[str], timeout: float = 60, check: bool = True) -> subprocess.CompletedProcess:
        """Runs a Wine program (wine <args>) to its end; stdout and stderr come back as text.

        Standard error goes to a file, not a pipe: with a pipe there, every Wine start
        takes about 1.5 s instead of 0.05 s (6 s for the first one of a server)."""
        self.ensure_server()
        with tempfile.TemporaryFile() as errors:
            result = subprocess.run(["wine", *args], env=self.env, stdin=subprocess.DEVNULL,
                                    stdout=subprocess.PIPE, stderr=errors, timeout=timeout, text=True,
                                    errors="replace")
            errors.seek(0)
            result.stderr = errors.read().decode(errors="replace")
        if check and result.returncode != 0:
            raise RuntimeError(f"wine {' '.join(args)} failed ({result.returncode}): {result.stdout}{result.stderr}")
        return result

    def screenshot(self, path: Union[str, os.PathLike]) -> Path:
        return screenshot(path, self.display)


class Registry:
    """Keys and values of the test prefix's registry, through Wine's reg.exe. cleanup()
    (the registry fixture calls it) undoes what set() did: keys it made are deleted,
    values it changed in keys that were there before get their old data back."""

    def __init__(self, wine: WineSession):
        self._wine = wine
        self._made_keys: list[str] = []
        self._changed: list[tuple[str, Optional[str], Optional[tuple[str, str]]]] = []

    def set(self, key: str, value: str, name: Optional[str] = None, kind: str = "REG_SZ") -> None:
        if not self.exists(key):
            self._made_keys.append(key)
        elif not any(key.lower() == made.lower() for made in self._made_keys):
            self._changed.append((key, name, self._query(key, name)))
        self._wine.run(["reg", "add", key, *self._which(name), "/t", kind, "/d", value, "/f"])

    def get(self, key: str, name: Optional[str] = None) -> Optional[str]:
        """The value's data as reg.exe shows it, or None when key or value is missing."""
        found = self._query(key, name)
        return found[1] if found else None

    def exists(self, key: str) -> bool:
        return self._wine.run(["reg", "query", key], check=False).returncode == 0

    def delete(self, key: str) -> None:
        """Deletes a whole key with everything below it."""
        self._wine.run(["reg", "delete", key, "/f"], check=False)

    def delete_value(self, key: str, name: Optional[str] = None) -> None:
        """Deletes one value (None: the default value)."""
        self._wine.run(["reg", "delete", key, *self._which(name), "/f"], check=False)

    def cleanup(self) -> None:
        for key, name, old in reversed(self._changed):
            if old is None:
                self.delete_value(key, name)
            else:
                self._wine.run(["reg", "add", key, *self._which(name), "/t", old[0], "/d", old[1], "/f"])
        for key in reversed(self._made_keys):
            self.delete(key)
        self._changed.clear()
        self._made_keys.clear()

    @staticmethod
    def _which(name: Optional[str]) -> list[str]:
        return ["/ve"] if name is None else ["/v", name]

    def _query(self, key: str, name: Optional[str]) -> Optional[tuple[str, str]]:
        """(type, data) of one value, or None."""
        result = self._wine.run(["reg", "query", key, *self._which(name)], check=False)
        if result.returncode != 0:
            return None
        for line in result.stdout.splitlines():
            parts = line.strip().split(None, 2)
            if len(parts) >= 2 and parts[1].startswith("REG_"):
                return parts[1], parts[2] if len(parts) == 3 else ""
        return None


@dataclasses.dataclass(frozen=True)
class GameFolder:
    """A scratch game folder. `game_dir / "cfg"` is a Path inside it."""
    path: Path

    @property
    def win(self) -> str:
        return winpath(self.path)

    def __truediv__(self, relative: str) -> Path:
        return self.path / relative

    def assert_info_from(self, info: Path) -> None:
        """The version file and update list in the folder are those of the information
        folder `info`: what a pass that reached the published tree leaves."""
        assert (self / "version.dat").read_bytes() == (info / "Version.dat").read_bytes()
        assert (self / "UpdateList.dat").read_bytes() == (info / "UpdateList.dat").read_bytes()


# ---------------------------------------------------------------------------------------
# The driver


class Driver:
    """One kvldriver.exe under Wine and the programs it starts. Close it (or use it as a
    context manager): that ends the driver and every process it started."""

    def __init__(self, wine: WineSession, log_path: Optional[Path] = None, env: Optional[dict[str, str]] = None):
        """`env`: variables added for the driver and so for every program it starts."""
        if not DRIVER_EXE.exists():
            raise DriverError(f"{DRIVER_EXE} is not built")
        wine.ensure_server()
        self.wine = wine
        self.pid: Optional[int] = None          # the last program started
        self._log = open(log_path, "wb") if log_path else subprocess.DEVNULL
        self._proc = subprocess.Popen(["wine", str(DRIVER_EXE)], cwd=DRIVER_DIR, env={**wine.env, **(env or {})},
                                      stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self._log)
        self._answers: "queue.Queue[Optional[str]]" = queue.Queue()
        self._stray: list[str] = []
        threading.Thread(target=self._read, daemon=True).start()
        hello = self._answer("start-up", DRIVER_START_S)
        self.driver_pid = hello["pid"]

    # -- plumbing -----------------------------------------------------------------------

    def _read(self) -> None:
        for raw in self._proc.stdout:
            line = raw.decode("utf-8", errors="replace").strip()
            if line.startswith("{"):
                self._answers.put(line)
            elif line:
                self._stray.append(line)
        self._answers.put(None)

    def _answer(self, what: str, timeout: float) -> dict:
        try:
            line = self._answers.get(timeout=timeout)
        except queue.Empty:
            self._kill()
            raise DriverError(f"driver gave no answer to {what} within {timeout} s") from None
        if line is None:
            raise DriverError(f"driver ended while answering {what} (exit {self._proc.poll()})")
        answer = json.loads(line)
        if not answer["ok"]:
            kind = DriverTimeout if answer.get("timeout") else DriverError
            raise kind(f"{what}: {answer['error']}")
        return answer

    def call(self, *args: Union[str, int], wait: float = 0.0) -> dict:
        """Sends one command (name and arguments) and returns its answer. `wait` is how long
        the command itself may take, on top of the usual allowance."""
        fields = [str(a) for a in args]
        for field in fields:
            if "\t" in field or "\n" in field or "\r" in field:
                raise ValueError(f"driver arguments cannot hold tabs or line ends: {field!r}")
        if self._proc.poll() is not None:
            raise DriverError(f"driver has ended (exit {self._proc.returncode})")
        self._proc.stdin.write(("\t".join(fields) + "\n").encode("utf-8"))
        self._proc.stdin.flush()
        return self._answer(fields[0], wait + ANSWER_MARGIN_S)

    def _wait(self, *args: Union[str, int], timeout: float) -> dict:
        try:
            return self.call(*args, wait=timeout)
        except DriverTimeout as error:
            raise DriverTimeout(f"{error}\n{self.describe()}") from None

    def describe(self) -> str:
        """What is on screen: the started programs' windows (hidden ones marked), the
        boxes seen so far and the started processes."""
        try:
            windows = self.windows()
            boxes = self.boxes()
            processes = self.processes()
        except DriverError as error:
            return f"(driver cannot tell: {error})"
        lines = ["windows:"] + [f"  {w.hwnd} {w.cls!r} {w.title!r} pid {w.pid}" + ("" if w.visible else " (hidden)")
                                for w in windows]
        lines += ["boxes:"] + [f"  {b.title!r}: {b.text!r} (answer {b.answer})" for b in boxes]
        lines += ["processes:"] + [f"  {p.pid} {p.name} " + ("alive" if p.alive else f"exit {p.exit_code}")
                                   for p in processes]
        if self._stray:
            lines += ["stray output:"] + [f"  {s}" for s in self._stray]
        return "\n".join(lines)

    @property
    def stray_output(self) -> list[str]:
        """Lines on the driver's output that were no answers (there should be none)."""
        return list(self._stray)

    @staticmethod
    def _ms(seconds: float) -> int:
        return max(0, int(seconds * 1000))

    # -- commands -----------------------------------------------------------------------

    def start(self, program: Union[str, os.PathLike], args: str = "", cwd: Union[str, os.PathLike, None] = None,
              command_line: Optional[str] = None) -> int:
        """Starts a program; returns its pid. Linux paths are turned into Windows ones."""
        win_program = program if isinstance(program, str) else winpath(program)
        if cwd is None:
            win_cwd = win_program.rsplit("\\", 1)[0]
        else:
            win_cwd = cwd if isinstance(cwd, str) else winpath(cwd)
        if command_line is None:
            command_line = f'"{win_program}"' + (f" {args}" if args else "")
        self.pid = self.call("start", win_cwd, win_program, command_line)["pid"]
        return self.pid

    def wait_window(self, match: str, timeout: float = 10.0) -> Window:
        """The first shown window (not a message box) whose title or class holds `match`."""
        return Window.of(self._wait("wait-window", match, self._ms(timeout), timeout=timeout))

    def windows(self, everyone: bool = False) -> list[Window]:
        args = ("windows", "all") if everyone else ("windows",)
        return [Window.of(w) for w in self.call(*args)["windows"]]

    def boxes(self) -> list[Box]:
        return [Box.of(b) for b in self.call("boxes")["boxes"]]

    def wait_boxes(self, count: int, timeout: float = 10.0) -> list[Box]:
        """Waits until `count` boxes have been seen in all; returns every box so far."""
        return [Box.of(b) for b in self._wait("wait-box", count, self._ms(timeout), timeout=timeout)["boxes"]]

    def box_texts(self) -> list[str]:
        return [b.text for b in self.boxes()]

    def auto_answer(self, on: bool) -> None:
        self.call("auto", "on" if on else "off")

    def answer_box(self, box: Box) -> None:
        self.click(box.hwnd, IDOK)

    def click(self, hwnd: int, control_id: int) -> None:
        self.call("click", hwnd, control_id)

    def command(self, hwnd: int, command_id: int) -> None:
        self.call("command", hwnd, command_id)

    def sysmenu(self, hwnd: int, command_id: int) -> None:
        self.call("sysmenu", hwnd, command_id)

    def post(self, hwnd: int, message: int, wparam: int = 0, lparam: int = 0) -> None:
        self.call("post", hwnd, message, wparam, lparam)

    def send(self, hwnd: int, message: int, wparam: int = 0, lparam: int = 0, timeout: float = 5.0) -> int:
        """SendMessage for messages without pointers; returns the result."""
        return self.call("send", hwnd, message, wparam, lparam, self._ms(timeout), wait=timeout)["result"]

    def text(self, hwnd: int, control_id: Optional[int] = None) -> Control:
        args = ("text", hwnd) if control_id is None else ("text", hwnd, control_id)
        return Control.of(self.call(*args))

    def wait_text(self, hwnd: int, control_id: Optional[int], expected: Union[str, Callable[[str], bool]],
                  timeout: float = 10.0) -> str:
        """Polls a text until it equals `expected` (or `expected(text)` holds); returns it."""
        check = expected if callable(expected) else (lambda text: text == expected)
        seen: list[str] = []

        def matches():
            seen.append(self.text(hwnd, control_id).text)
            return check(seen[-1])
        try:
            wait_until(matches, timeout, "text")
        except AssertionError:
            raise DriverTimeout(f"text of {hwnd}/{control_id} is {seen[-1]!r}, expected {expected!r}\n"
                                f"{self.describe()}") from None
        return seen[-1]

    def children(self, hwnd: int) -> list[Control]:
        return [Control.of(c) for c in self.call("children", hwnd)["children"]]

    def control(self, hwnd: int, control_id: int) -> Control:
        """The first descendant with this id; -1 finds the first unnamed one."""
        wanted = {0xFFFF, -1} if control_id == -1 else {control_id}
        for child in self.children(hwnd):
            if child.id in wanted:
                return child
        raise DriverError(f"no control {control_id} in window {hwnd}")

    def select(self, hwnd: int, control_id: int, index: int) -> None:
        self.call("select", hwnd, control_id, index)

    def combo(self, hwnd: int, control_id: int) -> Combo:
        answer = self.call("combo", hwnd, control_id)
        return Combo(answer["items"], answer["selected"], answer["text"])

    def wait_exit(self, timeout: float = 10.0, pid: Optional[int] = None) -> Optional[int]:
        args = ("wait-exit", self._ms(timeout)) + (() if pid is None else (pid,))
        return self._wait(*args, timeout=timeout)["exit_code"]

    def wait_all_exit(self, timeout: float = 10.0) -> list[Process]:
        """Waits until the started program and all it started have ended."""
        return [Process.of(p) for p in self._wait("wait-exit", self._ms(timeout), "all", timeout=timeout)["processes"]]

    def process(self, pid: Optional[int] = None) -> Process:
        return Process.of(self.call(*(("alive",) if pid is None else ("alive", pid))))

    def alive(self, pid: Optional[int] = None) -> bool:
        return self.process(pid).alive

    def processes(self, everyone: bool = False) -> list[Process]:
        args = ("processes", "all") if everyone else ("processes",)
        return [Process.of(p) for p in self.call(*args)["processes"]]

    def kill(self, pid: Optional[int] = None) -> None:
        self.call(*(("kill",) if pid is None else ("kill", pid)))

    def cursor(self, x: int, y: int) -> tuple[int, int]:
        answer = self.call("cursor", x, y)
        return answer["x"], answer["y"]

    def move(self, hwnd: int, x: int, y: int) -> None:
        self.call("move", hwnd, x, y)

    # -- the end ------------------------------------------------------------------------

    def close(self) -> None:
        """Ends every started process and the driver. The driver's job object kills the
        started processes even if the driver has to be killed itself."""
        if self._proc.poll() is None:
            try:
                self.call("quit")
            except (DriverError, OSError):
                pass
            try:
                self._proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self._kill()
        for stream in (self._proc.stdin, self._proc.stdout):
            try:
                stream.close()
            except OSError:
                pass
        if self._log is not subprocess.DEVNULL:
            self._log.close()

    def _kill(self) -> None:
        self._proc.kill()
        self._proc.wait(timeout=10)

    def __enter__(self) -> "Driver":
        return self

    def __exit__(self, *exc) -> None:
        self.close()


def launcher_panel(driver, timeout: float = 30.0):
    """The panel of a launcher that another program started: the first visible owned
    window with a status line."""
    return wait_until(
        lambda: next((w for w in driver.windows() if w.visible and w.owner
                      and any(c.id == PANEL_STATUS for c in driver.children(w.hwnd))), None),
        timeout, "the launcher's panel")


def launcher_windows(driver: Driver, timeout: float = 15.0) -> tuple[Window, Window]:
    """The last started program's (the launcher's) main window, the top-level window that is
    owned by no other, and its floating panel (owned by the main window), once both are shown.

    The main window is told by the panel it owns, and the pair must be seen twice in a row:
    a message box that is going away (one shown while the window starts) can be listed for
    a moment as a shown window of the launcher that is owned by none and no longer a box."""
    seen: list[Optional[tuple[Window, Window]]] = [None]

    def steady_pair():
        windows = driver.windows()
        mains = {w.hwnd: w for w in windows if w.pid == driver.pid and w.visible and not w.owner and not w.box}
        panel = next((w for w in windows if w.owner in mains and w.visible and not w.box), None)
        pair = (mains[panel.owner], panel) if panel else None
        last, seen[0] = seen[0], pair
        return pair if pair is not None and last is not None and pair == last else None
    try:
        return wait_until(steady_pair, timeout, "the launcher's main window and its floating panel")
    except AssertionError as error:
        raise DriverTimeout(f"{error}; the launcher: {driver.process()}\n{driver.describe()}") from None


def options_window(driver: Driver, main: Window, timeout: float = 15.0) -> Window:
    """The launcher's options window, "Option", owned by the main window, shown or not."""
    return wait_until(
        lambda: next((w for w in driver.windows() if w.owner == main.hwnd and w.title == "Option" and not w.box),
                     None),
        timeout, "the options window")


def install_launcher(source: Path, folder: Path) -> Path:
    """The launcher's files of `source` in `folder`. KVL.dat says 1.0, the version of KVL.exe
    that every test tree publishes, so no run refreshes KVL.exe."""
    shutil.copy2(source / "ZervaKVL.bin", folder / "ZervaKVL.bin")
    for name in ("imgdecoder.dll", "main2.dat"):
        if (source / name).exists():
            shutil.copy2(source / name, folder / name)
    (folder / "KVL.dat").write_bytes(b"version = 1.0\r\n")
    return folder / "ZervaKVL.bin"


def require(path: Path, what: str) -> Path:
    """The path, or a pytest skip when it has not been built."""
    if not path.exists():
        import pytest
        pytest.skip(f"{what} is not built ({path}); run ./kvl build")
    return path


def have_wine() -> bool:
    return shutil.which("wine") is not None and shutil.which("wineserver") is not None


# The counts of archives in flight under which the pass's promises are tested: one at a
# time, and the build's own (a count above the build's is not taken).
IN_FLIGHT_COUNTS = [1, 4]


def in_flight_counts():
    """A fixture for a test module that runs every test with each of IN_FLIGHT_COUNTS."""
    import pytest
    @pytest.fixture(params=IN_FLIGHT_COUNTS, ids=[f"{n} in flight" for n in IN_FLIGHT_COUNTS])
    def in_flight(request):
        return request.param
    return in_flight


def one_at_a_time(test):
    """Runs `test` with one archive in flight: for a test whose outcome is bound to the
    order of the pass's downloads (which files were applied before it ended), which
    several in flight leave open."""
    import pytest
    return pytest.mark.parametrize("in_flight", [1])(test)
