#!/usr/bin/python3
"""Writes DFT report-type option records (subsets 328, 329, 340) and their part records from the stored
layouts, as hex on stdout; each type record is followed by an empty point-flag table (4 bytes).

Usage: dft_records.py pore_v4 | energy_v4 | dual_v4 | pore_v3 | pore_v2 | pore_v1 | energy_v1 | columns |
       table_v1 | graph_v1_energy | graph_v2
"""
import struct
import sys

REG_VALUES = [0, 0.00001, 0.0000316, 0.0001, 0.000316, 0.001, 0.00316, 0.01, 0.0316, 0.1, 0.316, 1, 3.16, 10, 0.2]


def cstr(text):
    if not text:
        return struct.pack('<BHI', 0xE0, 1, 0)
    data = (text + '\0').encode('utf-16-le')
    return struct.pack('<BHI', 0xE0, 1, len(data)) + data


def regularization(index=5, flag=1):
    return b'\x03' + struct.pack('<H15dH', index, *REG_VALUES, flag)


def model(kind=0, kind_type=1, geometry=0, temperature=77.35, texts=('N2', 'N2 slit test', 'test', '')):
    return b'\x02' + struct.pack('<3Hd', kind, kind_type, geometry, temperature) + b''.join(cstr(t) for t in texts)


def pressure_range(start, end, relative=1):
    return b'\x02' + struct.pack('<ddH', start, end, relative)


def base_part(enabled=1):
    return b'\x01' + struct.pack('<H', enabled)


def columns(ids=(1, 3, 2, 7, 6, 0)):
    return b'\x01' + struct.pack('<6H', *ids)


def pore_table(enabled=1, ids=(1, 3, 2, 7, 6, 0), version=2):
    return bytes([version]) + struct.pack('<H', enabled) + (columns(ids) if version >= 2 else b'')


def axis(automatic=1, low=0.0, high=1000.0, scale=0):
    return b'\x02' + struct.pack('<HddH', automatic, low, high, scale)


def graph(enabled=1, style=0, second=1, version=2, x=None, y=None):
    return (bytes([version]) + struct.pack('<3H', enabled, style, second) + (x or axis(1, 3.5, 300.0)) +
            (y or axis(1, 0.0, 1.0)))


def part_list(parts):
    return b'\x01' + struct.pack('<H', len(parts)) + b''.join(struct.pack('<H', 0) + p for p in parts)


def legacy_header():
    return b'DFT'.ljust(80, b'\0') + b'Old'.ljust(80, b'\0') + struct.pack('<iHH', 5, 1, 2)


def pore_parts(second_of_graph6=0):
    return [pore_table(1, (1, 5, 0, 3, 0, 0)), base_part(0)] + [graph(1, 0, 1)] * 4 + \
        [graph(1, 1, second_of_graph6)] + [graph(0, 0, 1)] * 3 + [base_part(1), base_part(0)]


def energy_parts():
    return [base_part(1), base_part(1), graph(1, 0, 4), graph(0, 1, 0), graph(1, 0, 1), base_part(1), base_part(0)]


def type_record(version, parts, reference=True, branch=2, kind=0, legacy=False):
    body = bytes([version]) + (legacy_header() if legacy else b'')
    body += regularization() + model(kind) + pressure_range(0.0, 0.95) + part_list(parts)
    if reference:
        body += cstr('ref/MCM41.SMP') + model(kind, 0, 1, 87.3, ('Ar', 'Ar ref', 'r', '')) + pressure_range(0.01, 0.5)
    if version >= 4:
        body += struct.pack('<H', branch)
    return body + struct.pack('<I', 0)


def record(kind):
    if kind == 'pore_v4':
        return type_record(4, pore_parts(6))
    if kind == 'dual_v4':
        return type_record(4, pore_parts(6), branch=0)
    if kind == 'energy_v4':
        return type_record(4, energy_parts(), branch=0, kind=1)
    if kind == 'pore_v3':
        return type_record(3, pore_parts(6))
    if kind == 'pore_v2':
        return type_record(2, pore_parts(6), legacy=True)
    if kind == 'pore_v1':
        # The older list of ten: table, isotherm, graphs of 2, 3, 4, 5, 6, 7, goodness of fit twice.
        old = [pore_table(1, (1, 5, 0, 3, 0, 0), version=1), base_part(0),
               graph(1, 0, 0, version=1), graph(1, 0, 3, version=1), graph(1, 1, 5, version=1),
               graph(0, 0, 1, version=1), graph(1, 0, 7, version=1), graph(1, 0, 2, version=1),
               base_part(1), base_part(0)]
        return type_record(1, old, reference=False, legacy=True)
    if kind == 'energy_v1':
        parts = [base_part(1), base_part(1), graph(1, 0, 4, version=1), graph(1, 0, 4, version=2),
                 graph(1, 0, 1, version=1), base_part(1), base_part(1)]
        return type_record(1, parts, reference=False, legacy=True, kind=1)
    if kind == 'columns':
        return columns((0, 5, 0, 1, 0, 0))
    if kind == 'table_v1':
        return pore_table(0, version=1)
    if kind == 'graph_v1_energy':
        return graph(1, 1, 4, version=1)
    if kind == 'graph_v2':
        return graph(1, 1, 4, version=2, x=axis(0, 5.0, 250.0, 1))
    raise SystemExit('unknown record ' + kind)


if __name__ == '__main__':
    print(record(sys.argv[1]).hex())


def journey_record(identity, columns_shown=(1, 6, 0, 0, 0, 0)):
    """Version 4 on the model of the identity (kind, type, geometry, temperature, texts), smoothing off
    (entry 0, no log spacing), the whole pressure range, the adsorption branch; on: the pore table, the
    cumulative pore-volume graph with the overlays and the linear goodness-of-fit graph."""
    kind, kind_type, geometry, temperature, texts = identity
    graphs = [graph(0, 0, 0)] * 4 + [graph(1, 0, 1)] + [graph(0, 0, 0)] * 3
    parts = [pore_table(1, columns_shown)] + [base_part(0)] + graphs + [base_part(0), base_part(1)]
    return (bytes([4]) + regularization(0, 0) + model(kind, kind_type, geometry, temperature, texts) +
            pressure_range(0.0, 1.0) + part_list(parts) + cstr('') + model() + pressure_range(1e-9, 1.0) +
            struct.pack('<H', 0))
