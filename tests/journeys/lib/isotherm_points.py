"""The measured isotherms of tests/data/isotherms (csv rows of branch, relative_pressure, quantity_mmol_per_g) as
(p/Po, cm3 STP/g) points."""
import csv
from pathlib import Path

STP_CM3_PER_MMOL = 22.414
ISOTHERMS = Path(__file__).resolve().parents[2] / 'data' / 'isotherms'
MCM41 = ISOTHERMS / 'mcm41-n2-77k.csv'
NAY = ISOTHERMS / 'nay-n2-77k.csv'


def branch_points(path, branch):
    """(p/Po, cm3 STP/g) of the file's branch ('adsorption' or 'desorption'), in the file's order."""
    with open(path) as f:
        rows = [r for r in csv.DictReader(f) if r['branch'] == branch]
    return [(float(r['relative_pressure']), float(r['quantity_mmol_per_g']) * STP_CM3_PER_MMOL) for r in rows]


def adsorption_points(path=MCM41):
    return branch_points(path, 'adsorption')
