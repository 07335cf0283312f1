#!/usr/bin/python3
"""File > Reports from Sample Files with one sample whose stored isotherm options print the table only: in its
Report Options the isotherm row's edit button opens the isotherm options page; the logarithmic plot ticked
there enables the branch checks, and the quantity adsorbed per entered surface area (2 m²/g) chosen and
confirmed with OK makes the report window whose PDF export (pdftotext) prints the table's quantities per
square metre: its heading carries "/(m²/g)" and every quantity is the written one halved."""
import journey
import sample_file
from report_choice import choose_samples, select_type
from report_text import export_pdf_text, table_rows, wait_report_window

LOG_PLOT = 11310
ADSORPTION = 11200
PER_ENTERED_AREA = 11332
AREA = 11325


def run(j):
    points, adsorption = sample_file.demo_points(12)
    sample = j.files / 'ISO.SMP'
    sample_file.write_sample(str(sample), points, adsorption, line1='Isotherm page sample',
                             isotherm_parts=(1, 0, 0, 0, 0, 0))
    j.start()
    dialog = choose_samples(j, j.files, ['ISO.SMP'])
    j.click(dialog, 'OK')
    options = j.wait_window('Report Options')
    select_type(j, options, 'Isotherm')
    j.click(options, id=1220)
    j.wait_for(lambda: j.refresh(options).control(id=PER_ENTERED_AREA), 'the isotherm options page')
    page = j.refresh(options)
    assert not page.control(id=ADSORPTION)['enabled'], 'the branch checks are enabled with no plot'
    assert not page.control(id=AREA)['enabled'], 'the area is enabled for quantities as measured'
    j.click(options, id=LOG_PLOT)
    j.wait_for(lambda: j.refresh(options).control(id=ADSORPTION)['enabled'], 'the branch checks')
    j.click(options, id=LOG_PLOT)  # the table alone again
    j.click(options, id=PER_ENTERED_AREA)
    j.wait_for(lambda: j.refresh(options).control(id=AREA)['enabled'], 'the area field')
    j.fill(options, '2', id=AREA)
    j.click(options, id=LOG_PLOT)  # moves the focus on, committing the area
    j.click(options, id=LOG_PLOT)
    j.shot('per-entered-area')
    j.click(options, 'OK')
    j.wait_gone(options)
    wait_report_window(j, 'ISO.SMP')
    text = export_pdf_text(j, j.files / 'ISO.PDF')
    (j.out / 'isotherm.txt').write_text(text)
    rows, headings = table_rows(text)
    assert '/(m²/g)' in headings, 'the table heading: %r' % headings
    assert len(rows) == len(points), 'table rows %d, points %d' % (len(rows), len(points))
    # The columns: relative pressure, absolute pressure, quantity adsorbed, shown in mmol/g of the written
    # cm³ STP/g (22.414 cm³ STP a mmol).
    assert 'mmol/g' in headings, headings
    for row, (_, q) in zip(rows, points):
        assert abs(float(row[2]) - q / 22.414 / 2) <= 2e-5, (row, q)


journey.main(run)
