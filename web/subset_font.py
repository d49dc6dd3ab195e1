#!/usr/bin/env python3
"""Writes the part of a TrueType font that the game shows, so that the page
downloads a few kilobytes of font instead of the whole face: printable ASCII
(the texts the code makes, such as level numbers and counts), the
replacement character, and every character in the assets' JSON files.

    subset_font.py FONT ASSETS_DIR OUT
"""

import pathlib
import re
import sys

from fontTools import subset


def unescape(text):
    """The characters that JSON strings write as \\uXXXX escapes."""
    codes = [int(h, 16) for h in re.findall(r"\\u([0-9a-fA-F]{4})", text)]
    # Surrogate pairs stand for one character outside the first plane.
    return "".join(chr(c) for c in codes).encode("utf-16", "surrogatepass").decode("utf-16", "replace")


def shown_characters(assets):
    # Every character of the files, comments and names included: a few
    # glyphs more than needed, and no text the game shows is ever missed.
    chars = {chr(c) for c in range(0x20, 0x7F)} | {"\ufffd"}
    for path in sorted(pathlib.Path(assets).rglob("*.json")):
        try:
            text = path.read_text(encoding="utf-8")
        except (OSError, ValueError) as error:
            sys.exit(f"subset_font.py: {path}: {error}")
        chars.update(c for c in text if c.isprintable())
        chars.update(c for c in unescape(text) if c.isprintable())
    return chars


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__.strip())
    font_path, assets, out = sys.argv[1:]
    options = subset.Options()
    # Outlines, metrics and kerning: what the engine's font atlas reads.
    options.layout_features = ["kern"]
    options.hinting = False
    options.name_IDs = []
    options.notdef_outline = True
    options.drop_tables += ["FFTM"]
    font = subset.load_font(font_path, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(ord(c) for c in shown_characters(assets)))
    subsetter.subset(font)
    subset.save_font(font, out, options)


if __name__ == "__main__":
    main()
