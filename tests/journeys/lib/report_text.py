#!/usr/bin/python3
"""Readers of a report's PDF text (pdftotext -layout)."""
import math
import re
import subprocess

NUMBER = re.compile(r'^[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?$')


def agrees(printed, expected):
    """The printed number is the expected one rounded to the digits it shows."""
    mantissa = printed.lower().partition('e')[0]
    digits = len(mantissa.replace('-', '').replace('.', '').lstrip('0')) or 1
    value = float(printed)
    if value == 0:
        return abs(expected) < 1e-12
    place = math.floor(math.log10(abs(value))) - digits + 1
    return abs(value - expected) <= 0.5 * 10 ** place * 1.001


def table_rows(text, number=NUMBER):
    """The rows of the isotherm tabular report's pages whose first three tokens match number, in order, and the
    pages' heading lines joined."""
    rows, headings = [], []
    for page in text.split('\f'):
        if 'Isotherm Tabular Report' not in page:
            continue
        lines = page.splitlines()
        start = next(i for i, line in enumerate(lines) if 'Isotherm Tabular Report' in line)
        headings.extend(lines[start + 1:start + 4])
        for line in lines[start + 1:]:
            tokens = line.split()
            if len(tokens) >= 3 and all(number.match(t) for t in tokens[:3]):
                rows.append(tokens)
    return rows, ' '.join(headings)


def wait_report_window(j, file_name):
    """Waits for the report window of the sample file; answers the titles of its pages."""
    title = re.compile(r'^Report: .*%s$' % re.escape(file_name))
    j.wait_for(lambda: j.refresh(j.main).control(title), 'the report window of %s' % file_name)
    return [c['text'] for c in j.refresh(j.main).controls if c['class'] == 'CReportPageWin']


def export_pdf_text(j, pdf):
    """The viewer's PDF export of the shown report (its toolbar button and file chooser), read back with
    pdftotext -layout."""
    j.click(j.main, 'PDF', id=100)
    chooser = j.choose_file(pdf)
    j.wait_gone(chooser)
    j.wait_file(pdf)
    return subprocess.run(['pdftotext', '-layout', str(pdf), '-'], capture_output=True, text=True, check=True).stdout
