#!/usr/bin/python3
"""A demonstration degas unit as a user adds it: the first settings of a new installation, the program started,
Kestrova > Add... with the serial number DEMO1."""
import subprocess
from pathlib import Path

UNIT = 'Kestrova 1 (DEMO1)'


def add_demo_unit(j):
    top = Path(__file__).resolve().parents[3]
    subprocess.run([str(top / 'tools' / 'first-settings.sh'), str(j.program.parent), str(j.settings)], env=j.env,
                   check=True)
    j.start()
    j.wait_idle()
    j.menu('Kestrova', 'Add...')
    add = j.wait_window('Add Kestrova')
    j.fill(add, 'DEMO1', id=100)
    j.click(add, 'OK')
    j.wait_gone(add)
