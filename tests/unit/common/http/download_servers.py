"""Runs the downloader's component tests against real servers on loopback.

    download_servers.py --workdir DIR -- EMULATOR PROGRAM [ARGS...]

Starts the fault-injecting server with the routes below and nginx over a small patch tree,
runs the command, stops both and exits with the command's status. The Windows test
program learns where everything is from the environment:

    KVL_TEST_FAULT_HOST    host:port of the fault-injecting server
    KVL_TEST_FAULT_LOG     its log of request heads (a Windows path)
    KVL_TEST_FAULT_BODIES  folder holding, at each route's path, the body it serves
    KVL_TEST_NGINX_HOST    host:port of nginx
    KVL_TEST_NGINX_ROOT    the tree nginx serves (a Windows path)
    KVL_TEST_CLOSED_HOST   host:port where nothing listens
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "tools", "servers"))
from fault_server import FaultServer  # noqa: E402
from nginx import Nginx, free_port  # noqa: E402
from around_test import make_workdir, parse_wrapper_args, run_and_tidy, windows_path  # noqa: E402


def pattern(size, seed):
    """Bytes of every value, NUL and CR LF included, so that no text-mode step goes unseen."""
    return bytes((i * 31 + seed) % 256 for i in range(size))


RESUME_DATE = "Tue, 22 Dec 2026 23:26:00 GMT"

# path -> route arguments
ROUTES = {
    "/ok.dat": dict(body=pattern(5000, 1)),
    "/big.dat": dict(body=pattern(10240, 2)),
    "/no-length.dat": dict(body=pattern(3000, 3), length=None),
    "/empty.dat": dict(body=b"", length=0),
    "/partial.dat": dict(status=206, body=pattern(700, 4),
                         headers=[("Content-Range", "bytes 0-699/2000")]),
    "/drip.dat": dict(body=pattern(3000, 5), drip=(300, 0.03)),
    # Lines far slower than a read, each pause shorter than the stall time-out below.
    "/byte-per-100ms.dat": dict(body=pattern(25, 18), drip=(1, 0.1)),
    "/10-bytes-per-500ms.dat": dict(body=pattern(60, 19), drip=(10, 0.5)),
    "/large.dat": dict(body=pattern(300000, 20)),
    # Continuing a kept part: servers that do and do not serve the rest.
    "/resume/ranged.dat": dict(body=pattern(300000, 21), etag='"v1"', ranges="honour"),
    "/resume/dated.dat": dict(body=pattern(300000, 22), last_modified=RESUME_DATE, ranges="honour"),
    "/resume/no-ranges.dat": dict(body=pattern(300000, 23), etag='"v1"'),
    "/resume/elsewhere.dat": dict(body=pattern(300000, 24), etag='"v1"', ranges="from-zero"),
    "/resume/refused.dat": dict(body=pattern(300000, 25), etag='"v1"', ranges="refuse"),
    "/resume/changed.dat": dict(body=pattern(300000, 26), etag='"v2"', ranges="honour"),
    "/resume/unnamed.dat": dict(body=pattern(300000, 27), fault="reset", reset_after=150000),
    "/resume/drip.dat": dict(body=pattern(300000, 28), etag='"v1"', ranges="honour", drip=(16384, 0.01)),
    "/resume/flaky.dat": dict(body=pattern(1 << 20, 29), etag='"v1"', ranges="honour", reset_every=65536),
    "/nested/dir/file.dat": dict(body=pattern(300, 6)),
    "/cookie.dat": dict(body=pattern(300, 17), headers=[("Set-Cookie", "session=kept; Path=/")]),
    "/missing.dat": dict(status=404, body=b"<html>not found</html>"),
    "/missing-empty.dat": dict(status=404, body=b"", length=0),
    "/error.dat": dict(status=500, body=b"<html>server error</html>"),
    "/auth.dat": dict(status=401, body=pattern(5000, 7),
                      headers=[("WWW-Authenticate", 'Basic realm="patch"')]),
    "/proxy-auth.dat": dict(status=407, body=pattern(5000, 8),
                            headers=[("Proxy-Authenticate", 'Basic realm="proxy"')]),
    "/short.dat": dict(body=pattern(2000, 9), length=4000),
    "/reset.dat": dict(body=pattern(8000, 10), fault="reset", reset_after=3000),
    "/chunked.dat": dict(body=pattern(5000, 12), fault="chunked"),
    "/chunked-cut.dat": dict(body=pattern(5000, 13), fault="chunked-cut", reset_after=3000),
    "/cut.dat": dict(body=pattern(5000, 14), fault="cut", reset_after=3000),
    "/stall.dat": dict(body=pattern(8000, 15), fault="stall"),
    "/stall-head.dat": dict(body=pattern(8000, 16), fault="stall", stall_after=0),
}

# The downloader's stall time-out for this run: short, so that stalls end in seconds.
STALL_TIMEOUT_MS = "1500"

PATCH_TREE = {
    "KVLClientPatch/LIVE1/Patchinfo/Version.dat": b"KVL\r\nversion\r\n15\r\n",
    "KVLClientPatch/LIVE1/Data/pack.dat.zip": pattern(200000, 11),
}


def write_tree(root, files):
    for relative, content in files.items():
        path = os.path.join(root, relative.lstrip("/"))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(content)


def main():
    args = parse_wrapper_args()
    work = make_workdir(args.workdir, "http-servers-")
    bodies = os.path.join(work, "bodies")
    tree = os.path.join(work, "tree")
    log = os.path.join(work, "requests.log")
    write_tree(bodies, {path: route["body"] for path, route in ROUTES.items()})
    write_tree(tree, PATCH_TREE)

    with FaultServer(log_path=log) as fault, Nginx(tree, workdir=os.path.join(work, "nginx")) as web:
        for path, route in ROUTES.items():
            fault.route(path, **route)
        env = dict(KVL_TEST_FAULT_HOST=fault.host,
                   KVL_TEST_FAULT_LOG=windows_path(log),
                   KVL_TEST_FAULT_BODIES=windows_path(bodies),
                   KVL_TEST_NGINX_HOST=web.host,
                   KVL_TEST_NGINX_ROOT=windows_path(tree),
                   KVL_TEST_CLOSED_HOST=f"127.0.0.1:{free_port()}",
                   KVL_STALL_TIMEOUT_MS=STALL_TIMEOUT_MS)
        return run_and_tidy(args.command, env, work)


if __name__ == "__main__":
    sys.exit(main())
