#!/usr/bin/python3
"""The sample selection of a normal analysis on the demonstration unit: Unit 1 > Start Analysis... shows a row per
port; port 2's row picks a sample file, the run-wide Po and bath temperature are typed, and Report Destinations...
sends the run's report and its export to PDF files. The run ends with port 2's end report and export in that
folder (read through pdftotext: the sample, its measured points, the export's parts), and the wizard's record in
the unit's configuration file (read by a struct reader) holds the Po and bath temperature typed."""
import subprocess
from pathlib import Path

import journey
from analysis_window import (START, UNIT, answer_question, choose_sample, close_window, control, demo_settings,
                             exit_program, open_analysis, press, under, wait_review)
from report_text import agrees, table_rows
from sample_file import read_sample, write_sample
from subset_file import Reader, read_container

TITLE = 'Analysis - ' + UNIT
MMHG_KPA = 0.1333224  # the kPa factor of the pressure unit list
PORT2_FILE = 751
PO_FIELD, BATH_FIELD, DESTINATIONS = 380, 383, 1460
# The destinations dialog: the report's switch, its file kind, its folder; the same of the export.
REPORT_SWITCH, REPORT_TO_FILE, REPORT_FOLDER = 1460, 1362, 1443
EXPORT_SWITCH, EXPORT_TO_FILE, EXPORT_FOLDER = 1461, 1472, 1463
NORMAL_RECORD = 1477
PO_KPA, BATH_K = '99.500', '77.500'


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


def run(j):
    demo_settings(j)
    sample = j.settings / 'port2.smp'
    write_sample(sample, [], line1='Port 2 select sample')
    reports = j.files / 'reports'
    reports.mkdir(parents=True, exist_ok=True)
    frame = open_analysis(j)
    row = control(j, frame, PORT2_FILE)
    assert row['text'] == '', row
    # Without a sample "next" is greyed.
    assert not control(j, frame, START)['enabled']
    choose_sample(j, frame, 2, sample)
    assert control(j, frame, 801)['text'] == 'Port 2 select sample', control(j, frame, 801)
    j.fill(j.main, PO_KPA, id=PO_FIELD)
    j.fill(j.main, BATH_K, id=BATH_FIELD)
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
    po_mmhg = float(PO_KPA) / MMHG_KPA
    # The typed Po went into the sample's run: its relative pressures are p / Po, in the file and the report.
    assert all(abs(p[1] - p[0] / po_mmhg) < 1e-6 for p in points), (points, po_mmhg)
    rows, _ = table_rows(text)
    assert len(rows) >= 3, text
    for row, p in zip(rows, points[:3]):
        assert agrees(row[0], p[0] / po_mmhg), (row, p, po_mmhg)
    close_window(j, frame, TITLE)
    record = wizard_record(j.settings / 'Hardware' / 'DEM1.cfg')
    assert abs(record['po'] - po_mmhg) < 1e-3, record
    assert abs(record['bath'] - float(BATH_K)) < 1e-9, record
    assert record['first']['switch'] == 1 and record['first']['kind'] == 2, record
    assert record['second']['export'] == 1 and record['second']['kind'] == 2, record
    assert Path(record['first']['file']).parent == reports, record
    exit_program(j)


journey.main(run)
