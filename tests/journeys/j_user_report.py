#!/usr/bin/python3
"""File > Reports from Sample Files (Preview) on a sample of 50 points: in its report options BET and the user
report are ticked; on the user report's page two scripts are added through the file selector and chosen for
parts 1 and 2. OK runs the report: part 1's graph is a report page titled "Part 1 : ..." with its summary, part 2's
traceback shows in the error window and in the report's error part; the PDF of the report shows numpy's values of
the sample's points and the script's BET area equal to the BET page's."""
import re
import subprocess

import numpy

import journey
import sample_file
from report_choice import choose_samples, select_type, select_type_below

PO_MMHG = 760.0
FIRST = '''import hvl
import numpy as np
p, q, n, ambient, analysis, mass, description = hvl.isotherm()
hvl.graph('Isotherm points', 'Relative pressure', 'Quantity').add('points', p, q)
slope, intercept = np.polyfit(p, q, 1)
hvl.summary('Numbers').add('Fit', ['Points', 'Mean quantity', 'Slope', 'BET area'],
                           [n, float(np.mean(q)), float(slope), hvl.report('bet', 'surface area')])
'''
SECOND = '''import hvl
raise ValueError('part two fails on purpose')
'''


def points():
    out = []
    for i in range(50):
        x = 0.01 + 0.0195 * i
        out.append((PO_MMHG * x, 50.0 * 100.0 * x / ((1 - x) * (1 + 99.0 * x))))
    return out


def pick(j, window, combo_id, downs):
    """Chooses the combo's entry that many steps below its first."""
    j.click(window, id=combo_id)
    j.wait_for(lambda: [w for w in j.windows() if w.cls == 'ComboLBox'], 'the script list of %d' % combo_id)
    j.key('Home', *(['Down'] * downs), 'Return', window=window)
    j.wait_idle()


def run(j):
    sample = j.files / 'S1.SMP'
    sample_file.write_sample(sample, points(), line1='User report sample', po=PO_MMHG)
    for name, text in (('first.py', FIRST), ('second.py', SECOND)):
        (j.files / name).write_text(text)
    j.start()
    dialog = choose_samples(j, j.files, ['S1.SMP'])
    j.click(dialog, 'OK')
    options = j.wait_window('Report Options')
    select_type(j, options, 'BET', tick=True)
    # The user report's row lies below the visible ones: selected and ticked with the space bar.
    select_type_below(j, options, 'BJH Adsorption', 'User Defined', 'space')
    j.shot('types-ticked')
    j.click(options, id=1220)
    j.wait_for(lambda: j.refresh(options).control(id=2565), 'the user report page')
    for name in ('first.py', 'second.py'):
        j.click(options, id=2591)
        chooser = j.choose_file(j.files / name)
        j.wait_gone(chooser)
    j.shot('scripts-added')
    pick(j, options, 2565, 1)
    pick(j, options, 2566, 2)
    j.shot('parts-chosen')
    j.click(options, 'OK')
    j.wait_gone(options)
    # Part 2's traceback in the error window, over the report window of part 1's results.
    def error_window():
        return next((w for w in j.windows() for c in w.controls
                     if 'part two fails on purpose' in (c.get('text') or '')), None)
    errors = j.wait_for(error_window, 'the error window of part 2', timeout=120)
    text = next(c['text'] for c in errors.controls if 'part two fails on purpose' in (c.get('text') or ''))
    assert 'Traceback' in text and 'User Report, line 2' in text, text
    j.shot('error-window')
    j.click(errors, 'OK')
    j.wait_gone(errors)
    title = re.compile(r'^Report: .*S1\.SMP$')
    j.wait_for(lambda: j.refresh(j.main).control(title), 'the report window of S1.SMP', timeout=60)
    j.shot('report-window')

    pdf = j.files / 'S1-user.PDF'
    j.click(j.main, 'PDF', id=100)
    chooser = j.choose_file(pdf)
    j.wait_gone(chooser)
    j.wait_file(pdf)
    text = subprocess.run(['pdftotext', '-layout', str(pdf), '-'], capture_output=True, text=True, check=True).stdout
    text = text.replace('\ufb00', 'ff').replace('\ufb01', 'fi')
    (j.out / 'user-report.txt').write_text(text)
    # Part 1's graph page, its summary's values below, and part 2's error in the report's error part.
    for name in ('Part 1 : Isotherm points', 'Fit', 'BET Surface Area Plot', 'ValueError: part two fails on purpose'):
        assert name in text, '%r missing from the PDF:\n%s' % (name, text[:3000])
    q = numpy.array([q for _, q in points()])
    x = numpy.array([p / PO_MMHG for p, _ in points()])
    expected = {'Points': 50, 'Mean quantity': float(numpy.mean(q)), 'Slope': float(numpy.polyfit(x, q, 1)[0])}
    for label, value in expected.items():
        found = re.search(re.escape(label) + r'\s+(-?[0-9.]+(?:[eE][-+]?[0-9]+)?)', text)
        assert found, '%r missing from the PDF:\n%s' % (label, text[:3000])
        assert abs(float(found.group(1)) - value) <= 1e-3 * abs(value), '%s %s, numpy %r' % (label, found.group(1),
                                                                                              value)
    bet = re.search(r'BET Surface Area:\s+([0-9.]+)', text)
    area = re.search(r'BET area\s+([0-9.]+)', text)
    assert bet and area and abs(float(bet.group(1)) - float(area.group(1))) <= 1e-3 * float(bet.group(1)), (
        'the script\'s BET area %s against the BET page %s' % (area and area.group(1), bet and bet.group(1)))

    print('user report: numpy %r, BET area %s' % (expected, bet.group(1)))
    j.finish()


journey.main(run)
