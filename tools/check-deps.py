#!/usr/bin/python3
"""Checks that every file outside the tree that a build and its tests use comes with a new Debian 12 machine
after tools/install-deps.sh: that is, belongs to a package of the base system (Priority required or Essential,
as debootstrap's minbase installs it), to a package that tools/install-deps.sh installs, or to one that those
depend on (Depends and Pre-Depends, the first alternative that is installed here unless the set already holds
one; a virtual package by its installed providers). The files it reads from the build and the tree:
- the headers and other files each unit opened (ninja's deps log, from the compiler's depfiles);
- the files the build statements and rules name (libraries linked, the compiler, moc, the CMake modules the
  configure step read), the programs its commands start and the libraries of its -l flags;
- the programs and files the CTest tests name, and the programs and Python modules that the tree's scripts
  (tests/, tools/, src/, resources/, desktop/, .ci/) start or import, the Python that src/ embeds included.
A file is mapped to its package through dpkg's file lists, a path under /lib, /bin or /sbin being the same file
as under /usr, and a symlink the lists miss (an alternative) followed to its target.
Each file that would be missing is printed with its package (or as a file of no package) and what used it, and
the exit status is 1; 0 when nothing would be missing.
Usage: check-deps.py <build> [--top DIR] [--install-deps FILE] [--admindir DIR] [--list: every file used, with
its package]"""
import argparse
import ast
import glob
import json
import os
import re
import shlex
import shutil
import subprocess
import sys

SCRIPT_FOLDERS = ('tests', 'tools', 'src', 'resources', 'desktop', '.ci')
SHELL_KEYWORDS = {'if', 'then', 'else', 'elif', 'do', 'while', 'until', '!', 'time', 'coproc'}
# Words that start the command that follows them, after their options.
SHELL_WRAPPERS = {'exec', 'command', 'env', 'nohup', 'nice', 'sudo', 'setsid', 'timeout', 'xargs', 'stdbuf'}
PYTHON = '/usr/bin/python3'
PSEUDO_FOLDERS = ('/proc/', '/sys/', '/dev/', '/run/')


def within(path, folder):
    return path == folder or path.startswith(folder.rstrip('/') + '/')


class Uses:
    """The files outside the tree that were used, each with the first thing that used it."""

    def __init__(self, inside):
        self.inside = [os.path.realpath(f) for f in inside]
        self.named = {}
        self.modules = {}

    def add(self, path, user):
        if path.startswith('/') and not path.startswith(PSEUDO_FOLDERS):
            self.named.setdefault(os.path.normpath(path), user)

    def program(self, word, user):
        """A program by name (found on PATH) or by absolute path."""
        if word.startswith('/'):
            if os.access(word, os.X_OK):
                self.add(word, user)
        elif re.fullmatch(r'[A-Za-z0-9_][A-Za-z0-9_.+-]*', word):
            found = shutil.which(word)
            if found:
                self.add(found, user)

    def module(self, name, user):
        self.modules.setdefault(name.split('.')[0], user)

    def files(self):
        """The files named that exist outside the tree and the builds."""
        return {path: user for path, user in self.named.items()
                if os.path.isfile(path) and not any(within(canonical(path), f) for f in self.inside)}


def substitutions(token):
    """The texts of the command substitutions in a word: $( ... ) to its matching parenthesis, ` ... `."""
    texts = re.findall(r'`([^`]*)`', token)
    for m in re.finditer(r'\$\((?!\()', token):
        depth, end = 1, m.end()
        while end < len(token) and depth:
            depth += {'(': 1, ')': -1}.get(token[end], 0)
            end += 1
        texts.append(token[m.end():end - 1 if depth == 0 else end])
    return texts


def without_comments(text):
    """The shell text without its comments (a "#" that starts a word outside quotes, to the end of its line)."""
    out, quote, i = [], None, 0
    while i < len(text):
        c = text[i]
        if c == '\\' and quote != "'":
            out.append(text[i:i + 2])
            i += 2
            continue
        if quote:
            quote = None if c == quote else quote
        elif c in '\'"':
            quote = c
        elif c == '#' and (i == 0 or text[i - 1] in ' \t\n;&|()'):
            while i < len(text) and text[i] != '\n':
                i += 1
            continue
        out.append(c)
        i += 1
    return ''.join(out)


