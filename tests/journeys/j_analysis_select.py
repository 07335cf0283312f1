#!/usr/bin/python3
"""The sample selection of a normal analysis on the demonstration unit: Unit 1 > Start Analysis... shows a row per
port, and blank Po and bath fields until a sample gives them; port 2's row picks a sample file, the Po is typed in
mmHg through its unit selector and shown again in kPa at the same value, the bath temperature is typed in degrees
Celsius (Options > Units), and Report Destinations... sends the run's report and its export to PDF files. The run
ends with port 2's end report and export in that folder (read through pdftotext: the sample, its measured points,
the export's parts); the sample's conditions and the wizard's record in the unit's configuration file (read by
struct readers) hold the Po in mmHg and the bath temperature in kelvin."""
import subprocess
from pathlib import Path

import journey
from analysis_window import (START, UNIT, answer_question, choose_sample, close_window, control, demo_settings,
                             exit_program, open_analysis, press, under, wait_review)
from combo_box import dropped
from report_text import agrees, table_rows
from sample_file import read_sample, write_sample
from subset_file import Reader, read_container

TITLE = 'Analysis - ' + UNIT
MMHG_KPA = 0.1333224  # the kPa factor of the pressure unit list
PORT2_FILE = 751
PO_FIELD, PO_UNIT, BATH_FIELD, BATH_UNIT, DESTINATIONS = 380, 381, 383, 385, 1460
PRESSURE_UNITS = ['kPa', 'mbar', 'mmHg', 'atm', 'bar', 'psia']  # the Po unit selector's entries, in order
CELSIUS_BUTTON = 662  # Options > Units: the analysis temperature in degrees Celsius
CELSIUS_ZERO = 273.149993896484375  # 273.15 as the unit list holds it (single precision)
# The destinations dialog: the report's switch, its file kind, its folder; the same of the export.
REPORT_SWITCH, REPORT_TO_FILE, REPORT_FOLDER = 1460, 1362, 1443
EXPORT_SWITCH, EXPORT_TO_FILE, EXPORT_FOLDER = 1461, 1472, 1463
NORMAL_RECORD = 1477
PO_MMHG, BATH_C = '746.300', '-195.650'


def wizard_record(path):
    """Po and bath temperature of the normal analysis's record: version, marker 1, the samples data (version,
    marker, u16, a file per port, trailer 1), the second and first destinations (version 6: three i16, a file,
    i16, u16, i16), then f64 Po and f64 bath temperature in internal units (mmHg, K)."""
    payloads = read_container(path.read_bytes())['payloads']
    assert NORMAL_RECORD in payloads, sorted(payloads)
    r = Reader(payloads[NORMAL_RECORD], 'wizard record')
    assert r.u8() == 4 and r.u8() == 1

    def file():
        marker, version = r.unpack('BH')
        assert (marker, version) == (0xE0, 1)
        return r.cstr()

    assert r.u8() == 1 and r.u8() == 1
    r.u16()
    ports = [file() for _ in range(3)]
    assert r.u8() == 1
    dests = []
    for _ in range(2):
        assert r.u8() == 6
        switch, kind, _copies = r.unpack('hhh')
        spec = file()
        export, file_type, _choice = r.unpack('hHh')
        dests.append({'switch': switch, 'kind': kind, 'file': spec, 'export': export, 'type': file_type})
    po, bath = r.f64(), r.f64()
    return {'ports': ports, 'second': dests[0], 'first': dests[1], 'po': po, 'bath': bath}


def shows(field, value):
    """Whether the field's text is the value, to the last of the digits it shows."""
    text = field['text'].strip()
    digits = len(text.split('.')[1]) if '.' in text else 0
    try:
        return abs(float(text) - value) <= 0.5 * 10 ** -digits + 1e-12
    except ValueError:
        return False


def choose_unit(j, frame, unit):
    """The Po unit selector's list dropped, stepped up or down to the unit with the keyboard, then Return."""
    shown = control(j, frame, PO_UNIT)['text']
    j.click(j.main, id=PO_UNIT)
    j.wait_for(lambda: dropped(j), 'the Po unit list')
    steps = PRESSURE_UNITS.index(unit) - PRESSURE_UNITS.index(shown)
    for _ in range(abs(steps)):
        before = control(j, frame, PO_UNIT)['text']
        j.key('Down' if steps > 0 else 'Up', window=j.main)
        j.wait_for(lambda: control(j, frame, PO_UNIT)['text'] != before, 'the next Po unit')
    j.key('Return', window=j.main)
    j.wait_for(lambda: not dropped(j), 'the Po unit list closed')
    assert control(j, frame, PO_UNIT)['text'] == unit, control(j, frame, PO_UNIT)


