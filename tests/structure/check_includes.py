#!/usr/bin/env python3
"""Checks that the folders under src/ include one another only downwards.

Every folder of src/ is a room of the program, and the rooms stand on one
another in the order of LEVELS below: a folder may include its own headers and
those of the folders on the levels below it, never one beside it or above it.
That keeps the core free of windows, the shared windows free of the editors,
and the program's start-up (app) the one place that knows everything.

    check_includes.py [SRC]            check the tree (default: ../../src)
    check_includes.py --graph [SRC]    print which folder includes which
    check_includes.py --self-test      check the checker on made-up trees

Exit code 0 when the tree keeps the layering, 1 when it does not (every
offending include is named), 2 on a usage error.
"""

import argparse
import os
import re
import sys
import tempfile
from collections import defaultdict

# Bottom to top. A folder may include the folders of the levels below its own;
# two folders on one level know nothing of each other.
LEVELS = [
    ["records"],  # the record files, plain C++
    ["backup"],  # the backup core, plain C++ beside the record core
    ["ui"],  # what every window shares: dialogs, widgets, the editor engine
    ["report"],  # the report engine and the printed-document window
    ["search"],  # the one search design and its window
    ["help"],  # help window, topics, about window, manual builder
    ["planning"],  # the fleet planning board
    ["exchange"],  # export and attachment windows the editors open
    ["clients", "fleet"],  # the reference databases' editors
    ["agreements"],  # the agreement editor, which imports from both
    ["app"],  # start-up, launcher, password windows: nothing includes it
]

# Folders that may include less than everything below them.
ONLY = {
    "backup": {"records"},
    "planning": {"records", "ui", "report", "search", "help"},
}

# Folders that must build without Qt.
WITHOUT_QT = {"records", "backup"}

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".cxx")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
# Qt's own headers: <QString>, <QtCore/QString>, <qglobal.h>.
QT_HEADER = re.compile(r"^(Q[A-Za-z0-9]|Qt[A-Za-z]*/|q[a-z0-9]+\.h$)")


def level_of(folder):
    for index, names in enumerate(LEVELS):
        if folder in names:
            return index
    return None


def may_include(source, target):
    if source == target:
        return True
    low, high = level_of(target), level_of(source)
    if low is None or high is None or low >= high:
        return False
    return target in ONLY.get(source, {target})


