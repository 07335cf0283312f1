#!/usr/bin/python3
"""The includes of src/ as the compiler resolved them, for tools/check-layering.sh --compiled.

Every translation unit of src/ in the build's compile_commands.json is preprocessed with its own command and
-H, which names each file the preprocessor opened, nested under the file that included it. Each file of src/ is
charged with the files it opened itself (a header included through another counts at that header), printed in
the text check's input form, `./<file of src/>::#include "<file of src/>"` or `::#include <name>` for a file
outside src/ (named from the include folder it was found in, so that /usr/local/include/../include/unistd.h is
<unistd.h>). The files of src/ each unit opened are compared with the build's dependency record of its object
(ninja's deps, else the object's .d file): a unit that the build saw otherwise is refused, since its object is
out of date. A unity unit of the build counts as its sources (tools/unity_units.py), each preprocessed on its
own with the unit's command and checked against the unit's object, whose record holds the files of all of them.
A unit's tree is kept in <build>/layering/ and reused while it is newer than the object.

Problems (a source of src/ that no target compiles, a unit the preprocessor refuses, an object missing or out
of date) go to stderr, one line each, and the exit status is 1.
Usage: layering-includes.py <build> <src> [the name of src/ in messages]"""
import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import unity_units  # noqa: E402

SOURCE_EXTENSIONS = ('.c', '.cc', '.cp', '.cpp', '.cxx', '.c++', '.C', '.CPP', '.ixx', '.cppm')


def unit_command(entry):
    """The unit's compile command as a preprocessor run printing the include tree to stderr."""
    args = entry['arguments'] if 'arguments' in entry else shlex.split(entry['command'])
    out, skip = [], False
    for arg in args:
        if skip:
            skip = False
        elif arg in ('-o', '-MF', '-MT', '-MQ'):
            skip = True
        elif arg in ('-c', '-MD', '-MMD'):
            continue
        else:
            out.append(arg)
    return out + ['-E', '-H', '-o', os.devnull]


def object_path(entry):
    args = entry['arguments'] if 'arguments' in entry else shlex.split(entry['command'])
    if 'output' in entry:
        return os.path.join(entry['directory'], entry['output'])
    for i, arg in enumerate(args):
        if arg == '-o' and i + 1 < len(args):
            return os.path.join(entry['directory'], args[i + 1])
    return None


def search_folders(compiler, args, cache={}):
    """The folders the compiler searches for headers: the unit's -I, -isystem, -iquote and -idirafter folders
    and the compiler's own."""
    if compiler not in cache:
        run = subprocess.run([compiler, '-xc++', '-E', '-v', os.devnull], capture_output=True, text=True)
        lines = run.stderr.splitlines()
        own, inside = [], False
        for line in lines:
            if line.startswith('#include <...> search starts here') or line.startswith('#include "..." search'):
                inside = True
            elif line.startswith('End of search list'):
                inside = False
            elif inside and line.startswith(' '):
                own.append(os.path.realpath(line.strip()))
        cache[compiler] = own
    folders = []
    for i, arg in enumerate(args):
        for flag in ('-isystem', '-iquote', '-idirafter', '-I'):
            if arg == flag and i + 1 < len(args):
                folders.append(args[i + 1])
            elif arg.startswith(flag) and arg != flag:
                folders.append(arg[len(flag):])
            else:
                continue
            break
    return [os.path.realpath(f) for f in folders] + cache[compiler]


def outside_name(path, folders):
    """The name of a file outside src/ as an include in angle brackets would give it: relative to the Qt
    folder for Qt's headers (<QtCore/qstring.h>), else to the longest search folder that holds it."""
    qt = re.search(r'/qt[56]/(Qt[A-Za-z0-9_]*/.*)$', path)
    if qt:
        return qt.group(1)
    best = None
    for folder in folders:
        if path.startswith(folder + '/') and (best is None or len(folder) > len(best)):
            best = folder
    return path[len(best) + 1:] if best else path


def tree(entry, src):
    """(the files of src/ it opened, [(includer of src/, included)]) of one unit; raises RuntimeError when the
    preprocessor fails."""
    command = unit_command(entry)
    run = subprocess.run(command, cwd=entry['directory'], capture_output=True, text=True)
    if run.returncode != 0:
        errors = [line for line in run.stderr.splitlines() if not re.match(r'^(\.+ |Multiple include guards)', line)]
        raise RuntimeError('; '.join(errors[:3]) or 'the preprocessor failed')
    unit = os.path.realpath(os.path.join(entry['directory'], entry['file']))
    stack = [unit]
    edges = []
    opened = set()
    for line in run.stderr.splitlines():
        m = re.match(r'^(\.+) (.*)$', line)
        if not m:
            continue
        depth = len(m.group(1))
        path = os.path.realpath(os.path.join(entry['directory'], m.group(2)))
        del stack[depth:]
        if len(stack) < depth:  # a line we cannot place: charge it to the deepest file known
            depth = len(stack)
        if stack[depth - 1].startswith(src + '/'):
            edges.append((stack[depth - 1], path))
        if path.startswith(src + '/'):
            opened.add(path)
        stack.append(path)
    return opened, edges


