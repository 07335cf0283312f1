#!/usr/bin/python3
"""File > Reports from Sample Files with the MCM-41 sample: in its Report Options the alpha-s row is ticked and
its options page opened. Import... reads the silica-gel reference of tests/data (an "*.ALS" file): the grid shows
one row a point. An alpha-s value typed into a row and the last row deleted (the Delete button) change the
reference; Export... writes it, and a reader of the file's layout finds the typed point and the row gone. The
report's PDF then shows the alpha-s values of the changed reference (numpy's interpolation of it, not of the
file's), and its alpha-s plot's axis ends where the shortened reference ends."""
import re
import shutil
from pathlib import Path

import numpy

import journey
import pdf_plots
import sample_file
from isotherm_points import adsorption_points
from report_choice import choose_samples, select_type, select_type_below
from report_text import export_pdf_text, wait_report_window

PO_MMHG = 760.0
REFERENCE = Path(__file__).resolve().parents[1] / 'data' / 'alphas' / 'silica-n2-77k.ALS'
GRID, IMPORT, EXPORT, DELETE, NAME = 100, 103, 104, 2164, 105
TYPED_ROW, TYPED_ALPHA_S = 3, 0.36  # p/Po 0.049: 0.3911 in the file, between its neighbours 0.328 and 0.4462


def read_als(path):
    """The file by its layout: an optional first line "Area=" with the area, then per line the relative pressure
    and the alpha-s value separated by a tab; every line ends in CR LF."""
    data = path.read_bytes()
    assert data.endswith(b'\r\n') and data.count(b'\n') == data.count(b'\r\n'), 'line ends of %s' % path
    lines = data.decode('ascii').split('\r\n')[:-1]
    area = None
    if lines and lines[0].startswith('Area='):
        area = float(lines.pop(0)[len('Area='):])
    points = []
    for line in lines:
        p, a = line.split('\t')
        points.append((float(p), float(a)))
    return area, points


def alphas_rows(text):
    """(p/Po, quantity, alpha-s) of the alpha-s tabular report's rows that have an alpha-s value."""
    rows = []
    for page in text.split('\f'):
        if 'Alpha-S' not in page:
            continue
        for line in page.splitlines():
            tokens = line.split()
            if len(tokens) >= 3 and all(re.match(r'^-?\d+\.\d+$', t) for t in tokens[:3]):
                rows.append(tuple(float(t) for t in tokens[:3]))
    return rows


