#!/usr/bin/python3
"""A sample written from the measured MCM-41 isotherm with the t-plot report selected opens in its window on the
t-plot interactive window: the t-plot and the range graph on the left, the t-plot's option fields (thickness
curve and its parameters, total surface area source, entered area, correction factor) in the top right quarter
clear of the graphs, the result table below them. Choosing the Halsey curve there reruns the report: the t-plot
is drawn anew (its pixels change); choosing the entered area enables its field. The sample saved and reported,
the report's PDF names the Halsey thickness curve."""
import re
import subprocess

import journey
from sample_window import graphs_beside_table, save_and_read, screen
import sample_file
from isotherm_points import adsorption_points
import sample_records

PO_MMHG = 760.0
TPLOT_REPORT = 105
HALSEY = 11140
ENTERED_AREA = 11259
AREA = 11250
FIELDS = [11140, 11141, 11142, 11143, 11144, 11145, 11010, 11257, 11258, 11259, AREA, 11242]


def select_tplot(subsets):
    return [(t, sample_records.report_options_record(selected=(TPLOT_REPORT,)) if t == 304 else p) for t, p in subsets]


def overlaps(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def run(j):
    points = adsorption_points()
    sample = j.files / 'MCM41.SMP'
    sample.write_bytes(sample_file.sample_bytes([(p * PO_MMHG, q) for p, q in points], line1='MCM-41 reference',
                                                po=PO_MMHG, change=select_tplot))
    j.start(str(sample))
    window = j.wait_window(has='Report')
    graphs, table = j.wait_for(lambda: graphs_beside_table(j, window, 2),
                               'the t-plot interactive window with its two graphs')
    view = j.refresh(window).control(id=1427)
    assert view and 't-Plot' in view['text'], 'the window shows the view %r' % (view and view['text'])
    j.shot('tplot-interactive')
    w = j.refresh(window)
    fields = {i: w.control(id=i) for i in FIELDS}
    missing = [i for i, c in fields.items() if not c]
    assert not missing, 'the t-plot window shows no controls %r' % missing
    tplot = min(graphs, key=lambda c: (c['rect'][1], c['rect'][0]))
    for i, c in fields.items():
        for g in graphs:
            assert not overlaps(c['rect'], g['rect']), 'control %d at %r lies over a graph at %r' % (i, c['rect'],
                                                                                                 g['rect'])
        assert c['rect'][0] >= tplot['rect'][2] and c['rect'][3] <= table['rect'][1] + 2, \
            'control %d at %r is not right of the t-plot %r and above the table %r' % (
                i, c['rect'], tplot['rect'], table['rect'])
    assert not fields[AREA]['enabled'], 'the entered area is enabled while the area comes from the BET report'

    box = tuple(tplot['rect'])
    before = screen(j).crop(box)
    j.click(window, id=HALSEY)
    j.wait_for(lambda: screen(j).crop(box).tobytes() != before.tobytes() or None,
               'the t-plot drawn anew for the Halsey curve')
    j.click(window, id=ENTERED_AREA)
    j.wait_for(lambda: j.refresh(window).control(id=AREA)['enabled'] or None, 'the entered area field')
    j.shot('halsey')

    saved = save_and_read(j, window, sample)
    assert TPLOT_REPORT in saved['report_options']['selected']
    j.click(window, 'Report')
    title = re.compile(r'^Report: .*MCM41\.SMP$')
    j.wait_for(lambda: j.refresh(j.main).control(title), 'the report window of MCM41.SMP')
    pdf = j.files / 'MCM41-tplot.PDF'
    j.click(j.main, 'PDF', id=100)
    chooser = j.choose_file(pdf)
    j.wait_gone(chooser)
    j.wait_file(pdf)
    text = subprocess.run(['pdftotext', '-layout', str(pdf), '-'], capture_output=True, text=True, check=True).stdout
    (j.out / 'tplot.txt').write_text(text)
    assert 'Halsey' in text, 'the report does not name the Halsey curve:\n%s' % text[:3000]
    assert 'Harkins and Jura' not in text, 'the report still names Harkins and Jura:\n%s' % text[:3000]


journey.main(run)
