#!/usr/bin/env python3
"""Draws the launcher's skin and writes it twice: as "main2.dat", the PNG that ships, and
as "main2.psp", the same pixels as a single-layer Paint Shop Pro image for the tests of
the fallback reader.

    make_skin.py OUTDIR

The skin is 680 x 384 pixels with soft, semi-transparent edges and a drop shadow; its
outline is a rounded body with the title plate and the close button's tab rising above
it. The floating panel sits in the frame at (26, 281), the close button in its tab at
(646, 7). ImageMagick draws; the files are written here, so that both hold exactly the
same pixels and the same build gives the same bytes.

The Paint Shop Pro writer (psp_image) is also what the reader's test files are made
with (tests/fixtures/psp).
"""
from __future__ import annotations

import struct
import subprocess
import sys
import zlib
from pathlib import Path

WIDTH, HEIGHT = 680, 384
FONT = "DejaVu-Sans-Bold"
PANEL = (26, 281, 569, 81)      # where the panel sits: x, y, width, height
CLOSE = (646, 7, 15, 15)        # the close button

# The outline: white where the skin is, before the edges are softened.
OUTLINE = [
    "roundrectangle 10,38 669,373 20,20",     # body
    "roundrectangle 22,6 318,66 16,16",       # title plate
    "roundrectangle 630,0 677,36 10,10",       # the close button's tab
]

# Stars of the sky, scattered the same way at every build.
STARS = [(24 + (i * 97) % 630, 52 + (i * 53) % 110) for i in range(46)]

ART = [
    # Night sky over the artwork area, stars, a moon and two ridges of mountains.
    "(", "-size", "644x227", "gradient:#0c1430-#3d558f", ")", "-geometry", "+18+46", "-composite",
    "-fill", "#dfe6ff", *[arg for x, y in STARS for arg in ("-draw", f"point {x},{y}")],
    "-fill", "rgba(243,231,184,0.12)", "-draw", "circle 540,108 540,62",
    "-fill", "rgba(243,231,184,0.18)", "-draw", "circle 540,108 540,74",
    "-fill", "#f3e7b8", "-draw", "circle 540,108 540,82",
    "-fill", "#d9cb98", "-draw", "circle 532,100 532,94", "-draw", "circle 550,118 550,114",
    "-fill", "#26345f", "-draw", "polygon 18,272 18,214 92,170 160,206 236,150 322,214 388,176 470,226 548,168 661,232 661,272",
    "-fill", "#121a33", "-draw", "polygon 18,272 18,242 120,206 204,246 300,198 410,250 500,214 600,252 661,226 661,272",
    # Title plate: a gold rim around the name.
    "-fill", "#0e1428", "-stroke", "#c9a85a", "-strokewidth", "2", "-draw", "roundrectangle 24,8 316,64 14,14",
    "-stroke", "none", "-fill", "#e9cf86", "-font", FONT, "-pointsize", "30", "-annotate", "+44+48", "ZERVA KVL",
    "-fill", "#9fb2e0", "-pointsize", "11", "-annotate", "+238+58", "LAUNCHER",
    # Rim of the body.
    "-fill", "none", "-stroke", "#7f96d6", "-strokewidth", "2", "-draw", "roundrectangle 11,39 668,372 19,19",
    # The panel's frame, a little larger than the panel.
    "-fill", "#0b101e", "-stroke", "#c9a85a", "-strokewidth", "2",
    "-draw", f"roundrectangle {PANEL[0] - 6},{PANEL[1] - 6} {PANEL[0] + PANEL[2] + 5},{PANEL[1] + PANEL[3] + 5} 8,8",
    # The close button's tab and its mark.
    "-fill", "#0e1428", "-stroke", "#c9a85a", "-strokewidth", "2", "-draw", "roundrectangle 632,2 675,34 8,8",
    "-stroke", "#e9cf86", "-strokewidth", "2",
    "-draw", f"line {CLOSE[0] + 4},{CLOSE[1] + 4} {CLOSE[0] + 10},{CLOSE[1] + 10}",
    "-draw", f"line {CLOSE[0] + 10},{CLOSE[1] + 4} {CLOSE[0] + 4},{CLOSE[1] + 10}",
    "-stroke", "none",
]


def magick(*args: str, depth: str) -> bytes:
    """Raw 8-bit samples ("gray" or "rgb") of one picture ImageMagick draws."""
    size = f"{WIDTH}x{HEIGHT}"
    data = subprocess.run(["convert", "-size", size, *args, "-depth", "8", f"{depth}:-"],
                          check=True, stdout=subprocess.PIPE).stdout
    if len(data) != WIDTH * HEIGHT * {"gray": 1, "rgb": 3}[depth]:
        sys.exit(f"make_skin: ImageMagick gave {len(data)} bytes for a {depth} picture")
    return data


