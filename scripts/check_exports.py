#!/usr/bin/env python3
"""The library's public face: every export listed in exports/*.inc is
declared exactly once, in a header of include/tesout/, and no other header
of the library declares one.

usage: check_exports.py SOURCE_DIR
"""
import pathlib
import re
import sys

ENTRY = re.compile(r'^TES_EXPORT_ENTRY\("[^"]*",\s*(\w+)\)', re.M)
DECLARATION = re.compile(r'^\s*TES_EXPORT\b[^;(]*?\b(\w+)\s*\(', re.M)
# Headers that are not the library's: the tests', the programs', and the
# substitute host's own library.
NOT_THE_LIBRARY = ("tests/", "apps/", "bench/", "build", "host/substitute/")


def main():
    root = pathlib.Path(sys.argv[1])
    exported = set()
    for inc in sorted((root / "exports").glob("*.inc")):
        exported.update(ENTRY.findall(inc.read_text()))
    public = {}
    faults = []
    for header in sorted(root.rglob("*.h")):
        rel = header.relative_to(root).as_posix()
        if rel.startswith(NOT_THE_LIBRARY):
            continue
        for name in DECLARATION.findall(header.read_text(errors="replace")):
            if name not in exported:
                continue
            if rel.startswith("include/tesout/"):
                public.setdefault(name, []).append(rel)
            else:
                faults.append(f"{rel}: declares the export {name} outside include/tesout")
    for name in sorted(exported):
        where = public.get(name, [])
        if not where:
            faults.append(f"{name}: exported but declared in no header of include/tesout")
        elif len(where) > 1:
            faults.append(f"{name}: declared {len(where)} times: {', '.join(where)}")
    for fault in faults:
        print(fault)
    print(f"{len(exported)} exports, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
