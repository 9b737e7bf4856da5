"""The display helper that every script and the harness start Xvfb through: the command
runs on a private display when the caller has none, and that display ends with it,
however the command or the helper ends."""

from __future__ import annotations

import os
import signal
import subprocess
import sys
from pathlib import Path

import pytest

from kvl import ROOT, wait_until

HELPER = [sys.executable, str(ROOT / "tools" / "display.py")]
# Says which display it has and whether a server answers there, then waits for a line
# on its input and ends with status 3.
COMMAND = ["sh", "-c", 'echo "$DISPLAY"; xdpyinfo >/dev/null 2>&1 && echo answers; read line; exit 3']


def x_servers_of(parent: int) -> list[int]:
    """The Xvfb processes that `parent` started."""
    found = []
    for stat in Path("/proc").glob("[0-9]*/stat"):
        try:
            pid, rest = stat.read_text().split(" (", 1)
        except OSError:
            continue
        name, fields = rest.rsplit(") ", 1)  # the name may hold spaces and parentheses
        if name == "Xvfb" and int(fields.split()[1]) == parent:
            found.append(int(pid))
    return found


def running(pid: int) -> bool:
    try:
        return b"Xvfb" in Path(f"/proc/{pid}/cmdline").read_bytes()
    except OSError:
        return False


@pytest.fixture
def helper():
    """The helper running COMMAND without a display of the caller's, once the command
    has told its display; (process, display, the Xvfb's pid)."""
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    proc = subprocess.Popen(HELPER + COMMAND, env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            text=True, start_new_session=True)
    try:
        name, answer = proc.stdout.readline().strip(), proc.stdout.readline().strip()
        servers = x_servers_of(proc.pid)
        assert name.startswith(":") and answer == "answers", (name, answer)
        assert len(servers) == 1, servers
        yield proc, name, servers[0]
    finally:
        # The command that a killed helper leaves behind.
        try:
            os.killpg(proc.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        proc.stdin.close()
        proc.stdout.close()
        proc.wait()


def test_the_commands_display_ends_with_it_and_its_status_is_passed_on(helper):
    proc, _, server = helper
    proc.stdin.write("done\n")
    proc.stdin.flush()
    assert proc.wait(timeout=30) == 3
    wait_until(lambda: not running(server), 10, "the Xvfb's end")


@pytest.mark.parametrize("stop, status", [
    (signal.SIGTERM, 128 + signal.SIGTERM),  # passed on to the command, which ends by it
    (signal.SIGKILL, -signal.SIGKILL),       # the helper is gone at once
])
def test_the_display_ends_when_the_helper_is_stopped(helper, stop, status):
    proc, _, server = helper
    proc.send_signal(stop)
    assert proc.wait(timeout=30) == status
    wait_until(lambda: not running(server), 10, "the Xvfb's end")


def test_the_callers_display_is_used_as_it_is():
    env = dict(os.environ, DISPLAY=":4242")
    done = subprocess.run(HELPER + ["sh", "-c", 'echo "$DISPLAY"'], env=env, capture_output=True,
                          text=True, timeout=60)
    assert (done.returncode, done.stdout) == (0, ":4242\n"), done.stderr
