#!/usr/bin/env python3
"""Prints the include graph between the folders of src/ and fails on an edge that runs up a layer.

Each folder belongs to one layer; a file may include its own layer and the layers below it.
Folders of one layer may include each other (engine and fighter meet through the hub).
host/ holds the platform interfaces: every layer above it may include it. A backend
(host/headless, host/sqlite, host/sdl, host/enet) includes the interfaces and the layers below them,
nothing above. Only app, the top, may include a backend: choosing the platform a match is
played on is the program's wiring (the headless match owns its headless audio and preferences).

    scripts/check-layers.py            # the graph, then the upward edges; exit 1 if any
    scripts/check-layers.py --quiet    # only the upward edges
"""
import pathlib
import re
import sys

# Bottom first. A folder not listed here is an error, so a new folder gets a place on purpose.
LAYERS = [
    ["util"],
    ["fixedmath"],
    ["host"],
    ["definitions"],
    ["animation"],
    ["engine", "fighter", "input"],
    ["ai"],
    ["network"],
    ["ui"],
    ["screens"],
    ["app"],
]
BACKENDS = ["host/headless", "host/sqlite", "host/sdl", "host/enet"]
# The layer that wires programs together and so may choose a backend.
WIRING = "app"

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)


def folder_of(path):
    """The layer folder of a path relative to src/: a backend, or the first component."""
    text = path.as_posix()
    for backend in BACKENDS:
        if text.startswith(backend + "/"):
            return backend
    return path.parts[0] if len(path.parts) > 1 else "(root)"


def rank_of(folder):
    if folder in BACKENDS:
        return rank_of("host")
    for rank, layer in enumerate(LAYERS):
        if folder in layer:
            return rank
    return None


def allowed(source, target):
    if source == target:
        return True
    if source in BACKENDS:
        # A backend sees the interfaces and what lies below them, never another backend.
        return target not in BACKENDS and rank_of(target) <= rank_of("host")
    if target in BACKENDS:
        return source == WIRING
    return rank_of(target) <= rank_of(source)


def main():
    quiet = "--quiet" in sys.argv[1:]
    src = pathlib.Path(__file__).resolve().parent.parent / "src"
    edges = {}
    unknown = set()
    for file in sorted(src.rglob("*")):
        if file.suffix not in (".h", ".cpp", ".inc") or not file.is_file():
            continue
        source = folder_of(file.relative_to(src))
        for included in INCLUDE.findall(file.read_text(encoding="utf-8", errors="replace")):
            if not (src / included).is_file():
                continue  # a file beside it, or outside src/
            target = folder_of(pathlib.Path(included))
            for folder in (source, target):
                if rank_of(folder) is None:
                    unknown.add(folder)
            if source != target:
                edges.setdefault((source, target), []).append(f"{file.relative_to(src)} -> {included}")
    if unknown:
        print("folders with no layer: " + ", ".join(sorted(unknown)), file=sys.stderr)
        return 1
    upward = {edge: files for edge, files in edges.items() if not allowed(*edge)}
    if not quiet:
        print("folder include graph (source -> target: includes):")
        for (source, target), files in sorted(edges.items()):
            mark = "  UP" if (source, target) in upward else ""
            print(f"  {source} -> {target}: {len(files)}{mark}")
    for (source, target), files in sorted(upward.items()):
        print(f"upward edge {source} -> {target}:", file=sys.stderr)
        for line in files:
            print(f"    {line}", file=sys.stderr)
    if upward:
        print(f"{len(upward)} upward edges", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
