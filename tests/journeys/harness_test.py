#!/usr/bin/python3
"""The harness itself: it counts the keys and presses as the program does (a wrong count would make every wait
on the program's picture hang or act early), and it fails a journey in which the program made a window for the
user and never showed it (the program plants one with ALDRANE_WINDOW_DUMP_HIDDEN_DIALOG). No journey or shared
helper sleeps: each waits on a state through the harness.

Run: /usr/bin/python3 tests/journeys/harness_test.py <program> <output folder>"""
import re
import sys

import journey


def check_input_counts():
    cases = [
        (('key', '--delay', '30', 'ctrl+a', 'BackSpace'), (2, 0)),
        (('key', 'ctrl+shift', 'alt+F4', 'Up', 'Up'), (3, 0)),
        (('keydown', 'ctrl'), (0, 0)),
        (('key', '--repeat', '3', 'Down'), (3, 0)),
        (('type', '--delay', '15', 'Ab(1).x'), (7, 0)),
        (('click', '--repeat', '2', '1'), (0, 2)),
        (('click', '3'), (0, 1)),
        (('click', '2'), (0, 0)),  # the middle button is not the program's
        (('mousedown', '1'), (0, 1)),
        (('mouseup', '1'), (0, 0)),
        (('mousemove', '--sync', '10', '20'), (0, 0)),
    ]
    for args, expected in cases:
        assert journey.input_of(args) == expected, '%r counted %r, not %r' % (args, journey.input_of(args), expected)


def check_no_sleeps():
    """A bare sleep in a journey or a helper is a wait on the clock alone."""
    files = sorted(journey.HERE.glob('j_*.py')) + sorted((journey.HERE / 'lib').glob('*.py'))
    found = ['%s:%d' % (path.name, number) for path in files
             for number, line in enumerate(path.read_text().splitlines(), 1)
             if re.search(r'\bsleep\s*\(', line.split('#')[0])]
    assert files and not found, 'sleeps in place of waits on a state: %s' % ', '.join(found)


def counts_agree(program, out):
    """The program's count of what a user did agrees with the harness's: a menu, keys with capitals and
    signs typed into a chooser, Escape; and a window that shows passes the last check."""
    j = journey.Journey('harness_counts', program, out)
    try:
        j.start()
        j.menu('File', 'Open...')
        dialog = j.wait_window(has='File name:')
        name_label = j.refresh(dialog).control('File name:')
        edit = next(c for c in j.refresh(dialog).controls
                    if c['class'] == 'Edit' and abs(c['rect'][1] - name_label['rect'][1]) < 12)
        j.fill(dialog, 'Ab(1) %.x', id=edit['id'])
        j.key('Escape', window=dialog)
        j.wait_gone(dialog)
        j.wait_idle()
        taken = j.picture()['input']
        assert [taken['keys'], taken['presses']] == j.sent, 'the program took %r, the harness sent %r' % (taken, j.sent)
        j.finish()
    finally:
        j.close()


def hidden_dialog_fails(program, out):
    j = journey.Journey('harness_hidden', program, out)
    try:
        j.start(env={'ALDRANE_WINDOW_DUMP_HIDDEN_DIALOG': '1'})
        j.wait_for(lambda: (j.picture() or {}).get('unshown'), 'the planted dialog listed unshown')
        assert not j.find_window('Never shown'), 'the planted dialog is among the visible windows'
        try:
            j.finish()
        except journey.JourneyError as error:
            assert "'Never shown'" in str(error) and 'never showed it' in str(error), error
        else:
            raise AssertionError('a journey with a dialog that never shows passed')
    finally:
        j.close()


if __name__ == '__main__':
    if len(sys.argv) < 3:
        print('usage: %s <program> <output folder>' % sys.argv[0], file=sys.stderr)
        sys.exit(2)
    check_input_counts()
    check_no_sleeps()
    counts_agree(sys.argv[1], sys.argv[2])
    hidden_dialog_fails(sys.argv[1], sys.argv[2])
    print('harness: counts agree; a dialog that never shows fails the journey')