def run(j):
    area, reference = read_als(REFERENCE)
    points = adsorption_points()
    sample_file.write_sample(j.files / 'MCM41.SMP', [(p * PO_MMHG, q) for p, q in points],
                             line1='MCM-41 alpha-s', po=PO_MMHG)
    j.start()
    dialog = choose_samples(j, j.files, ['MCM41.SMP'])
    j.click(dialog, 'OK')
    options = j.wait_window('Report Options')
    texts = [item['text'] for item in j.refresh(options).control(id=1221)['items']]
    if any(t.startswith('Alpha-S') for t in texts[:8]):
        select_type(j, options, 'Alpha-S', tick=True)
    else:
        select_type_below(j, options, texts[7], 'Alpha-S', 'space')
    j.click(options, id=1220)
    j.wait_for(lambda: j.refresh(options).control(id=GRID), 'the alpha-s options page with its grid')
    j.shot('alphas-page')

    # The reference as a user brings it: a copy in the data folder (the program writes its folder's cache).
    brought = j.files / REFERENCE.name
    shutil.copyfile(REFERENCE, brought)
    j.click(options, id=IMPORT)
    chooser = j.choose_file(brought)
    j.wait_gone(chooser)
    rows = j.wait_for(lambda: len(j.refresh(options).control(id=GRID)['cells']) == len(reference) + 1 or None,
                      'the grid with the %d points of the reference' % len(reference))
    assert rows
    assert 'silica-n2-77k.ALS' in j.refresh(options).control(id=NAME)['text']
    j.shot('imported')

    # The typed point: the row's alpha-s cell (the headings' row first, then the row numbers' column).
    cell = j.refresh(options).control(id=GRID)['cells'][TYPED_ROW + 1][2]
    j.click_at((cell[0] + cell[2]) // 2, (cell[1] + cell[3]) // 2)
    j.type('%g' % TYPED_ALPHA_S)
    j.key('Return')
    # The last row: the focus moved down to it with the keyboard, then the Delete button.
    j.key(*['Down'] * len(reference))
    j.wait_idle()
    j.click(options, id=DELETE)
    j.wait_for(lambda: len(j.refresh(options).control(id=GRID)['cells']) == len(reference) or None,
               'the grid one row shorter')
    j.shot('typed-and-deleted')
    expected = list(reference[:-1])
    expected[TYPED_ROW] = (expected[TYPED_ROW][0], TYPED_ALPHA_S)

    exported = j.files / 'CHANGED.ALS'
    j.click(options, id=EXPORT)
    chooser = j.choose_file(exported)
    j.wait_gone(chooser)
    j.wait_file(exported)
    written_area, written = read_als(exported)
    assert abs(written_area - area) < 1e-9, 'exported area %r, imported %r' % (written_area, area)
    assert len(written) == len(expected), 'exported %d points, expected %d' % (len(written), len(expected))
    for (p, a), (ep, ea) in zip(written, expected):
        assert abs(p - ep) <= 1e-9 * ep and abs(a - ea) <= 1e-9 * ea, 'exported %r, expected %r' % ((p, a), (ep, ea))

    j.click(options, 'OK')
    j.wait_gone(options)
    wait_report_window(j, 'MCM41.SMP')
    pdf = j.files / 'MCM41-alphas.PDF'
    text = export_pdf_text(j, pdf)
    (j.out / 'alphas.txt').write_text(text)
    table = alphas_rows(text)
    assert len(table) > 10, 'no alpha-s rows in the PDF:\n%s' % text[:3000]
    changed_p, changed_a = numpy.array(expected).T
    file_p, file_a = numpy.array(reference).T
    moved = 0
    for p, _, a in table:
        if not changed_p[0] <= p <= changed_p[-1]:
            continue
        want = numpy.interp(p, changed_p, changed_a)
        assert abs(a - want) <= 6e-5 + 1e-4 * want, 'p/Po %g: alpha-s %g, numpy %g of the changed reference' % (
            p, a, want)
        moved += abs(numpy.interp(p, file_p, file_a) - want) > 1e-3
    assert moved >= 1, 'no row of the report depends on the typed point:\n%s' % text[:3000]
    # No point beyond the shortened reference has an alpha-s.
    assert max(p for p, _, _ in table) <= changed_p[-1] + 1e-9, 'a point beyond the reference has an alpha-s'
    assert max(a for _, _, a in table) < file_a[-1], 'the largest alpha-s is still the file\'s last row'

    # The alpha-s plot's x axis: its largest tick label lies below the file's last alpha-s.
    words = pdf_plots.words(pdf)
    for page in words:
        title = pdf_plots.find_phrase(page, 'Alpha-S Plot')
        if not title:
            continue
        box = (0, title[1], 10000, 10000)
        ticks = pdf_plots.x_ticks(page, box)
        assert ticks, 'no x tick labels under the alpha-s plot'
        largest = max(value for value, _, _ in ticks)
        # The axis reaches the largest alpha-s shown, a tick step or less beyond its last label, and stops
        # short of the file's last alpha-s (4.751), which the unchanged reference's axis would reach.
        assert largest <= max(a for _, _, a in table) < largest + 1 < file_a[-1], (
            'x ticks %r of the alpha-s plot, largest alpha-s %g' % ([t[0] for t in ticks], max(a for _, _, a in table)))
        break
    else:
        raise journey.JourneyError('no alpha-s plot in the PDF')
    j.shot('report')


journey.main(run)
