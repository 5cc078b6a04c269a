#!/usr/bin/env python3
"""Checks the include graph of the source tree against the order of its floors.

Every folder of the code is a floor; a file may include headers of its own
floor and of the floors below it. The order comes from the build
(TES_FLOORS in CMakeLists.txt, lowest first) and is given on the command
line. The check lists every #include "..." that runs against the order and
every cycle between floors. Includes named in the file of known exceptions
(one "from-file -> included-header" a line) are reported but do not fail the
check; any other one does. An exception that no longer occurs fails it too,
so that the list only ever shrinks.

usage: check_floors.py SOURCE_DIR KNOWN_FILE FLOOR...   (exit status 1: a fault)
       check_floors.py --summary SOURCE_DIR FLOOR...    (counts only)
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
SOURCES = (".h", ".cpp", ".inc")
SKIPPED = ("tests", "bench", "build", "docs", "examples", ".git")


def FloorOf(path, floors):
    """The floor a path belongs to: the longest floor that is a folder prefix."""
    best = None
    for floor in floors:
        if path == floor or path.startswith(floor + "/"):
            if best is None or len(floor) > len(best):
                best = floor
    return best


def ReadIncludes(root, floors):
    """(from file, included header, from floor, to floor) for every include between floors."""
    edges = []
    for folder, dirs, files in os.walk(root):
        relative = os.path.relpath(folder, root)
        if relative.split("/")[0] in SKIPPED or relative.startswith("build"):
            dirs[:] = []
            continue
        for name in sorted(files):
            if not name.endswith(SOURCES):
                continue
            path = os.path.normpath(os.path.join(relative, name))
            source = FloorOf(path, floors)
            if source is None:
                continue
            with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                text = f.read()
            for header in INCLUDE.findall(text):
                # The public headers are included as "tesout/<name>.h".
                if not os.path.exists(os.path.join(root, header)) and os.path.exists(os.path.join(root, "include", header)):
                    header = "include/" + header
                target = FloorOf(header, floors)
                if target is not None and target != source and os.path.exists(os.path.join(root, header)):
                    edges.append((path, header, source, target))
    return edges


def Cycles(edges, floors):
    """The strongly connected groups of more than one floor (Tarjan)."""
    graph = {floor: set() for floor in floors}
    for _, _, source, target in edges:
        graph[source].add(target)
    index, low, stack, on_stack, groups = {}, {}, [], set(), []
    counter = [0]

    def Visit(node):
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        for next_node in sorted(graph[node]):
            if next_node not in index:
                Visit(next_node)
                low[node] = min(low[node], low[next_node])
            elif next_node in on_stack:
                low[node] = min(low[node], index[next_node])
        if low[node] == index[node]:
            group = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.append(member)
                if member == node:
                    break
            if len(group) > 1:
                groups.append(sorted(group, key=floors.index))

    sys.setrecursionlimit(10000)
    for floor in floors:
        if floor not in index:
            Visit(floor)
    return groups


def Backward(edges, floors):
    rank = {floor: i for i, floor in enumerate(floors)}
    return [e for e in edges if rank[e[3]] > rank[e[2]]]


def Summary(edges, floors):
    backward = Backward(edges, floors)
    cycles = Cycles(edges, floors)
    pairs = {(e[2], e[3]) for e in edges}
    both_ways = {tuple(sorted(p)) for p in pairs if (p[1], p[0]) in pairs}
    print("floors: %d  includes between floors: %d  backward: %d  floor pairs both ways: %d  cycles: %d"
          % (len(floors), len(edges), len(backward), len(both_ways), len(cycles)))
    for group in cycles:
        print("cycle: " + " ".join(group))
    return backward, cycles


def main(argv):
    if len(argv) >= 3 and argv[1] == "--summary":
        floors = argv[3:]
        edges = ReadIncludes(argv[2], floors)
        for e in Backward(edges, floors):
            print("backward: %s -> %s" % (e[0], e[1]))
        Summary(edges, floors)
        return 0
    if len(argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    root, known_file, floors = argv[1], argv[2], argv[3:]
    known = set()
    if os.path.exists(known_file):
        with open(known_file, encoding="utf-8") as f:
            for line in f:
                line = line.split("#", 1)[0].strip()
                if line:
                    known.add(tuple(part.strip() for part in line.split("->")))
    edges = ReadIncludes(root, floors)
    backward, cycles = Summary(edges, floors)
    faults = 0
    seen = set()
    for e in backward:
        seen.add((e[0], e[1]))
        if (e[0], e[1]) not in known:
            print("error: %s includes %s: floor %s is below %s" % (e[0], e[1], e[2], e[3]))
            faults += 1
    for gone in sorted(known - seen):
        print("error: %s -> %s no longer occurs: take it off %s" % (gone[0], gone[1], os.path.relpath(known_file, root)))
        faults += 1
    if faults:
        print("%d fault(s) against the order: %s" % (faults, " < ".join(floors)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
