#!/usr/bin/python3
"""The program starts on its own display, shows its main frame with its menus, a dialog that Escape closes, and
File > Exit ends it."""
import journey


def run(j):
    j.start()
    j.shot('main-frame')
    items = j.menu_items('File')
    labels = [journey.label(i['text']) for i in items if not i['separator']]
    assert any(text.startswith('Exit') for text in labels), labels
    j.menu('File')
    j.shot('file-menu')
    j.key('Escape')
    # A dialog opens over the frame and Escape closes it.
    j.menu('File', 'Open...')
    dialog = j.wait_for(lambda: next((w for w in j.windows() if w.hwnd != j.main.hwnd and w.cls != '#32768'), None),
                        'the Open dialog')
    j.shot('open-dialog')
    j.key('Escape', window=dialog)
    j.wait_gone(dialog)
    j.menu('File', next(t for t in labels if t.startswith('Exit')))
    status = j.wait_exit()
    assert status == 0, 'exit status %s' % status


journey.main(run)
