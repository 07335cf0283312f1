"""A sample with scanning curves for the differential hysteresis journeys: a DFT model file of a step kernel
(written from the model file's layout) and the sample's points, whose isotherm rises to p = 0.27, falls to 0.02 and
then loops up to 0.43 and 0.98, with the differential hysteresis report selected on that model."""
import math
import struct
import sys
from pathlib import Path

import sample_file
import sample_records

sys.path.insert(0, str(Path(__file__).resolve().parent.parent.parent / 'reports' / 'pore' / 'data'))
import hysteresis_records  # noqa: E402

PO_MMHG = 760.0
HYSTERESIS = 128
HYSTERESIS_SUBSET = 345
OPTIONS_SUBSET = 304
MODEL_NAME = 'N2 at 77 K, slit pores'
MODEL_TEXTS = ['N2', MODEL_NAME, 'test', '']


def step_kernel(pressure_count=90, width_count=8):
    """Pore w fills near p = exp(-12/w) over a thin film: the kernel of the model file."""
    pressures = [math.exp(math.log(1e-6) + (math.log(0.98) - math.log(1e-6)) * i / (pressure_count - 1))
                 for i in range(pressure_count)]
    widths = [4 * (200 / 4) ** (j / (width_count - 1)) for j in range(width_count)]
    kernel = [[0.23 * (0.1 + 0.9 / (1 + math.exp(-(math.log(p) + 12 / w) / 0.15))) * w / 3.5 for w in widths]
              for p in pressures]
    return pressures, widths, kernel


def model_file(pressures, widths, kernel):
    """Version 2: category, type, geometry, bath temperature, four texts, density, pressures, widths, kernel."""
    out = bytes([2]) + struct.pack('<HHHd', 0, 1, 1, 77.3)
    out += b''.join(hysteresis_records.text(t) for t in MODEL_TEXTS)
    out += struct.pack('<dI', 0.06, len(pressures)) + struct.pack('<%dd' % len(pressures), *pressures)
    out += struct.pack('<I', len(widths)) + struct.pack('<%dd' % len(widths), *widths)
    out += struct.pack('<II', len(kernel), len(widths))
    return out + b''.join(struct.pack('<%dd' % len(row), *row) for row in kernel)


def scanning_points(pressures, kernel):
    """Up to p = 0.27 and down to 0.02, then loops up to 0.43 and 0.98, each loop holding a third more in the
    pores; (p mmHg, q cm3/g) and the adsorption count of the isotherm."""
    areas = [1, 5, 20, 40, 10, 10, 30, 5]
    points = []

    def add(indices, scale):
        for i in indices:
            points.append((pressures[i] * PO_MMHG, sum(k * a * scale for k, a in zip(kernel[i], areas))))

    low = 64
    add(range(0, 81), 1)
    add(range(79, low - 1, -1), 1)
    scale = 1
    for top in (85, 89):
        scale += 1 / 3
        add(range(low + 1, top + 1), scale)
        add(range(top - 1, low - 1, -1), scale)
    return points, 81


def select_hysteresis(subsets):
    record = hysteresis_records.record(2, [1, 1, 1, 1, 1], hysteresis_records.regularization(0, 1),
                                       hysteresis_records.model(0, 1, 1, 77.3, MODEL_TEXTS))
    out = [(t, sample_records.report_options_record(selected=(HYSTERESIS,)) if t == OPTIONS_SUBSET else p)
           for t, p in subsets if t != HYSTERESIS_SUBSET]
    # The record, then no point exclusions.
    return out + [(HYSTERESIS_SUBSET, record + struct.pack('<I', 0))]


def write(settings, path):
    """The model into the settings' models folder and the sample at path."""
    pressures, widths, kernel = step_kernel()
    (settings / 'models').mkdir(exist_ok=True)
    (settings / 'models' / 'STEP.DF2').write_bytes(model_file(pressures, widths, kernel))
    points, adsorption = scanning_points(pressures, kernel)
    path.write_bytes(sample_file.sample_bytes(points, adsorption_count=adsorption, bath_temperature=77.3,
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
