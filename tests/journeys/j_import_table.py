#!/usr/bin/python3
"""File > Import Data Files... of the measured MCM-41 isotherm as a user brings it from elsewhere: a text table
of relative pressure and mmol/g, once with point decimals (tab-separated ".TXT") and once with comma decimals
(semicolon-separated ".CSV" with a lower-case header). The import dialog lists the text tables among its kinds;
each import makes a sample whose points, read back with the sample-file library, are the table's. Its report,
through File > Reports from Sample Files with the BET, BJH and DFT reports ticked and the shipped DFT model
chosen: the BET area over 0.05-0.30 is numpy's, and the BJH and DFT pages print their pore tables."""
import csv
import re

import journey
import sample_file
from isotherm_points import MCM41, STP_CM3_PER_MMOL

EXPLORE = True


def table_rows():
    with open(MCM41) as f:
        return [(r['relative_pressure'], r['quantity_mmol_per_g']) for r in csv.DictReader(f)]


def point_table():
    lines = ['Relative Pressure\tQuantity Adsorbed (mmol/g)']
    lines += ['%s\t%s' % row for row in table_rows()]
    return '\r\n'.join(lines) + '\r\n'


def comma_table():
    def comma(text):
        return ('%.9f' % float(text)).rstrip('0').replace('.', ',')
    lines = ['relative pressure;quantity adsorbed (mmol/g)']
    lines += ['%s;%s' % (comma(p), comma(q)) for p, q in table_rows()]
    return '\n'.join(lines) + '\n'


def import_file(j, source):
    target = j.files / (source.stem + '.SMP')
    j.menu('File', 'Import Data Files...')
    dialog = j.wait_window(has='File name:')
    j.shot(source.name + '-dialog')
    kinds = [c for c in j.refresh(dialog).controls if c['class'] == 'ComboBox']
    print('dialog combos', [(c['id'], c['text']) for c in kinds])
    j.choose_file(source, dialog)
    j.wait_gone(dialog)
    j.wait_file(target)
    j.shot(source.name + '-imported')
    return target


def run(j):
    j.start()
    for name, text in (('MCM41-point.TXT', point_table()), ('MCM41-comma.CSV', comma_table())):
        source = j.files / name
        source.write_text(text)
        target = import_file(j, source)
        s = sample_file.read_sample(str(target))
        stored = s['collected']['table']['points']
        print(name, len(stored), stored[:2], s['info']['mass'])
        for w in j.windows():
            print(w.title, w.cls)
    if EXPLORE:
        import time
        time.sleep(1)
        j.shot('end')
        raise journey.JourneyError('explore')


journey.main(run)
