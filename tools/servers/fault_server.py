"""A small HTTP/1.1 server that misbehaves on request, for tests of HTTP clients.

    from fault_server import FaultServer     # with tools/servers on sys.path
    with FaultServer() as fs:                # a free port on 127.0.0.1; FaultServer(port=N)
        fs.route("/a.dat", body=b"...")                  # 200 with Content-Length
        fs.route("/raw", body=b"...", length=None)       # no Content-Length; closes after it
        fs.route("/gone", status=404, body=b"not here")
        fs.route("/cut", body=b"x" * 100, length=4000)   # announces 4000, sends 100, closes
        fs.route("/rst", body=b"x" * 8000, fault="reset", reset_after=3000)
        fs.route("/slow", body=b"x" * 5000, drip=(500, 0.05))  # 500 bytes each 50 ms
        fs.route("/stall", body=b"x" * 8000, fault="stall")    # head, half the body, silence
        fs.route("/cut", body=b"x" * 8000, fault="cut")        # no length, half the body, close
        fs.route("/held", body=b"x" * 8000, fault="hold")      # head, half the body, silence ...
        fs.release("/held")                                    # ... then the rest, once asked
        fs.route("/chunks", body=b"x" * 8000, fault="chunked")     # chunked, whole
        fs.route("/chunkcut", body=b"x" * 8000, fault="chunked-cut")  # chunked, no last chunk
        fs.route("/big", body=b"x" * 300000, etag='"v1"', ranges="honour")  # Range, If-Range
        fs.route("/flaky", body=b"x" * 10**6, etag='"v1"', ranges="honour",
                 reset_every=65536)   # every response resets after 64 KB of its body
        fs.host              # "127.0.0.1:PORT", the form the programs take
        fs.requests          # every request so far: Request(method, target, version, headers)

A stalled response keeps its connection open and silent until the client gives up or the
server stops (or `stall_for` seconds pass); `stall_after` bytes of the body come first
(default half; 0 sends the head only). A held response is a stall that the test ends:
release() sends the rest of the body, so a test can keep a program inside a download for
exactly as long as it needs to. The cut faults send `reset_after` bytes (default
half) and then end the connection cleanly, so that only the missing length, or the
missing last chunk, tells the cut from the end.

Ranges: a route sends its ETag and Last-Modified when given. A request with "Range:
bytes=N-" is answered as `ranges` says: None ignores it (200 with the whole body, as a
server without ranges does); "honour" gives 206 with bytes N to the end, or the whole body
with 200 when If-Range names another version; "from-zero" gives a 206 of the whole body
(a range that starts elsewhere); "refuse" gives 416.

Unknown paths answer 404. Connections are kept alive while responses carry a length.
With `log_path`, every request head (request line, header lines, blank line) is also
appended to that file as it arrives, for programs in other processes to read.
"""

import collections
import socket
import socketserver
import struct
import threading
import time
from http import HTTPStatus

class Request(collections.namedtuple("Request", "method target version headers")):
    """One request head: method, target ("/a.dat"), version ("HTTP/1.1") and the header
    lines as (name, value) pairs in the order sent."""

    def header(self, name):
        """The value of the first header called `name` (any case), or None."""
        for key, value in self.headers:
            if key.lower() == name.lower():
                return value
        return None

    def keeps_connection(self):
        connection = (self.header("Connection") or "").lower()
        if self.version == "HTTP/1.0":
            return connection == "keep-alive"
        return connection != "close"

AUTO = object()  # Content-Length = the body's length


FAULTS = (None, "reset", "stall", "hold", "cut", "chunked", "chunked-cut")
RANGES = (None, "honour", "from-zero", "refuse")
CHUNK = 1000


