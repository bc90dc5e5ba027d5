"""Reads the resources of a Windows program or library (PE32 or PE32+).

Walks the resource directory of the .rsrc data the way the loader does:
three levels (type, name, language), each entry an id or a counted UTF-16
name, the leaves pointing at the data by its address in memory. Every offset
is checked against the file, so a damaged file gives an error, never a wrong
answer.

    python3 pe_resources.py FILE...   prints each file's manifest, or "none"
"""

import struct
import sys

RT_MANIFEST = 24
RT_VERSION = 16
_RESOURCE_DIRECTORY_INDEX = 2


class PeFormatError(Exception):
    pass


class _Image:
    def __init__(self, data):
        self.data = data
        if self.unpack("<2s", 0)[0] != b"MZ":
            raise PeFormatError("no MZ header")
        pe = self.unpack("<I", 0x3C)[0]
        if self.unpack("<4s", pe)[0] != b"PE\0\0":
            raise PeFormatError("no PE signature")
        _, sections, _, _, _, optional_size, _ = self.unpack("<HHIIIHH", pe + 4)
        optional = pe + 24
        magic = self.unpack("<H", optional)[0]
        if magic == 0x10B:
            count_at, directories_at = optional + 92, optional + 96
        elif magic == 0x20B:
            count_at, directories_at = optional + 108, optional + 112
        else:
            raise PeFormatError("unknown optional header 0x%x" % magic)
        if directories_at > optional + optional_size:
            raise PeFormatError("optional header too short")
        count = self.unpack("<I", count_at)[0]
        self.resource_rva = 0
        if count > _RESOURCE_DIRECTORY_INDEX:
            self.resource_rva, _ = self.unpack("<II", directories_at + 8 * _RESOURCE_DIRECTORY_INDEX)
        self.sections = []
        for i in range(sections):
            fields = self.unpack("<8sIIII", optional + optional_size + 40 * i)
            _, virtual_size, address, raw_size, raw_offset = fields
            self.sections.append((address, max(virtual_size, raw_size), raw_offset, raw_size))

    def unpack(self, fmt, offset):
        size = struct.calcsize(fmt)
        if offset < 0 or offset + size > len(self.data):
            raise PeFormatError("read past the end of the file at 0x%x" % offset)
        return struct.unpack_from(fmt, self.data, offset)

    def offset_of(self, rva, size):
        for address, span, raw_offset, raw_size in self.sections:
            if address <= rva < address + span:
                offset = raw_offset + (rva - address)
                if rva - address + size > raw_size or offset + size > len(self.data):
                    raise PeFormatError("data at rva 0x%x is not in the file" % rva)
                return offset
        raise PeFormatError("rva 0x%x is in no section" % rva)


def read_resources(data):
    """Returns {(type, name, language): bytes}; types and names are ints
    (ids) or strs (names)."""
    image = _Image(data)
    if not image.resource_rva:
        return {}
    base = image.offset_of(image.resource_rva, 16)
    found = {}
    visited = set()

    def walk(offset, path):
        if offset in visited:
            raise PeFormatError("resource directory loop")
        visited.add(offset)
        named, ids = image.unpack("<HH", offset + 12)
        for i in range(named + ids):
            name_field, data_field = image.unpack("<II", offset + 16 + 8 * i)
            if name_field & 0x80000000:
                at = base + (name_field & 0x7FFFFFFF)
                length = image.unpack("<H", at)[0]
                raw = image.data[at + 2:at + 2 + 2 * length]
                if len(raw) != 2 * length:
                    raise PeFormatError("resource name past the end of the file")
                key = raw.decode("utf-16-le")
            else:
                key = name_field & 0xFFFF
            below = data_field & 0x7FFFFFFF
            if data_field & 0x80000000:
                if len(path) == 2:
                    raise PeFormatError("resource directory deeper than three levels")
                walk(base + below, path + (key,))
            else:
                if len(path) != 2:
                    raise PeFormatError("resource data above the language level")
                rva, size, _, _ = image.unpack("<IIII", base + below)
                start = image.offset_of(rva, size)
                found[path + (key,)] = image.data[start:start + size]

    walk(base, ())
    return found


def manifests(data):
    """Every manifest resource (type 24): {(name, language): bytes}."""
    return {k[1:]: v for k, v in read_resources(data).items() if k[0] == RT_MANIFEST}


def file_version(data):
    """The version resource's fixed file version (four numbers), or None
    when the binary has no version resource."""
    for key, blob in read_resources(data).items():
        if key[0] != RT_VERSION:
            continue
        at = blob.find(struct.pack("<I", 0xFEEF04BD))
        if at < 0:
            raise PeFormatError("version resource without its fixed part")
        ms, ls = struct.unpack_from("<II", blob, at + 8)
        return (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)
    return None


def manifest_text(data):
    """The text of the manifest the loader takes (the lowest id; id 1 for a
    program), or None when there is none."""
    entries = manifests(data)
    if not entries:
        return None
    ids = sorted(k for k in entries if isinstance(k[0], int))
    key = ids[0] if ids else sorted(entries, key=lambda k: (k[0], k[1]))[0]
    return entries[key].decode("utf-8-sig")


if __name__ == "__main__":
    for path in sys.argv[1:]:
        with open(path, "rb") as f:
            text = manifest_text(f.read())
        print("%s: %s" % (path, "none" if text is None else "\n" + text))
