"""The test servers themselves: what other tests rely on them to do."""

import http.client
import os
import shutil
import socket
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "tools", "servers"))
from fault_server import FaultServer  # noqa: E402
from nginx import Nginx  # noqa: E402


def raw_get(host_port, path, extra=b""):
    """Sends one GET and returns everything the server sends until it closes."""
    host, port = host_port.split(":")
    with socket.create_connection((host, int(port)), timeout=5) as s:
        s.sendall(b"GET " + path.encode() + b" HTTP/1.1\r\nHost: x\r\nConnection: close\r\n" + extra + b"\r\n")
        data = b""
        while True:
            chunk = s.recv(65536)
            if not chunk:
                return data
            data += chunk


class FaultServerTest(unittest.TestCase):
    def setUp(self):
        self.log = tempfile.NamedTemporaryFile(delete=False)
        self.log.close()
        self.server = FaultServer(log_path=self.log.name).start()
        self.addCleanup(os.unlink, self.log.name)
        self.addCleanup(self.server.stop)

    def connection(self):
        host, port = self.server.host.split(":")
        c = http.client.HTTPConnection(host, int(port), timeout=5)
        self.addCleanup(c.close)
        return c

    def test_responses_carry_status_body_and_length_as_routed(self):
        s = self.server
        s.route("/a", body=b"abc")
        s.route("/gone", status=404, body=b"nothing")
        s.route("/auth", status=401, body=b"who?", headers=[("WWW-Authenticate", 'Basic realm="x"')])
        s.route("/zero", length=0)
        cases = [("/a", 200, b"abc", "3"), ("/gone", 404, b"nothing", "7"),
                 ("/auth", 401, b"who?", "4"), ("/zero", 200, b"", "0"),
                 ("/unrouted", 404, b"no such route\n", "14")]
        for path, status, body, length in cases:
            with self.subTest(path=path):
                c = self.connection()
                c.request("GET", path)
                r = c.getresponse()
                self.assertEqual((r.status, r.read(), r.getheader("Content-Length")), (status, body, length))
        c = self.connection()
        c.request("GET", "/auth")
        r = c.getresponse()
        r.read()
        self.assertEqual(r.getheader("WWW-Authenticate"), 'Basic realm="x"')

    def test_keeps_the_connection_for_several_requests(self):
        self.server.route("/a", body=b"abc")
        host, port = self.server.host.split(":")
        with socket.create_connection((host, int(port)), timeout=5) as s:
            s.sendall(b"GET /a HTTP/1.1\r\nHost: x\r\n\r\n" * 2 + b"GET /a HTTP/1.1\r\nConnection: close\r\n\r\n")
            data = b""
            while chunk := s.recv(65536):
                data += chunk
        self.assertEqual(data.count(b"HTTP/1.1 200 OK"), 3)
        self.assertTrue(data.endswith(b"\r\n\r\nabc"))

    def test_without_length_the_body_ends_with_the_connection(self):
        self.server.route("/raw", body=b"x" * 5000, length=None)
        response = raw_get(self.server.host, "/raw")
        head, _, body = response.partition(b"\r\n\r\n")
        self.assertNotIn(b"Content-Length", head)
        self.assertEqual(body, b"x" * 5000)

    def test_short_body_then_close(self):
        self.server.route("/cut", body=b"x" * 100, length=4000)
        head, _, body = raw_get(self.server.host, "/cut").partition(b"\r\n\r\n")
        self.assertIn(b"Content-Length: 4000", head)
        self.assertEqual(body, b"x" * 100)

    def test_reset_in_the_middle_of_the_body(self):
        self.server.route("/rst", body=b"x" * 8000, fault="reset", reset_after=3000)
        received = b""
        with self.assertRaises(ConnectionResetError):
            host, port = self.server.host.split(":")
            with socket.create_connection((host, int(port)), timeout=5) as s:
                s.sendall(b"GET /rst HTTP/1.1\r\nHost: x\r\n\r\n")
                while True:
                    time.sleep(0.2)  # let the reset arrive while data is still unread
                    chunk = s.recv(65536)
                    if not chunk:
                        break
                    received += chunk
        self.assertLessEqual(len(received.partition(b"\r\n\r\n")[2]), 3000)

    def test_drip_spreads_the_body_over_time(self):
        self.server.route("/slow", body=b"y" * 1000, drip=(250, 0.1))
        start = time.monotonic()
        body = raw_get(self.server.host, "/slow").partition(b"\r\n\r\n")[2]
        self.assertEqual(body, b"y" * 1000)
        self.assertGreaterEqual(time.monotonic() - start, 0.3)

    def test_logs_every_request_line_with_its_headers(self):
        self.server.route("/a", body=b"abc")
        raw_get(self.server.host, "/a", extra=b"Pragma: no-cache\r\n")
        raw_get(self.server.host, "/b/c")
        self.assertEqual([(r.method, r.target, r.version) for r in self.server.requests],
                         [("GET", "/a", "HTTP/1.1"), ("GET", "/b/c", "HTTP/1.1")])
        self.assertIn(("Pragma", "no-cache"), self.server.requests_for("/a")[0].headers)
        with open(self.log.name, "rb") as f:
            log = f.read()
        self.assertTrue(log.startswith(b"GET /a HTTP/1.1\nHost: x\n"))
        self.assertIn(b"Pragma: no-cache\n\nGET /b/c HTTP/1.1\n", log)


class NginxTest(unittest.TestCase):
    def test_serves_a_tree_on_loopback_and_logs_each_request(self):
        root = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, root, True)
        os.makedirs(os.path.join(root, "KVLClientPatch", "LIVE1"))
        with open(os.path.join(root, "KVLClientPatch", "LIVE1", "a.dat"), "wb") as f:
            f.write(b"\x00\r\n" * 1000)
        with Nginx(root) as srv:
            self.assertTrue(srv.host.startswith("127.0.0.1:"))
            host, port = srv.host.split(":")
            c = http.client.HTTPConnection(host, int(port), timeout=5)
            self.addCleanup(c.close)
            c.request("GET", "/KVLClientPatch/LIVE1/a.dat", headers={"Pragma": "no-cache", "User-Agent": "KVL"})
            r = c.getresponse()
            self.assertEqual((r.status, r.read()), (200, b"\x00\r\n" * 1000))
            c.request("GET", "/KVLClientPatch/LIVE1/none.dat")
            r = c.getresponse()
            r.read()
            self.assertEqual(r.status, 404)
            logged = srv.wait_requests(2)
            self.assertEqual([(e["request"], e["status"]) for e in logged],
                             [("GET /KVLClientPatch/LIVE1/a.dat HTTP/1.1", "200"),
                              ("GET /KVLClientPatch/LIVE1/none.dat HTTP/1.1", "404")])
            self.assertEqual((logged[0]["pragma"], logged[0]["user_agent"]), ("no-cache", "KVL"))
        with self.assertRaises(OSError):
            socket.create_connection((host, int(port)), timeout=1).close()


if __name__ == "__main__":
    unittest.main()
