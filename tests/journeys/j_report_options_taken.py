#!/usr/bin/python3
"""A report options file made with File > Open (a new name) gets the BET report ticked; its options page, opened
with "Options...", shows every button of its window inside the window, its own "Close" closes it. The file is
saved. A sample's edit view takes a damaged options file (a few bytes a user brings) through the reports list's
"Browse...": the message names that file and its own fault. It then takes the saved file: its view list offers
the BET view at once, without the sample being reopened, and that view shows the BET interactive window."""
import journey
import sample_file
import sample_records
from isotherm_points import adsorption_points
from report_choice import new_options_file, select_type

PO_MMHG = 760.0


def points():
    """The measured MCM-41 adsorption isotherm as (mmHg, cm3 STP/g)."""
    return [(p * PO_MMHG, q) for p, q in adsorption_points()]


def inside(rect, frame):
    return frame[0] <= rect[0] and frame[1] <= rect[1] and rect[2] <= frame[2] and rect[3] <= frame[3]


def make_options(j, rpo):
    """The new report options file with BET ticked; its options page checked and closed; the file saved."""
    new_options_file(j, rpo)
    options = j.main
    select_type(j, options, 'BET', tick=True)
    j.click(options, id=1220)
    j.wait_for(lambda: j.refresh(options).control('Select'), 'the BET options page')
    j.wait_idle()
    j.shot('bet-page')
    controls = j.refresh(options).controls
    frame_of = {c['hwnd']: c for c in controls}
    select = j.refresh(options).control('Select')
    # The page's frame: the document frame that holds its bar.
    frame = frame_of[frame_of[select['parent']]['parent']]
    client_top = min(c['rect'][1] for c in controls if c['parent'] == frame['hwnd'])
    client = [frame['rect'][0], client_top, frame['rect'][2], frame['rect'][3]]

    def under(c):
        while c and c['hwnd'] != frame['hwnd']:
            c = frame_of.get(c['parent'])
        return c is not None

    buttons = [c for c in controls if c['class'] == 'Button' and under(c)]
    assert len(buttons) > 2, 'the page shows the buttons %r' % buttons
    outside = [(c['text'], c['rect']) for c in buttons if not inside(c['rect'], client)]
    assert not outside, 'buttons outside the page window %r: %r' % (client, outside)
    close = next(c for c in buttons if c['text'] == '&Close')
    j.click_at((close['rect'][0] + close['rect'][2]) // 2, (close['rect'][1] + close['rect'][3]) // 2)
    j.wait_for(lambda: not j.refresh(options).control('Select'), 'the BET options page to close')
    j.click(options, '&Save')
    j.wait_for(lambda: rpo.exists() or None, 'the saved report options')
    j.wait_file(rpo)
    j.click(options, '&Close')
    j.wait_for(lambda: not j.refresh(j.main).control(id=1221), 'the report-options window to close')


def browse(j, window, path):
    """The last entry of the reports list, "Browse...", and the file chosen in its selector."""
    j.click(window, id=10009)
    dropped = j.wait_for(lambda: next((w for w in j.windows() if w.cls == 'ComboLBox'), None), 'the reports list')
    j.click_at(dropped.rect[0] + 20, dropped.rect[3] - 8)
    chooser = j.choose_file(path)
    j.wait_gone(chooser)


def drop_view_list(j, window):
    """The sample window's view list (1427) dropped: its list window."""
    j.click(window, id=1427)
    return j.wait_for(lambda: next((w for w in j.windows() if w.cls == 'ComboLBox'), None), 'the view list')


def run(j):
    rpo = j.data / 'BET.RPO'
    j.start()
    make_options(j, rpo)
    cut = j.files / 'CUT.RPO'
    cut.write_bytes(b'SUBS\x01\x00')
    sample = j.files / 'S1.SMP'
    # A sample that selects no report: its view list holds "Edit View" alone.
    none_selected = sample_records.report_options_record(selected=())
    sample.write_bytes(sample_file.sample_bytes(points(), line1='Options taken', po=PO_MMHG,
                                                change=lambda subsets: [(t, none_selected if t == 304 else p)
                                                                        for t, p in subsets]))
    j.open_document(sample)
    window = j.show_edit_view(j.wait_window(has='Report'))

    before = drop_view_list(j, window)
    views_before = before.rect[3] - before.rect[1]
    j.key('Escape', window=window)
    j.wait_for(lambda: not [w for w in j.windows() if w.cls == 'ComboLBox'], 'the view list to close')

    browse(j, window, cut)
    box = j.wait_for(lambda: next((w for w in j.windows() if any(str(cut) in (c.get('text') or '')
                                                                  for c in w.controls)), None),
                     'the message about the damaged file')
    text = next(c['text'] for c in box.controls if str(cut) in (c.get('text') or ''))
    j.shot('damaged-file')
    assert 'S1.SMP' not in text and 'header' in text.lower(), 'the message reads %r' % text
    j.click(box, 'OK')
    j.wait_gone(box)

    browse(j, window, rpo)
    j.wait_for(lambda: j.refresh(window).control(id=10009)['text'] == 'Report Options', 'the options taken')
    # The view list, dropped without the sample being reopened, holds one entry more: the BET view, its last.
    after = drop_view_list(j, window)
    assert after.rect[3] - after.rect[1] > views_before, 'the view list is %d pixels high as before the take' % (
        after.rect[3] - after.rect[1])
    j.click_at(after.rect[0] + 20, after.rect[3] - 8)
    j.wait_for(lambda: 'BET' in j.refresh(window).control(id=1427)['text'], 'the BET view chosen')
    j.wait_for(lambda: j.refresh(window).control(cls='CReportPageWin'), 'the BET interactive window')
    j.wait_idle()
    j.shot('bet-view')
    j.finish()


journey.main(run)
