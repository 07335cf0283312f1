#!/usr/bin/python3
"""The default library of the build (library/ beside the program), read with the struct readers of the file
layouts (tests/journeys/lib), never with the program: every ".ADP" decodes whole as an adsorptive property file
whose constants and tables agree with published values (NIST normal boiling points, liquid densities); every
".MTH" decodes as a method with its gas, targets and reports; every ".THK" is a reference table the thickness
import takes. Then tools/first-settings.sh lays the library into a new settings folder without replacing a file
the user has there. Arguments: the source and build folders."""
import bisect
import math
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

SOURCE = Path(sys.argv[1])
BUILD = Path(sys.argv[2])
sys.path.insert(0, str(SOURCE / 'tests/journeys/lib'))
import sample_file  # noqa: E402
from subset_file import read_container  # noqa: E402
from sample_records import decode_payload  # noqa: E402

LIBRARY = BUILD / 'library'
KPA_PER_MMHG = 0.1333224

# Published values to compare with: the analysis temperature, the saturation pressure there (mmHg) and the
# saturated liquid density there (mol/L), from the NIST Chemistry WebBook (fluid properties); None where they are
# not compared (helium does not condense at 77 K, krypton's equation has no branch there).
PUBLISHED = {
    'N2': ('Nitrogen', 77.35, 760.0, 28.78, 0.162, 28.014),   # normal boiling point 77.355 K, 806.1 kg/m3
    'Ar': ('Argon', 87.3, 760.0, 34.93, 0.142, 39.95),        # normal boiling point 87.302 K, 1395.4 kg/m3
    'CO2': ('Carbon Dioxide', 273.15, 3485.1 / KPA_PER_MMHG, 21.08, 0.195, 44.009),  # 3.4851 MPa, 927.8 kg/m3
    'O2': ('Oxygen', 77.35, None, None, 0.141, 31.998),
    'Kr': ('Krypton', 77.35, None, None, 0.202, 83.798),
    'He': ('Helium', 77.35, None, None, 0.154, 4.0026),
}
METHODS = {
    # file: mnemonic, bath temperature, reports selected (besides the summary), highest target P/Po
    'N2-BET.MTH': ('N2', 77.35, {102, 103}, 0.3),
    'N2-FULL.MTH': ('N2', 77.35, {102, 103, 105, 106, 107}, 0.95),
    'AR-MICRO.MTH': ('Ar', 87.3, {102, 103, 105, 108, 118}, 0.8),
    'CO2-273.MTH': ('CO2', 273.15, {102, 108, 118}, 0.03),
}
failures = []


def expect(condition, message):
    if not condition:
        failures.append(message)


def near(value, wanted, tolerance):
    return value is not None and abs(value - wanted) <= tolerance * abs(wanted)


def decode(path):
    container = read_container(path.read_bytes())
    records = {}
    for type_number, payload in container['payloads'].items():
        name, value = decode_payload(type_number, payload)
        records[name] = value
    return dict(container['attributes']), records


def curve_at(temperatures, values, t):
    """Linear interpolation of a curve of the compressibility table over its temperature axis."""
    i = max(1, min(bisect.bisect_left(temperatures, t), len(temperatures) - 1))
    t0, t1 = temperatures[i - 1], temperatures[i]
    return values[i - 1] + (values[i] - values[i - 1]) * (t - t0) / (t1 - t0)


def check_adsorptive(path):
    attributes, records = decode(path)
    gas = records['adsorptive']
    mnemonic = gas['mnemonic']
    expect(mnemonic in PUBLISHED, '%s: mnemonic %r' % (path.name, mnemonic))
    if mnemonic not in PUBLISHED:
        return
    name, temperature, po, liquid_density, area, weight = PUBLISHED[mnemonic]
    expect(attributes.get(1) == 'V01.00' and attributes.get(2) == 'AdsProp', '%s: kind attributes' % path.name)
    expect(attributes.get(4) == name and attributes.get(6) == mnemonic, '%s: name attributes' % path.name)
    expect(gas['name'] == name, '%s: gas name %r' % (path.name, gas['name']))
    expect(gas['cross_section'] == area and gas['molecular_weight'] == weight, '%s: constants' % path.name)
    expect(gas['compressibility_correction'] == 0, '%s: the tabulated compressibility is used' % path.name)
    table = gas['compressibility']['table']
    p, t, z = table['pressures'], table['temperatures'], table['z']
    expect(p[0] == 0 and p == sorted(p) and t == sorted(t), '%s: axes ascending from 0' % path.name)
    expect(len(p) <= 250 and len(t) <= 150, '%s: the table fits the instrument' % path.name)
    expect(len(z) == len(p) and all(len(row) == len(t) for row in z), '%s: Z is pressures x temperatures' % path.name)
    expect(all(v == 1.0 for v in z[0]), '%s: Z is 1 at zero pressure' % path.name)
    expect(all(0.9 < v < 1.05 for v in z[2]), '%s: Z near 1 at %g mmHg' % (path.name, p[2]))
    for curve in ('saturation', 'sublimation', 'surface_tension', 'liquid_volume'):
        expect(len(table[curve]) == len(t), '%s: one %s value per temperature' % (path.name, curve))
    expect(near(table['molar_mass'], weight, 1e-3), '%s: molar mass %g' % (path.name, table['molar_mass']))
    # Ambient temperatures are inside the grid: the warm free space is corrected too.
    expect(t[0] <= max(temperature, t[0]) and t[-1] >= 320, '%s: temperature axis %g..%g' % (path.name, t[0], t[-1]))
    if po is not None:
        psat = math.exp(curve_at(t, [math.log(v) if v > 0 else 0 for v in table['saturation']], temperature))
        expect(near(psat, po, 0.005), '%s: saturation pressure %.2f at %g K, published %.2f' %
               (path.name, psat, temperature, po))
        table_po = dict((round(tt, 3), pp) for pp, tt in gas['psat'])
        expect(near(table_po.get(round(temperature, 3)), po, 0.005), '%s: Po table %s' % (path.name, gas['psat']))
        volume = curve_at(t, table['liquid_volume'], temperature)
        expect(near(volume, 1000.0 / liquid_density, 0.005), '%s: liquid molar volume %.3f cm3/mol' %
               (path.name, volume))
        expect(near(gas['density_conversion'], volume / 22414.0, 1e-3), '%s: density factor' % path.name)
        expect(gas['non_condensable'] == 0, '%s: condensable' % path.name)
    if mnemonic == 'N2':
        expect(near(gas['density_conversion'], 0.0015468, 0.005), 'N2 density factor %g' % gas['density_conversion'])
        # -B / RT per mmHg with nitrogen's second virial coefficient at 77 K, about -275 cm3/mol (5.7e-5), up
        # to the classic 6.6e-5 of the BET literature: a factor per kPa or of the wrong sign falls outside.
        expect(5.0e-5 < gas['non_ideality'] < 6.7e-5, 'N2 non-ideality %g' % gas['non_ideality'])
    if mnemonic == 'Kr':
        expect(gas['psat'] == [(2.63, 77.35)], 'Kr Po table %s' % gas['psat'])
    if mnemonic == 'He':
        expect(gas['non_condensable'] == 1, 'He is not condensable at 77 K')
    expect(gas['spectrum_mz'] == [round(weight)] and gas['spectrum_intensity'] == [9999], '%s: spectrum' % path.name)
    return mnemonic


