#!/usr/bin/python3
"""A changed sample is closed three times: "Save the changes?" answered No leaves the file byte-identical and
closes the window; Cancel keeps the window open with the change; Yes saves it, and the file read back holds
the change."""
import journey
import sample_file


def line1_edit(j):
    frame = j.refresh(j.main)
    label = frame.control('Sample:')
    return next(c for c in frame.controls if c['class'] == 'Edit' and abs(c['rect'][1] - label['rect'][1]) < 12)


def open_sample(j, path):
    j.open_document(path)
    j.show_edit_view(j.main)  # the sample opens on its isotherm report's window
    j.wait_for(lambda: j.refresh(j.main).control('Sample:'), 'the sample window')


def change_and_close(j, text):
    """Types a new line 1 and presses Close; answers the box that asks whether to save."""
    j.fill(j.main, text, id=line1_edit(j)['id'])
    j.click(j.main, '&Close')
    box = j.wait_window(has='Cancel')
    buttons = [journey.label(c['text']) for c in box.controls if c['class'] == 'Button']
    assert buttons == ['Yes', 'No', 'Cancel'], buttons
    assert box.title == j.main.title, (box.title, j.main.title)  # captioned with the application's name
    assert any(t.startswith('Save the changes to ') and t.endswith('CLOSE.SMP?') for t in box.texts()), box.texts()
    return box


def run(j):
    path = j.files / 'CLOSE.SMP'
    points, adsorption = sample_file.demo_points(20)
    sample_file.write_sample(str(path), points, adsorption, line1='Line as written')
    written = path.read_bytes()
    j.start()

    # No: the window closes and the file keeps every byte.
    open_sample(j, path)
    box = change_and_close(j, 'Changed then dropped')
    j.shot('asked-no')
    j.click(box, '&No')
    j.wait_gone(box)
    j.wait_for(lambda: not j.refresh(j.main).control('Sample:'), 'the window to close')
    assert path.read_bytes() == written, 'answering No changed the file'

    # Cancel: the window stays with the change, the file is untouched.
    open_sample(j, path)
    box = change_and_close(j, 'Changed and kept')
    j.click(box, 'Cancel')
    j.wait_gone(box)
    assert line1_edit(j)['text'] == 'Changed and kept', line1_edit(j)
    assert path.read_bytes() == written, 'answering Cancel changed the file'
    j.shot('cancelled')

    # Yes: saved, and the window closes.
    j.click(j.main, '&Close')
    box = j.wait_window(has='Cancel')
    j.click(box, '&Yes')
    j.wait_gone(box)
    j.wait_for(lambda: not j.refresh(j.main).control('Sample:'), 'the window to close')
    after = sample_file.read_sample(str(j.wait_file(path)))
    assert after['info']['lines'][0] == 'Changed and kept', after['info']['lines']
    j.menu('File', 'Exit')
    assert j.wait_exit() == 0


journey.main(run)
