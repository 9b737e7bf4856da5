#!/usr/bin/env python3
"""A display for programs that make windows: the caller's $DISPLAY, else a private Xvfb.

The one place that starts Xvfb. The server picks a free display number itself
(-displayfd), so programs started at the same moment never race for one, and it ends
with the process that started it, even one that is killed outright.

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
import select
import signal
import subprocess
import sys
import tempfile
import time
from typing import Iterator, MutableMapping, Optional

SCREEN = "1024x768x24"
START_TIMEOUT_S = 10


class Xvfb:
    """One private X server, from start() to stop()."""

    def __init__(self) -> None:
        self.name: Optional[str] = None
        self._proc: Optional[subprocess.Popen] = None

    def start(self) -> "Xvfb":
        read_end, write_end = os.pipe()
        # What the server says, kept for the error when it does not start.
        errors = tempfile.TemporaryFile()
        try:
            # setpriv asks the kernel to send the server SIGTERM as soon as the process
            # that started it ends, however it ends, and then becomes the server.
            self._proc = subprocess.Popen(
                ["setpriv", "--pdeathsig", "TERM", "--",
                 "Xvfb", "-displayfd", str(write_end), "-screen", "0", SCREEN, "-nolisten", "tcp"],
                pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                stderr=errors, start_new_session=True)
            os.close(write_end)
            write_end = -1
            number = self._read_number(read_end)
            if number is None:
                self.stop()
                errors.seek(0)
                said = errors.read().decode(errors="replace").strip().splitlines()[-5:]
                raise RuntimeError(f"Xvfb did not start within {START_TIMEOUT_S} s" +
                                   "".join(f"\n  {line}" for line in said))
        finally:
            os.close(read_end)
            if write_end >= 0:
                os.close(write_end)
            errors.close()
        self.name = f":{number}"
        return self

    def _read_number(self, fd: int) -> Optional[str]:
        # The server writes its display number and a newline once it accepts clients;
        # the pipe ends early when it fails to start.
        text = b""
        deadline = time.monotonic() + START_TIMEOUT_S
        while not text.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([fd], [], [], left)[0]:
                return None
            chunk = os.read(fd, 64)
            if not chunk:
                return None
            text += chunk
        number = text.strip().decode("ascii", "replace")
        return number if number.isdigit() else None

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
