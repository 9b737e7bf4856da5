"""The environment of the project's Wine programs, from wine.env beside this file, which
the shell scripts read too (through wine_env.sh)."""
from __future__ import annotations

import os
from pathlib import Path
from typing import Mapping, Optional


def environment(prefix: os.PathLike | str, base: Optional[Mapping[str, str]] = None) -> dict[str, str]:
    """`base` (this process's environment unless given) for Wine programs in `prefix`."""
    env = dict(os.environ if base is None else base)
    env["WINEPREFIX"] = str(prefix)
    for line in Path(__file__).with_name("wine.env").read_text().splitlines():
        if line and not line.startswith("#"):
            name, _, value = line.partition("=")
            env[name] = value
    return env
