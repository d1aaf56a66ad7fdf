#!/usr/bin/env python3
"""Checks that no folder of src/ includes a header of a folder above it.

The folders stand in layers, lowest first; a file may include headers of its own folder and of
any lower layer.
Usage: layering.py SOURCE_ROOT
"""
import pathlib
import re
import sys

LAYERS = [
    "data", "graphics", "engine", "screens", "world", "authoring", "toolkit", "app", "browser"
]

# The data store owns the glyphs and text screens that the graphics code draws from the game
# image, and builds them when it reads the image: its one source file knows their types.
ALLOWED = {("data/gameData.cpp", "graphics")}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z]+)/', re.MULTILINE)


def layer_of(folder):
    return LAYERS.index(folder) if folder in LAYERS else None


def main():
    source = pathlib.Path(sys.argv[1])
    faults = []
    for path in sorted(source.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        relative = path.relative_to(source).as_posix()
        folder = relative.split("/")[0]
        own = layer_of(folder)
        if own is None:
            faults.append(f"{relative}: folder '{folder}' has no layer")
            continue
        for included in INCLUDE.findall(path.read_text(encoding="utf-8")):
            if included == folder or (relative, included) in ALLOWED:
                continue
            theirs = layer_of(included)
            if theirs is None or theirs >= own:
                faults.append(f"{relative} includes {included}/, which is not below {folder}/")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
