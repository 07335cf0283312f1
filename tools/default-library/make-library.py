#!/usr/bin/python3
"""Makes the default library from library.json: the adsorptive property files and methods (written by the
program's own documents through library-writer) into <out>/param, and the reference thickness tables
("*.THK", one point per line: P/Po, a tab, t in Angstrom, 6 significant digits) into <out>/referenc. <out>
mirrors the settings folder that the install lays the library into.

Usage: make-library.py <library-writer> <library.json> <fluids folder> <resources folder> <out folder>"""
import json
import math
import shutil
import subprocess
import sys
from pathlib import Path


def harkins_jura(x, a, b, c):
    return (a / (b - math.log10(x))) ** c


def halsey(x, a, b, c):
    return b * (a / math.log(x)) ** c


def carbon_black(x, a, b, c):
    return (a * x + b) * x + c


def broekhoff_de_boer(x, a, b, c):
    """t where log10(x) = a / t^2 + b exp(c t), by bisection: the right side rises with t over (1, 100)."""
    target = math.log10(x)
    low, high = 1.0, 100.0
    for _ in range(200):
        t = 0.5 * (low + high)
        if a / (t * t) + b * math.exp(c * t) < target:
            low = t
        else:
            high = t
    return 0.5 * (low + high)


CURVES = {'harkins-jura': harkins_jura, 'kruk-jaroniec-sayari': harkins_jura, 'halsey': halsey,
          'carbon-black': carbon_black, 'broekhoff-de-boer': broekhoff_de_boer}


def thickness_table(curve, pressures):
    f = CURVES[curve['curve']]
    lines = []
    for x in pressures:
        t = f(x, curve['a'], curve['b'], curve['c'])
        if not 0 < t < 100:
            raise ValueError('%s: t = %g at P/Po %g' % (curve['file'], t, x))
        lines.append('%.6g\t%.6g\n' % (x, t))
    return ''.join(lines)


def main(argv):
    if len(argv) != 6:
        print(__doc__, file=sys.stderr)
        return 2
    writer, table_path, fluids, resources, out = argv[1:]
    table = json.loads(Path(table_path).read_text(encoding='utf-8'))
    out = Path(out)
    # Only its own folders: the library's other parts (the DFT model) are made by other steps.
    param, referenc = out / 'param', out / 'referenc'
    for own in (param, referenc):
        if own.exists():
            shutil.rmtree(own)
    referenc.mkdir(parents=True)
    subprocess.run([writer, table_path, fluids, resources, str(param)], check=True)
    expected = [g['file'] for g in table['gases']] + [m['file'] for m in table['methods']]
    made = sorted(p.name for p in param.iterdir())
    if made != sorted(expected):
        raise SystemExit('make-library: the writer made %s, not %s' % (made, sorted(expected)))
    for curve in table['thickness']:
        with open(referenc / curve['file'], 'w', encoding='ascii', newline='\n') as out_file:
            out_file.write(thickness_table(curve, table['thickness_pressures']))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
