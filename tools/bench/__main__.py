"""python3 tools/bench [options]: the benchmark (run.py)."""
import sys
from pathlib import Path

# Run as a folder, Python puts the folder itself first on the path; the package is
# found in its parent instead, so that its modules never stand in for tools/ ones.
sys.path[0] = str(Path(__file__).resolve().parent.parent)

from bench.run import main  # noqa: E402

sys.exit(main())
