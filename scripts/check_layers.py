#!/usr/bin/env python3
"""Checks that the includes of src/ run one way: platform <- engine <- pages <- book <- main.

Reads every `#include "..."` of src/ and fails, naming the file and the line, when
- a file of src/platform includes anything of src/ outside src/platform;
- a file of the engine (src/framework, src/presets, src/scripts, src/lang) includes src/pages
  or src/book;
- a file of src/pages includes src/book;
- a page of one kind (src/pages/story, home, menus, activities) includes a page of another
  kind: the kinds share only what stands at the top of src/pages;
- modules include each other, directly or in a circle (a .hpp and its .cpp are one module).

Usage: check_layers.py [SRC_FOLDER]   (the default is the src/ beside this script's folder)
"""

import re
import sys
from pathlib import Path

ENGINE = {"framework", "presets", "scripts", "lang"}
# The top folders of src/ that each folder may not include.
FORBIDDEN = {
    **{folder: {"pages", "book"} for folder in ENGINE},
    "pages": {"book"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = {".hpp", ".cpp", ".h"}


def top_folder(path: Path) -> str:
    return path.parts[0] if len(path.parts) > 1 else ""


def module_of(path: Path) -> str:
    return str(path.with_suffix(""))


def read_includes(src: Path):
    """Yields (file, line number, included file), paths relative to src."""
    for file in sorted(src.rglob("*")):
        if file.suffix not in SOURCE_SUFFIXES or not file.is_file():
            continue
        relative = file.relative_to(src)
        for number, line in enumerate(file.read_text(encoding="utf-8").splitlines(), start=1):
            match = INCLUDE.match(line)
            if not match:
                continue
            for candidate in (src / match.group(1), file.parent / match.group(1)):
                if candidate.is_file():
                    yield relative, number, candidate.resolve().relative_to(src.resolve())
                    break


def page_kind(path: Path) -> str:
    """The kind folder of a page module ("story", "menus", ...), or "" outside one."""
    return path.parts[1] if len(path.parts) > 2 and path.parts[0] == "pages" else ""


def layer_faults(includes):
    faults = []
    for file, number, included in includes:
        here, there = top_folder(file), top_folder(included)
        if here == "platform" and there != "platform":
            faults.append(f"{file}:{number}: platform includes {included}")
        elif there in FORBIDDEN.get(here, set()):
            faults.append(f"{file}:{number}: {here} includes {included}")
        elif page_kind(file) and page_kind(included) and page_kind(file) != page_kind(included):
            faults.append(f"{file}:{number}: pages/{page_kind(file)} includes {included}")
    return faults


def cycles(includes):
    """The groups of modules that reach each other through their includes (Tarjan)."""
    graph = {}
    for file, _, included in includes:
        source, target = module_of(file), module_of(included)
        graph.setdefault(source, set())
        graph.setdefault(target, set())
        if source != target:
            graph[source].add(target)

    index, low, stack, on_stack, groups = {}, {}, [], set(), []

    def enter(node, work):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        work.append((node, iter(sorted(graph[node]))))

    def visit(start):
        # An explicit stack keeps deep include chains clear of Python's recursion limit.
        work = []
        enter(start, work)
        while work:
            node, targets = work[-1]
            target = next(targets, None)
            if target is None:
                work.pop()
                if work:
                    parent = work[-1][0]
                    low[parent] = min(low[parent], low[node])
                if low[node] == index[node]:
                    group = []
                    while True:
                        member = stack.pop()
                        on_stack.discard(member)
                        group.append(member)
                        if member == node:
                            break
                    if len(group) > 1:
                        groups.append(sorted(group))
            elif target not in index:
                enter(target, work)
            elif target in on_stack:
                low[node] = min(low[node], index[target])

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return sorted(groups)


def cycle_faults(includes):
    faults = []
    for group in cycles(includes):
        members = set(group)
        faults.append("include cycle among " + ", ".join(group) + ":")
        faults += [
            f"  {file}:{number}: includes {included}"
            for file, number, included in includes
            if module_of(file) in members
            and module_of(included) in members
            and module_of(file) != module_of(included)
        ]
    return faults


def main(argv):
    src = Path(argv[1]) if len(argv) > 1 else Path(__file__).resolve().parent.parent / "src"
    if not src.is_dir():
        print(f"check_layers: {src} is not a folder", file=sys.stderr)
        return 2
    includes = list(read_includes(src))
    faults = layer_faults(includes) + cycle_faults(includes)
    for fault in faults:
        print(fault)
    if faults:
        print(f"check_layers: the includes of {src} do not run one way")
        return 1
    print(f"check_layers: the includes of {src} run one way")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
