"""What the benchmark's pieces share: the figures a Windows bench program prints.

    figures("files=3 seconds=1.5 status=Download Complete!")
        -> {"files": "3", "seconds": "1.5", "status": "Download Complete!"}
"""

import re

_FIGURE = re.compile(r"(\w+)=(.*?)(?= \w+=|$)")


def figures(line: str) -> dict[str, str]:
    """The key=value figures of one output line; a value runs up to the next key."""
    return dict(_FIGURE.findall(line.strip()))
