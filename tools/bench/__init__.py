"""The benchmark: the launcher's costs against the platform's, side by side in one run
(run.py). `python3 tools/bench --help` lists its figures and options.

The pieces import the project's Python helpers by their own names: the published-tree
writer and the publisher's runner of tools/, the servers of tools/servers/ and the Wine
harness of the system tests.
"""
import sys
from pathlib import Path

TOOLS = Path(__file__).resolve().parent.parent
TOP = TOOLS.parent

for _folder in (TOP / "tests" / "system", TOOLS / "servers", TOOLS):
    if str(_folder) not in sys.path:
        sys.path.insert(0, str(_folder))
