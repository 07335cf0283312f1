#!/usr/bin/python3
"""A sample written from the file layouts opens in the program by its path; information line 1 is edited and
saved; read back, line 1 and the description attribute hold the new text and every other record is
byte-identical to what was written, the isotherm report's options (table only) among them."""
import journey
import sample_file
import sample_records

NEW_TEXT = 'Edited by a journey'


def run(j):
    path = j.files / 'LINE.SMP'
    points, adsorption = sample_file.demo_points(50)
    sample_file.write_sample(str(path), points, adsorption, line1='Journey line one',
                             isotherm_parts=(1, 0, 0, 0, 0, 0))
    before = sample_file.read_sample(str(path))
    j.start(str(path))
    frame = j.show_edit_view(j.main)  # the sample opens on its isotherm report's window
    label = frame.control('Sample:')
    edit = next(c for c in j.refresh(frame).controls
                if c['class'] == 'Edit' and abs(c['rect'][1] - label['rect'][1]) < 12)
    assert edit['text'] == 'Journey line one', edit
    j.shot('opened')
    j.fill(frame, NEW_TEXT, id=edit['id'])
    j.wait_for(lambda: j.refresh(frame).control(id=edit['id'])['text'] == NEW_TEXT, 'the typed line 1')
    j.wait_for(lambda: j.refresh(frame).control(id=1422)['enabled'], 'the Save button')
    j.shot('edited')
    j.click(frame, id=1422)
    j.wait_for(lambda: not j.refresh(frame).control(id=1422)['enabled'], 'the save to end')
    j.menu('File', 'Exit')
    assert j.wait_exit() == 0

    after = sample_file.read_sample(str(path))
    assert after['info']['lines'][0] == NEW_TEXT, after['info']['lines']
    assert after['attributes'][4] == NEW_TEXT, after['attributes']
    changed = sorted(name for name in before['raw'] if before['raw'][name] != after['raw'].get(name))
    assert changed == ['attributes', 'info'], 'records that changed: %s' % changed
    # The program adds the records of its report types, which the written sample leaves to their defaults.
    added = sorted(set(after['raw']) - set(before['raw']))
    assert all(sample_records.is_report_type_record(name) for name in added), added
    assert after['isotherm_options']['parts']['table'] == 1 and after['isotherm_options']['parts']['linear'] == 0
    info_before, info_after = dict(before['info']), dict(after['info'])
    info_before['lines'] = info_after['lines'] = None
    assert info_before == info_after, (info_before, info_after)


journey.main(run)
