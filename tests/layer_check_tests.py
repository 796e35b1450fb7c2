#!/usr/bin/env python3
"""Feeds the layer check small trees and checks its verdict on each."""
import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "layer_check.py")

# (name, files of the tree, expected exit status, text the report must hold)
CASES = [
    ("includes going down", {"base/a.h": "", "model/b.h": '#include "base/a.h"\n',
                              "plugin/c.cpp": '#include "model/b.h"\n#include "windows/d.h"\n',
                              "windows/d.h": '#include "base/a.h"\n'}, 0, "every include goes down"),
    ("base includes the model", {"base/a.h": '#include "model/b.h"\n', "model/b.h": ""},
     1, "base/a.h includes model/b.h: model is not below base"),
    ("data includes the window layer", {"data/a.h": '#include "windows/b.h"\n', "windows/b.h": ""},
     1, "windows is not below data"),
    ("the model includes the plugin", {"model/a.cpp": '#include "plugin/plugin.h"\n', "plugin/plugin.h": ""},
     1, "plugin is not below model"),
    ("peers include each other", {"platform/xls/a.h": '#include "platform/dx/b.h"\n', "platform/dx/b.h": ""},
     1, "platform/dx is not below platform/xls"),
    ("Qt outside the platform", {"gui/a.cpp": "#include <QWidget>\n"}, 1, "only platform/ includes Qt"),
    ("a folder without a layer", {"extra/a.cpp": ""}, 1, "extra: a source folder without a layer"),
]


def run(files):
    with tempfile.TemporaryDirectory() as root:
        for name, text in files.items():
            path = os.path.join(root, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as out:
                out.write(text)
        done = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        return done.returncode, done.stdout


def main():
    failures = 0
    for name, files, status, text in CASES:
        code, out = run(files)
        if code != status or text not in out:
            failures += 1
            print(f"FAILED {name}: exit {code}, expected {status} with {text!r}; printed:\n{out}")
    print(f"{len(CASES) - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
