"""nginx serving a directory on loopback, for tests and the main job.

    from nginx import Nginx            # with tools/servers on sys.path
    with Nginx(root) as srv:           # a free port; Nginx(root, port=8470) for a fixed one
        srv.host                       # "127.0.0.1:PORT", the form the programs take
        srv.requests()                 # the access log so far, one dict per request
        srv.wait_requests(n)           # the same, once n requests are logged

nginx runs in the foreground as a single process with its own prefix (configuration,
pid, temporary and log files) in `workdir`, a fresh temporary folder unless one is given.
It listens on 127.0.0.1 only. It counts as started only once the server on its port
answers with the token this instance serves: another program that holds a fixed port
answers without it, and start() fails instead of handing out that server.
"""

import http.client
import os
import secrets
import shutil
import socket
import subprocess
import tempfile
import time

# Where each instance serves its own token; no published tree has a file of that name.
TOKEN_PATH = "/.kvl-nginx-token"

LOG_FIELDS = ("request", "status", "bytes", "user_agent", "pragma", "cache_control", "range")

# The start of every configuration the test servers write: one process in the foreground,
# every file it writes under {prefix}, the request log format "kvl" (LOG_FIELDS), and the
# opening of the http block; {connections}, {log_formats} (more formats) and {access_log}
# are the caller's.
HEAD = """\
daemon off;
master_process off;
worker_processes 1;
{user}
pid {prefix}/nginx.pid;
error_log {prefix}/error.log warn;

events {{
    worker_connections {connections};
}}

http {{
    default_type application/octet-stream;
    log_format kvl '$request\\t$status\\t$body_bytes_sent\\t$http_user_agent\\t$http_pragma\\t'
                   '$http_cache_control\\t$http_range';
{log_formats}    access_log {access_log};
    client_body_temp_path {prefix}/tmp/body;
    proxy_temp_path {prefix}/tmp/proxy;
    fastcgi_temp_path {prefix}/tmp/fastcgi;
    uwsgi_temp_path {prefix}/tmp/uwsgi;
    scgi_temp_path {prefix}/tmp/scgi;
    sendfile on;
    keepalive_requests 100000;
"""

_CONFIG = HEAD + """
    server {{
        listen 127.0.0.1:{port};
        server_name localhost;
        root "{root}";
        location / {{
            {rate}
        }}
        location = {token_path} {{
            access_log off;
            default_type text/plain;
            return 200 "{token}";
        }}
    }}
}}
"""


def free_port():
    """A TCP port on 127.0.0.1 that nobody listens on at this moment."""
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def write_config(path, root, port, prefix, token="", rate=""):
    """Writes an nginx configuration that serves `root` on 127.0.0.1:`port`, with every
    file nginx writes under `prefix`, and `token` at TOKEN_PATH; a `rate` ("1m": bytes per
    second, nginx's units) holds every response to the pace of a player's line."""
    os.makedirs(os.path.join(prefix, "tmp"), exist_ok=True)
    # nginx running as root switches its worker to the "user"; in single-process mode it
    # stays root, and saying so keeps it from looking for the distribution's account.
    user = "user root;" if os.geteuid() == 0 else ""
    with open(path, "w") as f:
        f.write(_CONFIG.format(user=user, prefix=prefix, connections=256, log_formats="",
                               access_log=f"{prefix}/access.log kvl", port=port, root=os.path.abspath(root),
                               token_path=TOKEN_PATH, token=token,
                               rate=f"limit_rate {rate};" if rate else ""))


def answers_with(port, token):
    """True when the server on 127.0.0.1:`port` serves `token` at TOKEN_PATH."""
    try:
        connection = http.client.HTTPConnection("127.0.0.1", port, timeout=1)
        try:
            connection.request("GET", TOKEN_PATH)
            response = connection.getresponse()
            return response.status == 200 and response.read().decode("latin-1") == token
        finally:
            connection.close()
    except (OSError, http.client.HTTPException):
        return False


class Nginx:
    """Context manager: nginx serving `root` on 127.0.0.1 while the block runs."""

    def __init__(self, root, port=None, workdir=None, nginx="nginx", start_timeout=10.0, rate=""):
        self.root = root
        self.rate = rate
        self.port = port
        self._fixed_port = port is not None
        self._own_workdir = workdir is None
        self.workdir = workdir or tempfile.mkdtemp(prefix="kvl-nginx-")
        self._nginx = nginx
        self._timeout = start_timeout
        self._process = None
        self._token = secrets.token_hex(16)

    @property
    def host(self):
        return f"127.0.0.1:{self.port}"

    @property
    def access_log(self):
        return os.path.join(self.workdir, "access.log")

    @property
    def error_log(self):
        return os.path.join(self.workdir, "error.log")

    def requests(self):
        """The requests logged so far, oldest first: dicts with the keys of LOG_FIELDS
        ("request" is the request line, e.g. "GET /a.dat HTTP/1.1"; absent headers "-")."""
        if not os.path.exists(self.access_log):
            return []
        with open(self.access_log, encoding="latin-1") as f:
            return [dict(zip(LOG_FIELDS, line.rstrip("\n").split("\t"))) for line in f if line.strip()]

    def wait_requests(self, count, timeout=5.0):
        """The requests logged, once there are at least `count` of them (or `timeout`
        seconds have passed). nginx writes a request's line after its response has gone
        out, so a client that has just read its answer may look before the line is there."""
        deadline = time.monotonic() + timeout
        while True:
            logged = self.requests()
            if len(logged) >= count or time.monotonic() >= deadline:
                return logged
            time.sleep(0.01)

    def start(self):
        # Another program may take a free port between our look and nginx's bind; a few
        # tries with fresh ports settle that.
        attempts = 1 if self._fixed_port else 5
        for _ in range(attempts):
            if not self._fixed_port:
                self.port = free_port()
            if self._try_start():
                return self
        if self._fixed_port and self._someone_else_answers():
            raise RuntimeError(f"port {self.port} of 127.0.0.1 is taken by another server; nginx did not start: "
                               f"{self._error_text()}")
        raise RuntimeError(f"nginx did not start: {self._error_text()}")

    def _someone_else_answers(self):
        try:
            with socket.create_connection(("127.0.0.1", self.port), timeout=0.2):
                return True
        except OSError:
            return False

    def _try_start(self):
        conf = os.path.join(self.workdir, "nginx.conf")
        self.write_config(conf)
        self._process = subprocess.Popen(
            [self._nginx, "-p", self.workdir, "-c", conf, "-e", self.error_log],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + self._timeout
        while time.monotonic() < deadline:
            if self._process.poll() is not None:
                self._process = None
                return False
            # Whoever answers must be this nginx: one that could not bind exits soon after.
            if answers_with(self.port, self._token):
                return True
            time.sleep(0.02)
        self.stop()
        return False

    def write_config(self, path):
        """Writes the configuration nginx starts with; a server of another shape overrides it."""
        write_config(path, self.root, self.port, self.workdir, self._token, self.rate)

    def _error_text(self):
        try:
            with open(self.error_log) as f:
                return f.read().strip()[-2000:]
        except OSError:
            return "(no error log)"

    def stop(self):
        if self._process is not None:
            self._process.terminate()
            try:
                self._process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self._process.kill()
                self._process.wait()
            self._process = None

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()
        if self._own_workdir:
            shutil.rmtree(self.workdir, ignore_errors=True)
        return False
