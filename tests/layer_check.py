#!/usr/bin/env python3
"""Checks that every include of the project goes down its layers.

Each source folder is one layer; LAYERS lists them from the bottom up. A file
may include headers of its own folder and of folders in lower layers only;
folders on one line are peers and do not include each other. The host
stand-in is another program: it stands on the host interface and the Windows
stand-in alone. Only platform/ may include Qt.

Usage: layer_check.py [SOURCE_ROOT]. Exit status 1 names every include that
breaks the order, and any source folder that has no layer.
"""
import os
import re
import sys

LAYERS = [
    ["platform/win"],
    ["platform/abi"],
    ["platform/vcl"],
    ["platform/dx", "platform/xls", "platform/xmldom"],
    ["qd"],
    ["qd/grids"],
    ["base"],
    ["model"],
    ["report"],
    ["data"],
    ["windows"],
    ["gui"],
    ["plugin"],
]
# Programs beside the plugin, with the only folders they may include.
APART = {"platform/host": {"platform/abi", "platform/win"}}
SKIP = {"tests", "bench", "build", "samples", "scripts", "docs", "cmake", ".git", ".ci"}

INCLUDE = re.compile(r'^\s*#\s*include\s+([<"])([^>"]+)[>"]', re.M)


def main(root):
    rank = {folder: level for level, peers in enumerate(LAYERS) for folder in peers}
    faults = []
    for dirpath, dirs, files in os.walk(root):
        rel = os.path.relpath(dirpath, root).replace(os.sep, "/")
        if rel.split("/")[0] in SKIP or rel.startswith("build"):
            dirs[:] = []
            continue
        sources = [f for f in files if f.endswith((".h", ".hpp", ".cpp", ".cc"))]
        if not sources or rel == ".":
            continue
        if rel not in rank and rel not in APART:
            faults.append(f"{rel}: a source folder without a layer (add it to LAYERS)")
            continue
        for name in sources:
            text = open(os.path.join(dirpath, name), encoding="utf-8", errors="replace").read()
            for kind, target in INCLUDE.findall(text):
                where = f"{rel}/{name} includes {target}"
                if kind == "<":
                    if target.startswith("Q") and not rel.startswith("platform/"):
                        faults.append(f"{where}: only platform/ includes Qt")
                    continue
                if "/" not in target:
                    continue
                folder = target.rsplit("/", 1)[0]
                if folder == rel or not os.path.isdir(os.path.join(root, folder)):
                    continue
                if rel in APART:
                    if folder not in APART[rel]:
                        faults.append(f"{where}: {rel} stands on {', '.join(sorted(APART[rel]))} only")
                elif folder not in rank:
                    faults.append(f"{where}: {folder} is not a layer below")
                elif rank[folder] >= rank[rel]:
                    faults.append(f"{where}: {folder} is not below {rel}")
    for fault in faults:
        print(fault)
    print(f"{len(faults)} includes against the layer order" if faults else "layers: every include goes down")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else ".")))
