#!/usr/bin/python3
"""A sample with 50 points > Report > PDF: every row of the tabular report shows the point's relative and absolute
pressure and quantity adsorbed with the digits of the program's display format (p/Po 9 decimals, p 6 in mmHg or
7 in kPa, the quantity 4 in cm3 STP/g or 5 in mmol/g), each the point's value within half its last digit, never
in one significant digit; the header shows the bath temperature and the sample mass with their units and the
free-space rows; the pages are kept as PNGs."""
import re
import struct
import subprocess

import journey
import sample_file
import sample_records
import subset_file
from report_text import table_rows

PO_MMHG = 760.0
BATH_K = 77.35
MASS_G = 0.5
MMHG_KPA = 0.1333224  # the kPa factor of the pressure unit list
STP_CM3_PER_MMOL = 22.4141  # the mmol factor of the quantity unit list is 1/22.4141
NUMBER = re.compile(r'^-?\d+\.\d+$')
# Unit in the heading -> (factor from mmHg or cm3 STP/g, decimals of the display format).
PRESSURE = {'(mmHg)': (1.0, 6), '(kPa)': (MMHG_KPA, 7)}
QUANTITY = {'STP/g)': (1.0, 4), '(mmol/g)': (1 / STP_CM3_PER_MMOL, 5)}


def points():
    # Low pressures first: the values the review saw as "5e-03" in one digit.
    return [(PO_MMHG * (0.0007 + 0.0199 * i), 0.123 + 2.5 * i) for i in range(50)]


def unit_of(table, headings):
    found = [value for key, value in table.items() if key in headings]
    assert len(found) == 1, 'no single known unit among %s in %r' % (list(table), headings)
    return found[0]


def check_number(printed, value, decimals, what):
    """The printed text has the decimals and is the value within half its last digit."""
    shown = len(printed.partition('.')[2])
    assert shown == decimals, '%s: %s shows %d decimals, the display format has %d' % (what, printed, shown, decimals)
    assert abs(float(printed) - value) <= 0.5 * 10 ** -decimals * 1.001, (
        '%s: %s printed for %.10g' % (what, printed, value))


def sample_with_free_space(path, warm, cold):
    """A sample as sample_file writes it, its collected free space entered as warm and cold (cm3 STP)."""
    subsets = sample_records.build_subsets(points()[:5], 5, BATH_K, PO_MMHG, MASS_G, 'Free space sample', 'N2',
                                           'Free space sample')
    zero = b'\x08' + struct.pack('<5d', 0, 0, 0, 0, 0) + sample_records.tube_data()
    patched = []
    for kind, payload in subsets:
        if kind == 303:
            assert payload.count(zero) == 1, 'the collected free space is not where its layout puts it'
            payload = payload.replace(zero, b'\x08' + struct.pack('<5d', cold, warm, 0, cold, warm) +
                                      sample_records.tube_data())
        patched.append((kind, payload))
    attributes = [(0, "K618"), (1, "V01.00"), (2, "Sample"), (3, "1"), (4, 'Free space sample'), (8, "K618"),
                  (9, "")]
    path.write_bytes(subset_file.write_container(patched, attributes))


def report_pdf(j, sample):
    """Opens the sample, its report, and exports the report as a PDF beside it; answers the PDF's text."""
    j.start(str(sample))
    window = j.wait_window(has='Report')
    j.click(window, 'Report')
    name = re.escape(sample.name)
    j.wait_for(lambda: j.refresh(j.main).control(re.compile(r'^Report: .*%s$' % name)), 'the report window')
    j.shot('report-' + sample.stem)
    pdf = sample.with_suffix('.PDF')
    j.click(j.main, 'PDF', id=100)
    j.wait_gone(j.choose_file(pdf))
    j.wait_file(pdf)
    pages = int(re.search(r'^Pages:\s+(\d+)', subprocess.run(['pdfinfo', str(pdf)], capture_output=True, text=True,
                                                             check=True).stdout, re.M).group(1))
    subprocess.run(['pdftoppm', '-png', '-r', '60', str(pdf), str(j.out / sample.stem)], check=True)
    assert len(list(j.out.glob(sample.stem + '-*.png'))) == pages, 'a page of %s has no picture' % pdf.name
    return subprocess.run(['pdftotext', '-layout', str(pdf), '-'], capture_output=True, text=True, check=True).stdout


def run(j):
    sample = j.files / 'D50.SMP'
    sample_file.write_sample(sample, points(), bath_temperature=BATH_K, po=PO_MMHG, mass=MASS_G,
                             line1='Digits sample')
    text = report_pdf(j, sample)
    rows, headings = table_rows(text, NUMBER)
    assert len(rows) == 50, 'expected one row per point (50), found %d:\n%s' % (len(rows), rows)
    pressure_factor, pressure_decimals = unit_of(PRESSURE, headings)
    quantity_factor, quantity_decimals = unit_of(QUANTITY, headings)
    for index, ((p, q), row) in enumerate(zip(points(), rows)):
        check_number(row[0], p / PO_MMHG, 9, 'row %d p/Po' % index)
        check_number(row[1], p * pressure_factor, pressure_decimals, 'row %d p' % index)
        check_number(row[2], q * quantity_factor, quantity_decimals, 'row %d quantity' % index)

    # The header of the first page: values with their units, read from the sample.
    first = text.split('\f')[0]
    # A long label wraps in its cell: "Analysis Bath" then "Temp.:" below the value.
    bath = re.search(r'Analysis Bath\s+(?:Temp\.:\s+)?(\d+\.\d+) K\b', first)
    assert bath and abs(float(bath.group(1)) - BATH_K) < 5e-4 and len(bath.group(1).split('.')[1]) == 3, (
        'bath temperature with its unit missing from the header:\n%s' % first)
    mass = re.search(r'Sample Mass:\s+(\d+\.\d+) g\b', first)
    assert mass and float(mass.group(1)) == MASS_G and len(mass.group(1).split('.')[1]) == 4, (
        'sample mass with its unit missing from the header:\n%s' % first)
    # Free space 0 warm and cold: both rows name the method instead of a volume (the header's rule).
    for label in ('Warm Free Space:', 'Cold Free Space:'):
        assert re.search(re.escape(label) + r'\s+Free space by\s', first), (
            '%s row missing from the header:\n%s' % (label, first))
    assert re.search(r'Equilibration Points:\s+\d+ points', first), 'equilibration row missing:\n%s' % first

    # Entered free spaces: each row its volume with the display format's 4 decimals and its unit.
    j.proc.kill()  # the program alone; the display and the folders stay for the second sample
    j.proc.wait()
    free = j.files / 'F.SMP'
    sample_with_free_space(free, 12.3456, 45.6789)
    first = report_pdf(j, free).split('\f')[0]
    warm = re.search(r'Warm Free Space:\s+12\.3456 cm³ Free space\s+entered', first)
    cold = re.search(r'Cold Free Space:\s+45\.6789 cm³', first)
    assert warm and cold, 'free spaces with units missing from the header:\n%s' % first


journey.main(run)
