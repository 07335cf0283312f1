#!/usr/bin/python3
"""File > Open a sample, type a new information line 1, File > Save: read back, line 1 holds the typed text, the
window's Save button greys again, and every other record of the file is byte-identical."""
import journey
import sample_file
import sample_records

TYPED = 'Typed into line one'


def run(j):
    path = j.files / 'INFO.SMP'
    points, adsorption = sample_file.demo_points(25)
    sample_file.write_sample(str(path), points, adsorption, line1='Line as written')
    before = sample_file.read_sample(str(path))
    j.start()
    j.open_document(path)
    j.show_edit_view(j.main)  # the sample opens on its isotherm report's window
    label = j.wait_for(lambda: j.refresh(j.main).control('Sample:'), 'the sample window')
    edit = next(c for c in j.refresh(j.main).controls
                if c['class'] == 'Edit' and abs(c['rect'][1] - label['rect'][1]) < 12)
    assert edit['text'] == 'Line as written', edit
    j.fill(j.main, TYPED, id=edit['id'])
    j.wait_for(lambda: j.refresh(j.main).control(id=1422)['enabled'], 'the Save button')
    j.shot('typed')
    j.menu('File', 'Save')
    j.wait_for(lambda: not j.refresh(j.main).control(id=1422)['enabled'], 'the save to end')
    j.shot('saved')

    after = sample_file.read_sample(str(j.wait_file(path)))
    assert after['info']['lines'][0] == TYPED, after['info']['lines']
    assert after['info']['lines'][1:] == before['info']['lines'][1:], after['info']['lines']
    changed = sorted(name for name in before['raw'] if before['raw'][name] != after['raw'].get(name))
    assert changed == ['attributes', 'info'], 'records that changed: %s' % changed
    # Beside line 1, the information record is as written.
    info_before, info_after = dict(before['info']), dict(after['info'])
    info_before['lines'] = info_after['lines'] = None
    assert info_before == info_after, (info_before, info_after)
    # The program adds the records of its report types, which the written sample leaves to their defaults.
    added = sorted(set(after['raw']) - set(before['raw']))
    assert all(sample_records.is_report_type_record(name) for name in added), added
    j.menu('File', 'Exit')
    assert j.wait_exit() == 0


journey.main(run)