def draw_rgba() -> bytes:
    """The skin's pixels, top row first, 4 bytes each (red, green, blue, alpha), straight
    alpha: the artwork inside the softened outline, over a half-transparent black shadow."""
    outline = ["xc:black", "-fill", "white"] + [arg for shape in OUTLINE for arg in ("-draw", shape)]
    # Levelled, so that the inside is wholly opaque and only the edge is soft.
    body = magick(*outline, "-blur", "0x1.6", "-level", "0,97%", depth="gray")
    shadow = magick(*outline, "-blur", "0x6", "-roll", "+0+4", depth="gray")
    art = magick("gradient:#24305a-#0a0e1a", *ART, depth="rgb")
    pixels = bytearray(WIDTH * HEIGHT * 4)
    for i in range(WIDTH * HEIGHT):
        a_body = body[i]
        a_shadow = shadow[i] * 45 // 100
        alpha = a_body + a_shadow * (255 - a_body) // 255
        if alpha:
            # Body over shadow; the shadow is black, so only the body adds colour.
            for c in range(3):
                pixels[i * 4 + c] = min(255, art[i * 3 + c] * a_body // alpha)
            pixels[i * 4 + 3] = alpha
    return bytes(pixels)


def png_image(width: int, height: int, samples: bytes, channels: int = 4) -> bytes:
    """An 8-bit PNG of the pixels (top row first): RGBA, or RGB with `channels` 3."""
    def chunk(kind: bytes, data: bytes) -> bytes:
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    stride = width * channels
    raw = b"".join(b"\0" + samples[y * stride:(y + 1) * stride] for y in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, {4: 6, 3: 2}[channels], 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


# --- Paint Shop Pro --------------------------------------------------------------------

PSP_SIGNATURE = b"Paint Shop Pro Image File\n\x1a\0\0\0\0\0"
BLOCK_MARKER = b"~BK\0"
IMAGE_ATTRIBUTES, CREATOR, LAYER_BANK, LAYER, CHANNEL = 0, 1, 3, 4, 5
# Channel types: the transparency mask, then red, green, blue.
ALPHA, RED, GREEN, BLUE = 0, 1, 2, 3


def psp_block(block_id: int, data: bytes, length: int | None = None) -> bytes:
    """A block: header (marker, id, length of the data) and its data."""
    return BLOCK_MARKER + struct.pack("<HI", block_id, len(data) if length is None else length) + data


def psp_attributes(width: int, height: int, compression: int = 0, bit_depth: int = 24, planes: int = 1,
                   layers: int = 1) -> bytes:
    """The 46 bytes of the general image attributes."""
    return struct.pack("<IiidBHHHIBIIHI", 46, width, height, 72.0, 1, compression, bit_depth, planes,
                       1 << 24, 0, width * height * 3, 0, layers, 1)


def psp_layer_info(rect: tuple[int, int, int, int], name: bytes = b"Skin", chunk_size: int | None = None) -> bytes:
    """The layer information chunk: size, name, then the 115 fixed fields, of which the
    image rectangle (1..16) and the saved rectangle (17..32) hold `rect` (left, top,
    right, bottom)."""
    fixed = bytearray(115)
    fixed[0] = 1                                   # a raster layer
    fixed[1:17] = struct.pack("<4i", *rect)
    fixed[17:33] = struct.pack("<4i", *rect)
    fixed[33] = 255                                # opacity
    fixed[35] = 1                                  # visible
    size = 4 + 2 + len(name) + len(fixed) if chunk_size is None else chunk_size
    return struct.pack("<IH", size, len(name)) + name + bytes(fixed)


def psp_channel(channel_type: int, data: bytes, info_size: int = 16) -> bytes:
    """A channel block: its information chunk, then the bytes, rows top first."""
    info = struct.pack("<IIIHH", info_size, len(data), len(data), 0, channel_type) + bytes(max(0, info_size - 16))
    return psp_block(CHANNEL, info + data)


def planes_of(rgba: bytes) -> dict[int, bytes]:
    """Each channel's bytes by channel type, from RGBA pixels (top row first)."""
    return {ALPHA: rgba[3::4], RED: rgba[0::4], GREEN: rgba[1::4], BLUE: rgba[2::4]}


def psp_image(width: int, height: int, rgba: bytes, *, version: int = 5, attributes: bytes | None = None,
              before_bank: list[bytes] = (), layer_info: bytes | None = None, channel_count: int = 4,
              channels: list[bytes] | None = None, signature: bytes = PSP_SIGNATURE) -> bytes:
    """A Paint Shop Pro image of the pixels: header, general attributes, the blocks
    `before_bank`, then a layer bank of one layer with four channels (mask, red, green,
    blue). Every part can be given in place of the one made from the pixels."""
    header = signature + struct.pack("<HH", version, 0)
    if attributes is None:
        attributes = psp_attributes(width, height)
    if layer_info is None:
        layer_info = psp_layer_info((0, 0, width, height))
    bitmap_info = struct.pack("<IHH", 8, 1, channel_count)
    if channels is None:
        planes = planes_of(rgba)
        channels = [psp_channel(kind, planes[kind]) for kind in (ALPHA, RED, GREEN, BLUE)]
    layer = psp_block(LAYER, layer_info + bitmap_info + b"".join(channels))
    return header + psp_block(IMAGE_ATTRIBUTES, attributes) + b"".join(before_bank) + psp_block(LAYER_BANK, layer)


def main() -> None:
    if len(sys.argv) != 2:
        sys.exit("usage: make_skin.py OUTDIR")
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    rgba = draw_rgba()
    (out / "main2.dat").write_bytes(png_image(WIDTH, HEIGHT, rgba))
    (out / "main2.psp").write_bytes(psp_image(WIDTH, HEIGHT, rgba))


if __name__ == "__main__":
    main()