def shell_commands(text):
    """The words of a shell text that stand where a command does (a rough reading: enough for the commands of
    scripts and ninja rules; anything that names no program on PATH drops out later)."""
    words = []
    functions = set(re.findall(r'^\s*(?:function\s+)?([A-Za-z_][\w-]*)\s*\(\s*\)', text, re.M))
    lexer = shlex.shlex(without_comments(text), posix=True, punctuation_chars='();<>|&\n')
    lexer.whitespace = ' \t\r'
    lexer.whitespace_split = True
    lexer.commenters = ''
    try:
        tokens = list(lexer)
    except ValueError:  # an unbalanced quote: read what there is word by word
        tokens = text.split()
    start, wrapped, skip_words, redirected = True, False, False, False
    for token in tokens:
        for inner in substitutions(token):
            words += shell_commands(inner)
        if re.fullmatch(r'[();<>|&\n]+', token):
            if re.search(r'[<>]', token):
                redirected = True  # the word after it is a file
            else:
                start, skip_words, wrapped = True, False, False
            continue
        if redirected:
            redirected = False
            continue
        if token in SHELL_KEYWORDS or token in ('done', 'fi', 'esac', '{', '}'):
            start, skip_words = True, False
            continue
        if skip_words or not start:
            continue
        if token in ('for', 'case', 'select', 'function', 'in'):
            skip_words = True
            continue
        if re.match(r'^[A-Za-z_]\w*(\[[^]]*\])?\+?=', token):  # an assignment before the command
            continue
        if wrapped and (token.startswith('-') or re.fullmatch(r'[0-9.]+[smhd]?', token)):
            continue
        words.append(token)
        wrapped = token in SHELL_WRAPPERS or token in functions
        start = wrapped
    return words


def shell_script(path, uses, user):
    with open(path, encoding='utf-8', errors='replace') as f:
        lines = f.read().splitlines()
    # The bodies of here-documents are data, not commands.
    kept, ending = [], None
    for line in lines:
        if ending is not None:
            if line.strip() == ending:
                ending = None
            continue
        kept.append(line)
        heredoc = re.search(r"<<-?\s*(['\"]?)([A-Za-z_]\w*)\1", line)
        if heredoc:
            ending = heredoc.group(2)
    for word in shell_commands('\n'.join(kept).replace('\\\n', ' ')):
        uses.program(word, user)


def python_script(path, uses, user):
    with open(path, encoding='utf-8', errors='replace') as f:
        text = f.read()
    try:
        module = ast.parse(text, path)
    except SyntaxError:
        return
    launchers = {'run', 'Popen', 'call', 'check_call', 'check_output', 'getoutput', 'getstatusoutput', 'system',
                 'which', 'execvp', 'execvpe', 'execlp', 'execlpe', 'spawnlp', 'spawnvp'}
    for node in ast.walk(module):
        if isinstance(node, ast.Import):
            for alias in node.names:
                uses.module(alias.name, user)
        elif isinstance(node, ast.ImportFrom) and node.level == 0 and node.module:
            uses.module(node.module, user)
        elif isinstance(node, ast.List) and node.elts:  # an argument vector (a tuple is more often data)
            first = node.elts[0]
            if isinstance(first, ast.Constant) and isinstance(first.value, str):
                uses.program(first.value, user)
        elif isinstance(node, ast.Call) and node.args:
            name = node.func.attr if isinstance(node.func, ast.Attribute) else getattr(node.func, 'id', '')
            first = node.args[0]
            if isinstance(first, ast.Tuple) and first.elts and isinstance(first.elts[0], ast.Constant):
                if isinstance(first.elts[0].value, str):
                    uses.program(first.elts[0].value, user)
            if name in launchers and isinstance(first, ast.Constant) and isinstance(first.value, str):
                for word in shell_commands(first.value):
                    uses.program(word, user)
            if name == 'import_module' and isinstance(first, ast.Constant) and isinstance(first.value, str):
                uses.module(first.value, user)


def embedded_python(path, uses, user):
    """The imports of Python kept in the strings of a C++ source."""
    with open(path, encoding='utf-8', errors='replace') as f:
        for line in f:
            m = re.match(r'^\s*(?:R"\w*\()?"?(?:import|from)\s+([A-Za-z_][\w.]*)(?:\s|\\[rn]|"|$)', line)
            if m:
                uses.module(m.group(1), user)


