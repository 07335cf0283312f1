#!/usr/bin/python3
"""Options > Units: a pressure unit and a Po symbol chosen in the unit dialog show at once on the open conditions
pages, are kept in the settings file on OK and are still the program's units after a restart."""
import configparser
import sys
from pathlib import Path

import journey

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / 'conditions' / 'data'))
import anc_file  # noqa: E402

EDITOR_PAGE = 5180
PRESSURE_OPTIONS = (11506, 5031)
TOLERANCE, TOLERANCE_UNIT = 11627, 11631  # the absolute target tolerance, 5.0 mmHg in the file
MMHG_BUTTON = 632
SECOND_SYMBOL_BUTTON = 641  # p/p° in place of P/Po
PO_BUTTON = 11512  # the conditions editor's Po and temperature button names the Po symbol


def open_pressure_options(j, path):
    j.open_document(path)
    j.wait_for(lambda: j.refresh(j.main).control(id=EDITOR_PAGE), 'the conditions editor')
    j.click(j.main, id=PRESSURE_OPTIONS[0])
    j.wait_for(lambda: j.refresh(j.main).control(id=PRESSURE_OPTIONS[1], cls='#32770'), 'the pressure options')


def tolerance(j):
    main = j.refresh(j.main)
    return float(main.control(id=TOLERANCE)['text']), main.control(id=TOLERANCE_UNIT)['text']


def run(j):
    path = j.data / 'units.ANC'
    path.write_bytes(anc_file.make_file('Units run', model='K618'))
    j.start()
    open_pressure_options(j, path)
    value, unit = tolerance(j)
    assert unit == 'kPa' and abs(value - 5.0 * 101.325 / 760.0) < 1e-3, (value, unit)
    j.shot('tolerance-in-kpa')

    j.menu('Options', 'Units...')
    dialog = j.wait_window('Units', has='OK')
    j.shot('unit-dialog')
    j.click(dialog, id=MMHG_BUTTON)
    # The open page follows at once, before OK.
    j.wait_for(lambda: tolerance(j)[1] == 'mmHg', 'the page in mmHg')
    value, unit = tolerance(j)
    assert abs(value - 5.0) < 1e-3, (value, unit)
    j.shot('tolerance-in-mmhg')
    j.click(dialog, id=SECOND_SYMBOL_BUTTON)
    j.wait_for(lambda: journey.label(j.refresh(j.main).control(id=PO_BUTTON)['text']).endswith('(p°)...'),
               'the Po button with the second symbol')
    j.click(dialog, 'OK')
    j.wait_gone(dialog)

    settings = configparser.ConfigParser(interpolation=None)
    settings.read(j.settings / 'aldrane.ini', encoding='utf-8')
    assert settings.get('private', 'GasPressure', fallback=None) == 'mmHg', dict(settings['private'])
    assert settings.get('private', 'GasPressureSym', fallback=None) == 'p/p°', dict(settings['private'])

    j.menu('File', 'Exit')
    assert j.wait_exit() == 0
    j.start()
    open_pressure_options(j, path)
    value, unit = tolerance(j)
    assert unit == 'mmHg' and abs(value - 5.0) < 1e-3, (value, unit)
    assert journey.label(j.refresh(j.main).control(id=PO_BUTTON)['text']).endswith('(p°)...')
    j.shot('after-restart')


journey.main(run)
