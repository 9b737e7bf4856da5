#!/usr/bin/env python3
"""Fixtures of the signature check, made with the openssl command: two throwaway P-256
key pairs, a small manifest listing one file, and its signature by the first key in the
manifest's signature form (r then s, 128 hex digits).

    make_fixtures.py OUTDIR
"""
import hashlib
import pathlib
import subprocess
import sys


def der_signature_to_hex(der: bytes) -> str:
    # SEQUENCE { INTEGER r, INTEGER s }, short lengths (a P-256 signature is < 128 bytes).
    assert der[0] == 0x30
    pos = 2
    parts = []
    for _ in range(2):
        assert der[pos] == 0x02
        length = der[pos + 1]
        value = der[pos + 2:pos + 2 + length].lstrip(b"\0")
        parts.append(value.rjust(32, b"\0"))
        pos += 2 + length
    return (parts[0] + parts[1]).hex()


def make_key(out: pathlib.Path, name: str) -> str:
    key = out / f"{name}.pem"
    subprocess.run(["openssl", "ecparam", "-name", "prime256v1", "-genkey", "-noout", "-out", key], check=True)
    der = subprocess.run(["openssl", "pkey", "-in", key, "-pubout", "-outform", "DER"], check=True,
                         capture_output=True).stdout
    (out / f"{name}.pub").write_text(der.hex())
    return key


def main() -> None:
    out = pathlib.Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    key = make_key(out, "publisher")
    make_key(out, "other")
    content = b"listed file\r\n" * 100
    (out / "listed.txt").write_bytes(content)
    manifest = f"KVL-MANIFEST 1\n{hashlib.sha256(content).hexdigest()} {len(content)} Client/listed.txt\n"
    (out / "manifest.dat").write_bytes(manifest.encode())
    der = subprocess.run(["openssl", "dgst", "-sha256", "-sign", key, out / "manifest.dat"], check=True,
                         capture_output=True).stdout
    (out / "manifest.sig").write_text(der_signature_to_hex(der) + "\n")


if __name__ == "__main__":
    main()
