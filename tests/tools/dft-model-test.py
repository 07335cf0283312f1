#!/usr/bin/python3
"""The shipped DFT model (library/models/ of the build) read by a reader of the model file's layout: version
byte, kind, type and geometry (16 bits each), bath temperature, four texts (0xE0, form 1, byte count, UTF-16LE),
rho min, the counted pressures and widths, the kernel's row and column counts and its rows; nothing left over.
Its values are the published kernel's (resources/kernels) per area of slit wall: n * 22.414 * w / 2 * 1e-4.
Arguments: the source and build folders."""
import csv
import struct
import sys
from pathlib import Path

import numpy

SOURCE = Path(sys.argv[1])
BUILD = Path(sys.argv[2])
MODEL = BUILD / 'library/models/N2-77K-carbon-slit.DF3'


class Reader:
    def __init__(self, data):
        self.data, self.at = data, 0

    def take(self, fmt):
        size = struct.calcsize('<' + fmt)
        if self.at + size > len(self.data):
            raise ValueError(f'short file at {self.at}')
        values = struct.unpack_from('<' + fmt, self.data, self.at)
        self.at += size
        return values if len(values) > 1 else values[0]

    def text(self):
        marker, form, count = self.take('BHI')
        assert (marker, form) == (0xE0, 1), (marker, form)
        raw = self.data[self.at:self.at + count]
        self.at += count
        assert count == 0 or raw.endswith(b'\0\0'), raw[-4:]
        return raw[:-2].decode('utf-16-le') if count else ''

    def doubles(self):
        count = self.take('I')
        return numpy.array(self.take(f'{count}d') if count != 1 else [self.take('d')])


def read_model(path):
    r = Reader(path.read_bytes())
    model = {'version': r.take('B'), 'kind': r.take('H'), 'type': r.take('H'), 'geometry': r.take('H'),
             'temperature': r.take('d')}
    model['texts'] = [r.text() for _ in range(4)]
    model['rho_min'] = r.take('d')
    model['pressures'] = r.doubles()
    model['widths'] = r.doubles()
    rows, columns = r.take('II')
    model['kernel'] = numpy.array(r.take(f'{rows * columns}d')).reshape(rows, columns)
    assert r.at == len(r.data), f'{len(r.data) - r.at} bytes left over'
    return model


def main():
    model = read_model(MODEL)
    assert (model['version'], model['kind'], model['type'], model['geometry']) == (2, 0, 0, 0), model
    assert abs(model['temperature'] - 77.35) < 1e-9
    gas, name, description, source = model['texts']
    assert gas == 'N2' and 'Carbon Slit' in name, model['texts']
    assert 'pyGAPS' in description and 'MIT' in description, description
    assert (MODEL.parent / 'LICENSE-pyGAPS').read_bytes() == (SOURCE / 'resources/kernels/LICENSE-pyGAPS').read_bytes()
    assert 0 < model['rho_min'] < 0.0289, model['rho_min']

    with open(SOURCE / 'resources/kernels/DFT-N2-77K-carbon-slit.csv', newline='') as f:
        rows = list(csv.reader(f))
    widths_nm = numpy.array(rows[0][1:], float)
    table = numpy.array(rows[1:], float)
    assert numpy.array_equal(model['pressures'], table[:, 0])
    assert numpy.allclose(model['widths'], 10 * widths_nm, rtol=0, atol=1e-12)
    per_area = table[:, 1:] * 22.414 * (10 * widths_nm) * 1e-4 / 2
    assert model['kernel'].shape == per_area.shape, model['kernel'].shape
    assert numpy.allclose(model['kernel'], per_area, rtol=1e-14, atol=0)
    print(f'model {MODEL.name}: {len(model["pressures"])} pressures, {len(model["widths"])} widths, "{name}"')


main()
