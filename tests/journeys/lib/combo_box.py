"""A window's drop-down combo box driven with the keyboard, as a user picks an entry."""


def dropped(j):
    """The open drop-down lists."""
    return [w for w in j.windows() if w.cls == 'ComboLBox']


def choose_entry(j, window, cid, text):
    """Drops the combo's list and steps down it with the keyboard until the entry is highlighted, then Return;
    waits until the combo shows the entry."""
    j.click(window, id=cid)
    j.wait_for(lambda: dropped(j), 'the list of %d' % cid)
    for _ in range(12):
        if j.refresh(window).control(id=cid)['text'] == text:
            break
        shown = j.refresh(window).control(id=cid)['text']
        j.key('Down', window=window)
        j.wait_for(lambda: j.refresh(window).control(id=cid)['text'] != shown, 'the next entry of %d' % cid)
    j.key('Return', window=window)
    j.wait_for(lambda: not dropped(j), 'the list of %d closed' % cid)
    j.wait_for(lambda: j.refresh(window).control(id=cid)['text'] == text, 'the entry %r' % text)