def tree_scripts(top, uses, builds):
    local_modules = set()
    for folder in SCRIPT_FOLDERS:
        for root, dirs, files in os.walk(os.path.join(top, folder)):
            dirs[:] = [d for d in dirs if os.path.realpath(os.path.join(root, d)) not in builds]
            for name in files:
                path = os.path.join(root, name)
                user = os.path.relpath(path, top)
                if name.endswith('.py'):
                    local_modules.add(name[:-3])
                    python_script(path, uses, user)
                elif name.endswith(('.cpp', '.h')):
                    embedded_python(path, uses, user)
                elif name.endswith('.sh') or name == 'run' and folder == '.ci':
                    shell_script(path, uses, user)
                elif os.access(path, os.X_OK):
                    with open(path, 'rb') as f:
                        first = f.readline()
                    if re.match(rb'#!.*\b(ba|da)?sh\b', first):
                        shell_script(path, uses, user)
                    elif re.match(rb'#!.*python', first):
                        python_script(path, uses, user)
            local_modules.update(d for d in dirs if os.path.isfile(os.path.join(root, d, '__init__.py')))
    return local_modules


# Run by the Python of the tests, whichever Python runs the check: the file of each module named on stdin.
FIND_MODULES = """
import importlib.util, json, os, sys
found = {}
for name in json.load(sys.stdin):
    try:
        spec = importlib.util.find_spec(name)
    except (ImportError, ValueError):
        continue
    if spec is None or spec.origin in ('built-in', 'frozen'):
        continue
    if spec.origin:
        found[name] = spec.origin
    else:  # a namespace package: a file of its first folder
        for folder in spec.submodule_search_locations or []:
            files = sorted(f for f in os.listdir(folder) if os.path.isfile(os.path.join(folder, f)))
            if files:
                found[name] = os.path.join(folder, files[0])
                break
json.dump(found, sys.stdout)
"""


def resolve_modules(uses, local_modules):
    """The file of each imported module outside the tree, as the tests' /usr/bin/python3 finds it (a module
    not found is left to the test that imports it)."""
    names = sorted(n for n in uses.modules if n not in local_modules)
    run = subprocess.run([PYTHON, '-c', FIND_MODULES], input=json.dumps(names), capture_output=True, text=True,
                         cwd='/')
    if run.returncode != 0:
        sys.exit(f'{PYTHON} does not name the files of the modules: {run.stderr.strip()}')
    for name, path in sorted(json.loads(run.stdout).items()):
        uses.add(path, f'{uses.modules[name]} (import {name})')


def ninja_files(build):
    """build.ninja and the files it includes."""
    out, todo = [], [os.path.join(build, 'build.ninja')]
    while todo:
        path = todo.pop()
        if path in out or not os.path.isfile(path):
            continue
        out.append(path)
        with open(path, encoding='utf-8', errors='replace') as f:
            for m in re.finditer(r'^(?:include|subninja)\s+(\S+)', f.read(), re.M):
                todo.append(os.path.join(build, m.group(1).replace('$ ', ' ')))
    return out


def cache_value(build, key):
    try:
        with open(os.path.join(build, 'CMakeCache.txt'), encoding='utf-8', errors='replace') as f:
            for line in f:
                if line.startswith(key + ':'):
                    return line.split('=', 1)[1].strip()
    except OSError:
        pass
    return ''


