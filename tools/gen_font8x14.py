#!/usr/bin/env python3
"""Generates platform/font8x14.cpp, the game's 8x14 text font, from a PSF console font.

The glyphs come from Terminus Font 8x14 as Debian's console-setup-linux ships it
(Lat15-Terminus14.psf.gz, SIL Open Font Licence 1.1, see platform/LICENSE-Terminus.txt).
Each code page 437 code is mapped to its Unicode character and gets the glyph that the
font's Unicode table gives for that character; code 0, space and codes the font has no
glyph for stay blank.

Usage (from the repository root):
    python3 tools/gen_font8x14.py [--font PSF] [--output CPP]
    python3 tools/gen_font8x14.py --ascii-only [--font PSF] [--output CPP]

--ascii-only writes the browser tab's font, platform/font8x14_ascii.cpp: the first 128
glyphs only (the game prints ASCII alone), the others left blank, which the tab's
download then holds for nothing.

Standard library only. Exits non-zero with a message on a missing or malformed font.
"""

from __future__ import annotations

import argparse
import gzip
import os
import struct
import sys
import unicodedata

DEFAULT_FONT = "/usr/share/consolefonts/Lat15-Terminus14.psf.gz"
GLYPH_WIDTH = 8
GLYPH_HEIGHT = 14

PSF1_MAGIC = b"\x36\x04"
PSF1_MODE512 = 0x01
PSF1_MODEHASTAB = 0x02
PSF1_SEPARATOR = 0xFFFF
PSF1_STARTSEQ = 0xFFFE

PSF2_MAGIC = b"\x72\xb5\x4a\x86"
PSF2_HAS_UNICODE_TABLE = 0x01
PSF2_SEPARATOR = 0xFF
PSF2_STARTSEQ = 0xFE

# Code page 437 shows graphic characters at the control codes 0x01..0x1F and 0x7F;
# Python's cp437 codec maps those to the controls themselves, so they are listed here.
CP437_LOW = [
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
]
CP437_HOUSE = 0x2302  # code 0x7F


class FontError(Exception):
    pass


def cp437_to_unicode(code: int) -> int:
    if code < 0x20:
        return CP437_LOW[code]
    if code == 0x7F:
        return CP437_HOUSE
    return ord(bytes([code]).decode("cp437"))


def read_font_bytes(path: str) -> bytes:
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError as e:
        raise FontError(f"cannot read font {path}: {e.strerror}") from e
    if data[:2] == b"\x1f\x8b":
        try:
            data = gzip.decompress(data)
        except (OSError, EOFError) as e:
            raise FontError(f"{path}: bad gzip data: {e}") from e
    return data


def _check_size(width: int, height: int) -> None:
    if width != GLYPH_WIDTH or height != GLYPH_HEIGHT:
        raise FontError(f"font is {width}x{height}, need {GLYPH_WIDTH}x{GLYPH_HEIGHT}")


def _add_mapping(table: dict[int, int], glyph: int, char: int) -> None:
    # The first glyph listed for a character wins.
    table.setdefault(char, glyph)


def parse_psf1(data: bytes) -> tuple[list[bytes], dict[int, int]]:
    if len(data) < 4:
        raise FontError("PSF1 header is truncated")
    mode, charsize = data[2], data[3]
    _check_size(GLYPH_WIDTH, charsize)
    count = 512 if mode & PSF1_MODE512 else 256
    end = 4 + count * charsize
    if len(data) < end:
        raise FontError("PSF1 glyph data is truncated")
    glyphs = [data[4 + i * charsize : 4 + (i + 1) * charsize] for i in range(count)]
    if not mode & PSF1_MODEHASTAB:
        raise FontError("font has no Unicode table")
    table: dict[int, int] = {}
    pos = end
    for glyph in range(count):
        in_sequence = False
        while True:
            if pos + 2 > len(data):
                raise FontError("PSF1 Unicode table is truncated")
            (value,) = struct.unpack_from("<H", data, pos)
            pos += 2
            if value == PSF1_SEPARATOR:
                break
            if value == PSF1_STARTSEQ:
                in_sequence = True  # combining sequences are not single characters
            elif not in_sequence:
                _add_mapping(table, glyph, value)
    return glyphs, table


