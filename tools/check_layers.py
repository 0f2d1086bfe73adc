#!/usr/bin/env python3
"""Checks that includes only go down.

    python3 tools/check_layers.py [ROOT]     checks the checkout (exit 1 and every fault listed)
    python3 tools/check_layers.py --self-test plants one fault of each kind in a copy and
                                              fails unless every one is caught

Rules:
- src/platform never includes a game folder (src/<game>) nor app/.
- No cycle between game folders: the folder graph of src/<game> includes has no loop.
- src/ never includes app/.
- SDL, Box2D, SQLite and curl headers appear in src/ and app/ only inside src/platform, in .cpp
  files or in headers under a detail/ folder (tests may reach them to plant broken input).
- A header under src/platform/**/detail/ is included only from src/platform.
"""
import os
import pathlib
import re
import shutil
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
THIRD_PARTY = re.compile(r"^(SDL2?/|SDL[_.]|box2d/|sqlite3|curl/)")
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}
# Includes that go up today and are known, with what would mend them. They are printed on every
# run; any other loop fails. Delete an entry once it is mended.
KNOWN_UPWARD = {
    ("core", "ui"): "the HUD classes in core publish to the bound display fields in ui "
                    "(EnableSwitch, IntField, ...); move the field binding below core or the HUD above ui",
    ("core", "world"): "the HUD controller in core reads the tutorial control in world (FtueControl); "
                       "move the HUD above world or reach the tutorial through a hook in core",
}
SCANNED = ("src", "app", "tests", "bench")


def sources(root):
    for top in SCANNED:
        base = root / top
        if not base.is_dir():
            continue
        for path in sorted(base.rglob("*")):
            if path.suffix in SOURCE_SUFFIXES and path.is_file():
                yield path


def includes(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m:
                yield number, m.group(1), m.group(2)


def find_cycle(graph):
    """One loop in the folder graph as a list of folders, or None."""
    state = {}
    stack = []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == "open":
                return stack[stack.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        stack.pop()
        state[node] = "done"
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def check(root, notes=None):
    root = pathlib.Path(root).resolve()
    src = root / "src"
    game_dirs = {p.name for p in src.iterdir() if p.is_dir() and p.name != "platform"}
    faults = []
    graph = {}      # game folder -> game folders it includes
    witness = {}    # (from, to) -> first "file:line"
    for path in sources(root):
        rel = path.relative_to(root)
        parts = rel.parts
        in_src = parts[0] == "src"
        folder = parts[1] if in_src and len(parts) > 2 else None
        in_platform = folder == "platform"
        in_detail = "detail" in parts[:-1]
        for number, quote, name in includes(path):
            where = f"{rel}:{number}"
            if quote == "<":
                if THIRD_PARTY.match(name) and parts[0] in ("src", "app"):
                    if not in_platform:
                        faults.append(f"{where}: <{name}> outside src/platform (wrap it in the engine)")
                    elif path.suffix not in (".cpp", ".cc") and not in_detail:
                        faults.append(f"{where}: <{name}> in a public engine header "
                                      f"(move the header under a detail/ folder or the include into a .cpp)")
                continue
            first = name.split("/", 1)[0]
            if "/detail/" in name and first == "platform" and not in_platform:
                faults.append(f'{where}: "{name}" is private to the engine (only src/platform includes detail/)')
            if in_src and first == "app":
                faults.append(f'{where}: "{name}": src/ never includes app/')
            if in_platform and first in game_dirs:
                faults.append(f'{where}: "{name}": the engine never includes the game (src/{first})')
            if in_src and folder in game_dirs and first in game_dirs and first != folder:
                graph.setdefault(folder, set()).add(first)
                witness.setdefault((folder, first), where)
    for (a, b), mend in KNOWN_UPWARD.items():
        if b in graph.get(a, ()):
            graph[a].discard(b)
            if notes is not None:
                notes.append(f"known upward include {a} -> {b} ({witness[(a, b)]}): {mend}")
    loop = find_cycle(graph)
    if loop:
        steps = ", ".join(f"{a} -> {b} ({witness[(a, b)]})" for a, b in zip(loop, loop[1:]))
        faults.append(f"game folders include each other in a loop: {steps}; "
                      f"move the shared piece down or call up through a small interface")
    return faults


def self_test(root):
    """Plants each kind of fault in a copy of src/ and expects the check to name it."""
    plants = [
        ("src/platform/base/planted.cpp", '#include "core/game_controller.h"\n', "the engine never includes"),
        ("src/util/planted.cpp", '#include "world/obstacle_spawner.h"\n', None),  # util -> world: a loop
        ("src/core/planted.h", "#include <SDL2/SDL.h>\n", "outside src/platform"),
        ("src/platform/base/planted.h", "#include <box2d/box2d.h>\n", "public engine header"),
        ("src/world/planted.cpp", '#include "platform/physics/detail/physics_world_impl.h"\n', "private to the engine"),
    ]
    failures = 0
    with tempfile.TemporaryDirectory() as tmp:
        copy = pathlib.Path(tmp) / "checkout"
        shutil.copytree(root / "src", copy / "src")
        clean = check(copy)
        if clean:
            print("self-test: the unplanted copy already fails:\n  " + "\n  ".join(clean))
            return 1
        for rel, text, expected in plants:
            planted = copy / rel
            planted.write_text(text)
            found = check(copy)
            planted.unlink()
            wanted = expected or "loop"
            if any(wanted in f for f in found):
                print(f"self-test: caught {rel}: {text.strip()}")
            else:
                failures += 1
                print(f"self-test: MISSED {rel}: {text.strip()} (got {found})")
    return 1 if failures else 0


def main(argv):
    here = pathlib.Path(__file__).resolve().parent.parent
    if "--self-test" in argv:
        return self_test(here)
    root = pathlib.Path(argv[0]) if argv else here
    notes = []
    faults = check(root, notes)
    for n in notes:
        print("note: " + n)
    for f in faults:
        print(f)
    if faults:
        print(f"check_layers: {len(faults)} fault(s)")
        return 1
    print("check_layers: includes only go down")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
