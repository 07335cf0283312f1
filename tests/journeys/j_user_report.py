#!/usr/bin/python3
"""A measured table of 50 points (the NaY isotherm's first 50 adsorption points) through File > Import Data
Files... (the sample it makes holds the user report of the default report list, at its defaults), then
File > Reports from Sample Files (Preview) on that sample: in its report options BET and
the user report are ticked; on the user report's page two scripts are added through the file selector and
chosen for parts 1 and 2. OK runs the report: part 1's graph is a report page titled "Part 1 : ..." with its
summary, part 2's traceback shows in the error window and in the report's error part; the PDF of the report
shows numpy's values of the table's points and the script's BET area equal to the BET page's. Saved: a new report
options file made with File > Open gets the user report ticked and the same two scripts on its page; saved,
its user report record (339) read by the layout's reader holds the library (ids, names, CR LF texts, flags)
and the parts' choices."""
import re
import subprocess

import numpy

import journey
import import_table
import sample_file
import sample_records
from isotherm_points import NAY, STP_CM3_PER_MMOL, branch_points
from report_choice import choose_samples, new_options_file, select_type, select_type_below
from subset_file import Reader, read_container

USER_REPORT_SUBSET = 339
ADD_SCRIPT = 2591
FIRST_COMBO = 2565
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
    """(p/Po, cm3 STP/g) of the table: the first 50 adsorption points of the measured NaY isotherm."""
    return branch_points(NAY, 'adsorption')[:50]


def point_table():
    lines = ['Relative Pressure\tQuantity Adsorbed (mmol/g)']
    lines += ['%r\t%r' % (x, q / STP_CM3_PER_MMOL) for x, q in points()]
    return '\r\n'.join(lines) + '\r\n'


def pick(j, window, combo_id, downs):
    """Chooses the combo's entry that many steps below its first."""
    j.click(window, id=combo_id)
    j.wait_for(lambda: [w for w in j.windows() if w.cls == 'ComboLBox'], 'the script list of %d' % combo_id)
    j.key('Home', *(['Down'] * downs), 'Return', window=window)
    j.wait_idle()


def add_scripts(j, window, step):
    """On the user report's page: both scripts added through the file selector, part 1 given the first and
    part 2 the second."""
    j.wait_for(lambda: j.refresh(window).control(id=FIRST_COMBO), 'the user report page')
    for name in ('first.py', 'second.py'):
        j.click(window, id=ADD_SCRIPT)
        chooser = j.choose_file(j.files / name)
        j.wait_gone(chooser)
    j.shot(step + '-scripts-added')
    pick(j, window, FIRST_COMBO, 1)
    pick(j, window, FIRST_COMBO + 1, 2)
    j.shot(step + '-parts-chosen')


def check_library(record):
    """The saved user report: parts 1 and 2 chosen with scripts 1 and 2, the others without; the library holds
    the two files under their names, their texts with CR LF line ends, flag 1, the next id 3."""
    library = record['library']
    assert library['next_id'] == 3, library
    expected = [(1, 'first', FIRST), (2, 'second', SECOND)]
    found = [(s['id'], s['name'], s['text']) for s in library['scripts']]
    assert found == [(i, n, t.replace('\n', '\r\n')) for i, n, t in expected], found
    assert all(s['flag'] == 1 for s in library['scripts']), library['scripts']
    chosen = [(p['selected'] != 0, p['script']) for p in record['parts']]
    assert chosen == [(True, 1), (True, 2), (False, 0), (False, 0), (False, 0)], chosen


def save_options_file(j):
    """A new report options file made with File > Open (a new name): the user report ticked, on its page the
    scripts added and chosen, then saved and read back."""
    path = j.files / 'USER.RPO'
    new_options_file(j, path)
    select_type_below(j, j.main, 'BJH Adsorption', 'User Defined', 'space')
    j.wait_for(lambda: any(item['text'].startswith('User Defined') and item['rect']
                           for item in j.refresh(j.main).control(id=1221)['items']), 'the user report row in view')
    j.click(j.main, id=1220)
    add_scripts(j, j.main, 'options-file')
    # The options file's window in front of its page, then its Save button.
    document = next(c for c in j.refresh(j.main).controls if c['class'] == 'Window' and
                    c['text'].endswith(path.name))
    j.click_at(document['rect'][0] + 120, document['rect'][1] + 10)
    j.wait_idle('the options file\'s window in front')
    j.click(j.main, '&Save')
    j.wait_for(lambda: path.exists() or None, 'the saved options file')
    j.wait_file(path)
    payloads = read_container(path.read_bytes())['payloads']
    assert USER_REPORT_SUBSET in payloads, 'no user report record among %r' % sorted(payloads)
    reader = Reader(payloads[USER_REPORT_SUBSET], 'user report record')
    saved = sample_records.decode_user_report(reader)
    reader.end()
    check_library(saved)
    j.shot('options-file-saved')


def run(j):
    table = j.files / 'NaY50.TXT'
    table.write_text(point_table())
    for name, text in (('first.py', FIRST), ('second.py', SECOND)):
        (j.files / name).write_text(text)
    j.start()
    sample = import_table.import_file(j, table)
    # The sample the import made carries the user report of the default report list, as its defaults left it.
    fresh = sample_file.read_sample(sample)['user_report']
    assert fresh['library'] == {'next_id': 1, 'scripts': []}, fresh['library']
    assert [(p['selected'], p['script'], p['title']) for p in fresh['parts']] == [(0, 0, 'User Report')] * 5, fresh
    assert all(p['range'] == {'start': 0.0, 'end': 1.0, 'relative': 1} for p in fresh['parts']), fresh['parts']
    dialog = choose_samples(j, j.files, [sample.name])
    j.click(dialog, 'OK')
    options = j.wait_window('Report Options')
    select_type(j, options, 'BET', tick=True)
    # The user report's row lies below the visible ones: selected and ticked with the space bar.
    select_type_below(j, options, 'BJH Adsorption', 'User Defined', 'space')
    j.shot('types-ticked')
    j.click(options, id=1220)
    add_scripts(j, options, 'report')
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
    title = re.compile(r'^Report: .*%s$' % re.escape(sample.name))
    j.wait_for(lambda: j.refresh(j.main).control(title), 'the report window of %s' % sample.name, timeout=60)
    j.shot('report-window')

    pdf = j.files / 'NaY50-user.PDF'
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
    x = numpy.array([x for x, _ in points()])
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
    j.menu('File', 'Close All Report Windows')
    save_options_file(j)
    j.finish()


journey.main(run)