def read_includes(src):
    """Yields (file relative to src, line number, included name, folder of
    the file, folder of the included file or None for a header from outside
    the tree, quoted)."""
    folders = sorted(d for d in os.listdir(src) if os.path.isdir(os.path.join(src, d)))
    for top, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(top, name)
            relative = os.path.relpath(path, src).replace(os.sep, "/")
            if "/" not in relative:
                continue  # a file at the root of src/ belongs to no room
            owner = relative.split("/", 1)[0]
            with open(path, encoding="utf-8", errors="replace") as stream:
                for number, line in enumerate(stream, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    quoted = match.group(1) == '"'
                    included = match.group(2).strip()
                    target = None
                    # Quotes look beside the including file first, as the
                    # compiler does; then both forms look from src/.
                    beside = os.path.normpath(os.path.join(top, included))
                    if quoted and os.path.isfile(beside) and os.path.commonpath([beside, src]) == src:
                        target = os.path.relpath(beside, src).replace(os.sep, "/").split("/", 1)[0]
                    elif "/" in included and included.split("/", 1)[0] in folders:
                        target = included.split("/", 1)[0]
                    yield relative, number, included, owner, target, quoted


def check(src):
    src = os.path.realpath(src)
    problems = []
    graph = defaultdict(set)
    folders = sorted(d for d in os.listdir(src) if os.path.isdir(os.path.join(src, d)))
    for folder in folders:
        if level_of(folder) is None:
            problems.append(f"src/{folder}/ has no place in the layering: add it to LEVELS in {__file__}")
    for relative, number, included, owner, target, quoted in read_includes(src):
        where = f"src/{relative}:{number}"
        if target is None:
            if owner in WITHOUT_QT and not quoted and QT_HEADER.match(included):
                problems.append(f"{where}: {owner} builds without Qt but includes <{included}>")
            continue
        graph[owner].add(target)
        if may_include(owner, target):
            continue
        if target == "app":
            problems.append(f'{where}: {owner} includes "{included}"; nothing includes app, the top')
        elif level_of(owner) is not None and level_of(target) is not None:
            problems.append(f'{where}: {owner} includes "{included}" from {target}, which is not below it')
    for cycle in cycles(graph):
        problems.append("folders include one another in a circle: " + " -> ".join(cycle))
    return graph, problems


def cycles(graph):
    """One circle for each group of folders that reach one another, from the
    group's first folder by the shortest way round."""
    nodes = sorted(set(graph) | {t for targets in graph.values() for t in targets})

    def reach(start):
        seen, todo = {start}, [start]
        while todo:
            for nxt in graph.get(todo.pop(), ()):
                if nxt not in seen:
                    seen.add(nxt)
                    todo.append(nxt)
        return seen

    reachable = {node: reach(node) for node in nodes}
    found, grouped = [], set()
    for start in nodes:
        if start in grouped:
            continue
        group = {n for n in reachable[start] if n != start and start in reachable[n]}
        if not group:
            continue
        grouped |= group | {start}
        # Breadth first from the start back to it, inside the group.
        paths = {nxt: [start, nxt] for nxt in sorted(graph.get(start, ())) if nxt in group}
        todo = list(paths)
        while start not in paths and todo:
            node = todo.pop(0)
            for nxt in sorted(graph.get(node, ())):
                if nxt == start:
                    paths[start] = paths[node] + [start]
                    break
                if nxt in group and nxt not in paths:
                    paths[nxt] = paths[node] + [nxt]
                    todo.append(nxt)
        found.append(paths[start])
    return found


def print_graph(graph):
    for folder in sorted(graph, key=lambda f: (level_of(f) if level_of(f) is not None else -1, f)):
        below = sorted((t for t in graph[folder] if t != folder), key=lambda f: (level_of(f) or 0, f))
        print(f"{folder:12} -> {', '.join(below) if below else '(nothing)'}")


def self_test():
    """The checker catches each kind of fault on a small made-up tree and
    passes the same tree without it."""
    base = {
        "records/record.h": "#include <string>\n",
        "ui/qtext.h": '#include "records/record.h"\n#include <QString>\n',
        "ui/backup/actions.cpp": '#include "backup/backup.h"\n#include "ui/qtext.h"\n',
        "backup/backup.h": '#include "records/record.h"\n',
        "report/report.h": '#include "ui/qtext.h"\n',
        "search/design.h": '#include "report/report.h"\n',
        "help/helpwindow.h": '#include "ui/qtext.h"\n#include "helptopics.h"\n',
        "help/helptopics.h": "#include <QList>\n",
        "planning/board.h": '#include "help/helpwindow.h"\n',
        "exchange/export.h": '#include "help/helpwindow.h"\n',
        "clients/editor.cpp": '#include "exchange/export.h"\n#include "search/design.h"\n',
        "fleet/editor.cpp": '#include "planning/board.h"\n',
        "agreements/editor.cpp": '#include "clients/editor.h"\n#include "fleet/editor.h"\n',
        "app/startup.cpp": '#include "agreements/editor.h"\n#include "app/startup.h"\n',
        "app/main.cpp": '#include "app/startup.h"\n#include "ui_generated.h"\n',
    }
    # clang-format off
    faults = [
        ("an editor includes app", {"clients/editor.cpp": '#include "app/helpwindow.h"\n'}),
        ("a window includes app", {"exchange/export.h": '#  include "app/helpwindow.h"\n'}),
        ("a search design includes the agreements",
         {"search/design.h": '#include "agreements/import.h"\n'}),
        ("one editor includes its neighbour", {"fleet/editor.cpp": '#include "clients/editor.h"\n'}),
        ("the core includes the windows", {"records/record.h": '#include "ui/qtext.h"\n'}),
        ("backup includes ui", {"backup/backup.h": '#include "ui/qtext.h"\n'}),
        ("planning includes the agreements",
         {"planning/board.h": '#include "agreements/editor.h"\n'}),
        ("planning includes exchange", {"planning/board.h": '#include "exchange/export.h"\n'}),
        ("an include in angle brackets", {"ui/qtext.h": "#include <search/design.h>\n"}),
        ("an include beside the file climbs up",
         {"ui/qtext.h": '#include "../app/startup.h"\n', "app/startup.h": ""}),
        ("a folder of no level", {"misc/thing.h": '#include "records/record.h"\n'}),
        ("the core includes Qt", {"records/record.h": "#include <QString>\n"}),
        ("backup includes Qt", {"backup/backup.h": "#include <QtCore/QFile>\n"}),
    ]
    # clang-format on
    failures = []

    def run(files):
        with tempfile.TemporaryDirectory() as root:
            for name, text in files.items():
                path = os.path.join(root, name)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w", encoding="utf-8") as stream:
                    stream.write(text)
            return check(root)

    graph, problems = run(base)
    if problems:
        failures.append("a tree that keeps the layering fails: " + "; ".join(problems))
    if cycles(graph):
        failures.append("a tree without circles has one")
    for name, change in faults:
        _, problems = run({**base, **change})
        if not problems:
            failures.append(f"not caught: {name}")
    # A circle is reported as one, whatever the levels say.
    circle = cycles({"a": {"b", "e"}, "b": {"c"}, "c": {"a", "b"}, "d": {"d"}, "e": {"f"}, "f": {"e"}})
    if circle != [["a", "b", "c", "a"], ["e", "f", "e"]]:
        failures.append(f"circle of three reported as {circle}")
    for failure in failures:
        print(failure)
    print("self-test:", "failed" if failures else f"passed ({len(faults)} faults caught)")
    return 1 if failures else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("src", nargs="?", default=os.path.join(os.path.dirname(__file__), "..", "..", "src"))
    parser.add_argument("--graph", action="store_true", help="print which folder includes which")
    parser.add_argument("--self-test", action="store_true", help="check the checker on made-up trees")
    args = parser.parse_args()
    if args.self_test:
        return self_test()
    if not os.path.isdir(args.src):
        print(f"{args.src} is not a folder", file=sys.stderr)
        return 2
    graph, problems = check(args.src)
    if args.graph:
        print_graph(graph)
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include(s) break the layering of src/ (bottom to top):")
        for names in LEVELS:
            print("  " + ", ".join(f"{n} (only {', '.join(sorted(ONLY[n]))})" if n in ONLY else n for n in names))
        return 1
    print(f"src/ keeps its layering: {sum(len(t - {f}) for f, t in graph.items())} folder-to-folder links checked")
    return 0


if __name__ == "__main__":
    sys.exit(main())
