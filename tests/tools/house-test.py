#!/usr/bin/python3
"""The house rules of src/: each folder holds at most 30 files, no source file runs past 900 lines, no two
files share a name, every row of tools/check-layering.sh's layer table that is a folder and every folder of
src/ are named in the "Folders" of docs/ARCHITECTURE.md (a folder by its full path `src/a/b/` or by its tail
below a named folder, `b/` or `a/b/`). Usage: house-test.py [top of tree]"""
import os
import re
import sys

top = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..')
src = os.path.join(top, 'src')
failures = []

names = {}
for folder, dirs, files in os.walk(src):
    rel = os.path.relpath(folder, src)
    if len(files) > 30:
        failures.append(f'src/{rel}/ holds {len(files)} files (at most 30: give it sub-areas)')
    for name in files:
        path = os.path.join(folder, name)
        if name.endswith(('.h', '.cpp')):
            with open(path, encoding='utf-8', errors='replace') as f:
                lines = sum(1 for _ in f)
            if lines > 900:
                failures.append(f'src/{rel}/{name} has {lines} lines (at most 900)')
        if name != 'CMakeLists.txt' and not name.endswith('.md'):
            names.setdefault(name, []).append(f'src/{rel}/{name}')
for name, paths in sorted(names.items()):
    if len(paths) > 1:
        failures.append(f'{name} is the name of {len(paths)} files: ' + ', '.join(paths))

with open(os.path.join(top, 'docs', 'ARCHITECTURE.md'), encoding='utf-8') as f:
    architecture = f.read()
section = architecture.split('## Folders', 1)[1].split('\n## ', 1)[0]
mentioned = set(re.findall(r'`([\w./-]+/)`', section))

with open(os.path.join(top, 'tools', 'check-layering.sh'), encoding='utf-8') as f:
    script = f.read()
table = script.split("LAYERS='", 1)[1].split("'", 1)[0]
rows = [line.split()[1] for line in table.strip().splitlines() if line.strip()]


def named(rel):
    if f'src/{rel}/' in mentioned:
        return True
    parts = rel.split('/')
    for cut in range(1, len(parts)):
        parent, tail = '/'.join(parts[:cut]), '/'.join(parts[cut:])
        if named_full(parent) and (f'{tail}/' in mentioned or f'{parts[-1]}/' in mentioned):
            return True
    return False


def named_full(rel):
    return f'src/{rel}/' in mentioned or (('/' in rel) and named(rel))


for row in rows:
    if os.path.isdir(os.path.join(src, row)) and f'src/{row}/' not in mentioned:
        failures.append(f'the layer row {row} is not named in docs/ARCHITECTURE.md as `src/{row}/`')
for folder, dirs, files in os.walk(src):
    rel = os.path.relpath(folder, src)
    if rel != "." and files and not named(rel):
        failures.append(f'src/{rel}/ is not named in the "Folders" of docs/ARCHITECTURE.md')

for line in failures:
    print(line)
sys.exit(1 if failures else 0)
