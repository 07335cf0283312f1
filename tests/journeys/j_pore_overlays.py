#!/usr/bin/python3
"""The six classical pore-size reports over a sample and two overlays, one of which fails: the MCM-41
sample (both branches) selects the BJH and Dollimore-Heal reports of either branch, the Horvath-Kawazoe and
the MP report, each with its first plot overlaying the other samples, and names two overlays: a second
MCM-41 sample and a sample of two points, too few for the BJH, Dollimore-Heal and HK calculations. Its
Report button opens the report window and the viewer's PDF export prints the run: the BJH desorption pages
begin with the error page naming the failed overlay, the size-range rows print as "%0.1f - %4.1f", the HK
pages begin with the overlay's failure and name their model, the MP pages begin with their error page and the
table prints its Harkins-Jura formula, and the first plot of every type names the sample and the working
overlay in its legend."""
import re
import struct
import subprocess
import sys
from pathlib import Path

import journey
import sample_file
from isotherm_points import MCM41, branch_points
import sample_records

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / 'reports' / 'pore' / 'data'))
import bjh_records  # noqa: E402
import bjh_sample as base  # noqa: E402
import hkmp_records  # noqa: E402

TYPES = ((106, 315), (107, 316), (120, 331), (121, 332), (108, 317), (110, 318))
u8, cstr, u16, u32, f64 = sample_records.u8, sample_records.cstr, sample_records.u16, sample_records.u32, sample_records.f64


def report_options(overlays):
    """The report options record of the six types with the overlay paths (version 4, sub-version 4)."""
    ids = [t for t, _ in TYPES] + [0] * (30 - len(TYPES))
    names = list(overlays) + [''] * (25 - len(overlays))
    overlay = u8(5) + b''.join(cstr(n) + cstr('') for n in names)
    return (u8(4) + u16(4, len(TYPES)) + u16(*ids) + cstr('Pore reports') + u16(0, 0) + overlay + f64(9.53) + u16(0) +
            u8(1) + u32(0))


def records():
    bjh = bjh_records.journey_record(correction=0, overlay=1)
    return {315: bjh, 316: bjh, 331: bjh, 332: bjh, 317: hkmp_records.hk_journey_record(overlay=1),
            318: hkmp_records.mp_journey_record()}


def select(overlays):
    def change(subsets):
        kinds = {s for _, s in TYPES}
        out = [(t, report_options(overlays) if t == base.OPTIONS_SUBSET else p) for t, p in subsets if t not in kinds]
        return out + [(s, r + struct.pack('<I', 0)) for s, r in records().items()]
    return change


def branches():
    return branch_points(MCM41, 'adsorption'), branch_points(MCM41, 'desorption')


def write(path, points, count, line1, overlays=()):
    path.write_bytes(sample_file.sample_bytes([(p * base.PO_MMHG, q) for p, q in points], adsorption_count=count,
                                              line1=line1, po=base.PO_MMHG, change=select(overlays)))


def run(j):
    ads, des = branches()
    second = j.files / 'MCM41B.SMP'
    few = j.files / 'FEW.SMP'
    write(second, [(p, 0.8 * q) for p, q in ads + des], len(ads), 'MCM-41 second')
    write(few, [(0.3, 120.0), (0.5, 150.0)], 2, 'Two points')
    sample = j.files / 'MCM41.SMP'
    write(sample, ads + des, len(ads), 'MCM-41 reference', overlays=(str(second), str(few)))

    j.start(str(sample))
    window = j.wait_window(has='Report')
    j.click(window, 'Report')
    title = re.compile(r'^Report: .*MCM41\.SMP$')
    j.wait_for(lambda: j.refresh(j.main).control(title), 'the report window of MCM41.SMP')
    j.shot('report-window')

    pdf = j.files / 'MCM41-pores.PDF'
    j.click(j.main, 'PDF', id=100)
    chooser = j.choose_file(pdf)
    j.wait_gone(chooser)
    j.wait_file(pdf)
    text = subprocess.run(['pdftotext', '-layout', str(pdf), '-'], capture_output=True, text=True, check=True).stdout
    (j.out / 'pores.txt').write_text(text)

    def at(mark, start=0):
        where = text.find(mark, start)
        assert where >= 0, '%r missing from the PDF (after %d):\n%s' % (mark, start, text[:3000])
        return where

    # BJH desorption (the two-point sample has no desorption branch): the error page naming the failed
    # overlay before the tabular report.
    error = at('BJH calculation of an overlay failed')
    tabular = at('BJH Desorption Report')
    assert at('BJH Adsorption Report') < error < tabular, 'the BJH desorption pages do not begin with the error page'
    assert 'FEW.SMP' in text[text.rfind(' of ', 0, error):error], 'the failed overlay is not named on the error page'
    ranges = re.findall(r'^\s*([0-9]+\.[0-9]) - +([0-9]+\.[0-9])\s', text, re.M)
    assert len(ranges) >= 40, 'too few size-range cells in the BJH-family tables:\n%s' % text[:3000]
    for upper, lower in ranges:
        assert float(lower) < float(upper), 'range %s - %s' % (upper, lower)
    for page in ('Dollimore-Heal Adsorption Report', 'Dollimore-Heal Desorption Report'):
        at(page)
    # HK: the failed overlay's status text on its error page, then the model text.
    hk_error = at('Too few points in the Horvath-Kawazoe pressure range.')
    hk = at('Horvath-Kawazoe Tabular Report')
    assert hk_error < hk, 'the HK pages do not begin with the error page'
    at('Original HK (slit pore geometry)', hk)
    # MP: the error page, then the table beginning with the Harkins-Jura formula.
    mp_error = at('Too few points for the MP method.', hk)
    mp = at('t-Plot surface area', mp_error)
    formula = text.rfind('t = [ 13.99 / ( 0.034 - log(P/Po) ) ]', 0, mp)
    assert formula > text.rfind(' of 17', 0, mp), 'the MP table does not begin with its formula'
    at('MP-Method Cumulative Pore Volume Plot', mp)
    # Legends: the sample and the working overlay in the first plot of each of the six types.
    legends = len(re.findall(r'MCM41: MCM-41 reference +MCM41B: MCM-41 second', text))
    assert legends >= 6, 'the second sample is in %d legends:\n%s' % (legends, text[-3000:])
    print('six types: %d size-range cells, %d legends with the overlay' % (len(ranges), legends))


journey.main(run)