def cached_tree(entry, obj, store, src):
    """The unit's tree, from <build>/layering/ while it is newer than the object and of the same command."""
    key = hashlib.sha1(json.dumps(unit_command(entry)).encode()).hexdigest()
    unit = os.path.realpath(os.path.join(entry['directory'], entry['file']))
    kept = os.path.join(store, hashlib.sha1((obj + '\0' + unit).encode()).hexdigest() + '.json')
    try:
        if os.path.getmtime(kept) >= os.path.getmtime(obj):
            with open(kept, encoding='utf-8') as f:
                data = json.load(f)
            if data['command'] == key:
                return set(data['opened']), [tuple(e) for e in data['edges']]
    except (OSError, ValueError, KeyError):
        pass
    opened, edges = tree(entry, src)
    os.makedirs(store, exist_ok=True)
    with open(kept + '.part', 'w', encoding='utf-8') as f:
        json.dump({'command': key, 'opened': sorted(opened), 'edges': edges}, f)
    os.replace(kept + '.part', kept)
    return opened, edges


def ninja_deps(build):
    """object (absolute) -> the files its last compile opened, from ninja's log; {} without ninja."""
    if not os.path.exists(os.path.join(build, 'build.ninja')):
        return {}
    run = subprocess.run(['ninja', '-C', build, '-t', 'deps'], capture_output=True, text=True)
    deps, current = {}, None
    for line in run.stdout.splitlines():
        if line and not line.startswith(' '):
            current = os.path.realpath(os.path.join(build, line.split(':', 1)[0]))
            deps[current] = set()
        elif line.strip() and current is not None:
            deps[current].add(os.path.realpath(os.path.join(build, line.strip())))
    return deps


def make_deps(obj, directory):
    """The files of the object's -MD record (<object>.d, its names relative to the compile's folder), or None."""
    try:
        with open(obj + '.d', encoding='utf-8') as f:
            text = f.read().replace('\\\n', ' ')
    except OSError:
        return None
    rule = text.split(':', 1)[1] if ':' in text else ''
    rule = rule.split('\n\n', 1)[0]
    names = re.findall(r'(?:\\ |[^\s])+', rule)
    return {os.path.realpath(os.path.join(directory, n.replace('\\ ', ' '))) for n in names}


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit('usage: layering-includes.py <build> <src> [the name of src/ in messages]')
    build, src = os.path.realpath(sys.argv[1]), os.path.realpath(sys.argv[2])
    shown = sys.argv[3] if len(sys.argv) > 3 else ''
    problems = []
    try:
        with open(os.path.join(build, 'compile_commands.json'), encoding='utf-8') as f:
            entries = unity_units.expand(json.load(f))
    except OSError:
        sys.exit(f'{build}/compile_commands.json: no compile commands (configure with CMAKE_EXPORT_COMPILE_COMMANDS)')
    units = {}
    for entry in entries:
        path = os.path.realpath(os.path.join(entry['directory'], entry['file']))
        if path.startswith(src + '/'):
            units.setdefault(path, entry)
    for folder, _, files in os.walk(src):
        for name in files:
            path = os.path.join(folder, name)
            if name.endswith(SOURCE_EXTENSIONS) and os.path.realpath(path) not in units:
                problems.append(f'{shown}{os.path.relpath(path, src)}: '
                                'a source of src/ that no target of the build compiles')

    recorded = ninja_deps(build)
    store = os.path.join(build, 'layering')

    def one(item):
        path, entry = item
        obj = object_path(entry)
        if not obj or not os.path.exists(obj):
            return path, None, None, 'not built yet (build before the check)'
        try:
            opened, edges = cached_tree(entry, os.path.realpath(obj), store, src)
        except RuntimeError as error:
            return path, None, None, f'the preprocessor refuses it: {error}'
        deps = recorded.get(os.path.realpath(obj))
        if deps is None:
            deps = make_deps(os.path.realpath(obj), entry['directory'])
        seen = {f for f in deps if f.startswith(src + '/')} if deps is not None else None
        if 'unit' in entry and seen is not None and not opened | {path} <= seen:
            return path, None, None, 'its object is out of date (the build saw other includes): build before the check'
        if 'unit' not in entry and seen is not None and seen - {path} != opened:
            return path, None, None, 'its object is out of date (the build saw other includes): build before the check'
        return path, entry, edges, None

    charged = set()
    workers = max(1, min(len(units), os.cpu_count() or 1))
    with concurrent.futures.ThreadPoolExecutor(workers) as pool:
        for path, entry, edges, problem in pool.map(one, sorted(units.items())):
            if problem:
                problems.append(f'{shown}{os.path.relpath(path, src)}: {problem}')
                continue
            args = entry['arguments'] if 'arguments' in entry else shlex.split(entry['command'])
            folders = search_folders(args[0], args)
            for includer, included in edges:
                if included.startswith(src + '/'):
                    spec = '"' + os.path.relpath(included, src) + '"'
                else:
                    spec = '<' + outside_name(included, folders) + '>'
                charged.add((os.path.relpath(includer, src), spec))
    for includer, spec in sorted(charged):
        print(f'./{includer}::#include {spec}')
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
