#!/usr/bin/env python3
"""Runs the content scripts in their order on a copy of content/scenes and checks that they rebuild
every committed scene and part file byte for byte: a scripted part of a level edited by hand, or a
script changed without running it, shows here as the file that differs.

    python3 tests/content/scenes_from_scripts.py
"""
import filecmp
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SCRIPTS = os.path.join(ROOT, "scripts")
SCENES = os.path.join(ROOT, "content", "scenes")
# A test leaves the source tree as it found it: no byte-code caches beside the scripts.
sys.dont_write_bytecode = True
sys.path.insert(0, SCRIPTS)
from scene_edit import SCRIPTS as ORDER  # noqa: E402


def files(top):
    out = set()
    for folder, _, names in os.walk(top):
        out.update(os.path.relpath(os.path.join(folder, n), top) for n in names)
    return out


def main():
    with tempfile.TemporaryDirectory() as tmp:
        copy = os.path.join(tmp, "scenes")
        shutil.copytree(SCENES, copy)
        env = dict(os.environ, KICKSTAND_SCENES=copy, PYTHONDONTWRITEBYTECODE="1")
        for script in ORDER:
            run = subprocess.run([sys.executable, os.path.join(SCRIPTS, script)], env=env, cwd=tmp,
                                 capture_output=True, text=True)
            if run.returncode != 0:
                print("scripts/%s failed:\n%s%s" % (script, run.stdout, run.stderr))
                return 1
        committed, rebuilt = files(SCENES), files(copy)
        problems = ["content/scenes/%s: written by the scripts but not committed" % f
                    for f in sorted(rebuilt - committed)]
        problems += ["content/scenes/%s: differs from what the scripts write" % f
                     for f in sorted(committed & rebuilt)
                     if not filecmp.cmp(os.path.join(SCENES, f), os.path.join(copy, f), shallow=False)]
        if problems:
            print("\n".join(problems))
            print("Change the script that writes it (the order: scripts/scene_edit.py) and run the scripts, "
                  "or run them to take in a change of a script.")
            return 1
        print("the %d content scripts rebuild the %d scene files as committed" % (len(ORDER), len(committed)))
        return 0


if __name__ == "__main__":
    sys.exit(main())
