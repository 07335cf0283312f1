#!/usr/bin/python3
"""Readers of a report's PDF text (pdftotext -layout)."""
import re

NUMBER = re.compile(r'^[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?$')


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
