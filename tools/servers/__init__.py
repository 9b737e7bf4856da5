"""Test servers on loopback: nginx for a static patch tree (nginx.Nginx) and a
fault-injecting HTTP/1.1 server (fault_server.FaultServer)."""