def run(j):
    demo_settings(j)
    sample = j.settings / 'port2.smp'
    write_sample(sample, [], line1='Port 2 select sample')
    reports = j.files / 'reports'
    reports.mkdir(parents=True, exist_ok=True)
    frame = open_analysis(j)
    row = control(j, frame, PORT2_FILE)
    assert row['text'] == '', row
    # Without a sample "next" is greyed, and the run-wide values are not there yet.
    assert not control(j, frame, START)['enabled']
    assert control(j, frame, PO_FIELD)['text'] == '' and control(j, frame, BATH_FIELD)['text'] == '', under(j, frame)
    j.menu('Options', 'Units...')
    units = j.wait_window('Units', has='OK')
    j.click(units, id=CELSIUS_BUTTON)
    j.click(units, 'OK')
    j.wait_gone(units)
    choose_sample(j, frame, 2, sample)
    assert control(j, frame, 801)['text'] == 'Port 2 select sample', control(j, frame, 801)
    # The sample's Po (760 mmHg) in the user's unit, kPa; its bath temperature in degrees Celsius.
    j.wait_for(lambda: shows(control(j, frame, PO_FIELD), 760.0 * MMHG_KPA), 'the sample\'s Po in kPa')
    assert control(j, frame, PO_UNIT)['text'] == 'kPa', control(j, frame, PO_UNIT)
    assert control(j, frame, BATH_UNIT)['text'] == '°C', control(j, frame, BATH_UNIT)
    choose_unit(j, frame, 'mmHg')
    j.wait_for(lambda: shows(control(j, frame, PO_FIELD), 760.0), 'the Po in mmHg')
    j.fill(j.main, PO_MMHG, id=PO_FIELD)
    choose_unit(j, frame, 'kPa')
    po_kpa = float(PO_MMHG) * MMHG_KPA
    j.wait_for(lambda: shows(control(j, frame, PO_FIELD), po_kpa), 'the typed Po shown in kPa (%.4f)' % po_kpa)
    j.fill(j.main, BATH_C, id=BATH_FIELD)
    # Return in a field leaves the selection in its pane.
    j.key('Return')
    j.wait_for(lambda: control(j, frame, START) is not None, 'the wizard buttons')
    assert control(j, frame, PORT2_FILE) is not None, under(j, frame)
    j.shot('selection')
    # The report of the run into PDF files in the reports folder.
    press(j, frame, DESTINATIONS)
    dialog = j.wait_window('Report Destinations', has='OK')
    j.click(dialog, id=REPORT_SWITCH)
    j.wait_for(lambda: j.refresh(dialog).control(id=REPORT_TO_FILE)['enabled'], 'the report kinds enabled')
    j.click(dialog, id=REPORT_TO_FILE)
    j.wait_for(lambda: j.refresh(dialog).control(id=REPORT_FOLDER)['enabled'], 'the report folder enabled')
    j.fill(dialog, str(reports), id=REPORT_FOLDER)
    j.click(dialog, id=EXPORT_SWITCH)
    j.wait_for(lambda: j.refresh(dialog).control(id=EXPORT_TO_FILE)['enabled'], 'the export kinds enabled')
    j.click(dialog, id=EXPORT_TO_FILE)
    j.wait_for(lambda: j.refresh(dialog).control(id=EXPORT_FOLDER)['enabled'], 'the export folder enabled')
    j.fill(dialog, str(reports), id=EXPORT_FOLDER)
    kinds = [c['text'] for c in j.refresh(dialog).controls if c['class'] == 'ComboBox']
    j.shot('destinations')
    j.click(dialog, 'OK')
    j.wait_gone(dialog)
    press(j, frame, START)
    # The demonstration settings hold no compressibility table for N2: the start check asks.
    answer_question(j)
    wait_review(j, frame)
    j.shot('review')
    # The report, then the second report (the export of the sample's parts), each named after the sample.
    pdfs = j.wait_for(lambda: (lambda found: found if len(found) == 2 else None)(
        sorted(p.name for p in reports.glob('*.[pP][dD][fF]'))), 'both end reports in %s (%s)' % (reports, kinds))
    assert [n.lower() for n in pdfs] == ['port2_export.pdf', 'port2_report.pdf'], pdfs
    for name in pdfs:
        j.wait_file(reports / name)
    export = subprocess.run(['pdftotext', '-layout', str(reports / pdfs[0]), '-'], capture_output=True, text=True,
                            check=True).stdout
    assert all(t in export for t in ('Port 2 select sample', 'Sample Information', 'Collected Pressures')), export
    text = subprocess.run(['pdftotext', '-layout', str(reports / pdfs[1]), '-'], capture_output=True, text=True,
                          check=True).stdout
    assert 'Port 2 select sample' in text, text
    stored = read_sample(sample)
    points = [p['columns'] for p in stored['collected']['table']['points']]
    assert len(points) >= 3, points
    po_mmhg = float(PO_MMHG)
    bath_k = float(BATH_C) + CELSIUS_ZERO
    conditions = stored['conditions']['po_and_t']
    assert abs(conditions['entered_po'] - po_mmhg) < 1e-9, conditions
    assert abs(conditions['bath_temperature'] - bath_k) < 1e-9, conditions
    # The typed Po went into the sample's run: its relative pressures are p / Po, in the file and the report.
    assert all(abs(p[1] - p[0] / po_mmhg) < 1e-6 for p in points), (points, po_mmhg)
    rows, _ = table_rows(text)
    assert len(rows) >= 3, text
    for row, p in zip(rows, points[:3]):
        assert agrees(row[0], p[0] / po_mmhg), (row, p, po_mmhg)
    close_window(j, frame, TITLE)
    record = wizard_record(j.settings / 'Hardware' / 'DEM1.cfg')
    assert abs(record['po'] - po_mmhg) < 1e-9, record
    assert abs(record['bath'] - bath_k) < 1e-9, record
    assert record['first']['switch'] == 1 and record['first']['kind'] == 2, record
    assert record['second']['export'] == 1 and record['second']['kind'] == 2, record
    assert Path(record['first']['file']).parent == reports, record
    exit_program(j)


journey.main(run)
