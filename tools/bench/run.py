"""The benchmark: the launcher's costs against the platform's, side by side in one run.

    python3 tools/bench [--quick] [--rounds R] [--out DIR] [--build DIR]

Builds published trees of N files (a realistic mix of sizes, gametree.py), serves
each with nginx on loopback on the programs' patch address, and measures, each against
its reference in the same run (figures.py):

  pass        the download-and-apply pass from an empty folder to ready, by the real
              launcher with its window on the display (start-up subtracted), against
              bare_pass (WinINet in 1024-byte and in 64 KB reads, zlib inflate into the
              files, no UI), and native curl plus unzip for context
  comparison  the full comparison of a current installation by the real launcher,
              against bare_find (the list fetched in 64 KB reads, one "*.zip" search
              per folder, then one GetFileAttributesEx per listed path; without the
              search; with FindFirstFile per path instead)
  scan        the version-by-version scan with "[NEWFILES]" replacing half of the
              entries: its cost at the largest size over the smallest
  unpack      the unpacking step (UnpackFirstEntry) against raw zlib inflate
  download    the launcher's downloader against the bare 1024-byte WinINet loop
  memory      the launcher's peak memory in the pass and the comparison, against N
  signed      the pass of the launcher built with the test publisher key, which hashes
              every archive and unpacked file, against the keyless one on the same
              signed tree (signed.py)
  line        the pass behind a delaying proxy (round trips of 20 and 100 ms): the
              launcher against a bare serial WinINet loop, curl serial and with 4
              transfers in parallel, and the floor (line.py)
  resume      the pass of a 200 MB archive reset at 90 % and continued, against the
              same pass uncut, and the bytes fetched again (line.py)
  filecheck   File Check by content on a current installation of N files of about
              2 GB at N = 10,000, by the key-built launcher with its window, from the
              click to ready, against bare_hash reading and hashing the same files with
              the launcher's SHA-256, and with CNG's for context (content.py)
  publish     the publisher writing a new tree for a build of N files, against zip run
              once per file on the same folder (publishing.py)
  edges       the origin's requests and bytes per 1,000 new players through two nginx
              caching edges (edges.py): not a ratio, a count
  delta       one 200 MB file with 1 % changed: the bytes the launcher fetched for it
              against its archive, the apply step against a plain copy of the file, and
              the peak memory (delta.py)

Ratios are the reference's time over the launcher's: 1.0 means the launcher costs what
the platform needs. Writes DIR/bench.md (the table) and DIR/bench.png (time against N for
every figure). The whole run takes about 15 minutes on a shared machine; --quick, for a
first look, about one.
"""
from __future__ import annotations

import argparse
import os
import shutil
import sys
import tempfile
import time
from pathlib import Path

from . import TOP
from . import figures as fig
from .publishing import publish
from .rig import LauncherRig
from .line import line_pass, resume_pass
from .signed import signed_pass
from .content import file_check
from .delta import delta_figures
from . import edges as bench_edges

# N of every figure, the whole run and the quick one.
SIZES = {
    "full": {"pass": [1000, 10000], "comparison": [1000, 10000, 100000], "scan": [10000, 100000],
             "unpack": [10000], "download_mb": 4.0, "publish": [10000], "signed": [1000], "edges": 1000,
             "filecheck": [10000],
             "line": [1000], "line_rtt_ms": [20, 100], "delta_mb": 200},
    "quick": {"pass": [200, 500], "comparison": [1000, 10000], "scan": [2000, 20000],
              "unpack": [500], "download_mb": 2.0, "publish": [2000], "signed": [200], "edges": 200,
              "filecheck": [1000],
              "line": [200], "line_rtt_ms": [20, 100], "delta_mb": 20},
}


def table(rows: list[fig.Row], memory: list[tuple[str, int, int]], took: float, quick: bool) -> str:
    out = [f"Measured {time.strftime('%Y-%m-%d %H:%M')} on {os.cpu_count()} cores "
           f"({'quick form' if quick else 'whole benchmark'}, {took / 60:.1f} min):", "",
           "| Figure | N | Launcher (s) | Reference (s) | Ratio | Note |",
           "|---|---:|---:|---:|---:|---|"]
    for r in rows:
        out.append(f"| {r.figure} | {r.n:,} | {r.launcher_s:.2f} | {r.reference_s:.2f} | {r.ratio:.2f} | {r.note} |")
    if memory:
        out += ["", "| Launcher's peak memory | N | MB |", "|---|---:|---:|"]
        peaks: dict[tuple[str, int], int] = {}
        for what, n, kb in memory:
            peaks[(what, n)] = max(peaks.get((what, n), 0), kb)
        for (what, n), kb in sorted(peaks.items()):
            out.append(f"| {what} | {n:,} | {kb / 1024:.1f} |")
    return "\n".join(out) + "\n"


