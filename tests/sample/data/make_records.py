#!/usr/bin/python3
"""Builds the stored records of the sample parts from their published layouts, one per line:
<name> <hex bytes>. Every record starts with its version byte."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "journeys", "lib"))
from sample_records import date_time, user_parameter  # noqa: E402
from subset_file import cstr as wide, f64, i32, u8, u16, u32  # noqa: E402


def narrow(text, width):
    """A fixed-width 8-bit field, NUL-padded."""
    data = text.encode('cp1252')
    assert len(data) < width
    return data + b'\0' * (width - len(data))


ENTRY1 = date_time(5, 4, 3, 2, 0, 126, 5, 1, 0)     # 2026-01-02 03:04:05
ENTRY2 = date_time(59, 59, 23, 31, 11, 99, 5, 364, 0)  # 1999-12-31 23:59:59

records = {}

# Sample log 705.
records['log_v3'] = u8(3) + u16(0) + u32(2) + ENTRY1 + wide('Analysis started') + ENTRY2 + wide('Zwölf')
records['log_v1'] = u8(1) + u16(7) + u16(2) + ENTRY1 + u16(3) + b'Old' + ENTRY2 + wide('Wide')
records['log_v2'] = u8(2) + u16(0) + u16(2)
records['log_subset0'] = u8(1) + u16(1) + ENTRY1 + wide('First')
records['log_subset1'] = u8(1) + u16(1) + ENTRY2 + wide('Second')
records['log_v3_short'] = u8(3) + u16(0) + u32(1000) + ENTRY1 + wide('x')
records['log_v4'] = u8(4) + u16(0) + u32(0)


USER_PARAMETERS = (u8(1) + u16(3) + u16(0) + user_parameter('Parameter', 0.0, 1) +
                   user_parameter('P1', 1.5, 1) + user_parameter('P2', 2.5, 0) + user_parameter('P3', -3.0, 1))


def mass_block(kind, sample, tare, gross, density):
    return u8(1) + i32(kind) + f64(sample) + f64(tare) + f64(gross) + f64(density)


# Sample information 301, current layout.
records['info_v19'] = (u8(19) + u16(1) + wide('S-001') + wide('Op') + wide('Sub') + wide('L4') +
                       u16(0) + u16(1) + u16(0) + wide('A') + wide('B') + wide('C') + wide('D') + wide('Hello') +
                       mass_block(1, 0.5, 10.25, 10.75, 2.5) + u16(1) + wide('AB') + wide('M1') +
                       u8(2) + USER_PARAMETERS)


def discarded_texts(count):
    return b''.join(wide('') for _ in range(count))


def narrow_info(version, density):
    """The layouts 2 to 14 of the base part, after the leading mass and the data type."""
    body = narrow('S-8', 51) + narrow('Op8', 41) + narrow('Sub8', 41) + u16(1) + u16(0)
    body += narrow('LA', 21) + narrow('LB', 21) + narrow('LC', 21)
    if version == 4:
        body += narrow('Note', 255)
    elif version >= 5:
        body += narrow('Note', 512)
    if version >= 6:
        body += f64(density) + u16(1)
    if version >= 9:
        body += discarded_texts(676)
    if version >= 10:
        body += discarded_texts(2)
    if version >= 11:
        body += discarded_texts(2) + ENTRY1
    if version >= 12:
        body += u16(0) + narrow('L4', 41) + narrow('LD', 21)
    if version >= 14:
        body += narrow('SC', 3)
    return body


records['info_v1'] = (u8(1) + f64(0.75) + u16(0) + narrow('One', 40) + narrow('Two', 40) + narrow('Three', 40) +
                      u16(0) + u16(1) + narrow('L1', 40) + narrow('L2', 40) + narrow('L3', 40))
records['info_v8'] = u8(8) + f64(0.75) + u16(1) + narrow_info(8, 0.0005)
records['info_v11'] = u8(11) + f64(0.75) + u16(1) + narrow_info(11, 3.0)
# Version 12 carries no mark byte and no user parameters.
records['info_v12'] = u8(12) + f64(0.75) + u16(0) + narrow_info(12, 3.0)
records['info_v14'] = u8(14) + f64(0.75) + u16(0) + narrow_info(14, 3.0) + u8(1) + USER_PARAMETERS


def wide_info(version, density):
    body = wide('W1') + wide('W2') + wide('W3') + wide('W4') + u16(0) + u16(0) + u16(1)
    body += wide('A') + wide('B') + wide('C') + wide('D') + wide('Comment')
    body += f64(density) + u16(0)
    if version < 19:
        body += discarded_texts(680) + ENTRY2
    body += wide('SC')
    if version >= 17:
        body += wide('Method')
    return body


records['info_v16'] = u8(16) + f64(0.75) + u16(0) + wide_info(16, 0.0005) + u8(1) + USER_PARAMETERS
records['info_v17'] = (u8(17) + f64(0.75) + u16(0) + wide_info(17, 2.0) + u8(2) + USER_PARAMETERS +
                       u16(0) + f64(0.8) + f64(12.0) + f64(12.8))

# Sample identification control 250.
records['id_v4'] = u8(4) + u32(4127) + wide('~~~-~~~') + wide('Run $') + u16(1) + u16(1) + wide('/data/samples')
records['id_v1'] = u8(1) + u32(42) + narrow('AB~~~', 9) + narrow('x', 51) + narrow('y', 41) + narrow('z', 41)
records['id_v2'] = u8(2) + u32(7) + wide('~~~~') + wide('a') + wide('b') + wide('c')
records['id_v3'] = u8(3) + u32(8) + wide('X~~~')


def system_data(version, base):
    body = u8(version) + f64(base)
    for stem in range(3):
        body += f64(base + 10 * stem + 1)
        if version >= 2:
            body += f64(base + 10 * stem + 2)
        body += f64(base + 10 * stem + 3) + f64(base + 10 * stem + 4)
    return body


def tube_head(version, description):
    text = wide(description) if version >= 5 else narrow(description, 51)
    return u8(1) + u8(version) + text + u16(2) + f64(1.25) + u16(1) + u16(0) + u16(1)


# Sample tube 1021 (the subset's version byte, then the tube record's).
records['tube_v5'] = (tube_head(5, 'Tube A') + system_data(2, 100.0) + u16(1) + f64(20.5) + f64(60.25) +
                      f64(7.5e-05) + u16(2))
records['tube_v1'] = tube_head(1, 'Old tube') + system_data(1, 100.0)
records['tube_v3'] = (tube_head(3, 'Port') + system_data(2, 100.0) + u16(1) + f64(20.5) + f64(60.25) + f64(5.0) +
                      f64(7.5e-05) + u16(1))
records['tube_v5_stem9'] = (u8(1) + u8(5) + wide('Bad stem') + u16(9) + f64(1.25) + u16(1) + u16(0) + u16(1) +
                            system_data(2, 100.0) + u16(1) + f64(20.5) + f64(60.25) + f64(7.5e-05) + u16(2))
records['tube_v5_cut'] = tube_head(5, 'Cut') + system_data(2, 100.0)[:30]



def degas_table(steps, version=3):
    """The degas step table: version 3, count, then each step as its own version-5 record: soak
    temperature, the preparation-unit, degas-unit, heating-mantle and preparation ramp rates, soak time.
    A version-2 table ends with one more 16-bit word."""
    body = u8(version) + u16(len(steps))
    for soak_temp, soak_time, rates in steps:
        body += u8(5) + f64(soak_temp) + b''.join(f64(r) for r in rates) + u16(soak_time)
    if version == 2:
        body += u16(0)
    return body


def degas_values(vacuum, backfill_type=True):
    """Items 3 to 14: evacuation ramp, target, rate, unrestricted-from, vacuum, time, heat ramp, heat
    target, soak time, hold pressure, backfill (and its type)."""
    body = f64(8.0) + f64(90.0) + f64(6.5) + f64(7.5) + f64(vacuum) + f64(45.0) + f64(2.5) + f64(300.0)
    body += u16(120) + f64(250.0) + u16(0)
    if backfill_type:
        body += u16(1)
    return body


STEPS = [(110.0, 30, (1.0, 2.0, 3.0, 4.0)), (350.0, 600, (5.0, 6.0, 7.0, 8.0))]
# Degas conditions 725.
records['degas_v8'] = u8(8) + wide('Degas A') + degas_table(STEPS) + degas_values(0.002)
records['degas_v7'] = u8(7) + wide('Degas A') + degas_table(STEPS) + u16(9) + degas_values(0.002)
records['degas_v6'] = u8(6) + wide('Degas A') + degas_table(STEPS) + u16(9) + degas_values(0.002) + u16(1) + u16(2)
records['degas_v5_level10'] = u8(5) + wide('Five') + degas_table([]) + u16(9) + degas_values(10.0)
records['degas_v4_level500'] = u8(4) + narrow('Four', 51) + degas_table(STEPS) + u16(9) + degas_values(500.0)
records['degas_v3'] = u8(3) + narrow('Three', 51) + degas_table(STEPS) + u16(9) + degas_values(10.0, False)
records['degas_v2'] = u8(2) + narrow('Two', 51) + degas_table([])
records['degas_v1'] = u8(1)
records['degas_v8_cut'] = records['degas_v8'][:-9]
records['degas_v8_table2'] = u8(8) + wide('Degas A') + degas_table(STEPS, 2) + degas_values(0.002)
records['degas_v8_sixsteps'] = u8(8) + wide('Six') + degas_table(STEPS * 3) + degas_values(0.002)

for name, data in records.items():
    sys.stdout.write('%s %s\n' % (name, data.hex()))
