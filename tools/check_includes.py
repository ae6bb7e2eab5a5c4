#!/usr/bin/env python3
"""Checks the source tree's includes against its layering, before anything is built.

Fails (exit 1, one line per fault) on
  - an include from a lower layer to a higher one: the layers are engine, kit, services, game,
    content, app, and each may include only itself and the layers before it;
  - an include cycle between the engine's folders (engine/core, engine/ui, ...): for each set of
    folders that reach one another, the folders and, for every link of the loop, one include
    that makes it.

Only quoted includes that name a layer ("engine/ui/Canvas.h") count; system headers and a file's
includes of its neighbours by bare name do not.

    tools/check_includes.py [ROOT]      (ROOT: the repository, by default this file's parent's)
"""

import os
import re
import sys

LAYERS = ["engine", "kit", "services", "game", "content", "app"]
SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".cc", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def includes(root, layer):
    """(file, line number, included path) for every quoted include under root/layer."""
    for folder, dirs, files in os.walk(os.path.join(root, layer)):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith(SOURCE_ENDINGS):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, text in enumerate(f, 1):
                    m = INCLUDE.match(text)
                    if m:
                        yield os.path.relpath(path, root), number, m.group(1)


def loops(graph):
    """The strongly connected sets of more than one node (Tarjan), each sorted, in name order."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for nxt in sorted(graph.get(node, ())):
            if nxt not in index:
                visit(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            members = []
            while True:
                top = stack.pop()
                on_stack.discard(top)
                members.append(top)
                if top == node:
                    break
            if len(members) > 1:
                found.append(sorted(members))

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return sorted(found)


def check(root):
    faults = []
    # engine folder -> engine folder -> the first include that links them
    links = {}
    for rank, layer in enumerate(LAYERS):
        for path, line, target in includes(root, layer):
            top = target.split("/", 1)[0]
            if top in LAYERS and LAYERS.index(top) > rank:
                faults.append(
                    f"{path}:{line}: the {layer} layer includes \"{target}\" from the {top} "
                    f"layer above it (the order: {', '.join(LAYERS)})"
                )
            if layer == "engine" and top == "engine":
                parts = path.split(os.sep)
                here = parts[1] if len(parts) > 2 else ""
                there = target.split("/")[1] if target.count("/") >= 2 else ""
                if here and there and here != there:
                    links.setdefault(here, {}).setdefault(there, f"{path}:{line}")
    for members in loops(links):
        inside = set(members)
        faults.append(
            "the engine's folders " + ", ".join(members) + " include one another in a loop:"
        )
        for a in members:
            for b, where in sorted(links.get(a, {}).items()):
                if b in inside:
                    faults.append(f"  {a} -> {b}  ({where})")
    return faults


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    faults = check(root)
    for fault in faults:
        print(fault)
    if faults:
        print("check_includes: the includes break the layering (see engine/README.md)")
        return 1
    print("check_includes: every include goes down a layer, and the engine's folders form no loop")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
