#!/usr/bin/python3
"""Print to a file: a sample's report window, its Print button, "Print to file (PDF)" with a file name typed
over the proposed one: the PDF is written there, pdfinfo reads it and its text names the sample. An empty name
is refused with a message and the dialog stays."""
import subprocess

import journey
import sample_file

PRINT = 105
TO_FILE, FILE_NAME = 1155, 1156


def run(j):
    points, adsorption = sample_file.demo_points(12)
    sample = j.files / 'PRINTED.SMP'
    sample_file.write_sample(str(sample), points, adsorption, line1='Printed on paper of PDF')
    pdf = j.files / 'out' / 'printed report.pdf'
    pdf.parent.mkdir()

    j.start(str(sample))
    window = j.wait_window(has='Report')
    j.click(window, 'Report')
    j.wait_for(lambda: j.refresh(j.main).control(id=PRINT, text='Print'), 'the report window')
    j.click(j.main, 'Print', id=PRINT)
    dialog = j.wait_window('Print', has='OK')
    assert not dialog.control(id=FILE_NAME)['enabled'], 'the file name is open to typing before the choice'
    proposed = dialog.control(id=FILE_NAME)['text']
    assert proposed.lower().endswith('.pdf'), proposed
    j.click(dialog, 'Print to file (PDF)')
    j.wait_for(lambda: j.refresh(dialog).control(id=FILE_NAME)['enabled'], 'the file name to open')
    j.fill(dialog, '', id=FILE_NAME)
    j.click(dialog, 'OK')
    refused = j.wait_window(has='Enter the name of the PDF file to print to.')
    j.shot('no-file-name')
    j.click(refused, 'OK')
    j.wait_gone(refused)
    j.fill(dialog, str(pdf), id=FILE_NAME)
    j.shot('file-named')
    j.click(dialog, 'OK')
    j.wait_gone(dialog)
    j.wait_file(pdf)
    info = j.wait_for(lambda: subprocess.run(['pdfinfo', str(pdf)], capture_output=True, text=True).returncode == 0
                      and subprocess.run(['pdfinfo', str(pdf)], capture_output=True, text=True).stdout,
                      'a PDF that pdfinfo reads')
    pages = int(next(line.split()[1] for line in info.splitlines() if line.startswith('Pages:')))
    assert pages >= 1, info
    text = subprocess.run(['pdftotext', str(pdf), '-'], capture_output=True, text=True, check=True).stdout
    assert 'Printed on paper of PDF' in text, text[:2000]
    j.shot('printed')
    print('%d pages printed to %s' % (pages, pdf.name))


journey.main(run)
