#!/usr/bin/python3
"""Cuts the full-width plus and minus (U+FF0B, U+FF0D) of the texts out of Noto Sans CJK into two
small fonts, family "Bodropolis Signs", kept in assets/fonts/ and built into the game, so that the
game needs no 90 MB of CJK fonts for two signs. A maintainer's tool, run once with Debian's
fonts-noto-cjk and python3-fonttools installed:

    scripts/subset_sign_font.py assets/fonts

The subset is renamed, as the SIL Open Font License asks of a modified version; the licence's text
is in the package's copyright file.
"""
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FAMILY = "Bodropolis Signs"
SOURCES = {
    "Regular": "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "Bold": "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
}


def cut(source, style, out):
    # The Japanese face (the signs are the same in every face), keeping its dates: the same fonts
    # come out every time.
    font = TTFont(source, fontNumber=0, recalcTimestamp=False)
    options = subset.Options()
    options.layout_features = []
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6, 13, 14]
    options.notdef_outline = True
    options.hinting = False
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[0xFF0B, 0xFF0D])
    subsetter.subset(font)
    names = font["name"]
    postscript = FAMILY.replace(" ", "") + "-" + style
    for record in list(names.names):
        if record.nameID in (1, 2, 3, 4, 6, 16, 17):
            names.removeNames(nameID=record.nameID)
    for name_id, text in ((1, FAMILY), (2, style), (3, postscript), (4, f"{FAMILY} {style}"), (6, postscript)):
        names.setName(text, name_id, 3, 1, 0x409)
        names.setName(text, name_id, 1, 0, 0)
    cff = font["CFF "].cff
    cff.fontNames = [postscript]
    top = cff.topDictIndex[0]
    for key in ("FullName", "FamilyName"):
        if hasattr(top, key):
            setattr(top, key, f"{FAMILY} {style}" if key == "FullName" else FAMILY)
    font.save(out)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: subset_sign_font.py OUT_DIR")
    for style, source in SOURCES.items():
        cut(source, style, f"{sys.argv[1]}/bodropolis-signs-{style.lower()}.otf")


if __name__ == "__main__":
    main()
