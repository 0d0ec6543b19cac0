#!/usr/bin/env python3
"""The project's include graph, measured: files, includes, cycles and
includes that point up a layer.

    tools/include_graph.py [SOURCE_DIR]

A header and its source are one unit ("cli/site_batch" for site_batch.h
and site_batch.cpp): a cycle is a set of units each reaching every other
through quoted includes of the product (tests, bench and tools are left
out). A unit's layer is its folder; an include points up a layer when its
folder is not among those the including layer may use, as the one layer
map says (tests/layers/layers.txt, which the layer check reads too)."""

import os
import re
import sys

LAYER_MAP = os.path.join("tests", "layers", "layers.txt")


def read_layer_map(source_dir):
    """{layer: [folder it may include, ...]} from the layer map, in its order."""
    allowed = {}
    with open(os.path.join(source_dir, LAYER_MAP), encoding="utf-8") as text:
        for number, line in enumerate(text, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            name, colon, folders = line.partition(":")
            if not colon or not name.strip():
                raise SystemExit(f"{LAYER_MAP}:{number}: not a layer's line: {line}")
            if name.strip() != "foreign":
                allowed[name.strip()] = folders.split()
    return allowed


INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)


def units_of(source_dir, allowed):
    """{unit: [included unit, ...]} and the number of files read."""
    graph = {}
    files = 0
    for layer in allowed:
        folder = os.path.join(source_dir, layer)
        if not os.path.isdir(folder):
            continue
        for root, _, names in os.walk(folder):
            for name in sorted(names):
                stem, ext = os.path.splitext(name)
                if ext not in (".h", ".cpp"):
                    continue
                files += 1
                path = os.path.join(root, name)
                unit = os.path.relpath(os.path.join(root, stem), source_dir)
                with open(path, encoding="utf-8") as text:
                    includes = INCLUDE.findall(text.read())
                targets = graph.setdefault(unit, [])
                for include in includes:
                    target = os.path.splitext(include)[0]
                    if target != unit and target not in targets:
                        targets.append(target)
    return graph, files


def strongly_connected(graph):
    """Tarjan's components of more than one unit, each sorted."""
    index = {}
    low = {}
    stack = []
    on_stack = set()
    found = []
    counter = [0]

    def visit(unit):
        # Iterative, so that a deep chain of includes cannot exhaust Python's stack.
        work = [(unit, iter(graph.get(unit, [])))]
        index[unit] = low[unit] = counter[0]
        counter[0] += 1
        stack.append(unit)
        on_stack.add(unit)
        while work:
            node, targets = work[-1]
            advanced = False
            for target in targets:
                if target not in graph:
                    continue
                if target not in index:
                    index[target] = low[target] = counter[0]
                    counter[0] += 1
                    stack.append(target)
                    on_stack.add(target)
                    work.append((target, iter(graph.get(target, []))))
                    advanced = True
                    break
                if target in on_stack:
                    low[node] = min(low[node], index[target])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                if len(component) > 1:
                    found.append(sorted(component))

    for unit in sorted(graph):
        if unit not in index:
            visit(unit)
    return sorted(found)


def upward(graph, allowed):
    """(unit, included unit) pairs whose folder the unit's layer may not use."""
    faults = []
    for unit, targets in sorted(graph.items()):
        layer = unit.split("/")[0]
        for target in targets:
            folder = target.split("/")[0]
            if "/" in target and folder in allowed and folder not in allowed[layer]:
                faults.append((unit, target))
    return faults


def main():
    source_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    allowed = read_layer_map(source_dir)
    graph, files = units_of(source_dir, allowed)
    includes = sum(len(t) for t in graph.values())
    cycles = strongly_connected(graph)
    faults = upward(graph, allowed)
    print(f"files: {files}")
    print(f"units (header and source as one): {len(graph)}")
    print(f"includes between units: {includes}")
    print(f"cycles: {len(cycles)}")
    for cycle in cycles:
        print(f"  {len(cycle)} units: {' '.join(cycle)}")
    print(f"includes pointing up a layer: {len(faults)}")
    for unit, target in faults:
        print(f"  {unit} -> {target}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
