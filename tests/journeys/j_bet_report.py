#!/usr/bin/python3
"""A sample written from the measured MCM-41 isotherm with the BET report selected opens in its window; its
Report button opens the report window with the BET pages, and the viewer's PDF export prints them: the BET
surface area, C and the correlation coefficient on the report's default fit range (0.05 to 0.3) equal an
independent least-squares fit of the same points with numpy."""
import re
import subprocess

import numpy

import journey
import sample_file
from isotherm_points import adsorption_points
import sample_records

PO_MMHG = 760.0
STP_CM3_PER_MMOL = 22.414
SIGMA_NM2 = 0.162
BET_REPORT = 103


def expected_bet(points):
    """The BET line x/((1-x)Q) against x over 0.05 <= x <= 0.3, from numpy."""
    x = numpy.array([p for p, _ in points if 0.05 <= p <= 0.3])
    q = numpy.array([q for p, q in points if 0.05 <= p <= 0.3])
    y = x / ((1 - x) * q)
    slope, intercept = numpy.polyfit(x, y, 1)
    r = numpy.corrcoef(x, y)[0, 1]
    area = SIGMA_NM2 * 6.02214129e23 / ((slope + intercept) * 2.2414e22)
    return area, (slope + intercept) / intercept, r, len(x)


def select_bet(subsets):
    return [(t, sample_records.report_options_record(selected=(BET_REPORT,)) if t == 304 else p) for t, p in subsets]


def run(j):
    points = adsorption_points()
    sample = j.files / 'MCM41.SMP'
    data = sample_file.sample_bytes([(p * PO_MMHG, q) for p, q in points], line1='MCM-41 reference', po=PO_MMHG,
                                    change=select_bet)
    sample.write_bytes(data)
    area, c, r, count = expected_bet(points)

    j.start(str(sample))
    window = j.wait_window(has='Report')
    j.click(window, 'Report')
    title = re.compile(r'^Report: .*MCM41\.SMP$')
    j.wait_for(lambda: j.refresh(j.main).control(title), 'the report window of MCM41.SMP')
    j.shot('report-window')
    pages = [c['text'] for c in j.refresh(j.main).controls if c['class'] == 'CReportPageWin']
    assert any('BET' in p for p in pages), 'no BET page in the report window: %r' % pages

    pdf = j.files / 'MCM41-bet.PDF'
    j.click(j.main, 'PDF', id=100)
    chooser = j.choose_file(pdf)
    j.wait_gone(chooser)
    j.wait_file(pdf)
    j.shot('exported')
    text = subprocess.run(['pdftotext', '-layout', str(pdf), '-'], capture_output=True, text=True, check=True).stdout
    assert 'MCM-41 reference' in text, 'the sample is not named in the PDF'
    found = re.search(r'BET Surface Area:\s+([-0-9.]+)\s+\u00b1\s+([-0-9.]+)', text)
    assert found, 'no BET surface area row in the PDF:\n%s' % text[:3000]
    printed = float(found.group(1))
    assert abs(printed - area) <= 0.5e-4 * 1.001, 'BET area %s printed, numpy gives %.6f' % (printed, area)
    found_c = re.search(r'C:\s+([-0-9.]+)', text)
    assert found_c and abs(float(found_c.group(1)) - c) <= 0.5e-6 * max(1.0, abs(c)) * 10, \
        'C %s printed, numpy gives %.6f' % (found_c and found_c.group(1), c)
    found_r = re.search(r'Correlation Coe\S*cient:\s+([-0-9.]+)', text)
    assert found_r and abs(float(found_r.group(1)) - r) <= 0.5e-7 * 1.001, \
        'r %s printed, numpy gives %.8f' % (found_r and found_r.group(1), r)
    for heading in ('BET Surface Area Plot', 'Relative Pressure'):
        assert heading in text, '%r missing from the PDF' % heading
    print('BET area %.4f m2/g on %d points (numpy %.6f)' % (printed, count, area))


journey.main(run)
