#!/usr/bin/env python3
"""Packs the generated content folder into the page's few files.

usage: pack_content.py CONTENT_DIR OUT_DIR

Writes OUT_DIR/levels.pack (every level file: one request in place of some
8,000) and OUT_DIR/assets.pack (pictures, sounds, fonts and texts). A pack is
"SUDOKUPACK1\\n", a little-endian u32 count, then per file a u16 path length,
the UTF-8 path (relative to the content folder, '/'-separated) and a u32 size,
and after all the entries the files' bytes in the same order. The page
(web/Page.js) reads it back into its file system under /content.
"""
import os
import struct
import sys

MAGIC = b"SUDOKUPACK1\n"


def files_under(root):
    for folder, dirs, names in os.walk(root):
        dirs.sort()
        for name in sorted(names):
            full = os.path.join(folder, name)
            relative = os.path.relpath(full, root).replace(os.sep, "/")
            if name.endswith("stamp") or relative == "manifest.tsv":
                continue  # the build's own bookkeeping
            yield relative, full


def write_pack(path, entries):
    header = [MAGIC, struct.pack("<I", len(entries))]
    blobs = []
    for relative, full in entries:
        name = relative.encode("utf-8")
        with open(full, "rb") as f:
            data = f.read()
        header.append(struct.pack("<H", len(name)) + name + struct.pack("<I", len(data)))
        blobs.append(data)
    temporary = path + ".tmp"
    with open(temporary, "wb") as out:
        out.write(b"".join(header))
        for blob in blobs:
            out.write(blob)
    os.replace(temporary, path)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    content, out_dir = argv[1], argv[2]
    os.makedirs(out_dir, exist_ok=True)
    levels, assets = [], []
    for relative, full in files_under(content):
        (levels if relative.startswith("Level/") else assets).append((relative, full))
    if not levels or not assets:
        sys.stderr.write("pack_content.py: no levels or no assets in %s\n" % content)
        return 1
    write_pack(os.path.join(out_dir, "levels.pack"), levels)
    write_pack(os.path.join(out_dir, "assets.pack"), assets)
    print("packed %d level files and %d assets" % (len(levels), len(assets)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
