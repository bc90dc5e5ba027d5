#!/usr/bin/env python3
"""Writes addressbook/contacts/canonical_form_table.cpp: Unicode's canonical
decompositions and combining classes, from Python's own Unicode database,
for text compared in one normal form (NFD): "José" typed on a keyboard
and "José" from a phone that writes the accent apart are the same name.

Each character with a canonical decomposition maps to its full
decomposition (already in canonical order); Hangul syllables are left out,
as they decompose by a formula. Every character of a nonzero combining
class is listed in ranges of one class, for the canonical ordering of
marks that follow one another.

Run it again only to move to a newer Unicode: python3 scripts/canonical-form-table.py
"""
import os
import sys
import unicodedata

HANGUL_FIRST, HANGUL_LAST = 0xAC00, 0xD7A3


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    out = os.path.join(root, "addressbook", "contacts", "canonical_form_table.cpp")
    decompositions = []
    pool = []
    classes = []
    for c in range(0x110000):
        if 0xD800 <= c <= 0xDFFF:
            continue
        ch = chr(c)
        combining = unicodedata.combining(ch)
        if combining:
            if classes and classes[-1][1] == c - 1 and classes[-1][2] == combining:
                classes[-1][1] = c
            else:
                classes.append([c, c, combining])
        if HANGUL_FIRST <= c <= HANGUL_LAST:
            continue
        decomposed = unicodedata.normalize("NFD", ch)
        if decomposed != ch:
            decompositions.append((c, len(pool), len(decomposed)))
            pool.extend(ord(d) for d in decomposed)
    assert len(pool) < 0x10000

    lines = [
        "// Written by scripts/canonical-form-table.py from Unicode %s: do not edit."
        % unicodedata.unidata_version,
        '#include "addressbook/contacts/canonical_form_table.h"',
        "",
        "namespace zentalo::addressbook::canonical_table {",
        "",
        "const Decomposition kDecompositions[] = {",
    ]
    for at in range(0, len(decompositions), 6):
        lines.append("    " + " ".join("{0x%X, %d, %d}," % d for d in decompositions[at:at + 6]))
    lines += ["};", "const std::size_t kDecompositionCount = %d;" % len(decompositions), "",
              "const char32_t kDecomposed[] = {"]
    for at in range(0, len(pool), 12):
        lines.append("    " + ",".join("0x%X" % p for p in pool[at:at + 12]) + ",")
    lines += ["};", "", "const CombiningRange kCombiningRanges[] = {"]
    for at in range(0, len(classes), 6):
        lines.append("    " + " ".join("{0x%X, 0x%X, %d}," % tuple(r) for r in classes[at:at + 6]))
    lines += ["};", "const std::size_t kCombiningRangeCount = %d;" % len(classes), "",
              "}  // namespace zentalo::addressbook::canonical_table", ""]
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    print("%s: %d decompositions, %d code points, %d combining ranges"
          % (out, len(decompositions), len(pool), len(classes)), file=sys.stderr)


if __name__ == "__main__":
    main()
