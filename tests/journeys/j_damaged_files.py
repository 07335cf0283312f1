#!/usr/bin/python3
"""Damaged sample files written with the sample-file library open with the load message naming the damaged
part (information version 255, collected data of an unknown version, the sample record cut, a part missing);
Save and Save As are refused with a message and the file keeps every byte, no copy is made. An undamaged file
of the same kind still saves."""
import journey
import sample_file

CASES = [
    # name, change of the subsets, text the load message holds
    ('INFO255', lambda s: [(t, b'\xff' + p[1:] if t == 301 else p) for t, p in s], 'Sample Information'),
    ('COLLVER', lambda s: [(t, b'\x63' + p[1:] if t == 303 else p) for t, p in s], 'Collected Data'),
    ('SAMPCUT', lambda s: [(t, b'' if t == 300 else p) for t, p in s], 'could not be read'),
    ('NODEGAS', lambda s: [(t, p) for t, p in s if t != 725], 'Degas conditions'),
]
OPERATOR = 1043
SAVE = 1422


def box_with(j, text):
    return j.wait_for(lambda: next((w for w in j.windows() if w.cls == '#32770'
                                    and any(text in (c['text'] or '') for c in w.controls)), None),
                      'a message holding %r' % text)


def edit_and_save(j):
    """Changes the operator line and clicks Save."""
    j.fill(j.main, 'Changed by a journey', id=OPERATOR)
    j.wait_for(lambda: j.refresh(j.main).control(id=SAVE)['enabled'], 'the Save button')
    j.click(j.main, id=SAVE)


def run(j):
    points, adsorption = sample_file.demo_points(12)
    for name, change, part in CASES:
        path = j.files / (name + '.SMP')
        copy = j.files / (name + '-COPY.SMP')
        path.write_bytes(sample_file.sample_bytes(points, adsorption, line1=name, change=change))
        before = path.read_bytes()
        j.start(str(path), wait=False)
        box = box_with(j, part)
        assert any(name in (c['text'] or '') for c in box.controls), box.controls
        j.shot(name + '-message')
        j.click(box, 'OK')
        j.main = j.wait_for(j._main_window, 'the main frame')
        j.show_edit_view(j.main)  # an intact isotherm opens on its report's window
        j.wait_for(lambda: j.refresh(j.main).control(id=OPERATOR), 'the sample window')
        edit_and_save(j)
        refused = box_with(j, 'cannot be written')
        j.click(refused, 'OK')
        j.wait_gone(refused)
        # Save As is refused before a file is chosen, with the load message again.
        j.menu('File', 'Save As...')
        refused = box_with(j, part)
        j.shot(name + '-save-as-refused')
        j.click(refused, 'OK')
        j.wait_gone(refused)
        # Exit asks nothing about the change that cannot be saved.
        j.menu('File', 'Exit')
        assert j.wait_exit() == 0
        assert path.read_bytes() == before, '%s changed' % name
        assert not copy.exists(), '%s was copied' % name

    # The same sample undamaged saves its change.
    path = j.files / 'WHOLE.SMP'
    sample_file.write_sample(str(path), points, adsorption, line1='WHOLE')
    j.start(str(path))
    j.show_edit_view(j.main)
    edit_and_save(j)
    j.wait_for(lambda: not j.refresh(j.main).control(id=SAVE)['enabled'], 'the save to end')
    j.menu('File', 'Exit')
    assert j.wait_exit() == 0
    saved = sample_file.read_sample(str(path))
    assert saved['info']['lines'][1] == 'Changed by a journey', saved['info']['lines']


journey.main(run)
