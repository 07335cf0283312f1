#!/usr/bin/python3
"""File > Import Data Files... makes a sample file of a ".KVX" isotherm record (sample mass 0.25 g, Po 700 mmHg)
and one of an older "SI" data file: read back with the sample-file library, information line 1, the sample mass
and the quantities per gram are the sources' (the record's quantity for the whole sample over its mass), and
the relative pressures are the pressures over the source's Po."""
import struct

import journey
import sample_file


def put(record, at, fmt, *values):
    record[at:at + struct.calcsize('<' + fmt)] = struct.pack('<' + fmt, *values)


def kvx_record():
    r = bytearray(19604)
    r[8498:8498 + 13] = b'KVX journey 1'
    put(r, 8520, 'ff', 0.25, 700.0)
    put(r, 8600, 'H', 3)
    put(r, 8604, '3f', 70.0, 140.0, 350.0)
    put(r, 12604, '3f', 10.0, 15.0, 25.0)
    return bytes(r)


def si_record():
    r = bytearray(3072)
    r[0] = 3
    r[1:1 + 12] = b'SI journey 2'
    put(r, 193, 'f', 0.5)
    put(r, 745, '2f', 75.0, 150.0)
    put(r, 1746, 'HH', 2, 2)
    put(r, 1750, '2f', 5.0, 10.0)
    r[695] = 1
    put(r, 2950, 'Hf', 1, 750.0)
    return bytes(r)


CASES = [
    # source name, bytes, line 1, mass, (pressure, quantity for the whole sample), Po
    ('RUN.KVX', kvx_record(), 'KVX journey 1', 0.25, [(70.0, 10.0), (140.0, 15.0), (350.0, 25.0)], 700.0),
    ('si01.dat', si_record(), 'SI journey 2', 0.5, [(75.0, 5.0), (150.0, 10.0)], 750.0),
]


def run(j):
    j.start()
    for name, data, line1, mass, points, po in CASES:
        source = j.files / name
        source.write_bytes(data)
        target = j.files / (source.stem + '.SMP')
        j.menu('File', 'Import Data Files...')
        dialog = j.choose_file(source)
        j.wait_gone(dialog)
        j.wait_file(target)
        j.shot(name + '-imported')
        s = sample_file.read_sample(str(target))
        assert s['info']['lines'][0] == line1, s['info']['lines']
        assert abs(s['info']['mass']['sample'] - mass) < 1e-7, s['info']['mass']
        stored = s['collected']['table']['points']
        assert len(stored) == len(points), stored
        for point, (pressure, quantity) in zip(stored, points):
            p, rel, dosed = point['columns']
            assert abs(p - pressure) < 1e-4 and abs(rel - pressure / po) < 1e-6, point
            # Free space 0: the dose is the quantity adsorbed, per gram the source's quantity over the mass.
            assert abs(dosed / mass - quantity / mass) < 1e-4, (point, quantity, mass)
    j.menu('File', 'Exit')
    assert j.wait_exit() == 0


journey.main(run)
