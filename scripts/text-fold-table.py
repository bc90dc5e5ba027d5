#!/usr/bin/env python3
"""Writes addressbook/contacts/text_fold_table.cpp: how the contact filter
folds each character beyond ASCII, from Python's own Unicode database.

A character folds to its lower case, decomposed canonically, with the
nonspacing marks dropped ("É" to "e", "ễ" to "e", "Д" to "д"), and the
letters with a stroke or bar that Unicode does not decompose to their plain
letter (ø đ ł ħ ŧ). Greek final sigma folds to sigma, as it is the same
letter at a word's end, and the full-width forms of ASCII to ASCII ("Ａｂｃ"
to "abc"), as typed by an East Asian keyboard's full-width mode. A
nonspacing mark on its own folds to nothing (text
written decomposed matches text written composed). Kana and Hangul stay as
they are: their decompositions are other syllables, not accents. What
would fold to more than one character stays as it is.

Run it again only to move to a newer Unicode: python3 scripts/text-fold-table.py
"""
import os
import sys
import unicodedata

STROKED = {"ø": "o", "đ": "d", "ł": "l", "ħ": "h", "ŧ": "t"}
# Kana (with their voicing marks), Hangul syllables and jamo, CJK
# compatibility ideographs: no case, and no accents to drop.
KEPT = [(0x1100, 0x11FF), (0x3040, 0x30FF), (0x3130, 0x318F), (0x31F0, 0x31FF), (0xA960, 0xA97F),
        (0xAC00, 0xD7FF), (0xF900, 0xFAFF), (0xFF65, 0xFFDC), (0x2F800, 0x2FA1F)]
DROPPED = 0


def kept(c):
    return any(first <= c <= last for first, last in KEPT)


FINAL_SIGMA, SIGMA = 0x03C2, 0x03C3
FULL_WIDTH_ASCII = (0xFF01, 0xFF5E)  # U+0021 to U+007E, 0xFEE0 further on


def fold_once(c):
    if c == FINAL_SIGMA:
        return SIGMA
    if FULL_WIDTH_ASCII[0] <= c <= FULL_WIDTH_ASCII[1]:
        return c - 0xFEE0
    if kept(c):
        return c
    text = unicodedata.normalize("NFD", chr(c).lower())
    text = "".join(STROKED.get(ch, ch) for ch in text if unicodedata.category(ch) != "Mn")
    if text == "":
        return DROPPED
    if len(text) != 1:
        return c
    return ord(text)


def fold(c):
    # Folding again changes nothing: a folded word is matched against folded text.
    seen = c
    while True:
        nxt = fold_once(seen)
        if nxt in (seen, DROPPED):
            return nxt
        seen = nxt


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    out = os.path.join(root, "addressbook", "contacts", "text_fold_table.cpp")
    folds = {}
    for c in range(0x80, 0x110000):
        if 0xD800 <= c <= 0xDFFF:
            continue
        f = fold(c)
        if f != c:
            folds[c] = f
    for c, f in folds.items():
        assert fold(f if f else c) in (f, DROPPED), hex(c)
        assert c > 0xFFFF or f <= 0xFFFF, hex(c)

    # The Basic Multilingual Plane as blocks of 256: a block without a fold
    # is not written.
    block_of = [0] * 256
    blocks = []
    for high in range(256):
        codes = range(high << 8, (high + 1) << 8)
        if not any(c in folds for c in codes):
            continue
        blocks.append([folds.get(c, c) for c in codes])
        block_of[high] = len(blocks)
    assert len(blocks) < 256

    # Beyond it: runs of characters that move by the same distance, or are dropped.
    ranges = []
    for c in sorted(x for x in folds if x > 0xFFFF):
        f = folds[c]
        delta = None if f == DROPPED else f - c
        if ranges and ranges[-1][1] == c - 1 and ranges[-1][2] == delta:
            ranges[-1][1] = c
        else:
            ranges.append([c, c, delta])

    lines = [
        "// Written by scripts/text-fold-table.py from Unicode %s: do not edit."
        % unicodedata.unidata_version,
        '#include "addressbook/contacts/text_fold_table.h"',
        "",
        "namespace zentalo::addressbook::fold_table {",
        "",
        "const std::uint8_t kBlockOf[256] = {",
    ]
    for at in range(0, 256, 32):
        lines.append("    " + ",".join(str(b) for b in block_of[at:at + 32]) + ",")
    lines += ["};", "", "const std::uint16_t kBlocks[%d][256] = {" % len(blocks)]
    for block in blocks:
        lines.append("    {")
        for at in range(0, 256, 16):
            lines.append("        " + ",".join("0x%X" % v for v in block[at:at + 16]) + ",")
        lines.append("    },")
    lines += ["};", "", "const FoldRange kRanges[%d] = {" % len(ranges)]
    for first, last, delta in ranges:
        lines.append("    {0x%X, 0x%X, %s}," % (first, last, "kDroppedDelta" if delta is None else delta))
    lines += ["};", "", "const std::size_t kRangeCount = %d;" % len(ranges), "",
              "}  // namespace zentalo::addressbook::fold_table", ""]
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    print("%s: %d characters fold, %d blocks, %d ranges" % (out, len(folds), len(blocks), len(ranges)),
          file=sys.stderr)


if __name__ == "__main__":
    main()
