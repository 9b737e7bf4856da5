"""flip_byte.py FILE OFFSET: inverts the byte at OFFSET of FILE in place."""
import sys

path, offset = sys.argv[1], int(sys.argv[2], 0)
with open(path, "r+b") as f:
    f.seek(offset)
    byte = f.read(1)
    f.seek(offset)
    f.write(bytes([byte[0] ^ 0xFF]))
