#!/usr/bin/python3
"""File > Save As of an open sample under a new name: the window stays where it was, titled with the new file,
no message comes up; the new file decodes with the sample's records and the old file keeps every byte; a
change saved afterwards goes to the new file only."""
import journey
import sample_file
import sample_records


def sample_window(j):
    """The sample's frame inside the main window (the MDI child titled with its file), or None."""
    return next((c for c in j.refresh(j.main).controls if c['class'] == 'Window' and c['text'].endswith('.SMP')), None)


def run(j):
    old = j.files / 'FIRST.SMP'
    new = j.files / 'SECOND.SMP'
    points, adsorption = sample_file.demo_points(30)
    sample_file.write_sample(str(old), points, adsorption, line1='Saved under two names')
    written = old.read_bytes()
    j.start()
    j.open_document(old)
    frame = j.wait_for(lambda: sample_window(j), 'the sample window')
    j.show_edit_view(j.main)  # the sample opens on its isotherm report's window
    frame = sample_window(j)
    assert frame['text'].endswith('/FIRST.SMP'), frame['text']
    place = frame['rect'][:2]
    j.shot('opened')

    j.menu('File', 'Save As...')
    dialog = j.choose_file(new)
    j.wait_gone(dialog)
    frame = j.wait_for(lambda: (w := sample_window(j)) and w['text'].endswith('/SECOND.SMP') and w, 'the new title')
    j.shot('saved-as')
    others = [w for w in j.windows() if w.hwnd != j.main.hwnd]
    assert not others, 'a message came up: %s' % [(w.title, w.texts()) for w in others]
    assert frame['rect'][:2] == place, (frame['rect'], place)
    windows = [c for c in j.refresh(j.main).controls if c['class'] == 'Window' and c['text'].endswith('.SMP')]
    assert len(windows) == 1, [c['text'] for c in windows]

    assert old.read_bytes() == written, 'the old file changed'
    before = sample_file.read_sample(str(old))
    after = sample_file.read_sample(str(new))
    assert after['info']['lines'][0] == 'Saved under two names', after['info']['lines']
    # Every record of the sample is in the new file as it was; the program adds its own report records.
    changed = sorted(name for name in before['raw'] if before['raw'][name] != after['raw'].get(name))
    assert changed == ['attributes'], 'records that changed: %s' % changed
    assert after['attributes'][0] == 'K618' and after['attributes'][4] == before['attributes'][4], after['attributes']
    added = sorted(set(after['raw']) - set(before['raw']))
    assert all(sample_records.is_report_type_record(name) for name in added), added
    # The window now edits the new file: a change saved there leaves the old file alone.
    label = j.refresh(j.main).control('Sample:')
    edit = next(c for c in j.refresh(j.main).controls
                if c['class'] == 'Edit' and abs(c['rect'][1] - label['rect'][1]) < 12)
    j.fill(j.main, 'Only in the second', id=edit['id'])
    j.wait_for(lambda: j.refresh(j.main).control(id=1422)['enabled'], 'the Save button')
    j.menu('File', 'Save')
    j.wait_for(lambda: not j.refresh(j.main).control(id=1422)['enabled'], 'the save to end')
    assert sample_file.read_sample(str(new))['info']['lines'][0] == 'Only in the second'
    assert old.read_bytes() == written, 'saving the new file changed the old one'
    j.menu('File', 'Exit')
    assert j.wait_exit() == 0


journey.main(run)
