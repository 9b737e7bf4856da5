"""A TCP proxy on loopback that delays every byte by half a round trip each way: a line
with a round-trip time, in front of a server on loopback.

    from delay_proxy import DelayProxy      # with tools/servers on sys.path
    with DelayProxy(listen_port, target_port, rtt_s=0.02) as proxy:
        proxy.host                           # "127.0.0.1:PORT"

Data keeps flowing while it is delayed (a transfer is not slowed to one buffer per round
trip), and the order of the bytes of a connection is kept. Bandwidth is not limited here;
`tbf` on the loopback device of a network namespace does that.
"""
from __future__ import annotations

import collections
import socket
import threading
import time


class _Pipe:
    """One direction of one connection: what `src` sends reaches `dst` `delay` later."""

    def __init__(self, src: socket.socket, dst: socket.socket, delay: float) -> None:
        self.src, self.dst, self.delay = src, dst, delay
        self.queue: collections.deque = collections.deque()
        self.ready = threading.Condition()
        self.ended = False
        threading.Thread(target=self._read, daemon=True).start()
        threading.Thread(target=self._write, daemon=True).start()

    def _read(self) -> None:
        while True:
            try:
                data = self.src.recv(262144)
            except OSError:
                data = b""
            with self.ready:
                self.queue.append((time.monotonic() + self.delay, data))
                self.ready.notify()
            if not data:
                return

    def _write(self) -> None:
        while True:
            with self.ready:
                while not self.queue:
                    self.ready.wait()
                due, data = self.queue.popleft()
            pause = due - time.monotonic()
            if pause > 0:
                time.sleep(pause)
            try:
                if data:
                    self.dst.sendall(data)
                    continue
                self.dst.shutdown(socket.SHUT_WR)
            except OSError:
                pass
            return


class DelayProxy:
    def __init__(self, listen_port: int, target_port: int, rtt_s: float) -> None:
        self.target_port = target_port
        self.delay = rtt_s / 2
        self._listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self._listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        # A server that had the port a moment ago may still be letting it go.
        deadline = time.monotonic() + 10
        while True:
            try:
                self._listener.bind(("127.0.0.1", listen_port))
                break
            except OSError:
                if time.monotonic() > deadline:
                    raise
                time.sleep(0.1)
        self._listener.listen(64)
        self.port = self._listener.getsockname()[1]
        self._thread: threading.Thread | None = None

    @property
    def host(self) -> str:
        return f"127.0.0.1:{self.port}"

    def _accept(self) -> None:
        while True:
            try:
                client, _ = self._listener.accept()
            except OSError:
                return
            try:
                server = socket.create_connection(("127.0.0.1", self.target_port))
            except OSError:
                client.close()
                continue
            for sock in (client, server):
                sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            _Pipe(client, server, self.delay)
            _Pipe(server, client, self.delay)

    def __enter__(self) -> "DelayProxy":
        self._thread = threading.Thread(target=self._accept, daemon=True)
        self._thread.start()
        return self

    def __exit__(self, *exc) -> bool:
        # A listener closed while a thread waits in accept() keeps its port until that
        # call returns; shutting it down first ends the wait.
        try:
            self._listener.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        self._listener.close()
        if self._thread is not None:
            self._thread.join()
        return False