def check_method(path):
    mnemonic, bath, reports, top = METHODS[path.name]
    attributes, records = decode(path)
    expect(attributes.get(2) == 'Method', '%s: kind attribute %r' % (path.name, attributes.get(2)))
    expect(records['adsorptive']['mnemonic'] == mnemonic, '%s: analysis gas' % path.name)
    expect(records['psat_adsorptive']['mnemonic'] == mnemonic, '%s: Po gas' % path.name)
    po = records['conditions']['po_and_t']
    expect(abs(po['bath_temperature'] - bath) < 1e-9, '%s: bath temperature %g' % (path.name, po['bath_temperature']))
    targets = records['conditions']['target_table']
    relative = [point['columns'][1] for point in targets['points']]
    expect(relative and abs(max(relative) - top) < 1e-9, '%s: targets %s' % (path.name, relative))
    selected = set(records['report_options']['selected'])
    expect(selected - {100} == reports, '%s: reports %s' % (path.name, sorted(selected)))
    # The whole file as the sample reader takes it.
    sample_file.read_sample(path)


def check_thickness(path):
    points = []
    for line in path.read_text(encoding='ascii').splitlines():
        x, t = line.split('\t')
        points.append((float(x), float(t)))
    expect(len(points) >= 10 and all(0 < x < 1 and 0 < t < 100 for x, t in points), '%s: points' % path.name)
    expect(all(a[0] < b[0] and a[1] < b[1] for a, b in zip(points, points[1:])), '%s: rising' % path.name)
    return dict(points)


def check_first_settings():
    """A fresh settings folder gets the library; a file the user has there already stays as it is."""
    work = Path(tempfile.mkdtemp(prefix='library-'))
    try:
        env = dict(os.environ, HOME=str(work / 'home'), XDG_CONFIG_HOME=str(work / 'config'))
        settings = work / 'settings'
        (settings / 'param').mkdir(parents=True)
        own = settings / 'param' / 'N2.ADP'
        own.write_bytes(b'the user\'s own nitrogen')
        subprocess.run([str(SOURCE / 'tools/first-settings.sh'), str(BUILD), str(settings)], env=env, check=True)
        expect(own.read_bytes() == b'the user\'s own nitrogen', 'first-settings.sh replaced a user file')
        for shipped in LIBRARY.rglob('*'):
            if shipped.is_file() and shipped != LIBRARY / 'param' / 'N2.ADP':
                laid = settings / shipped.relative_to(LIBRARY)
                expect(laid.is_file() and laid.read_bytes() == shipped.read_bytes(), 'not laid: %s' % laid)
    finally:
        shutil.rmtree(work, ignore_errors=True)


gases = {check_adsorptive(p) for p in sorted((LIBRARY / 'param').glob('*.ADP'))}
expect(gases == set(PUBLISHED), 'adsorptives %s' % sorted(g for g in gases if g))
methods = sorted(p.name for p in (LIBRARY / 'param').glob('*.MTH'))
expect(methods == sorted(METHODS), 'methods %s' % methods)
for path in sorted((LIBRARY / 'param').glob('*.MTH')):
    if path.name in METHODS:
        check_method(path)
tables = {p.stem: check_thickness(p) for p in sorted((LIBRARY / 'referenc').glob('*.THK'))}
expect(len(tables) == 5, 'thickness tables %s' % sorted(tables))
# Harkins-Jura at P/Po 0.5: [13.99 / (0.034 + log10 2)]^0.5 Angstrom (de Boer's constants).
expect(near(tables.get('HARKINS-JURA', {}).get(0.5), 6.462, 1e-3), 'Harkins-Jura at 0.5')
check_first_settings()

for failure in failures:
    print('FAIL: ' + failure)
sys.exit(1 if failures else 0)
