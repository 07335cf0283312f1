#!/usr/bin/python3
"""The program installed without its Python worker (aldrane-python missing beside it): opening a sample with
scanning curves and the differential hysteresis report, its window's contour graph tells in a message that the
worker is missing; the report still opens in the report window, and its printed error part names the same
failure of the contour job."""
import re
import shutil
import subprocess

import journey  # first: it puts lib/ on the path
import hysteresis_sample  # noqa: E402


def run(j):
    sample = j.files / 'SCANS.SMP'
    hysteresis_sample.write(sample)
    # The program's folder without the worker: the program and its resource module only.
    bare = j.work / 'program'
    bare.mkdir()
    shutil.copy2(j.program, bare / j.program.name)
    (bare / 'resources').symlink_to((j.program.parent / 'resources').resolve())
    assert not (bare / 'aldrane-python').exists()
    j.program = bare / j.program.name
    # The user's store names the settings folder for this program folder too.
    subprocess.run([str(journey.TOP / 'tools' / 'first-settings.sh'), str(bare), str(j.settings)], env=j.env,
                   check=True)

    expected = 'The Python worker could not be started: %s is missing.' % (bare / 'aldrane-python')
    j.start(str(sample))
    messages = 0
    while True:
        window = j.wait_for(lambda: next((w for w in j.windows() if w.control('OK') or w.control('Report')), None),
                            'the message or the sample window')
        if not window.control('OK'):
            break
        shown = ' '.join(' '.join(c['text'] for c in window.controls).split())
        assert expected in shown, 'the message reads %r' % shown
        messages += 1
        assert messages <= 4, 'the message comes back again and again'
        j.shot('message-%d' % messages)
        j.click(window, 'OK')
        j.wait_gone(window)
    j.click(window, 'Report')
    title = re.compile(r'^Report: .*SCANS\.SMP$')
    j.wait_for(lambda: j.refresh(j.main).control(title), 'the report window of SCANS.SMP', timeout=60)
    j.shot('report-window')

    pdf = j.files / 'SCANS-no-worker.PDF'
    j.click(j.main, 'PDF', id=100)
    chooser = j.choose_file(pdf)
    j.wait_gone(chooser)
    j.wait_file(pdf)
    text = subprocess.run(['pdftotext', '-layout', str(pdf), '-'], capture_output=True, text=True, check=True).stdout
    text = text.replace('\ufb00', 'ff').replace('\ufb01', 'fi')
    (j.out / 'no-worker.txt').write_text(text)
    flat = ' '.join(text.split())
    assert expected in flat, '%r missing from the PDF:\n%s' % (expected, text[:3000])
    assert 'Differential Hysteresis Results' in text, 'no results page:\n%s' % text[:3000]
    print('hysteresis without the worker: %d message(s) and the report name "%s"' % (messages, expected))


journey.main(run)
