#!/usr/bin/python3
"""A sample written from the measured MCM-41 isotherm with the summary, BJH adsorption and Horvath-Kawazoe
reports selected, every summary row on and three pass/fail tests (the BJH adsorption pore volume between half
and twice the peeling's, the HK pore volume above 0, the BJH desorption pore volume, whose report is not
selected); its Report button opens the report window and the viewer's PDF export prints the summary with the
BJH adsorption cumulative pore volume equal to the BJH page's last cumulative row and to an independent BJH
peeling of the same points, the HK maximum pore volume and median width equal to the HK page's, and the
verdicts."""
import re
import struct

import journey
import bjh_sample
import j_pore_report
from report_text import export_pdf_text, wait_report_window
from subset_file import cstr

SUMMARY = 100
SUMMARY_SUBSET = 306


def test_entry(kind, lower_on, upper_on, lower, upper):
    return struct.pack('<BHHHHdddd', 2, 1, kind, lower_on, upper_on, 0.95, 0.95, lower, upper) + cstr('') + cstr('')


def summary_record(total):
    """Subset 306, version 11: every row on; tests on kinds 10 (BJH adsorption volume), 23 (HK volume) and 11
    (BJH desorption volume); the fourth off."""
    flags = lambda n: struct.pack('<%dH' % n, *([1] * n))
    tests = (test_entry(10, 1, 1, 0.5 * total, 2.0 * total) + test_entry(23, 1, 0, 0.0, 0.0) +
             test_entry(11, 1, 0, 0.0, 0.0) + struct.pack('<BHHHHdddd', 2, 0, 0, 0, 0, 0.95, 0.95, 0.0, 0.0) +
             cstr('') + cstr(''))
    return (b'\x0b' + flags(2) + struct.pack('<d', 0.0) + flags(7) + struct.pack('<d', 0.95) + flags(1) +
            struct.pack('<d', 0.95) + flags(6) + flags(3) + flags(2) + flags(1) + flags(9) + tests + flags(6) +
            flags(1) + flags(1) + struct.pack('<I', 0))


def select(total):
    def apply(subsets):
        out = bjh_sample.select_bjh(subsets, hk=True)
        out = [(t, bjh_sample.sample_records.report_options_record(selected=(SUMMARY, 106, 108))
                if t == bjh_sample.OPTIONS_SUBSET else p) for t, p in out if t != SUMMARY_SUBSET]
        return out + [(SUMMARY_SUBSET, summary_record(total))]
    return apply


def value_after(text, heading, pattern):
    start = text.find(heading)
    assert start >= 0, '%r missing from the PDF' % heading
    found = re.search(pattern, text[start:start + 600])
    assert found, 'no value after %r:\n%s' % (heading, text[start:start + 600])
    return float(found.group(1))


def run(j):
    points = bjh_sample.adsorption_points()
    total = j_pore_report.bjh_total_volume(points)
    sample = j.files / 'MCM41S.SMP'
    sample.write_bytes(bjh_sample.sample_file.sample_bytes(
        [(p * bjh_sample.PO_MMHG, q) for p, q in points], line1='MCM-41 summary', po=bjh_sample.PO_MMHG,
        change=select(total)))

    j.start(str(sample))
    window = j.wait_window(has='Report')
    j.click(window, 'Report')
    pages = wait_report_window(j, 'MCM41S.SMP')
    j.shot('report-window')
    assert any('Summary' in p for p in pages), 'no summary page in the report window: %r' % pages

    text = export_pdf_text(j, j.files / 'MCM41-summary.PDF')
    (j.out / 'summary.txt').write_text(text)
    start, bjh_page = text.find('Summary Report'), text.find('BJH Adsorption Report')
    assert 0 <= start < bjh_page, 'the summary does not come before the BJH page'
    summary = text[start:bjh_page]
    volume = value_after(summary, 'BJH Adsorption cumulative volume of pores', r'between .*?:\s+([0-9.]+) cm')
    area = value_after(summary, 'BJH Adsorption cumulative surface area of pores', r'between .*?:\s+([0-9.]+) m')
    width = value_after(summary, 'BJH Adsorption average pore', r':\s+([0-9.]+) ')
    rows = re.findall(r'^\s*([0-9.]+) - +([0-9.]+)\s+([0-9.]+)\s+([0-9.]+)\s+([0-9.]+)', text[bjh_page:], re.M)
    assert rows, 'no BJH size-range rows'
    page_total = float(rows[-1][4])
    assert abs(volume - page_total) <= 0.6e-5, 'summary BJH volume %s, the BJH page %s' % (volume, page_total)
    assert abs(volume - total) <= 0.6e-6 + 1e-9, 'summary BJH volume %s, the peeling %.7f' % (volume, total)
    assert abs(width - 4e4 * volume / area) <= 1e-3 * width, 'BJH width %s for 4V/A of %s, %s' % (width, volume, area)
    # HK: the summary's maximum pore volume and median width as the HK page prints them.
    hk_page = text[text.find('Horvath-Kawazoe Tabular Report'):]
    hk_volume = value_after(summary, 'Horvath-Kawazoe', r'Maximum pore volume.*?:\s+([0-9.]+) cm')
    hk_median = value_after(summary, 'Horvath-Kawazoe', r'Median pore width:\s+([0-9.]+)')
    assert abs(value_after(hk_page, 'Maximum pore volume', r'([0-9]+\.[0-9]+) cm') - hk_volume) <= 1e-5, hk_volume
    assert abs(value_after(hk_page, 'Median pore width', r'([0-9]+\.[0-9]+)') - hk_median) <= 1e-3, hk_median
    verdicts = summary[summary.find('Pass/Fail Test'):]
    assert verdicts.count('Passed') == 2, 'two tests pass:\n%s' % verdicts
    assert 'Not evaluated' in verdicts, 'the BJH desorption test is evaluated:\n%s' % verdicts
    print('summary BJH volume %.6f (page %.6f, peeling %.7f), width %.3f; HK %.6f cm3/g, median %.3f' % (
        volume, page_total, total, width, hk_volume, hk_median))


if __name__ == '__main__':
    journey.main(run)
