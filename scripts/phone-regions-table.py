#!/usr/bin/env python3
"""Writes common/phone/phone_regions_table.cpp: the facts of every region's
telephone numbers that the number model needs, from libphonenumber's
metadata as Debian's python3-phonenumbers carries it.

For each region (and each non-geographic country calling code, as region
"001"): its country calling code, the international prefix a caller there
dials (the preferred one, or the plain one, or the first plain choice of
its pattern), its national (trunk) prefix as dialed and every trunk prefix a number may
be written with (Belarus: 8, 80 or 0), the possible lengths of a national
significant number, and whether the region is the main one of its code (US
for 1, GB for 44). A trunk prefix whose pattern also inserts area codes or
carrier codes (Argentina, Brazil, the Caribbean's 7-digit local numbers)
is kept as its plain prefix only.

Run it again only to move to newer metadata: scripts/phone-regions-table.py
(it needs python3-phonenumbers, which scripts/setup installs).
"""
import os
import re
import sys

sys.path.insert(0, "/usr/lib/python3/dist-packages")
import phonenumbers  # noqa: E402
from phonenumbers import PhoneMetadata  # noqa: E402

# Tried in order against an international prefix that is a pattern.
PREFIX_GUESSES = ["00", "011", "001", "010", "0011", "810", "000", "0", "119"]


def dialable_prefix(meta):
    preferred = meta.preferred_international_prefix
    if preferred:
        return preferred.replace("~", "")
    pattern = meta.international_prefix or ""
    if re.fullmatch(r"\d*", pattern):
        return pattern
    for guess in PREFIX_GUESSES:
        if re.fullmatch(pattern, guess):
            return guess
    return ""


def mask(lengths):
    bits = 0
    for n in lengths or ():
        if n > 0:
            bits |= 1 << n
    return bits


def parsed_prefixes(meta, national):
    """Every trunk prefix of up to three digits the parsing pattern takes,
    when it has no groups (which insert area codes or carrier codes)."""
    pattern = meta.national_prefix_for_parsing
    if not pattern or "(" in pattern.replace("(?:", ""):
        return [national] if national else []
    found = [str(n).zfill(width) for width in (1, 2, 3) for n in range(10 ** width)]
    found = [p for p in found if re.fullmatch(pattern, p)]
    return sorted(set(found), key=lambda p: (-len(p), p))


def row(code, meta, main):
    desc = meta.general_desc
    national = meta.national_prefix or ""
    if not re.fullmatch(r"\d*", national):
        national = ""
    return (code, meta.country_code, dialable_prefix(meta), national, "|".join(parsed_prefixes(meta, national)),
            mask(desc.possible_length), main)


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    out = os.path.join(root, "common", "phone", "phone_regions_table.cpp")
    rows = []
    for region in sorted(phonenumbers.SUPPORTED_REGIONS):
        meta = PhoneMetadata.metadata_for_region(region)
        codes = phonenumbers.COUNTRY_CODE_TO_REGION_CODE.get(meta.country_code, ())
        main_region = bool(meta.main_country_for_code) or (len(codes) > 0 and codes[0] == region)
        rows.append(row(region, meta, main_region))
    # Loading a non-geographic region's metadata may add to the set: copied first.
    for code in sorted(list(phonenumbers.COUNTRY_CODES_FOR_NON_GEO_REGIONS)):
        rows.append(row("001", PhoneMetadata.metadata_for_nongeo_region(code), True))
    by_code = sorted((r[1], i) for i, r in enumerate(rows) if r[6])
    codes_seen = [cc for cc, _ in by_code]
    if len(codes_seen) != len(set(codes_seen)):
        sys.exit("a country calling code has two main regions")
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        f.write("// Written by scripts/phone-regions-table.py from libphonenumber %s's metadata: "
                "do not edit.\n" % phonenumbers.__version__)
        f.write('#include "common/phone/phone_regions.h"\n\n')
        f.write("namespace zentalo::phone {\n\n")
        f.write("const PhoneRegion kPhoneRegions[] = {\n")
        for code, cc, idd, np, parsed, lengths, main_region in rows:
            f.write('    {"%s", %d, "%s", "%s", "%s", 0x%X, %s},\n'
                    % (code, cc, idd, np, parsed, lengths, "true" if main_region else "false"))
        f.write("};\n")
        f.write("const std::size_t kPhoneRegionCount = sizeof kPhoneRegions / sizeof kPhoneRegions[0];\n\n")
        f.write("// The main region of each country calling code, by code.\n")
        f.write("const std::uint16_t kMainRegionByCode[] = {\n")
        for i in range(0, len(by_code), 16):
            f.write("    " + ",".join(str(idx) for _, idx in by_code[i:i + 16]) + ",\n")
        f.write("};\n")
        f.write("const std::size_t kCountryCodeCount = sizeof kMainRegionByCode / sizeof kMainRegionByCode[0];\n\n")
        f.write("}  // namespace zentalo::phone\n")
    print("wrote %s: %d regions, %d country calling codes" % (out, len(rows), len(by_code)))


if __name__ == "__main__":
    main()
