#!/usr/bin/python3
"""File > Reports from Sample Files with the MCM-41 sample: in its Report Options the Dubinin row is ticked and
its options page opened by the edit button. There only the Astakhov analysis is on; unticking it turns the
Radushkevich analysis on (one analysis always stays on). Confirmed, the report window's PDF export prints the
Dubinin-Radushkevich results and no Dubinin-Astakhov results."""
import journey
import bjh_sample
from report_text import export_pdf_text, wait_report_window

ASTAKHOV = 11442
RADUSHKEVICH = 11443


def run(j):
    options = bjh_sample.open_dubinin_page(j, ASTAKHOV)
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