class Route:
    def __init__(self, status=200, body=b"", length=AUTO, headers=(), fault=None,
                 reset_after=None, drip=None, stall_after=None, stall_for=600.0, etag=None,
                 last_modified=None, ranges=None, reset_every=None):
        if fault not in FAULTS:
            raise ValueError(f"unknown fault {fault!r}")
        if ranges not in RANGES:
            raise ValueError(f"unknown ranges {ranges!r}")
        self.status = status
        self.body = bytes(body)
        self.length = len(self.body) if length is AUTO else length
        if fault in ("cut", "chunked", "chunked-cut"):
            self.length = None
        self.headers = list(headers)
        if fault in ("chunked", "chunked-cut"):
            self.headers.append(("Transfer-Encoding", "chunked"))
        self.fault = fault
        self.reset_after = len(self.body) // 2 if reset_after is None else reset_after
        self.drip = drip
        self.stall_after = len(self.body) // 2 if stall_after is None else stall_after
        self.stall_for = stall_for
        self.released = threading.Event()
        self.ranges = ranges
        self.reset_every = reset_every
        for name, value in (("ETag", etag), ("Last-Modified", last_modified)):
            if value is not None:
                self.headers.append((name, value))
        self.validators = {v for v in (etag, last_modified) if v is not None}

    def for_request(self, request):
        """The route as it answers `request`: itself, or for a range request the answer
        that `ranges` gives."""
        asked = request.header("Range") or ""
        if not asked.startswith("bytes=") or not asked.endswith("-") or self.ranges is None:
            return self
        try:
            start = int(asked[len("bytes="):-1])
        except ValueError:
            return self
        if_range = request.header("If-Range")
        total = len(self.body)
        extra = [h for h in self.headers if h[0] in ("ETag", "Last-Modified")]
        if self.ranges == "refuse" or start >= total:
            return Route(416, b"", headers=extra + [("Content-Range", f"bytes */{total}")])
        if self.ranges == "from-zero":
            start = 0
        elif if_range is not None and if_range not in self.validators:
            return self
        part = Route(206, self.body[start:], headers=extra + [("Content-Range", f"bytes {start}-{total - 1}/{total}")],
                     drip=self.drip, reset_every=self.reset_every)
        return part

    def head(self):
        try:
            reason = HTTPStatus(self.status).phrase
        except ValueError:
            reason = "Unknown"
        lines = [f"HTTP/1.1 {self.status} {reason}"]
        if self.length is not None:
            lines.append(f"Content-Length: {self.length}")
        elif self.fault not in ("chunked", "chunked-cut"):
            lines.append("Connection: close")
        lines += [f"{name}: {value}" for name, value in self.headers]
        return ("\r\n".join(lines) + "\r\n\r\n").encode("latin-1")

    def keeps_connection(self):
        return (self.length == len(self.body) and self.fault is None) or self.fault == "chunked"


class _Handler(socketserver.BaseRequestHandler):
    def handle(self):
        self.request.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        pending = b""
        while True:
            head, pending = self._read_head(pending)
            if head is None:
                return
            request = self._parse(head)
            if request is None:
                return
            self.server.owner._record(request, head)
            route = self.server.owner._route_for(request.target).for_request(request)
            if not self._answer(route, request.method) or not route.keeps_connection():
                return
            if not request.keeps_connection():
                return

    def _read_head(self, pending):
        while b"\r\n\r\n" not in pending:
            try:
                data = self.request.recv(65536)
            except OSError:
                return None, b""
            if not data:
                return None, b""
            pending += data
        head, rest = pending.split(b"\r\n\r\n", 1)
        return head, rest

    @staticmethod
    def _parse(head):
        lines = head.decode("latin-1").split("\r\n")
        parts = lines[0].split(" ")
        if len(parts) != 3:
            return None
        headers = []
        for line in lines[1:]:
            name, _, value = line.partition(":")
            headers.append((name.strip(), value.strip()))
        return Request(parts[0], parts[1], parts[2], headers)

    def _answer(self, route, method):
        sock = self.request
        try:
            sock.sendall(route.head())
            if method == "HEAD":
                return True
            body = route.body
            if route.reset_every is not None and len(body) > route.reset_every:
                route = Route(route.status, body, length=route.length, fault="reset",
                              reset_after=route.reset_every)
            if route.fault == "reset":
                sock.sendall(body[:route.reset_after])
                time.sleep(0.1)  # let the client take what was sent before the reset
                # A zero linger time makes close() send a reset instead of a clean end. Close
                # here: socketserver would shut the sending side down first, a clean end.
                sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
                sock.close()
                return False
            if route.fault == "stall":
                sock.sendall(body[:route.stall_after])
                # Silent, with the connection open, until the client gives up.
                deadline = time.monotonic() + route.stall_for
                sock.settimeout(0.2)
                while time.monotonic() < deadline and not self.server.owner.stopping:
                    try:
                        if not sock.recv(65536):
                            break
                    except socket.timeout:
                        continue
                return False
            if route.fault == "hold":
                sock.sendall(body[:route.stall_after])
                while not route.released.wait(0.05):
                    if self.server.owner.stopping:
                        return False
                sock.sendall(body[route.stall_after:])
                return False
            if route.fault == "cut":
                sock.sendall(body[:route.reset_after])
                return False
            if route.fault in ("chunked", "chunked-cut"):
                whole = route.fault == "chunked"
                sent = body if whole else body[:route.reset_after]
                for start in range(0, len(sent), CHUNK):
                    piece = sent[start:start + CHUNK]
                    sock.sendall(b"%x\r\n" % len(piece) + piece + b"\r\n")
                if whole:
                    sock.sendall(b"0\r\n\r\n")
                return whole
            if route.drip:
                size, delay = route.drip
                for start in range(0, len(body), size):
                    sock.sendall(body[start:start + size])
                    time.sleep(delay)
            else:
                sock.sendall(body)
            return True
        except OSError:
            return False


