"""A sample with scanning curves for the differential hysteresis journeys, with the differential hysteresis
report selected on the shipped DFT model: its points, on the published kernel the model is made from (read from
resources/kernels), rise to p = 0.27, fall to 0.02 and then loop up to 0.43 and 0.98."""
import bisect
import csv
import struct
import sys
from pathlib import Path

import sample_file
import sample_records

TOP = Path(__file__).resolve().parents[3]
sys.path.insert(0, str(TOP / 'tests' / 'reports' / 'pore' / 'data'))
import hysteresis_records  # noqa: E402

PO_MMHG = 760.0
HYSTERESIS = 128
HYSTERESIS_SUBSET = 345
OPTIONS_SUBSET = 304
KERNEL = TOP / 'resources' / 'kernels' / 'DFT-N2-77K-carbon-slit.csv'
MODEL_NAME = 'N2 77 K Carbon Slit (pyGAPS kernel)'
# The shipped model: pore size, standard, slit, N2 at 77 K.
MODEL = (0, 0, 0, 77.35, ['N2', MODEL_NAME, '', ''])
STP_CM3_PER_MMOL = 22.414
# The sample's pore volume (cm3/g) at some of the kernel's widths (Å).
VOLUMES = {10.0: 0.02, 20.0: 0.05, 30.0: 0.2, 40.0: 0.1, 60.0: 0.05, 80.0: 0.1}


def published_kernel():
    """The kernel's relative pressures, widths (Å) and rows of mmol per cm3 of pore."""
    with open(KERNEL, newline='') as f:
        rows = list(csv.reader(f))
    widths = [10 * float(w) for w in rows[0][1:]]
    table = [[float(v) for v in row] for row in rows[1:] if row]
    return [row[0] for row in table], widths, [row[1:] for row in table]


def scanning_points():
    """Up to p = 0.27 and down to 0.02, then loops up to 0.43 and 0.98, each loop holding a third more in the
    pores; (p mmHg, q cm3/g) and the adsorption count of the isotherm."""
    pressures, widths, kernel = published_kernel()
    volumes = [VOLUMES.get(round(w, 6), 0.0) for w in widths]
    points = []

    def index(p):
        return bisect.bisect_left(pressures, p)

    def add(indices, scale):
        for i in indices:
            q = sum(n * v for n, v in zip(kernel[i], volumes)) * STP_CM3_PER_MMOL * scale
            points.append((pressures[i] * PO_MMHG, q))

    first, low = index(1e-6), index(0.02)
    top = index(0.27)
    add(range(first, top + 1), 1)
    add(range(top - 1, low - 1, -1), 1)
    adsorption = top + 1 - first
    scale = 1
    for top in (index(0.43), index(0.98)):
        scale += 1 / 3
        add(range(low + 1, top + 1), scale)
        add(range(top - 1, low - 1, -1), scale)
    return points, adsorption


def select_hysteresis(subsets):
    record = hysteresis_records.record(2, [1, 1, 1, 1, 1], hysteresis_records.regularization(0, 1),
                                       hysteresis_records.model(*MODEL))
    out = [(t, sample_records.report_options_record(selected=(HYSTERESIS,)) if t == OPTIONS_SUBSET else p)
           for t, p in subsets if t != HYSTERESIS_SUBSET]
    # The record, then no point exclusions.
    return out + [(HYSTERESIS_SUBSET, record + struct.pack('<I', 0))]


def write(path):
    """The sample at path."""
    points, adsorption = scanning_points()
    path.write_bytes(sample_file.sample_bytes(points, adsorption_count=adsorption, bath_temperature=77.35,
                                              line1='Scanning curves', po=PO_MMHG, change=select_hysteresis))


def read_record(payload):
    """The differential hysteresis record (version 2) and the point exclusions after it: switches, the
    regularization (version 3: type, fifteen values, flag) and the model choice (version 2: category, type,
    geometry, temperature, four texts); every byte accounted for."""
    at = 0

    def take(fmt):
        nonlocal at
        values = struct.unpack_from(fmt, payload, at)
        at += struct.calcsize(fmt)
        return values

    def text():
        marker, kind, size = take('<BHI')
        if marker != 0xE0 or kind != 1 or size % 2:
            raise ValueError('a text at %d: %r' % (at, (marker, kind, size)))
        data = take('%ds' % size)[0]
        if size and data[-2:] != b'\0\0':
            raise ValueError('an unterminated text at %d' % at)
        return data[:-2].decode('utf-16-le') if size else ''

    if take('<B')[0] != 2:
        raise ValueError('record version %d' % payload[0])
    switches = list(take('<5B'))
    if take('<B')[0] != 3:
        raise ValueError('regularization version')
    kind = take('<H')[0]
    values = take('<15d')
    flag = take('<H')[0]
    if take('<B')[0] != 2:
        raise ValueError('model version')
    category, model_type, geometry, temperature = take('<HHHd')
    texts = [text() for _ in range(4)]
    count = take('<I')[0]
    exclusions = take('<%dH' % count) if count else ()
    if at != len(payload):
        raise ValueError('%d bytes left over' % (len(payload) - at))
    return {'switches': switches, 'regularization': kind, 'values': values, 'flag': flag,
            'model': (category, model_type, geometry, temperature, texts), 'exclusions': exclusions}
