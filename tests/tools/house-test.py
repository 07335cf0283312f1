#!/usr/bin/python3
"""The house rules of src/: each folder holds at most 30 files, no source file runs past 900 lines, no two
files share a name, every row of the layer table (tools/layers.txt) that is a folder and every folder of
src/ are named in the "Folders" of docs/ARCHITECTURE.md (a folder by its full path `src/a/b/` or by its tail
below a named folder, `b/` or `a/b/`); the map's layer table and folder entries follow tools/layers.txt, and its lines
stay within 120 columns. Usage: house-test.py [top of tree]"""
import os
import re
import importlib.util
import sys

top = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..')
src = os.path.join(top, 'src')
# The library names as the library check gives them.
spec = importlib.util.spec_from_file_location('layering_links', os.path.join(top, 'tools', 'layering-links.py'))
layering_links = importlib.util.module_from_spec(spec)
spec.loader.exec_module(layering_links)
library_name = layering_links.library_name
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

with open(os.path.join(top, 'tools', 'layers.txt'), encoding='utf-8') as f:
    table = [line.split('#', 1)[0].split() for line in f]
table = [(int(fields[0]), fields[1]) for fields in table if len(fields) == 2 and fields[0].isdigit()]
rows = [folder for _, folder in table]

# The map's layer table is the file's, row for row, each library named after its folder; its folder entries
# stand in the table's order.
drawn = re.findall(r'^\| (\d+) \| `src/([\w/]+)/` \| `(\w+)` \|$', architecture.split('## Layers', 1)[1].split('\n## ', 1)[0],
                   re.M)
expected = [(str(layer), folder, library_name(folder)) for layer, folder in table]
if drawn != expected:
    failures.append('the layer table of docs/ARCHITECTURE.md differs from tools/layers.txt: '
                    f'{drawn} against {expected}')
entries = re.findall(r'^### `src/([\w/]+)/` \(layer (\d+)\)$', section, re.M)
if entries != [(folder, str(layer)) for layer, folder in table]:
    failures.append(f'the folder entries of docs/ARCHITECTURE.md are not those of tools/layers.txt in its order: {entries}')
for number, line in enumerate(architecture.splitlines(), 1):
    if len(line) > 120:
        failures.append(f'docs/ARCHITECTURE.md:{number} runs past 120 columns')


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
