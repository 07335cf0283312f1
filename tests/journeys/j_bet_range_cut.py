#!/usr/bin/python3
"""File > Reports from Sample Files with one sample to a PDF file: a BET fit range typed on the BET options page
below the report pressures' range (0.01 to 0.04 against 0.05 to 0.3) is not dropped without a word. pdftotext
of the written report shows the note that the fit range reaches beyond the report pressures, the fit's failure
and the message that the BET report, not another, cannot be produced."""
import re
import subprocess

import journey
import sample_file
from report_choice import open_bet_page, report_options, type_fit_range
from window_fit import shipped_strings

PO_MMHG = 760.0


def points():
    return [(PO_MMHG * (0.02 + 0.03 * i), 10.0 + 2.5 * i) for i in range(30)]


def run(j):
    sample_file.write_sample(j.files / 'S1.SMP', points(), line1='BET range sample', po=PO_MMHG)
    j.start()
    options = report_options(j, ['S1.SMP'], 'PDF')
    open_bet_page(j, options)
    type_fit_range(j, options, '0.01', '0.04')
    j.shot('range-typed')
    j.click(options, 'OK')
    j.wait_gone(options)
    pdf = j.wait_for(lambda: next(iter(sorted(j.files.glob('S1*.PDF'))), None), 'the PDF report')
    j.wait_file(pdf)
    text = subprocess.run(['pdftotext', str(pdf), '-'], capture_output=True, text=True, check=True).stdout
    # pdftotext keeps the font's ligatures.
    flat = re.sub(r'\s+', ' ', text).replace('\ufb01', 'fi').replace('\ufb02', 'fl').replace('\ufb03', 'ffi')
    cut, too_few, not_produced = shipped_strings(j.program, [5214, 5211, 5071])
    for line in (cut, too_few, not_produced.replace('%1%', 'BET Surface Area Report')):
        assert line in flat, '%r not in the report: %s' % (line, flat[:2000])
    assert 'isotherm report cannot' not in flat.lower(), flat[:2000]


journey.main(run)
