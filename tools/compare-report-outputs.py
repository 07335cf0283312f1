#!/usr/bin/python3
"""Compares the reports two builds write on the same journeys.

    compare-report-outputs.py run TREE OUT [JOURNEY...]   runs TREE's journeys against TREE/build/aldrane,
                                                          keeping every journey's folder under OUT/<journey>;
                                                          a JOURNEY ending in .py is a script run with TREE's
                                                          harness (tools/compare-reports/ holds such scripts)
    compare-report-outputs.py diff OUT_A OUT_B            compares the PDF text (pdftotext -layout), the XLS
                                                          cells (xlrd) and the text files the two runs kept

Without journeys, `run` takes every journey whose script names a .pdf, .xls or pdftotext. Before the compare,
the journey's temporary folder, dates and clock times are masked. `diff` prints one line per file compared and
a unified diff of each difference in words (runs of spaces made one); it exits 1 when a file's words differ or a
file is on one side only. pdftotext -layout spaces a page's columns by all its text, so two runs of one build can
differ in spacing alone (the report time, the folder's name): such files are listed as "same words".
"""

import concurrent.futures
import difflib
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

REPORT_SUFFIXES = {'.pdf', '.xls', '.txt'}
MASKS = [
    # The folder, whole or cut short with an ellipsis.
    (re.compile(r'/tmp/(?:[^\s"\']*/)?(?:journey-|tmp)[a-z0-9_]{0,8}(?:\.\.\.|\u2026)?'), '<work>'),
    (re.compile(r'journey-[a-z0-9_]{8}'), '<work>'),
    (re.compile(r'\b\d{1,4}[/.-]\d{1,2}[/.-]\d{2,4}\b'), '<date>'),
    (re.compile(r'\b(?:Mon|Tue|Wed|Thu|Fri|Sat|Sun)[a-z]*,? ', re.I), '<day> '),
    (re.compile(r'\b(?:Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)[a-z]* +\d{1,2},? +\d{4}\b'), '<date>'),
    (re.compile(r'\b\d{1,2} +(?:Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)[a-z]* +\d{4}\b'), '<date>'),
    (re.compile(r'\b\d{1,2}:\d{2}(?::\d{2})?(?: ?[AP]M)?\b', re.I), '<time>'),
]


def report_journeys(tree):
    names = []
    for script in sorted((tree / 'tests' / 'journeys').glob('j_*.py')):
        if re.search(r'\.xls|\.pdf|pdftotext', script.read_text(), re.I):
            names.append(script.stem[2:])
    return names


# Runs a journey script with mkdtemp noting the folders it makes, so that the journey keeps its usual paths
# (their lengths show in captions and wrapped report lines).
RECORDING = """
import os, runpy, sys, tempfile
made = tempfile.mkdtemp
def noting(*args, **kwargs):
    path = made(*args, **kwargs)
    with open(os.environ['COMPARE_FOLDERS'], 'a') as out:
        out.write(path + '\\n')
    return path
tempfile.mkdtemp = noting
sys.argv = sys.argv[1:]
sys.path[:0] = [os.path.dirname(sys.argv[0]), os.environ['COMPARE_JOURNEYS']]
runpy.run_path(sys.argv[0], run_name='__main__')
"""


def run_one(tree, out, name):
    script = Path(name).resolve() if name.endswith('.py') else tree / 'tests' / 'journeys' / ('j_%s.py' % name)
    name = script.stem[2:]
    folder = out / name
    if folder.exists():
        shutil.rmtree(folder)
    folder.mkdir(parents=True)
    record = folder / 'folders.txt'
    env = dict(os.environ, ALDRANE_JOURNEY_KEEP='1', COMPARE_FOLDERS=str(record),
               COMPARE_JOURNEYS=str(tree / 'tests' / 'journeys'))
    result = subprocess.run(['/usr/bin/python3', '-c', RECORDING, str(script), str(tree / 'build' / 'aldrane'),
                             str(out / 'shots')], env=env, capture_output=True, text=True, timeout=1800)
    (folder / 'journey.log').write_text(result.stdout + result.stderr)
    for made in (record.read_text().split() if record.exists() else []):
        if Path(made).is_dir():
            shutil.move(made, folder / Path(made).name)
    return name, result.returncode


def run(tree, out, names):
    tree, out = Path(tree).resolve(), Path(out).resolve()
    names = names or report_journeys(tree)
    failed = []
    with concurrent.futures.ThreadPoolExecutor(int(os.environ.get('JOBS', '3'))) as pool:
        for name, code in pool.map(lambda n: run_one(tree, out, n), names):
            print('%s %s' % ('ok  ' if code == 0 else 'FAIL', name), flush=True)
            if code:
                failed.append(name)
    return 1 if failed else 0


LIGATURES = {'\ufb00': 'ff', '\ufb01': 'fi', '\ufb02': 'fl', '\ufb03': 'ffi', '\ufb04': 'ffl'}


def masked(text):
    for ligature, letters in LIGATURES.items():
        text = text.replace(ligature, letters)
    for pattern, mask in MASKS:
        text = pattern.sub(mask, text)
    return text.splitlines()


def content(path):
    suffix = path.suffix.lower()
    if suffix == '.pdf':
        text = subprocess.run(['pdftotext', '-layout', str(path), '-'], capture_output=True, text=True).stdout
    elif suffix == '.xls':
        import xlrd
        book = xlrd.open_workbook(str(path))
        text = '\n'.join('%s!%d,%d\t%r' % (sheet.name, r, c, sheet.cell_value(r, c)) for sheet in book.sheets()
                         for r in range(sheet.nrows) for c in range(sheet.ncols))
    else:
        data = path.read_bytes()
        text = data.decode('utf-16') if data[:2] in (b'\xff\xfe', b'\xfe\xff') else data.decode('utf-8', 'replace')
    return masked(text)


def outputs(out):
    """Every report file kept, by journey and its path below the journey's temporary folder."""
    found = {}
    for path in Path(out).glob('*/*/**/*'):
        parts = path.relative_to(out).parts
        if parts[0] != 'shots' and path.is_file() and path.suffix.lower() in REPORT_SUFFIXES:
            found[(parts[0],) + parts[2:]] = path
    return found


def words(lines):
    """The lines with their runs of spaces made one, blank lines dropped: what a layout shift leaves alike."""
    return [' '.join(line.split()) for line in lines if line.strip()]


def diff(a, b):
    left, right = outputs(a), outputs(b)
    status = 0
    for key in sorted(set(left) | set(right)):
        name = '/'.join(key)
        if key not in left or key not in right:
            print('only in %s: %s' % (a if key in left else b, name))
            status = 1
            continue
        old, new = content(left[key]), content(right[key])
        if old == new:
            print('same %s' % name)
            continue
        lines = list(difflib.unified_diff(words(old), words(new), lineterm='', n=1))
        if not lines:
            print('same words, other spacing: %s' % name)
            continue
        print('DIFF %s' % name)
        print('\n'.join(lines[:80]))
        status = 1
    return status


def main(argv):
    if len(argv) >= 3 and argv[0] == 'run':
        return run(argv[1], argv[2], argv[3:])
    if len(argv) == 3 and argv[0] == 'diff':
        return diff(argv[1], argv[2])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
