#!/usr/bin/python3
"""tools/check-deps.py on scratch trees against this machine's dpkg database: each case is a tiny ninja build
(whose one unit "opens" the files given, through a depfile), the scripts and CTest file of the tree, and an
install-deps.sh with the packages given; the check passes, or fails naming each file and its package.
The packages named are all installed by tools/install-deps.sh. Usage: check-deps-test.py [top of tree]"""
import glob
import os
import subprocess
import sys
import tempfile

top = os.path.realpath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..'))
check = os.path.join(top, 'tools', 'check-deps.py')

# A file that dpkg lists under /lib (libc6's), seen as /usr/lib; and one it lists under /usr/lib, seen as /lib.
libc = next(line.strip() for path in glob.glob('/var/lib/dpkg/info/libc6:*.list') for line in open(path)
            if line.startswith('/lib/') and line.strip().endswith('.so.6'))
qt = '/lib/' + next(line.strip() for path in glob.glob('/var/lib/dpkg/info/libqt6core6*.list') for line in open(path)
                    if line.startswith('/usr/lib/') and '.so.6' in line)[len('/usr/lib/'):]
ZLIB_H = '/usr/include/zlib.h'

SCRIPT_CALLS = {
    'tests/viewer-test.py': "import subprocess\nimport numpy\nsubprocess.run(['pdftotext', 'a.pdf', '-'])\n",
    'tests/xml-test.sh': '#!/bin/sh\nout=$(xmllint --noout a.xml) || exit 1\n',
}
MENTIONS = {
    'tests/quiet-test.sh': '#!/bin/sh\n# not called here; xmllint runs by hand\n'
                           'echo "check by hand; then xmllint a.xml"\n'
                           "printf 'a\\n' > xmllint  # a file of that name\ncat <<'EOF'\npdftotext a.pdf\nEOF\n",
    'tests/quiet-test.py': "ROWS = ('pdftotext', 'xmllint')\nprint(['a', 'b'])\n",
}
BUILD_CALLS = {
    'CTestTestfile.cmake': 'add_test([=[accounts]=] "/usr/bin/python3" "-c" "pass")\n'
                           'set_tests_properties([=[accounts]=] PROPERTIES  ENVIRONMENT '
                           '"LD_PRELOAD=/usr/lib/x86_64-linux-gnu/libpam_wrapper.so")\n',
    'desktop/cmake_install.cmake': 'find_program(_mime update-mime-database)\n',
}
# The compiler by the name the build gives it, an alternative: /usr/bin/c++ -> /etc/alternatives/c++ -> g++.
CXX = 'c++ --version >/dev/null && '

# case | files the unit opens | its command, before the depfile | link libraries | files of the tree |
# files of the build | packages listed | the lines the check prints, in part (none: it passes)
CASES = [
    ('listed', [ZLIB_H], '', '', {}, {}, ['zlib1g-dev'], []),
    ('planted header', [ZLIB_H], '', '', {}, {}, [],
     [f'{ZLIB_H}: zlib1g-dev, which tools/install-deps.sh does not', 'to add to tools/install-deps.sh: zlib1g-dev']),
    ('a dependency of a listed package', [ZLIB_H], '', '', {}, {}, ['libfreetype-dev'], []),
    ('merged /usr', ['/usr' + libc, qt], '', '', {}, {}, ['libqt6core6'], []),
    ('of no package', ['OUTSIDE/planted.h'], '', '', {}, {}, [], ['OUTSIDE/planted.h: of no Debian package']),
    ('linked with -l', [], '', '-lz', {}, {}, [], ['libz.so: zlib1g-dev', '(used by -lz)']),
    ('called by the tests', [], '', '', SCRIPT_CALLS, {}, [],
     ['/usr/bin/pdftotext: poppler-utils', 'tests/viewer-test.py', ': python3-numpy', 'import numpy',
      '/usr/bin/xmllint: libxml2-utils', 'tests/xml-test.sh']),
    ('called and listed', [], '', '', SCRIPT_CALLS, {}, ['poppler-utils', 'python3-numpy', 'libxml2-utils'], []),
    ('only mentioned', [], '', '', MENTIONS, {}, [], []),
    ('called by the build', [], '', '', {}, BUILD_CALLS, [],
     ['libpam_wrapper.so: libpam-wrapper', 'test properties', 'update-mime-database: shared-mime-info']),
    ('the compiler listed', [], CXX, '', {}, {}, ['g++'], []),
    ('the compiler unlisted', [], CXX, '', {}, {}, [], ['/usr/bin/c++: g++', '(used by build.ninja)']),
]


def run_case(scratch, opened, command, link, files, build_files, listed):
    outside = os.path.join(scratch, 'outside')
    tree = os.path.join(scratch, 'tree')
    build = os.path.join(tree, 'build')
    os.makedirs(outside)
    os.makedirs(os.path.join(tree, 'tools'))
    os.makedirs(build)
    opened = [p.replace('OUTSIDE', outside) for p in opened]
    for path in opened:
        if path.startswith(outside):
            open(path, 'w').close()
    with open(os.path.join(tree, 'tools', 'install-deps.sh'), 'w') as f:
        f.write('#!/bin/sh\npackages=(\n  ' + ' '.join(listed) + '\n)\n')
    for name, text in files.items():
        os.makedirs(os.path.dirname(os.path.join(tree, name)), exist_ok=True)
        with open(os.path.join(tree, name), 'w') as f:
            f.write(text)
    for name, text in build_files.items():
        os.makedirs(os.path.dirname(os.path.join(build, name)), exist_ok=True)
        with open(os.path.join(build, name), 'w') as f:
            f.write(text)
    with open(os.path.join(build, 'build.ninja'), 'w') as f:
        f.write('rule unit\n'
                f'  command = {command}printf "%s: %s\\n" $out "$opened" > $out.d && touch $out\n'
                '  depfile = $out.d\n  deps = gcc\n'
                'rule link\n  command = touch $out\n'
                'build unit.o: unit\n'
                f'  opened = {" ".join(opened)}\n'
                'build program: link unit.o\n'
                f'  LINK_LIBRARIES = {link}\n')
    built = subprocess.run(['ninja', '-C', build], capture_output=True, text=True)
    if built.returncode != 0:
        return None, built.stdout + built.stderr
    done = subprocess.run([check, build, '--top', tree], capture_output=True, text=True)
    return done.returncode, (done.stdout + done.stderr).replace(outside, 'OUTSIDE')


failures = []
for name, opened, command, link, files, build_files, listed, expected in CASES:
    with tempfile.TemporaryDirectory() as scratch:
        status, output = run_case(scratch, opened, command, link, files, build_files, listed)
    if status is None:
        failures.append(f'{name}: the scratch build fails:\n{output}')
    elif not expected and status != 0:
        failures.append(f'{name}: the check fails, expected it to pass:\n{output}')
    elif expected and status != 1:
        failures.append(f'{name}: the check exits {status}, expected 1:\n{output}')
    else:
        lost = [e for e in expected if e not in output]
        if lost:
            failures.append(f'{name}: the output lacks {lost}:\n{output}')
for failure in failures:
    print(failure)
print(f'{len(CASES) - len(failures)} passed, {len(failures)} failed')
sys.exit(1 if failures else 0)
