"""What the wrappers that run a Windows test program next to the servers share.

    from around_test import windows_path, parse_wrapper_args, run_and_tidy
    args = parse_wrapper_args(extra=("--programs",))   # --workdir DIR [...] -- COMMAND...
    work = make_workdir(args.workdir, "http-servers-")
    ...start servers...
    return run_and_tidy(args.command, env, work)
"""

import argparse
import os
import shutil
import subprocess
import tempfile


def windows_path(path) -> str:
    """The path as Wine's Z: drive shows it."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def parse_wrapper_args(extra=()):
    """--workdir DIR, the options in `extra` (each required), then the test command after "--"."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--workdir", required=True)
    for option in extra:
        parser.add_argument(option, required=True)
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    if args.command[:1] == ["--"]:
        args.command = args.command[1:]
    return args


def make_workdir(parent, prefix) -> str:
    """A fresh folder of this run below `parent`."""
    os.makedirs(parent, exist_ok=True)
    return tempfile.mkdtemp(prefix=prefix, dir=parent)


def run_and_tidy(command, env, work) -> int:
    """Runs the test command with `env` added to the environment. A run that passed
    removes `work`; a failed one keeps its trees and logs for a look."""
    status = subprocess.call(command, env=dict(os.environ, **env))
    if status == 0:
        shutil.rmtree(work, ignore_errors=True)
    return status