def parse_psf2(data: bytes) -> tuple[list[bytes], dict[int, int]]:
    if len(data) < 32:
        raise FontError("PSF2 header is truncated")
    _, _, headersize, flags, count, charsize, height, width = struct.unpack_from("<8I", data, 0)
    _check_size(width, height)
    if charsize != height * ((width + 7) // 8):
        raise FontError(f"PSF2 glyph size {charsize} does not match {width}x{height}")
    end = headersize + count * charsize
    if headersize < 32 or len(data) < end:
        raise FontError("PSF2 glyph data is truncated")
    glyphs = [data[headersize + i * charsize : headersize + (i + 1) * charsize] for i in range(count)]
    if not flags & PSF2_HAS_UNICODE_TABLE:
        raise FontError("font has no Unicode table")
    table: dict[int, int] = {}
    pos = end
    for glyph in range(count):
        stop = data.find(bytes([PSF2_SEPARATOR]), pos)
        if stop < 0:
            raise FontError("PSF2 Unicode table is truncated")
        singles = data[pos:stop].split(bytes([PSF2_STARTSEQ]))[0]
        pos = stop + 1
        try:
            text = singles.decode("utf-8")
        except UnicodeDecodeError as e:
            raise FontError(f"PSF2 Unicode table has bad UTF-8 for glyph {glyph}") from e
        for char in text:
            _add_mapping(table, glyph, ord(char))
    return glyphs, table


def parse_psf(data: bytes) -> tuple[list[bytes], dict[int, int]]:
    if data[:4] == PSF2_MAGIC:
        return parse_psf2(data)
    if data[:2] == PSF1_MAGIC:
        return parse_psf1(data)
    raise FontError("not a PSF1 or PSF2 font")


def build_cp437_font(glyphs: list[bytes], table: dict[int, int]) -> tuple[list[bytes], list[int]]:
    """Returns the 256 glyphs by CP437 code and the codes the font has no glyph for."""
    blank = bytes(GLYPH_HEIGHT)
    font = []
    missing = []
    for code in range(256):
        glyph = table.get(cp437_to_unicode(code))
        if code in (0x00, 0x20):
            font.append(blank)
        elif glyph is None:
            font.append(blank)
            missing.append(code)
        else:
            font.append(glyphs[glyph])
    return font, missing


def describe(code: int) -> str:
    char = cp437_to_unicode(code)
    name = unicodedata.name(chr(char), "") if code != 0 else "NUL"
    return f"0x{code:02X} U+{char:04X} {name}".rstrip()


def render_cpp(font: list[bytes], font_name: str, command: str, ascii_only: bool = False) -> str:
    lines = [
        "// Generated by tools/gen_font8x14.py; do not edit. Regenerate with",
        f"//   {command}",
        f"// from {font_name}: Terminus Font 8x14 by Dimitar Toshkov Zhekov, as shipped in",
        "// Debian's console-setup-linux, under the SIL Open Font License 1.1",
        "// (platform/LICENSE-Terminus.txt).",
        "// Indexed by code page 437 code; one byte a glyph row, bit 7 the leftmost pixel."
        + ("\n// The first 128 codes only, for the browser tab: the others are blank." if ascii_only else ""),
        '#include "platform/font8x14.h"',
        "",
        "namespace chess {",
        "",
        "const std::array<Glyph8x14, 256> kFont8x14{{",
    ]
    for code, glyph in enumerate(font[:128] if ascii_only else font):
        row_bytes = ", ".join(f"0x{b:02X}" for b in glyph)
        lines.append(f"    // {describe(code)}")
        lines.append(f"    {{{{{row_bytes}}}}},")
    lines += [
        "}};",
        "",
        "}  // namespace chess",
        "",
    ]
    return "\n".join(lines)


def main(argv: list[str]) -> int:
    repo_root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--font", default=DEFAULT_FONT, help="PSF1/PSF2 font, optionally gzip'd")
    parser.add_argument(
        "--ascii-only", action="store_true", help="the first 128 glyphs only (the tab's font)"
    )
    parser.add_argument("--output", help="C++ file to write")
    args = parser.parse_args(argv)
    if args.output is None:
        name = "font8x14_ascii.cpp" if args.ascii_only else "font8x14.cpp"
        args.output = os.path.join(repo_root, "platform", name)
    try:
        glyphs, table = parse_psf(read_font_bytes(args.font))
        font, missing = build_cp437_font(glyphs, table)
        command = "python3 tools/gen_font8x14.py"
        if args.ascii_only:
            command += " --ascii-only"
        if args.font != DEFAULT_FONT:
            command += f" --font {args.font}"
        text = render_cpp(font, os.path.basename(args.font), command, args.ascii_only)
        with open(args.output, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
    except FontError as e:
        print(f"gen_font8x14: {e}", file=sys.stderr)
        return 1
    except OSError as e:
        print(f"gen_font8x14: cannot write {args.output}: {e.strerror}", file=sys.stderr)
        return 1
    print(f"wrote {args.output}; {len(missing)} codes have no glyph and stay blank", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