def build_uses(build, uses):
    run = subprocess.run(['ninja', '-C', build, '-t', 'deps'], capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit(f'{build}: ninja -t deps fails: {run.stderr.strip()}')
    target, targets = None, 0
    for line in run.stdout.splitlines():
        if line and not line.startswith(' '):
            target = line.split(':', 1)[0]
            targets += 1
        elif line.strip() and target:
            uses.add(os.path.join(build, line.strip()), f'{target} (opened)')
    if targets == 0:
        sys.exit(f'{build}: ninja has recorded no unit\'s files (build the tree before the check)')
    compiler = cache_value(build, 'CMAKE_CXX_COMPILER') or 'c++'
    libraries = set()
    for path in ninja_files(build):
        user = os.path.relpath(path, build)
        with open(path, encoding='utf-8', errors='replace') as f:
            text = f.read().replace('$\n', ' ')
        for m in re.finditer(r'(?:(?<=[\s"=:;,(\'])|^)(/[^\s"\';:$,()]+)', text, re.M):
            uses.add(m.group(1).replace('$$', '$'), user)
        for m in re.finditer(r'^\s*(?:command|COMMAND)\s*=\s*(.*)$', text, re.M):
            for word in shell_commands(m.group(1).replace('$$', '$')):
                uses.program(word, user)
        for m in re.finditer(r'^\s*(?:LINK_LIBRARIES|LINK_FLAGS|LINK_PATH)\s*=\s*(.*)$', text, re.M):
            libraries.update(re.findall(r'(?:^|\s)-l([A-Za-z0-9_+.-]+)', m.group(1)))
    for name in sorted(libraries):
        for candidate in (f'lib{name}.so', f'lib{name}.a'):
            found = subprocess.run([compiler, f'-print-file-name={candidate}'], capture_output=True,
                                   text=True).stdout.strip()
            if found.startswith('/'):
                uses.add(found, f'-l{name}')
                break


def ctest_uses(build, uses):
    for root, _, files in os.walk(build):
        if 'CTestTestfile.cmake' not in files:
            continue
        path = os.path.join(root, 'CTestTestfile.cmake')
        with open(path, encoding='utf-8', errors='replace') as f:
            text = f.read()
        for m in re.finditer(r'^add_test\(\s*(\[=*\[.*?\]=*\]|\S+)\s+(.*)\)\s*$', text, re.M):
            name = m.group(1).strip('[]=')
            args = re.findall(r'"((?:[^"\\]|\\.)*)"', m.group(2))
            args = [re.sub(r'\\(.)', r'\1', a) for a in args]
            user = f'test {name}'
            if args:
                uses.program(args[0], user)
            for i, arg in enumerate(args):
                for piece in re.split(r'[;\s]+', arg):
                    piece = piece.split('=', 1)[-1]
                    uses.add(piece, user)
                if arg == '-c' and i + 1 < len(args) and os.path.basename(args[0]) in ('sh', 'bash', 'dash'):
                    for word in shell_commands(args[i + 1]):
                        uses.program(word, user)
                if arg == '-m' and i + 1 < len(args):
                    uses.module(args[i + 1], user)
            for module in re.findall(r'python3?\S*\s+-m\s+([\w.]+)', m.group(2)):
                uses.module(module, user)
        # Environments and other properties of the tests (a library preloaded, a program named).
        for m in re.finditer(r'^set_tests_properties\(.*$', text, re.M):
            for piece in re.split(r'[\s";=:]+', m.group(0)):
                uses.add(piece, 'test properties in ' + os.path.relpath(path, build))


def install_uses(build, uses):
    """The programs and files of the install scripts (run by the install test)."""
    for path in glob.glob(os.path.join(build, '**', 'cmake_install.cmake'), recursive=True):
        user = os.path.relpath(path, build)
        with open(path, encoding='utf-8', errors='replace') as f:
            text = f.read()
        for m in re.finditer(r'"(/[^"$;]+)"', text):
            uses.add(m.group(1), user)
        for m in re.finditer(r'find_program\(\s*\w+\s+(?:NAMES\s+)?([\w.+-]+)', text):
            uses.program(m.group(1), user)


def listed_packages(install_deps):
    with open(install_deps, encoding='utf-8') as f:
        text = f.read()
    m = re.search(r'^packages=\((.*?)^\)', text, re.S | re.M)
    if not m:
        sys.exit(f'{install_deps}: no packages=( ... ) list')
    return [w for w in re.sub(r'#.*', '', m.group(1)).split()]


def dpkg_status(admindir):
    """name -> fields of each installed package (the architectures of one name merged)."""
    packages, fields = {}, {}
    with open(os.path.join(admindir, 'status'), encoding='utf-8', errors='replace') as f:
        for line in list(f) + ['\n']:
            if not line.strip():
                if fields.get('Status', '').endswith(' installed') and 'Package' in fields:
                    known = packages.setdefault(fields['Package'], {})
                    for key in ('Depends', 'Pre-Depends', 'Provides'):
                        if key in fields:
                            known[key] = (known[key] + ', ' if key in known else '') + fields[key]
                    for key in ('Priority', 'Essential'):
                        known.setdefault(key, fields.get(key, ''))
                fields = {}
            elif not line[0].isspace() and ':' in line:
                key, value = line.split(':', 1)
                fields[key] = value.strip()
    return packages


def relations(value):
    """[[alternative names]] of a Depends-style field, versions and architectures dropped."""
    groups = []
    for group in value.split(','):
        names = [re.split(r'[\s(:]', a.strip(), maxsplit=1)[0] for a in group.split('|')]
        names = [n for n in names if n]
        if names:
            groups.append(names)
    return groups


def closure(packages, roots):
    providers = {}
    for name, fields in packages.items():
        for group in relations(fields.get('Provides', '')):
            providers.setdefault(group[0], []).append(name)
    chosen, todo = set(), list(roots)
    while todo:
        name = todo.pop(0)
        if name in chosen:
            continue
        chosen.add(name)
        fields = packages.get(name, {})
        for group in relations(fields.get('Pre-Depends', '')) + relations(fields.get('Depends', '')):
            if any(a in chosen or any(p in chosen for p in providers.get(a, ())) for a in group):
                continue
            for a in group:
                if a in packages:
                    todo.append(a)
                    break
                if providers.get(a):
                    todo.extend(sorted(providers[a]))
                    break
    return chosen


def canonical(path, folders={}):
    """The path with its folder's symlinks resolved (/lib/x is /usr/lib/x), the file's own name kept."""
    folder, name = os.path.split(path)
    if folder not in folders:
        folders[folder] = os.path.realpath(folder)
    return os.path.join(folders[folder], name)


def file_owners(admindir):
    owners = {}
    for listing in glob.glob(os.path.join(admindir, 'info', '*.list')):
        package = os.path.basename(listing)[:-5].split(':')[0]
        with open(listing, encoding='utf-8', errors='replace') as f:
            for line in f:
                path = line.rstrip('\n')
                if path and path != '/.':
                    owners.setdefault(canonical(path), package)
    return owners


def owner(path, owners):
    for _ in range(8):
        found = owners.get(canonical(path))
        if found or not os.path.islink(path):
            return found
        path = os.path.join(os.path.dirname(path), os.readlink(path))
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n', 1)[0])
    parser.add_argument('build')
    parser.add_argument('--top', default=os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
    parser.add_argument('--install-deps')
    parser.add_argument('--admindir', default='/var/lib/dpkg')
    parser.add_argument('--list', action='store_true', help='print every file used, with its package')
    options = parser.parse_args()
    top, build = os.path.realpath(options.top), os.path.realpath(options.build)
    install_deps = options.install_deps or os.path.join(top, 'tools', 'install-deps.sh')
    if not os.path.isfile(os.path.join(build, 'build.ninja')):
        sys.exit(f'{build}: no build.ninja (build the tree before the check)')

    builds = {build} | {os.path.dirname(p) for p in glob.glob(os.path.join(top, '*', 'CMakeCache.txt'))}
    uses = Uses([top, *builds])
    build_uses(build, uses)
    ctest_uses(build, uses)
    install_uses(build, uses)
    resolve_modules(uses, tree_scripts(top, uses, {os.path.realpath(b) for b in builds}))

    packages = dpkg_status(options.admindir)
    listed = listed_packages(install_deps)
    for name in listed:
        if name not in packages:
            print(f'note: {name} of {install_deps} is not installed here: run tools/install-deps.sh first',
                  file=sys.stderr)
    base = [n for n, f in packages.items() if f.get('Priority') == 'required' or f.get('Essential') == 'yes']
    kept = closure(packages, base + listed)
    owners = file_owners(options.admindir)
    used = uses.files()

    missing = {}
    for path, user in sorted(used.items()):
        package = owner(path, owners)
        if options.list:
            print(f'{path}\t{package}\t{user}')
        if package not in kept:
            missing.setdefault(package, []).append((path, user))
    for package in sorted(missing, key=lambda p: (p is None, p or '')):
        for path, user in sorted(missing[package]):
            what = f'{package}, which tools/install-deps.sh does not install' if package else 'of no Debian package'
            print(f'{path}: {what} (used by {user})')
    if missing:
        named = sorted(p for p in missing if p)
        count = sum(len(v) for v in missing.values())
        print(f'{count} file(s) used by the build or its tests would be missing on a new Debian 12 machine' +
              (f'; packages to add to tools/install-deps.sh: {" ".join(named)}' if named else ''))
        return 1
    print(f'check-deps: the {len(used)} files outside the tree that the build and its tests use come with '
          f'the base system or the packages of tools/install-deps.sh')
    return 0


if __name__ == '__main__':
    sys.exit(main())
