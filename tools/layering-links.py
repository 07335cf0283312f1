#!/usr/bin/python3
"""The libraries of src/ against the layer table (tools/layers.txt), for tools/check-layering.sh: each folder of
src/ with a CMakeLists.txt has a row, the library it makes is named after the folder (library_name), and every
target_link_libraries links only libraries of lower layers (or targets from outside src/: imported ones with
"::", variables). Prints file:line: message for each finding; exits 1 on any.
Usage: layering-links.py <layers.txt> <src> [the name of src/ in messages]"""
import os
import re
import sys

MAKERS = ('aldrane_library', 'add_library', 'add_executable')
KEYWORDS = {'PUBLIC', 'PRIVATE', 'INTERFACE', 'STATIC', 'SHARED', 'OBJECT', 'MODULE'}
# Words that target_link_libraries reads as keywords: a folder of that name gives its library its whole path.
RESERVED = {'debug', 'optimized', 'general'}


def library_name(folder):
    """The name of the library of a folder of src/: its last part, or its path joined by "_" where the last part
    is a word of RESERVED."""
    last = folder.rsplit('/', 1)[-1]
    return folder.replace('/', '_') if last in RESERVED else last


def read_layers(path):
    layers = {}
    with open(path, encoding='utf-8') as f:
        for line in f:
            fields = line.split('#', 1)[0].split()
            if len(fields) == 2 and fields[0].isdigit():
                layers[fields[1]] = int(fields[0])
    return layers


def calls(path):
    """(command, first line, arguments) of each command of a CMake file, comments left out."""
    with open(path, encoding='utf-8') as f:
        text = f.read()
    text = re.sub(r'#[^\n]*', lambda m: ' ' * len(m.group(0)), text)
    for match in re.finditer(r'\b(\w+)\s*\(([^)]*)\)', text):
        yield match.group(1), text.count('\n', 0, match.start()) + 1, match.group(2).split()


def main():
    if len(sys.argv) < 3:
        sys.exit('usage: layering-links.py <layers.txt> <src> [the name of src/ in messages]')
    layers = read_layers(sys.argv[1])
    src = sys.argv[2]
    shown = sys.argv[3] if len(sys.argv) > 3 else 'src/'
    failures = []
    folder_of = {}  # target -> folder ("" for src/ itself)
    links = []  # (file, line, target, linked)
    for folder, _, files in sorted(os.walk(src)):
        if 'CMakeLists.txt' not in files:
            continue
        rel = os.path.relpath(folder, src).replace(os.sep, '/')
        rel = '' if rel == '.' else rel
        file = shown + (rel + '/' if rel else '') + 'CMakeLists.txt'
        if rel and rel not in layers:
            failures.append(f'{file}: src/{rel}/ has no row in the layer table (tools/layers.txt)')
            continue
        for command, line, args in calls(os.path.join(folder, 'CMakeLists.txt')):
            if command in MAKERS and args:
                name = args[0]
                folder_of[name] = rel
                if rel and command != 'add_executable' and name != library_name(rel):
                    failures.append(f'{file}:{line}: the library {name} of src/{rel}/ is not named after its '
                                    f'folder ({library_name(rel)})')
            elif command == 'target_link_libraries' and args:
                for linked in args[1:]:
                    if linked not in KEYWORDS and linked not in RESERVED and '::' not in linked and '$' not in linked:
                        links.append((file, line, args[0], linked))
    top = max(layers.values(), default=0) + 1
    for file, line, target, linked in links:
        if linked not in folder_of:
            failures.append(f'{file}:{line}: {target} links {linked}, which is no library of src/')
            continue
        if target not in folder_of:
            continue  # reported with its own file
        source, dest = folder_of[target], folder_of[linked]
        have = layers.get(source, top) if source else top
        want = layers[dest] if dest else top
        if want > have:
            failures.append(f'{file}:{line}: {target} ({source}, layer {have}) links {linked} ({dest}, layer '
                            f'{want}), a higher layer')
        elif want == have and source != dest:
            failures.append(f'{file}:{line}: {target} ({source}) links {linked} ({dest}), a library on the same '
                            f'layer {have}')
    for failure in failures:
        print(failure)
    if failures:
        print(f'{len(failures)} finding(s) in the libraries of src/ (tools/check-layering.sh)')
    sys.exit(1 if failures else 0)


if __name__ == '__main__':
    main()