def plot(rows: list[fig.Row], memory: list[tuple[str, int, int]], path: Path) -> bool:
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        print("bench: no matplotlib (tools/setup.sh installs python3-matplotlib); no plot", file=sys.stderr)
        return False
    timed = {}
    for r in rows:
        if r.figure.startswith("scan") or r.figure.startswith("download") or " vs floor" in r.figure:
            continue
        head = r.figure.split(" vs ")
        timed.setdefault(f"{head[0]}: launcher", {})[r.n] = r.launcher_s
        timed.setdefault(f"{head[0]}: {head[1]}", {})[r.n] = r.reference_s
    panels = 2 if memory else 1
    figure, axes = plt.subplots(1, panels, figsize=(6.5 * panels, 4.8))
    axes = [axes] if panels == 1 else list(axes)
    for label, points in sorted(timed.items()):
        ns = sorted(points)
        axes[0].plot(ns, [points[n] for n in ns], marker="o", label=label)
    axes[0].set(xscale="log", yscale="log", xlabel="files (N)", ylabel="seconds", title="Time against N")
    axes[0].legend(fontsize=7)
    axes[0].grid(True, which="both", alpha=0.3)
    if memory:
        by_what = {}
        for what, n, kb in memory:
            by_what.setdefault(what, {})[n] = max(by_what.get(what, {}).get(n, 0), kb / 1024)
        for what, points in sorted(by_what.items()):
            ns = sorted(points)
            axes[1].plot(ns, [points[n] for n in ns], marker="o", label=what)
        axes[1].set(xscale="log", xlabel="files (N)", ylabel="peak MB", title="Launcher's peak memory")
        axes[1].set_ylim(bottom=0)
        axes[1].legend(fontsize=7)
        axes[1].grid(True, which="both", alpha=0.3)
    figure.tight_layout()
    figure.savefig(path, dpi=110)
    return True


def main(argv=None) -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--quick", action="store_true", help="small N only, about 2 minutes")
    parser.add_argument("--rounds", type=int, default=None, help="rounds of each measurement (the fastest counts)")
    parser.add_argument("--only", default="", help="comma-separated figures (pass,comparison,scan,unpack,download,line,resume,publish,signed,filecheck,edges,delta)")
    parser.add_argument("--line-mbit", type=float, default=None,
                        help="bandwidth cap of the line figure in Mbit/s (tbf; none by default)")
    parser.add_argument("--out", default=str(TOP / "build" / "bench"), help="where the table and plot go")
    parser.add_argument("--build", default=str(TOP / "build" / "win"), help="the Windows build tree")
    args = parser.parse_args(argv)
    sizes = SIZES["quick" if args.quick else "full"]
    rounds = args.rounds or (1 if args.quick else 2)
    only = set(filter(None, args.only.split(","))) or {"pass", "comparison", "scan", "unpack", "download", "line", "resume", "publish", "signed",
                                                       "filecheck", "edges", "delta"}
    out = Path(args.out)
    out.mkdir(parents=True, exist_ok=True)

    started = time.monotonic()
    rows: list[fig.Row] = []
    work = Path(tempfile.mkdtemp(prefix="kvl-bench-"))
    try:
        with LauncherRig() as rig:
            bench = fig.Bench(Path(args.build), work, rig, rounds)

            def report(new: list[fig.Row]) -> None:
                for r in new:
                    print(f"bench: {r.figure}, N={r.n}: launcher {r.launcher_s:.2f} s, reference "
                          f"{r.reference_s:.2f} s, ratio {r.ratio:.2f} {r.note}", flush=True)
                rows.extend(new)

            if "download" in only:
                report(fig.download(bench, sizes["download_mb"]))
            if "scan" in only:
                report(fig.scan(bench, sizes["scan"]))
            for n in sizes["unpack"] if "unpack" in only else []:
                report(fig.unpack(bench, n))
            for n in sizes["comparison"] if "comparison" in only else []:
                report(fig.comparison(bench, n))
            for n in sizes["pass"] if "pass" in only else []:
                report(fig.apply_pass(bench, n))
            for n in sizes["line"] if "line" in only else []:
                for rtt in sizes["line_rtt_ms"]:
                    report(line_pass(bench, n, rtt, args.line_mbit))
            if "resume" in only:
                report(resume_pass(bench, 200 if not args.quick else 20))
            for n in sizes["signed"] if "signed" in only else []:
                report(signed_pass(bench, n))
            for n in sizes["filecheck"] if "filecheck" in only else []:
                report(file_check(bench, n))
            for n in sizes["publish"] if "publish" in only else []:
                report(publish(bench, n))
            delta_text = ""
            if "delta" in only:
                delta_rows, delta_text = delta_figures(bench, sizes["delta_mb"])
                report(delta_rows)
                print(f"bench: {delta_text}", flush=True)
            memory = bench.memory
        edges = ""
        if "edges" in only:
            edges_work = work / "edges"
            edges_work.mkdir()
            edges = bench_edges.report(bench_edges.measure(bench_edges.sample_tree(edges_work), sizes["edges"],
                                                           edges_work, bench_edges.free_port()))
            print(f"bench: {edges}", flush=True)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    text = table(rows, memory, time.monotonic() - started, args.quick)
    if delta_text:
        text += f"\nA delta: {delta_text}.\n"
    if edges:
        text += f"\nPatch day through caches (the sample game, version 1): {edges}.\n"
    (out / "bench.md").write_text(text)
    print(text)
    if plot(rows, memory, out / "bench.png"):
        print(f"bench: table {out / 'bench.md'}, plot {out / 'bench.png'}")
    return 0