class _Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


class FaultServer:
    """Context manager: the server runs on a thread of its own while the block runs."""

    def __init__(self, port=0, log_path=None):
        self._routes = {}
        self._lock = threading.Lock()
        self.requests = []
        self.log_path = log_path
        self._server = _Server(("127.0.0.1", port), _Handler, bind_and_activate=True)
        self._server.owner = self
        self.stopping = False
        self.port = self._server.server_address[1]
        self._thread = None

    @property
    def host(self):
        return f"127.0.0.1:{self.port}"

    def route(self, path, status=200, body=b"", length=AUTO, headers=(), fault=None,
              reset_after=None, drip=None, stall_after=None, stall_for=600.0, etag=None,
              last_modified=None, ranges=None, reset_every=None):
        """Serves `path` (the request target, e.g. "/a.dat") as described:
        status and body; length: the Content-Length announced (AUTO: the body's, None: no
        header, and the connection closes after the body; a length above the body's gives
        a short body and a close); headers: extra (name, value) pairs; fault="reset": send
        `reset_after` bytes of the body (default half), then reset the connection;
        fault="stall": the head and `stall_after` bytes (default half), then silence;
        fault="hold": the same, and the rest of the body once release(path) is called;
        fault="cut": no length, `reset_after` bytes, a clean close; fault="chunked": the
        body in chunks; fault="chunked-cut": chunks of `reset_after` bytes, then a clean
        close before the last chunk; drip=(size, seconds): send the body in pieces of
        `size` bytes with a pause after each; etag, last_modified: the validators sent;
        ranges: how a range request is answered (see the module's text); reset_every:
        every response resets after that many bytes of its body."""
        with self._lock:
            self._routes[path] = Route(status, body, length, headers, fault, reset_after, drip,
                                       stall_after, stall_for, etag, last_modified, ranges,
                                       reset_every)

    def release(self, path):
        """Ends the silence of the held route `path`: its responses, those waiting and those
        to come, send the rest of their body."""
        with self._lock:
            route = self._routes[path]
        route.released.set()

    def _route_for(self, target):
        with self._lock:
            found = self._routes.get(target)
        return found or Route(404, b"no such route\n")

    def _record(self, request, head):
        with self._lock:
            self.requests.append(request)
            if self.log_path:
                with open(self.log_path, "ab") as f:
                    f.write(head.replace(b"\r\n", b"\n") + b"\n\n")

    def requests_for(self, target):
        with self._lock:
            return [r for r in self.requests if r.target == target]

    def start(self):
        self._thread = threading.Thread(target=self._server.serve_forever, daemon=True)
        self._thread.start()
        return self

    def stop(self):
        self.stopping = True
        if self._thread is not None:
            self._server.shutdown()
            self._thread.join()
            self._thread = None
        self._server.server_close()

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()
        return False
