"""Two caching proxies in front of an origin, on loopback: a stand-in for a CDN's edges.

    from cache_edges import CacheEdges    # with tools/servers on sys.path
    with CacheEdges(root, port=8470) as cdn:
        cdn.requests()             # what reached the origin, as Nginx.requests() gives it
        cdn.edge_requests(0)       # what edge 0 answered, with "cache" (HIT, MISS, ...)

One nginx process holds four servers: the front on `port`, which sends each connection to
one of the two edges (by the client's port, so a player's connection stays with its edge);
the edges, each with a cache of its own (proxy_cache, one fetch from the origin for many
players asking at once); and the origin, serving `root` with the cache headers a published
tree wants: objects (hash-named, never rewritten) cacheable for a year, every other address
for `entry_seconds`. An edge listed in `stale_edges` ignores the origin's headers for the
addresses that change and keeps them `stale_seconds` (an edge that serves an old entry
point for that long). Edges ignore what the client asks of caches (Pragma, Cache-Control),
as CDNs do; a query string is part of the cache key. `rate` limits each response from the
edges (bytes per second; 0: none), to keep players in the middle of a pass for a while.
The origin's own log is `access.log`, so that requests() and wait_requests() count what
reached the origin.
"""

import os

from nginx import HEAD, TOKEN_PATH, Nginx, free_port

EDGE_FIELDS = ("request", "status", "bytes", "cache", "pragma", "cache_control")
_EDGE_LOG_FORMAT = """\
    log_format edge '$request\\t$status\\t$body_bytes_sent\\t$upstream_cache_status\\t$http_pragma\\t'
                    '$http_cache_control';
"""

_CONFIG = HEAD + """
    proxy_http_version 1.1;
    proxy_set_header Connection "";
    proxy_set_header Host $host;

    upstream edges {{
        hash $remote_port;
        server 127.0.0.1:{edge0};
        server 127.0.0.1:{edge1};
    }}
    upstream origin {{
        server 127.0.0.1:{origin};
        keepalive 32;
    }}

    server {{
        listen 127.0.0.1:{port};
        location / {{
            proxy_pass http://edges;
            proxy_buffering off;
        }}
        location = {token_path} {{
            default_type text/plain;
            return 200 "{token}";
        }}
    }}

{edges}

    server {{
        listen 127.0.0.1:{origin};
        root "{root}";
        access_log {prefix}/access.log kvl;
        location ~ /Objects/ {{
            add_header Cache-Control "public, max-age=31536000, immutable";
        }}
        location / {{
            add_header Cache-Control "public, max-age={entry_seconds}";
        }}
    }}
}}
"""

_EDGE = """\
    proxy_cache_path {prefix}/cache{n} levels=1:2 keys_zone=edge{n}:8m max_size=4g inactive=1d use_temp_path=off;
    server {{
        listen 127.0.0.1:{listen};
        access_log {prefix}/edge{n}.log edge;
        proxy_cache edge{n};
        proxy_cache_lock on;
        proxy_cache_lock_timeout 60s;
        proxy_cache_lock_age 60s;
        {rate}
        location ~ /Objects/ {{
            proxy_pass http://origin;
        }}
        location / {{
            proxy_pass http://origin;
            {stale}
        }}
    }}
"""


class CacheEdges(Nginx):
    """Context manager: the front, two edges and the origin while the block runs."""

    def __init__(self, root, port=None, workdir=None, entry_seconds=10, stale_edges=(), stale_seconds=60,
                 rate=0, **kwargs):
        super().__init__(root, port=port, workdir=workdir, **kwargs)
        self.entry_seconds = entry_seconds
        self.stale_edges = set(stale_edges)
        self.stale_seconds = stale_seconds
        self.rate = rate
        self.ports = {}

    def write_config(self, path):
        prefix = self.workdir
        os.makedirs(os.path.join(prefix, "tmp"), exist_ok=True)
        self.ports = {"edge0": free_port(), "edge1": free_port(), "origin": free_port()}
        rate = f"limit_rate {self.rate};" if self.rate else ""
        edges = "".join(_EDGE.format(
            prefix=prefix, n=n, listen=self.ports[f"edge{n}"], rate=rate,
            stale=(f"proxy_ignore_headers Cache-Control Expires; proxy_cache_valid 200 {self.stale_seconds}s;"
                   if n in self.stale_edges else "")) for n in (0, 1))
        user = "user root;" if os.geteuid() == 0 else ""
        with open(path, "w") as f:
            f.write(_CONFIG.format(user=user, prefix=prefix, connections=1024, log_formats=_EDGE_LOG_FORMAT,
                                   access_log="off", port=self.port, root=os.path.abspath(self.root),
                                   edges=edges, entry_seconds=self.entry_seconds, token_path=TOKEN_PATH,
                                   token=self._token, **self.ports))

    def edge_requests(self, n):
        """What edge `n` answered so far: dicts with the keys of EDGE_FIELDS."""
        path = os.path.join(self.workdir, f"edge{n}.log")
        if not os.path.exists(path):
            return []
        with open(path, encoding="latin-1") as f:
            return [dict(zip(EDGE_FIELDS, line.rstrip("\n").split("\t"))) for line in f if line.strip()]

