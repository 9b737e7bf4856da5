#!/usr/bin/env python3
"""Fixtures of the signature check, made with the openssl command: two throwaway P-256
key pairs, a small manifest listing one file, its signature by the first key in the
manifest's signature form (r then s, 128 hex digits), and release statements naming the
manifest: signed by the first key, unsigned, and one whose version was changed after
signing.

    make_fixtures.py OUTDIR
"""
import pathlib
import subprocess
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[4] / "tools"))
import signtree  # noqa: E402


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
    manifest = signtree.HEADER + "\n" + signtree.line("Client/listed.txt", content)
    (out / "manifest.dat").write_bytes(manifest.encode())
    (out / "manifest.sig").write_text(signtree.sign_file(out / "manifest.dat", key))
    expires = time.time() + 86400
    release = signtree.release_statement(manifest.encode(), 7, expires, key)
    (out / "release.dat").write_bytes(release)
    (out / "release-unsigned.dat").write_bytes(signtree.release_statement(manifest.encode(), 7, expires, None))
    (out / "release-edited.dat").write_bytes(release.replace(b"version 7\n", b"version 8\n"))


if __name__ == "__main__":
    main()
