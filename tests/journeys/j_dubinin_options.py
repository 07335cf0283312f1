#!/usr/bin/python3
"""File > Reports from Sample Files with the MCM-41 sample: in its Report Options the Dubinin row is ticked and
its options page opened by the edit button. There only the Astakhov analysis is on; unticking it turns the
Radushkevich analysis on (one analysis always stays on). Confirmed, the report window's PDF export prints the
Dubinin-Radushkevich results and no Dubinin-Astakhov results."""
import journey
import bjh_sample
from report_choice import choose_samples, select_type_below
from report_text import export_pdf_text, wait_report_window

ASTAKHOV = 11442
RADUSHKEVICH = 11443


def run(j):
    bjh_sample.write_bjh_sample(j.files / 'MCM41.SMP')
    j.start()
    dialog = choose_samples(j, j.files, ['MCM41.SMP'])
    j.click(dialog, 'OK')
    options = j.wait_window('Report Options')
    # The Dubinin row lies at the foot of the list's visible rows; the space bar ticks it.
    select_type_below(j, options, 'BJH Adsorption', 'Dubinin', 'space')
    j.click(options, id=1220)
    j.wait_for(lambda: j.refresh(options).control(id=ASTAKHOV), 'the Dubinin options page')
    j.shot('dubinin-page')
    j.click(options, id=ASTAKHOV)
    j.shot('astakhov-off')
    j.click(options, 'OK')
    j.wait_gone(options)
    wait_report_window(j, 'MCM41.SMP')
    j.shot('report-window')
    text = export_pdf_text(j, j.files / 'MCM41-dubinin.PDF')
    (j.out / 'dubinin.txt').write_text(text)
    assert 'Dubinin-Radushkevich' in text, 'no Radushkevich results in the PDF:\n%s' % text[:3000]
    assert 'Dubinin-Astakhov Results' not in text, 'the Astakhov analysis is still printed:\n%s' % text[:3000]


journey.main(run)
