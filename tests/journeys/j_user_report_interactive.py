#!/usr/bin/python3
"""A report options file made with File > Open (a new name) gets the user report ticked and, on its page, a
script added through the file selector for part 1; saved. A sample file of another installation (50 points) takes
those options in its edit view and is saved; opened again, its window shows the part's interactive window, the view
"Part 1 : User Defined": the script's graph, its summary, the message of the missing second graph and the
isotherm range graph. The upper marker of the range is dragged down with the mouse: the script runs again over the
new range, the saved sample holds it in part 1's record (read back by a reader of the record's layout, with the
script library), and the report's PDF shows the count, lowest and highest p/Po of the points in that range."""
import re
import subprocess

import journey
import sample_file
from report_choice import new_options_file, select_type_below
from sample_window import drag, marker_columns, save_and_read, screen

PO_MMHG = 760.0
SCRIPT = '''import hvl
p, q, n, ambient, analysis, mass, description = hvl.isotherm()
hvl.graph('Chosen points', 'Relative pressure', 'Quantity').add('points', p, q)
hvl.summary('Range').add('Points', ['Count', 'Lowest', 'Highest'], [n, float(min(p)), float(max(p))])
'''


def points():
    out = []
    for i in range(50):
        x = 0.01 + 0.0195 * i
        out.append((PO_MMHG * x, 50.0 * 100.0 * x / ((1 - x) * (1 + 99.0 * x))))
    return out


def make_options(j, rpo):
    """The new report options file with the user report ticked and the script chosen for part 1, saved."""
    (j.files / 'range.py').write_text(SCRIPT)
    new_options_file(j, rpo)
    options = j.main
    select_type_below(j, options, 'BJH Adsorption', 'User Defined', 'space')
    j.click(options, id=1220)
    j.wait_for(lambda: j.refresh(options).control(id=2565), 'the user report page')
    j.click(options, id=2591)
    chooser = j.choose_file(j.files / 'range.py')
    j.wait_gone(chooser)
    # Part 1's script combo: its entry below "(None)".
    j.click(options, id=2565)
    j.wait_for(lambda: [w for w in j.windows() if w.cls == 'ComboLBox'], 'the script list')
    j.key('Home', 'Down', 'Return', window=options)
    j.wait_for(lambda: j.refresh(options).control(id=2565)['text'] == 'range', 'the script chosen for part 1')
    j.shot('part-chosen')
    # The report-options window brought over the user report's page, then saved and closed.
    frame = next(c for c in j.refresh(options).controls if c['text'] == str(rpo))
    j.click_at(frame['rect'][0] + 200, frame['rect'][1] + 12)
    j.click(options, '&Save')
    j.wait_for(lambda: rpo.exists() or None, 'the saved report options')
    j.wait_file(rpo)
    j.click(options, '&Close')
    j.wait_for(lambda: not j.refresh(j.main).control(id=1221), 'the report-options window to close')


def run(j):
    rpo = j.data / 'UDR.RPO'
    j.start()
    make_options(j, rpo)
    sample = j.files / 'S1.SMP'
    sample_file.write_sample(sample, points(), line1='User report sample', po=PO_MMHG)
    j.open_document(sample)
    window = j.show_edit_view(j.wait_window(has='Report'))
    # The last entry of the reports list, "Browse...", and the file chosen in its selector.
    j.click(window, id=10009)
    dropped = j.wait_for(lambda: next((w for w in j.windows() if w.cls == 'ComboLBox'), None), 'the reports list')
    j.click_at(dropped.rect[0] + 20, dropped.rect[3] - 8)
    chooser = j.choose_file(rpo)
    j.wait_gone(chooser)
    j.wait_for(lambda: j.refresh(window).control(id=10009)['text'] == 'Report Options', 'the options taken')
    saved = save_and_read(j, window, sample)
    assert saved['report_options']['selected'] == [124], saved['report_options']['selected']
    j.click(window, '&Close')
    j.wait_for(lambda: not j.refresh(j.main).control(str(sample)), 'the sample window to close')

    j.open_document(sample)
    window = j.wait_for(lambda: (w := j.refresh(j.main)).control(id=1427) and
                        w.control(id=1427)['text'] == 'Part 1 : User Defined' and w, 'the user report view')
    editor = j.wait_for(lambda: j.refresh(window).control(id=1352, cls='#32770'), 'the interactive window')
    items = [c for c in j.refresh(window).controls if c['class'] == 'CReportItemWindow' and
             c['parent'] == editor['hwnd']]
    assert len(items) == 2, 'the first graph and the range graph stand on the window: %r' % items
    j.wait_idle()
    j.shot('interactive-window')
    # The range graph is the lower right one; its markers stand at 0 and 1.
    range_graph = max(items, key=lambda c: (c['rect'][1], c['rect'][0]))
    before = marker_columns(screen(j), range_graph['rect'])
    assert len(before) == 2, 'the range graph shows markers at %r' % before
    _, top, _, bottom = range_graph['rect']
    drag(j, before[1], before[0] + (before[1] - before[0]) // 2, (top + bottom) // 2)

    def moved():
        after = marker_columns(screen(j), range_graph['rect'])
        return after if len(after) == 2 and after[1] < before[1] - 20 else None

    after = j.wait_for(moved, 'the upper marker of the range graph to move')
    j.shot('range-dragged')
    saved = save_and_read(j, window, sample)
    record = saved['user_report']
    first = record['parts'][0]
    scripts = {s['id']: s for s in record['library']['scripts']}
    assert first['selected'] == 1 and first['script'] in scripts, record
    assert scripts[first['script']]['name'] == 'range' and 'Chosen points' in scripts[first['script']]['text']
    low, high = sorted((first['range']['start'], first['range']['end']))
    assert first['range']['relative'] == 1 and low == 0.0 and 0.3 < high < 0.8, 'part 1 keeps %r' % first['range']
    assert all(p['range'] == {'start': 0.0, 'end': 1.0, 'relative': 1} for p in record['parts'][1:]), \
        'the other parts keep theirs: %r' % record['parts'][1:]

    j.click(window, '&Report')
    title = re.compile(r'^Report: .*S1\.SMP$')
    j.wait_for(lambda: j.refresh(j.main).control(title), 'the report window of S1.SMP', timeout=60)
    pdf = j.files / 'S1-user.PDF'
    j.click(j.main, 'PDF', id=100)
    chooser = j.choose_file(pdf)
    j.wait_gone(chooser)
    j.wait_file(pdf)
    text = subprocess.run(['pdftotext', '-layout', str(pdf), '-'], capture_output=True, text=True, check=True).stdout
    (j.out / 'user-report.txt').write_text(text)
    kept = [p / PO_MMHG for p, _ in points() if low <= p / PO_MMHG <= high]
    for label, value in (('Count', len(kept)), ('Lowest', min(kept)), ('Highest', max(kept))):
        found = re.search(label + r'\s+([0-9.]+)', text)
        assert found and abs(float(found.group(1)) - value) <= 1e-6, '%s %r, the points give %r:\n%s' % (
            label, found and found.group(1), value, text[:2000])
    print('part 1 range %.4f-%.4f: %d points; markers %r -> %r' % (low, high, len(kept), before, after))
    j.finish()


journey.main(run)
