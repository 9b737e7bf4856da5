#!/usr/bin/env python3
"""A display for programs that make windows: the caller's $DISPLAY, else a private Xvfb.

The one place that starts Xvfb. Each server gets a display number of its own on the whole
machine, also when servers start at the same moment in different network namespaces, and
it ends with the process that started it, even one that is killed outright.

As a script, runs a command on the display and ends the Xvfb when the command ends,
passing the command's exit status on:

    display.py COMMAND [ARG ...]

As a module:

    with display.for_env(env):   # env["DISPLAY"] set, or a private Xvfb for the block
        subprocess.run(..., env=env)
    server = display.Xvfb().start(); server.name -> ":5"; server.stop()
"""

from __future__ import annotations

import contextlib
import os
import signal
import socket
import subprocess
import sys
import tempfile
import time
from typing import Iterator, MutableMapping, Optional

SCREEN = "1024x768x24"
START_TIMEOUT_S = 10
# Numbers below are left to the machine's own displays.
FIRST_DISPLAY = 20
# Starts that lost their number to another server starting at the same moment.
START_TRIES = 20


class Xvfb:
    """One private X server, from start() to stop()."""

    def __init__(self) -> None:
        self.name: Optional[str] = None
        self._proc: Optional[subprocess.Popen] = None

    def start(self) -> "Xvfb":
        # The number is chosen here, not by Xvfb's own search (-displayfd), which tries to
        # listen on each number and skips the lock file: the abstract socket it listens on
        # belongs to one network namespace, so servers in two namespaces took the same
        # number, and with it one socket file and one compiled keymap (/tmp/server-N.xkm),
        # which made one of them fail. With a number given, the server's lock file, made
        # atomically and naming a live process, decides between two starts that chose the
        # same one; the loser ends at once and the next number is tried.
        said: list[str] = []
        tried = 0
        for number in range(FIRST_DISPLAY, FIRST_DISPLAY + 1000):
            if os.path.exists(f"/tmp/.X{number}-lock"):
                continue
            outcome, said = self._start_on(number)
            if outcome == "started":
                self.name = f":{number}"
                return self
            tried += 1
            if outcome == "silent" or tried == START_TRIES:
                break
        raise RuntimeError(f"Xvfb did not start within {START_TIMEOUT_S} s" + "".join(f"\n  {line}" for line in said))

    def _start_on(self, number: int) -> tuple[str, list[str]]:
        """Starts the server on `number`: "started" once it accepts clients, "ended" when it
        ended first (its number was taken), "silent" when it did neither in time; and what
        it said when it did not start."""
        # What the server says, kept for the error when it does not start.
        with tempfile.TemporaryFile() as errors:
            # setpriv asks the kernel to send the server SIGTERM as soon as the process
            # that started it ends, however it ends, and then becomes the server.
            self._proc = subprocess.Popen(
                ["setpriv", "--pdeathsig", "TERM", "--",
                 "Xvfb", f":{number}", "-screen", "0", SCREEN, "-nolisten", "tcp"],
                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=errors, start_new_session=True)
            deadline = time.monotonic() + START_TIMEOUT_S
            while self._proc.poll() is None and time.monotonic() < deadline:
                if _accepts(number):
                    return "started", []
                time.sleep(0.02)
            outcome = "silent" if self._proc.poll() is None else "ended"
            self.stop()
            errors.seek(0)
            return outcome, errors.read().decode(errors="replace").strip().splitlines()[-5:]

    def stop(self) -> None:
        if self._proc is None:
            return
        self._proc.terminate()
        try:
            self._proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self._proc.kill()
            self._proc.wait()
        self._proc = None
        self.name = None


def _accepts(number: int) -> bool:
    """Whether a server of this network namespace accepts clients on display `number`: its
    abstract socket, which only a server of the same namespace can hold (a server of
    another namespace may hold the socket file for a moment before it loses the lock)."""
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as probe:
        try:
            probe.connect(f"\0/tmp/.X11-unix/X{number}")
            return True
        except OSError:
            return False


@contextlib.contextmanager
def for_env(env: MutableMapping[str, str]) -> Iterator[str]:
    """The display of `env`; when it names none, a private Xvfb for the block, put into
    env["DISPLAY"] and taken out again at the end."""
    if env.get("DISPLAY"):
        yield env["DISPLAY"]
        return
    server = Xvfb().start()
    env["DISPLAY"] = server.name
    try:
        yield server.name
    finally:
        env.pop("DISPLAY", None)
        server.stop()


def run(command: list[str]) -> int:
    """Runs `command` on a display; its exit status (128 + N for a signal N)."""
    env = dict(os.environ)
    try:
        if env.get("DISPLAY"):
            os.execvp(command[0], command)
        with for_env(env):
            try:
                child = subprocess.Popen(command, env=env)
            except OSError as error:
                print(f"display: cannot run {command[0]}: {error.strerror}", file=sys.stderr)
                return 127
            return _wait_for(child)
    except (OSError, RuntimeError) as error:
        print(f"display: {error}", file=sys.stderr)
        return 127


def _wait_for(child: subprocess.Popen) -> int:
    # A stop asked of this process is the command's to answer; the display stays until
    # the command has ended. Ctrl-C reaches the command by itself (same process group).
    for sig in (signal.SIGTERM, signal.SIGHUP):
        signal.signal(sig, lambda number, _frame: child.send_signal(number))
    signal.signal(signal.SIGINT, signal.SIG_IGN)
    code = child.wait()
    return code if code >= 0 else 128 - code


def main() -> int:
    if len(sys.argv) < 2 or sys.argv[1] in ("-h", "--help"):
        print(__doc__.strip().split("\n\n")[0], file=sys.stderr)
        print(f"usage: {sys.argv[0]} COMMAND [ARG ...]", file=sys.stderr)
        return 2
    return run(sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
