"""Signs a tree written by tools/patchtree.py the way the publisher signs its own: the
manifest "Patchinfo/Manifest.dat" (every file of the tree and every file an archive
unpacks to, by its name below the server folder, with its size and SHA-256) and its
ECDSA P-256 signature "Patchinfo/Manifest.sig" (r then s in hex), made with the openssl
command and a PEM private key.

    signtree.sign(root, {"Client/data/a.txt": b"..."}, key_pem)
"""
from __future__ import annotations

import hashlib
import subprocess
from pathlib import Path

BASE = "KVLClientPatch/LIVE1"
HEADER = "KVL-MANIFEST 1"


def der_signature_to_hex(der: bytes) -> str:
    """OpenSSL's DER signature, SEQUENCE { INTEGER r, INTEGER s }, as r and s of 32 bytes."""
    assert der[0] == 0x30 and der[1] < 0x80
    pos = 2
    parts = []
    for _ in range(2):
        assert der[pos] == 0x02
        length = der[pos + 1]
        parts.append(der[pos + 2:pos + 2 + length].lstrip(b"\0").rjust(32, b"\0"))
        pos += 2 + length
    return (parts[0] + parts[1]).hex()


def sign_file(path: Path, key: Path) -> str:
    der = subprocess.run(["openssl", "dgst", "-sha256", "-sign", str(key), str(path)], check=True,
                         capture_output=True).stdout
    return der_signature_to_hex(der) + "\n"


def line(name: str, data: bytes) -> str:
    return f"{hashlib.sha256(data).hexdigest()} {len(data)} {name}\n"


def sign(root: Path, unpacked: dict[str, bytes], key: Path) -> None:
    base = Path(root) / BASE
    manifest = base / "Patchinfo" / "Manifest.dat"
    text = HEADER + "\n"
    for path in sorted(p for p in base.rglob("*") if p.is_file() and p.name not in ("Manifest.dat", "Manifest.sig")):
        text += line(path.relative_to(base).as_posix(), path.read_bytes())
    for name, data in unpacked.items():
        text += line(name, data)
    manifest.write_text(text, encoding="utf-8")
    (base / "Patchinfo" / "Manifest.sig").write_text(sign_file(manifest, key))
