#!/usr/bin/env python3
"""Checks that the generated content under data/ is what the generators write today.

    python3 tools/check_generated.py             regenerates into a temporary copy, lists every
                                                 file that differs from data/ and exits 1 if any
    python3 tools/check_generated.py --self-test plants a difference in the copy and fails unless
                                                 it is caught

The generators write next to themselves (ROOT/data), so each run works on a copy of tools/ and
data/ in a temporary folder. The folders a generator owns whole are emptied first, so a file it
no longer writes shows up as well.
"""
import filecmp
import pathlib
import shutil
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
GENERATORS = ["gen_kits.py", "gen_test_course.py", "gen_characters.py", "gen_sanctuary_art.py", "gen_challenge.py", "gen_emoji.py",
              "gen_promo_bundle.py"]
# Folders one generator writes entirely (emptied before it runs).
OWNED = ["data/content/templates/kits", "data/content/models/characters", "data/content/models/sanctuary",
         "data/content/templates/sanctuary", "data/content/templates/challenge",
         "data/content/templates/emoji", "data/Android"]


def differences(a, b, rel=""):
    """Paths under rel that differ between the trees a and b."""
    cmp = filecmp.dircmp(a, b)
    out = [f"{rel}{n}: only in data/" for n in cmp.left_only]
    out += [f"{rel}{n}: not in data/ (the generators write it)" for n in cmp.right_only]
    _, mismatch, errors = filecmp.cmpfiles(a, b, cmp.common_files, shallow=False)
    out += [f"{rel}{n}: differs from what the generators write" for n in mismatch + errors]
    for d in cmp.common_dirs:
        out += differences(pathlib.Path(a) / d, pathlib.Path(b) / d, f"{rel}{d}/")
    return out


def regenerate(copy, plant=None):
    shutil.copytree(ROOT / "tools", copy / "tools", ignore=shutil.ignore_patterns("__pycache__"))
    shutil.copytree(ROOT / "data", copy / "data")
    # The interface generators read the string ids.
    (copy / "src/localisation").mkdir(parents=True)
    shutil.copy(ROOT / "src/localisation/loc_ids.h", copy / "src/localisation/loc_ids.h")
    for owned in OWNED:
        folder = copy / owned
        if folder.is_dir():
            shutil.rmtree(folder)
        folder.mkdir(parents=True)
    for gen in GENERATORS:
        run = subprocess.run([sys.executable, str(copy / "tools" / gen)], cwd=copy, capture_output=True, text=True)
        if run.returncode != 0:
            raise RuntimeError(f"{gen} failed ({run.returncode}):\n{run.stdout}{run.stderr}")
    if plant:
        plant(copy)
    return differences(ROOT / "data", copy / "data", "data/")


def main(argv):
    with tempfile.TemporaryDirectory() as tmp:
        copy = pathlib.Path(tmp)
        if "--self-test" in argv:
            def plant(c):
                kit = sorted((c / OWNED[0]).glob("*.json"))[0]
                kit.write_text(kit.read_text().replace("{", "{ ", 1))
            found = regenerate(copy, plant)
            if any(OWNED[0] in f for f in found):
                print("check_generated self-test: the planted difference is caught: " + found[0])
                return 0
            print("check_generated self-test: MISSED the planted difference", found)
            return 1
        try:
            found = regenerate(copy)
        except RuntimeError as e:
            print(f"check_generated: {e}")
            return 1
    for f in found:
        print(f)
    if found:
        print(f"check_generated: {len(found)} generated file(s) out of date; run the generators "
              f"({', '.join('tools/' + g for g in GENERATORS)}) and commit data/")
        return 1
    print("check_generated: data/ matches the generators")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
