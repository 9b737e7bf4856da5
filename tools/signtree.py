"""Signs a tree written by tools/patchtree.py the way the publisher signs its own: the
manifest (every file of the tree and every file an archive unpacks to, by its name below
the server folder, with its size and SHA-256), every listed file again as its hash-named
object "Objects/<2 hex>/<sha256><ending>", the manifest as an object too, and the release
statement "Patchinfo/Release.dat" that names it, with its ECDSA P-256 signature (r then s
in hex), made with the openssl command and a PEM private key. The manifest and its
detached signature also lie at "Patchinfo/Manifest.dat" and "Manifest.sig".

    signtree.sign(root, {"Client/data/a.txt": b"..."}, key_pem)
    signtree.release_statement(manifest_bytes, version, expires, key_pem)   # the statement alone
"""
from __future__ import annotations

import hashlib
import re
import shutil
import subprocess
import tempfile
import time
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


def object_name(digest_hex: str, name: str) -> str:
    """The object of content `digest_hex` listed as `name` (common/signed/ObjectNames.h)."""
    last = name.rsplit("/", 1)[-1]
    dot = last.rfind(".")
    ending = last[dot:] if dot > 0 else ""
    if not re.fullmatch(r"\.[A-Za-z0-9]{1,4}", ending):
        ending = ""
    return f"Objects/{digest_hex[:2]}/{digest_hex}{ending}"


def utc_text(seconds: float) -> str:
    return time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime(int(seconds)))


def sign_bytes(data: bytes, key: Path) -> str:
    """The signature of `data` as the programs take it, 128 hex digits."""
    with tempfile.NamedTemporaryFile() as f:
        f.write(data)
        f.flush()
        return sign_file(Path(f.name), key).strip()


def release_statement(manifest: bytes, version: int, expires: float, key: Path | None,
                      published: float | None = None) -> bytes:
    """The release statement naming `manifest`, signed with `key` unless it is None."""
    published = time.time() if published is None else published
    text = (f"KVL-RELEASE 1\nversion {version}\npublished {utc_text(published)}\nexpires {utc_text(expires)}\n"
            f"manifest {hashlib.sha256(manifest).hexdigest()} {len(manifest)}\n").encode()
    if key is not None:
        text += f"signature {sign_bytes(text, key)}\n".encode()
    return text


def sign(root: Path, unpacked: dict[str, bytes], key: Path, version: int = 1,
         valid_seconds: float = 30 * 86400) -> None:
    base = Path(root) / BASE
    info = base / "Patchinfo"
    own = ("Manifest.dat", "Manifest.sig", "Release.dat")
    shutil.rmtree(base / "Objects", ignore_errors=True)
    text = HEADER + "\n"
    for path in sorted(p for p in base.rglob("*") if p.is_file() and not (p.parent == info and p.name in own)):
        name = path.relative_to(base).as_posix()
        data = path.read_bytes()
        text += line(name, data)
        target = base / object_name(hashlib.sha256(data).hexdigest(), name)
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_bytes(data)
    for name, data in unpacked.items():
        text += line(name, data)
    manifest = text.encode("utf-8", "surrogateescape")
    target = base / object_name(hashlib.sha256(manifest).hexdigest(), "Patchinfo/Manifest.dat")
    target.parent.mkdir(parents=True, exist_ok=True)
    target.write_bytes(manifest)
    (info / "Manifest.dat").write_bytes(manifest)
    (info / "Manifest.sig").write_text(sign_file(info / "Manifest.dat", key))
    (info / "Release.dat").write_bytes(release_statement(manifest, version, time.time() + valid_seconds, key))


def listed(base: Path) -> dict[str, str]:
    """Name -> SHA-256 of every record of the manifest that the tree's release statement
    (below the server folder `base`) names; names in the tree's bytes, kept through
    surrogate escapes."""
    statement = (Path(base) / "Patchinfo" / "Release.dat").read_text()
    digest = re.search(r"^manifest ([0-9a-f]{64}) ", statement, re.M).group(1)
    manifest = (Path(base) / object_name(digest, "Patchinfo/Manifest.dat")).read_bytes()
    records = {}
    for entry in manifest.split(b"\n")[1:]:
        parts = entry.split(b" ", 2)
        if len(parts) == 3:
            records[parts[2].decode("utf-8", "surrogateescape")] = parts[0].decode()
    return records


def listed_names(base: Path) -> list[str]:
    return list(listed(base))


def listed_object(base: Path, name: str) -> str:
    """The object (below the server folder `base`) that the tree's release statement names
    for `name`: the statement names the manifest, the manifest the file's hash."""
    return object_name(listed(base)[name], name)
