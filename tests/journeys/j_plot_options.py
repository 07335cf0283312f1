#!/usr/bin/python3
"""File > Reports from Sample Files with the MCM-41 sample whose isotherm report prints the table and the linear
plot: in its Report Options the isotherm options page's linear plot button opens that plot's options beside the
page (the log plot's button stays greyed: that plot is off). The x axis's automatic scale is cleared, which
enables its range, and 0.2 to 0.6 entered; confirmed with OK, the report window's PDF export draws the linear
plot over that range: the relative-pressure tick labels under the plot (pdftotext -bbox) run from 0.2 to 0.6."""
import re
import subprocess

import journey
import sample_file
from isotherm_points import adsorption_points
from report_choice import choose_samples, select_type
from report_text import wait_report_window

PO_MMHG = 760.0
LINEAR_PLOT_BUTTON = 11300
LOG_PLOT_BUTTON = 11301
AUTO_X = 11343
X_FROM = 11347
X_TO = 11351


def x_tick_labels(pdf):
    """The numbers of the lowest row of numbers on the PDF's pages that lie in a plot (at least four numbers
    on one line, none in a table row of text): the x tick labels of each plot, page by page."""
    html = subprocess.run(['pdftotext', '-bbox', str(pdf), '-'], capture_output=True, text=True, check=True).stdout
    pages = []
    for page in re.findall(r'<page .*?</page>', html, re.S):
        rows = {}
        for y, word in re.findall(r'<word xMin="[-0-9.]+" yMin="([-0-9.]+)" [^>]*>([^<]*)</word>', page):
            rows.setdefault(round(float(y)), []).append(word)
        pages.append(rows)
    return pages


def run(j):
    points = adsorption_points()
    sample = j.files / 'MCM41.SMP'
    sample_file.write_sample(str(sample), [(p * PO_MMHG, q) for p, q in points], po=PO_MMHG,
                             line1='MCM-41 reference', isotherm_parts=(1, 1, 0, 0, 0, 0))
    j.start()
    dialog = choose_samples(j, j.files, ['MCM41.SMP'])
    j.click(dialog, 'OK')
    options = j.wait_window('Report Options')
    select_type(j, options, 'Isotherm')
    j.click(options, id=1220)
    j.wait_for(lambda: j.refresh(options).control(id=LINEAR_PLOT_BUTTON), 'the isotherm options page')
    page = j.refresh(options)
    assert page.control(id=LINEAR_PLOT_BUTTON)['enabled'], 'the linear plot button is greyed with the plot on'
    assert not page.control(id=LOG_PLOT_BUTTON)['enabled'], 'the log plot button is enabled with the plot off'
    j.click(options, id=LINEAR_PLOT_BUTTON)
    j.wait_for(lambda: j.refresh(options).control(id=AUTO_X), 'the linear plot options')
    j.shot('plot-options')
    assert not j.refresh(options).control(id=X_FROM)['enabled'], 'the x range is enabled while it scales itself'
    j.click(options, id=AUTO_X)
    j.wait_for(lambda: j.refresh(options).control(id=X_FROM)['enabled'], 'the x range fields')
    j.fill(options, '0.2', id=X_FROM)
    j.fill(options, '0.6', id=X_TO)
    j.key('Tab', window=options)  # commits the upper bound
    j.shot('x-range')
    j.click(options, 'OK')
    j.wait_gone(options)
    wait_report_window(j, 'MCM41.SMP')
    j.shot('report-window')
    pdf = j.files / 'MCM41.PDF'
    j.click(j.main, 'PDF', id=100)
    chooser = j.choose_file(pdf)
    j.wait_gone(chooser)
    j.wait_file(pdf)
    text = subprocess.run(['pdftotext', '-layout', str(pdf), '-'], capture_output=True, text=True, check=True).stdout
    (j.out / 'report.txt').write_text(text)
    ticks = plot_ticks(pdf)
    assert ticks, 'no tick labels of a plot in the PDF:\n%s' % text[:3000]
    assert abs(min(ticks) - 0.2) < 1e-9 and abs(max(ticks) - 0.6) < 1e-9, \
        'the linear plot x axis is labelled %r, not 0.2 to 0.6' % ticks


def plot_ticks(pdf):
    """The x tick labels of the linear plot: on the page that holds its title, the row of at least four
    numbers nearest below the plot."""
    for rows in x_tick_labels(pdf):
        if not any('Linear' in w for words in rows.values() for w in words):
            continue
        numeric = {y: words for y, words in rows.items()
                   if len(words) >= 4 and all(re.fullmatch(r'-?[0-9]+(\.[0-9]+)?', w) for w in words)}
        if numeric:
            return [float(w) for w in numeric[max(numeric)]]
    return []


journey.main(run)
