#!/usr/bin/python3
"""Options > Units: with a sample's report window open (its PDF export in kPa), the pressure unit is switched to
mmHg and the Po symbol to p°; the open report re-renders in mmHg and p/p° (headings and values of its export), so
does the sample's report run again, the choice is kept in the settings file, and after a restart a new conditions
file's page shows mmHg and the p° symbol."""
import configparser
import re
import subprocess

import journey
import sample_file

PO_MMHG = 760.0
MMHG_KPA = 0.1333224  # the kPa factor of the pressure unit list
NUMBER = re.compile(r'^[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?$')
MMHG_BUTTON, SECOND_SYMBOL_BUTTON = 632, 641  # mmHg; p/p° in place of P/Po
PDF_BUTTON = 100
CLOSE_BOX = (16, 15)  # from the top-right corner of a window's caption
REPORT_TITLE = re.compile(r'^Report: .*U1\.SMP$')
EDITOR_PAGE, PRESSURE_OPTIONS = 5180, (11506, 5031)
TOLERANCE, TOLERANCE_UNIT = 11627, 11631  # the absolute target tolerance, 5.0 mmHg in the file
PO_BUTTON = 11512  # the conditions editor's Po and temperature button names the Po symbol


def points():
    return [(PO_MMHG * (0.05 + 0.1 * i), 10.0 + 5.0 * i) for i in range(8)]


def open_report(j, window):
    j.click(j.refresh(window), 'Report')
    j.wait_for(lambda: j.refresh(j.main).control(REPORT_TITLE), 'the report window')


def close_report(j):
    report = j.refresh(j.main).control(REPORT_TITLE)
    j.click_at(report['rect'][2] - CLOSE_BOX[0], report['rect'][1] + CLOSE_BOX[1])
    j.wait_for(lambda: not j.refresh(j.main).control(REPORT_TITLE), 'the report window to close')


def export(j, pdf):
    """The open report window's PDF export; the text of the file."""
    j.click(j.main, 'PDF', id=PDF_BUTTON)
    chooser = j.choose_file(pdf)
    j.wait_gone(chooser)
    j.wait_file(pdf)
    return subprocess.run(['pdftotext', '-layout', str(pdf), '-'], capture_output=True, text=True, check=True).stdout


def absolute_pressures(text):
    """The unit of the tabular report's absolute-pressure heading and the second column of its rows."""
    page = next(p for p in text.split('\f') if 'Isotherm Tabular Report' in p)
    unit = re.search(r'\((kPa|mmHg|mbar)\)', page)
    rows = [line.split() for line in page.splitlines()]
    values = [t[1] for t in rows if len(t) >= 3 and all(NUMBER.match(x) for x in t[:3])]
    return (unit.group(1) if unit else None), values


def rounds_to(printed, value):
    """The printed number is the value rounded to the decimals it shows."""
    mantissa = printed.lower().partition('e')[0]
    decimals = len(mantissa.partition('.')[2])
    scale = 10 ** (int(printed.lower().partition('e')[2] or 0))
    return abs(float(printed) - value) <= 0.5 * 10 ** -decimals * scale * 1.001


def check_pressures(text, unit, factor):
    shown, values = absolute_pressures(text)
    assert shown == unit, 'the report shows %r, not %r' % (shown, unit)
    expected = [p * factor for p, _ in points()]
    assert len(values) == len(expected), values
    for printed, value in zip(values, expected):
        assert rounds_to(printed, value), (printed, value)


def run(j):
    sample = j.files / 'U1.SMP'
    sample_file.write_sample(sample, points(), line1='Units sample', po=PO_MMHG)
    j.start(str(sample))
    window = j.wait_window(has='Report')
    open_report(j, window)
    check_pressures(export(j, j.files / 'in-kpa.PDF'), 'kPa', MMHG_KPA)
    j.shot('report-in-kpa')

    j.menu('Options', 'Units...')
    dialog = j.wait_window('Units', has='OK')
    j.click(dialog, id=MMHG_BUTTON)
    j.click(dialog, id=SECOND_SYMBOL_BUTTON)
    j.shot('unit-dialog')
    j.click(dialog, 'OK')
    j.wait_gone(dialog)
    j.shot('open-report-in-mmhg')
    text = export(j, j.files / 'open-in-mmhg.PDF')
    check_pressures(text, 'mmHg', 1.0)
    assert 'p/p°' in text and 'P/Po' not in text, 'the open report keeps the former Po symbol'
    close_report(j)
    open_report(j, window)
    j.shot('report-in-mmhg')
    check_pressures(export(j, j.files / 'in-mmhg.PDF'), 'mmHg', 1.0)

    settings = configparser.ConfigParser(interpolation=None)
    settings.read(j.settings / 'aldrane.ini', encoding='utf-8')
    assert settings.get('private', 'GasPressure', fallback=None) == 'mmHg', dict(settings['private'])
    assert settings.get('private', 'GasPressureSym', fallback=None) == 'p/p°', dict(settings['private'])

    # After a restart the program keeps the units: a conditions page shows them.
    j.menu('File', 'Exit')
    assert j.wait_exit() == 0
    # A conditions file named that does not exist yet: the program makes it and opens its editor.
    conditions = j.data / 'units.ANC'
    j.start(str(conditions))
    j.wait_for(lambda: j.refresh(j.main).control(id=EDITOR_PAGE), 'the conditions editor')
    po = journey.label(j.refresh(j.main).control(id=PO_BUTTON)['text'])
    assert po.endswith('(p°)...'), po
    j.click(j.main, id=PRESSURE_OPTIONS[0])
    j.wait_for(lambda: j.refresh(j.main).control(id=PRESSURE_OPTIONS[1], cls='#32770'), 'the pressure options')
    main = j.refresh(j.main)
    value, unit = float(main.control(id=TOLERANCE)['text']), main.control(id=TOLERANCE_UNIT)['text']
    assert unit == 'mmHg' and abs(value - 5.0) < 1e-3, (value, unit)
    j.shot('after-restart')


journey.main(run)
