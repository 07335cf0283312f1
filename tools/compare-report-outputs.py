#!/usr/bin/python3
"""Compares the reports two builds write on the same journeys.

    compare-report-outputs.py run TREE OUT [JOURNEY...]   runs TREE's journeys against TREE/build/aldrane,
                                                          keeping every journey's folder under OUT/<journey>
    compare-report-outputs.py diff OUT_A OUT_B            compares the PDF text (pdftotext -layout), the XLS
                                                          cells (xlrd) and the text files the two runs kept

Without journeys, `run` takes every journey whose script names a .pdf, .xls or pdftotext. Before the compare,
the journey's temporary folder, dates and clock times are masked. `diff` prints one line per file compared and
a unified diff of each difference; it exits 1 when a file differs or is on one side only.
"""

import concurrent.futures
import difflib
import os
import re
import subprocess
import sys
from pathlib import Path

REPORT_SUFFIXES = {'.pdf', '.xls', '.txt'}
MASKS = [
    (re.compile(r'/tmp/[^\s"\']*?journey-[^/\s"\']+'), '<work>'),
    (re.compile(r'journey-[A-Za-z0-9_]{8}'), '<work>'),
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


def run_one(tree, out, name):
    folder = out / name
    folder.mkdir(parents=True, exist_ok=True)
    env = dict(os.environ, TMPDIR=str(folder), ALDRANE_JOURNEY_KEEP='1')
    result = subprocess.run(['/usr/bin/python3', str(tree / 'tests' / 'journeys' / ('j_%s.py' % name)),
                             str(tree / 'build' / 'aldrane'), str(out / 'shots')],
                            env=env, capture_output=True, text=True, timeout=1800)
    (folder / 'journey.log').write_text(result.stdout + result.stderr)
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


def masked(text):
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
        text = path.read_text(errors='replace')
    return masked(text)


def outputs(out):
    """Every report file kept, by journey and its path below the journey's temporary folder."""
    found = {}
    for path in Path(out).glob('*/journey-*/**/*'):
        if path.is_file() and path.suffix.lower() in REPORT_SUFFIXES:
            parts = path.relative_to(out).parts
            found[(parts[0],) + parts[2:]] = path
    return found


def diff(a, b):
    left, right = outputs(a), outputs(b)
    status = 0
    for key in sorted(set(left) | set(right)):
        name = '/'.join(key)
        if key not in left or key not in right:
            print('only in %s: %s' % (a if key in left else b, name))
            status = 1
            continue
        lines = list(difflib.unified_diff(content(left[key]), content(right[key]), lineterm='', n=1))
        print('%s %s' % ('same' if not lines else 'DIFF', name))
        if lines:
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
