"""The records of a gas-adsorption sample file, current versions: an encoder and a strict decoder each.

Decoders take a `Reader` (or the payload) and answer plain dicts; they refuse other versions and any byte
left over inside a subset's payload."""
from subset_file import NAN_BITS, Reader, check, cstr, f64, i16, i32, u8, u16, u32

# Subset types of a sample file and the name under which read_sample files each record.
NAMES = {
    300: "sample", 301: "info", 1021: "tube", 725: "degas", 302: "conditions", 320: "adsorptive",
    338: "method", 250: "id_control", 334: "prep_backfill_adsorptive", 336: "psat_adsorptive", 335: "term_backfill_adsorptive",
    304: "report_options", 313: "isotherm_options", 303: "collected", 337: "collected_adsorptive", 705: "log", 100: "attributes",
    339: "user_report",
}

GASES = {
    # mnemonic: name, non-ideality, density conversion, hard-sphere diameter (nm), cross-section (nm2),
    # molecular weight, saturation pressures (mmHg, K)
    "N2": ("Nitrogen", 6.58e-05, 0.0015468, 0.3860, 0.162, 28.0134,
           [(600.193, 75.4), (720.42, 76.9), (759.833, 77.35), (805.525, 77.85), (903.122, 78.85)]),
    "Ar": ("Argon", 3.95e-05, 0.0012800, 0.3400, 0.142, 39.948,
           [(620.0, 86.0), (760.0, 87.3), (900.0, 88.5)]),
    "Kr": ("Krypton", 1.0e-04, 0.0010800, 0.3600, 0.210, 83.798, [(1.6, 77.35), (2.5, 79.0)]),
    "CO2": ("Carbon dioxide", 2.0e-05, 0.0017, 0.3300, 0.170, 44.0095, [(26140.0, 273.15)]),
}


def date_time(sec=0, minute=0, hour=0, mday=0, mon=0, year=0, wday=0, yday=0, dst=0):
    return i16(sec, minute, hour, mday, mon, year, wday, yday, dst)


START = date_time(0, 30, 9, 2, 0, 126, 5, 1, 0)   # 2026-01-02 09:30:00
END = date_time(0, 45, 13, 2, 0, 126, 5, 1, 0)
CLEARED = date_time()
DT_FIELDS = ("sec", "min", "hour", "mday", "mon", "year", "wday", "yday", "dst")


def read_date_time(r):
    return dict(zip(DT_FIELDS, r.unpack("9h")))


def darray(values):
    return u32(len(values)) + b"".join(f64(v) for v in values)


def read_darray(r):
    return r.f64s(r.u32())


# --- sample record 300 and log 705 ------------------------------------------------------------------------

def sample_record():
    return u8(1)


def decode_sample(r):
    check(r.u8() == 1, "sample record version")
    return {"version": 1}


def id_control_record(counter=0, id_template="~~~-~~~", file_template="$", directory=""):
    return u8(4) + u32(counter) + cstr(id_template) + cstr(file_template) + u16(0, 0) + cstr(directory)


def decode_id_control(r):
    check(r.u8() == 4, "identification control version")
    out = {"counter": r.u32(), "id_template": r.cstr(), "file_template": r.cstr()}
    out["own_numbering"], out["use_own_directory"] = r.u16(), r.u16()
    out["directory"] = r.cstr()
    return out


def log_record(entries):
    out = u8(3) + u16(0) + u32(len(entries))
    for when, text in entries:
        out += when + cstr(text)
    return out


def decode_log(r):
    check(r.u8() == 3, "sample log version")
    reserved, count = r.u16(), r.u32()
    entries = []
    for _ in range(count):
        when = read_date_time(r)
        entries.append({"time": when, "text": r.cstr()})
    return {"reserved": reserved, "entries": entries}


# --- sample information 301 -------------------------------------------------------------------------------

def user_parameter(name, value, flag):
    return u8(2) + cstr(name) + f64(value) + u16(flag)


def read_user_parameter(r):
    check(r.u8() == 2, "user parameter version")
    return {"name": r.cstr(), "value": r.f64(), "flag": r.u16()}


def info_record(line1, mass, lines=("", "", ""), labels=("Sample:", "Operator:", "Submitter:", "Bath Temp.:"),
                comments="", method_description=""):
    out = u8(19) + u16(0)
    out += cstr(line1) + b"".join(cstr(t) for t in lines)
    out += u16(0, 0, 1)
    out += b"".join(cstr(t) for t in labels) + cstr(comments)
    out += u8(1) + i32(0) + f64(mass, 1.0, 1.0 + mass, 1.0)
    out += u16(0) + cstr("") + cstr(method_description)
    out += u8(2) + u8(1) + u16(3, 0) + user_parameter("", 0.0, 0)
    out += b"".join(user_parameter("Parameter %d" % (i + 1), 0.0, 0) for i in range(3))
    return out


def decode_info(r):
    check(r.u8() == 19, "sample information version")
    out = {"data_type": r.u16(), "lines": [r.cstr() for _ in range(4)], "hidden": list(r.unpack("3H"))}
    out["labels"] = [r.cstr() for _ in range(4)]
    out["comments"] = r.cstr()
    check(r.u8() == 1, "sample mass version")
    out["mass"] = dict(zip(("type", "sample", "tare", "gross", "density"), (r.i32(),) + r.unpack("4d")))
    out["prep_degas_flag"] = r.u16()
    out["short_code"], out["method_description"] = r.cstr(), r.cstr()
    out["mass_mark"] = r.u8()
    check(r.u8() == 1, "user parameter list version")
    count, _ = r.u16(), r.u16()
    out["user_parameter_default"] = read_user_parameter(r)
    out["user_parameters"] = [read_user_parameter(r) for _ in range(count)]
    return out


# --- sample tube 1021 -------------------------------------------------------------------------------------

def tube_data(description="Journey tube"):
    system = u8(2) + f64(100.0) + b"".join(f64(1.0 + s, 2.0 + s, 3.0 + s, 4.0 + s) for s in range(3))
    return (u8(5) + cstr(description) + u16(2) + f64(1.25) + u16(1, 0, 1) + system + u16(1) +
            f64(20.5, 60.25, 7.5e-05) + u16(2))


def read_tube_data(r):
    check(r.u8() == 5, "sample tube data version")
    out = {"description": r.cstr(), "stem_size": r.u16(), "tube_volume": r.f64(),
           "option_flag1": r.u16(), "option_flag2": r.u16(), "has_system_data": r.u16()}
    check(r.u8() == 2, "tube system data version")
    out["system_data"] = {"ambient_volume": r.f64(), "stems": [r.f64s(4) for _ in range(3)]}
    out["tube_type"] = r.u16()
    out["warm_free_space"], out["cold_free_space"], out["non_ideality"] = r.unpack("3d")
    out["seal_type"] = r.u16()
    return out


def tube_record():
    return u8(1) + tube_data()


def decode_tube(r):
    check(r.u8() == 1, "sample tube version")
    return read_tube_data(r)


# --- degas conditions 725 ---------------------------------------------------------------------------------

def degas_record(description="Journey degas"):
    steps = [(90.0, 60, (10.0, 10.0, 10.0, 10.0)), (300.0, 240, (10.0, 10.0, 10.0, 10.0))]
    table = u8(3) + u16(len(steps))
    for soak_temp, soak_time, rates in steps:
        table += u8(5) + f64(soak_temp, *rates) + u16(soak_time)
    values = f64(5.0, 5.0, 5.0, 5.0, 0.01, 60.0, 10.0, 300.0) + u16(240) + f64(10.0) + u16(1) + u16(0)
    return u8(8) + cstr(description) + table + values


def decode_degas(r):
    check(r.u8() == 8, "degas conditions version")
    out = {"description": r.cstr()}
    check(r.u8() == 3, "degas table version")
    steps = []
    for _ in range(r.u16()):
        check(r.u8() == 5, "degas step version")
        steps.append({"soak_temp": r.f64(), "ramp_rates": r.f64s(4), "soak_time": r.u16()})
    out["steps"] = steps
    out["values"] = r.f64s(8)
    out["soak_time"], out["hold_pressure"], out["backfill"], out["backfill_type"] = (r.u16(), r.f64(), r.u16(),
                                                                                     r.u16())
    return out


# --- adsorptive records 320, 334, 335, 336, 337 -----------------------------------------------------------

def psat_table(points):
    return u8(2) + u32(len(points)) + b"".join(f64(p, t) for p, t in points)


def read_psat_table(r):
    check(r.u8() == 2, "saturation-pressure table version")
    n = r.u32()
    check(n <= 100000, "saturation-pressure table count")
    return [r.unpack("2d") for _ in range(n)]


def compressibility_table(liquid=None):
    """A table (version 7) with the construction values and no Z. liquid: None for an empty table, or
    (temperatures K, liquid molar volumes cm3/mol), the gas's liquid density by which pore volumes are
    converted (liquid_density)."""
    temperatures, volumes = liquid or ([], [])
    # Each curve holds one value per temperature: saturation, sublimation and surface tension none (0).
    unset = darray([0.0] * len(temperatures))
    return (u8(7) + i32(1) + f64(0.0, 1.0) + i32(0) + f64(0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0) + darray([]) +
            darray(temperatures) + u32(0, 0) + unset + unset + unset + darray(volumes))


MOLAR_VOLUME_STP = 22414.0  # cm3 STP per mole


def liquid_density(gas, bath_temperature):
    """The gas's liquid molar volume (its density conversion factor times 22414 cm3 STP per mole; 34.67 cm3/mol
    for nitrogen) from 10 K below to 10 K above the bath temperature, for compressibility_table."""
    volume = GASES[gas][2] * MOLAR_VOLUME_STP
    return [bath_temperature - 10.0, bath_temperature + 10.0], [volume, volume]


def read_compressibility_table(r):
    check(r.u8() == 7, "compressibility table version")
    out = {"atoms": r.i32(), "molar_mass": r.f64(), "value_3490": r.f64(), "use_kalrez": r.i32()}
    out["value_3486"], out["value_3503"], out["heat_capacity"] = r.unpack("3d")
    out["critical_t"], out["critical_p"], out["triple_t"], out["triple_p"] = r.unpack("4d")
    out["pressures"], out["temperatures"] = read_darray(r), read_darray(r)
    rows, cols = r.u32(), r.u32()
    check(rows * cols <= 10000000, "compressibility matrix size")
    out["z"] = [r.f64s(cols) for _ in range(rows)]
    out["saturation"], out["sublimation"] = read_darray(r), read_darray(r)
    out["surface_tension"], out["liquid_volume"] = read_darray(r), read_darray(r)
    return out


def compressibility_container(liquid=None):
    return u8(1) + compressibility_table(liquid) + u16(0)


def read_compressibility_container(r):
    check(r.u8() == 1, "compressibility container version")
    table = read_compressibility_table(r)
    return {"table": table, "correct_free_space": r.u16()}


def adsorptive_record(gas, liquid=None):
    """liquid: the compressibility table's liquid density (compressibility_table), None for none."""
    check(gas in GASES, "unknown gas %r (known: %s)" % (gas, ", ".join(sorted(GASES))))
    name, non_ideality, density, diameter, area, weight, psat = GASES[gas]
    out = u8(16) + cstr(name) + cstr(gas) + u16(0) + f64(900.0) + u16(0)
    out += f64(non_ideality, density, diameter, area, weight, 1.0)
    out += psat_table(psat) + cstr("") + u16(0) + u16(0) + f64(0.0, 0.0, 0.0, 0.0, 0.0)
    out += u8(1) + u16(0)  # mass-spectrum reference list, empty
    out += darray([0.0] * 5) + compressibility_container(liquid)
    out += u16(0, 0, 0) + f64(0.0, 0.0)
    out += u32(0) + u32(0) + u16(0) + f64(0.0) + cstr("") + cstr(gas)
    # The four blend components: in-use flags, names, concentrations.
    out += u32(4) + u16(0, 0, 0, 0) + u32(4) + cstr("") * 4 + u32(4) + f64(0.0, 0.0, 0.0, 0.0)
    return out


def decode_adsorptive(r):
    check(r.u8() == 16, "adsorptive record version")
    out = {"name": r.cstr(), "mnemonic": r.cstr(), "dosing": r.u16(), "max_manifold": r.f64(),
           "non_condensable": r.u16()}
    keys = ("non_ideality", "density_conversion", "hard_sphere_diameter", "cross_section", "molecular_weight",
            "mfc_constant")
    out.update(zip(keys, r.unpack("6d")))
    out["psat"] = read_psat_table(r)
    out["compressibility_text"], out["compressibility_correction"] = r.cstr(), r.u16()
    out["vapor_relation"], out["antoine"] = r.u16(), r.f64s(5)
    check(r.u8() == 1, "mass-spectrum list version")
    spectra = []
    for _ in range(r.u16()):
        spectra.append({"name": r.cstr(), "intensities": read_darray(r), "masses": read_darray(r)})
    out["mass_spectra"], out["reference_factors"] = spectra, read_darray(r)
    out["compressibility"] = read_compressibility_container(r)
    out["inlet_flags"], out["vapor_source_t"], out["conductivity"] = r.unpack("3H"), r.f64(), r.f64()
    out["spectrum_mz"] = [r.u16() for _ in range(r.u32())]
    out["spectrum_intensity"] = [r.u16() for _ in range(r.u32())]
    out["blend"], out["active_concentration"] = r.u16(), r.f64()
    out["balance_gas"], out["active_gas"] = r.cstr(), r.cstr()
    out["component_in_use"] = [r.u16() for _ in range(r.u32())]
    out["component_names"] = [r.cstr() for _ in range(r.u32())]
    out["component_concentrations"] = r.f64s(r.u32())
    return out


# --- pressure points and tables ---------------------------------------------------------------------------

def pressure_point(col0=0.0, col1=0.0, col2=0.0, minutes=0, ids=(), flag=0, step_start=0.0, step_pressure=0.0,
                   dose_increment=0.0, interval=5):
    return (u8(0xE0) + NAN_BITS + u16(5) + f64(col0, col1, col2) + u16(minutes, len(ids), *ids) + u8(flag) +
            f64(step_start, step_pressure, dose_increment) + u16(interval))


def read_pressure_point(r):
    check(r.u8() == 0xE0 and r.take(8) == NAN_BITS and r.u16() == 5, "pressure point form")
    out = {"columns": r.f64s(3), "minutes": r.u16()}
    out["ids"] = [r.u16() for _ in range(r.u16())]
    check(len(out["ids"]) <= 31, "pressure point id count")
    out["flag"] = r.u8()
    out["step_start"], out["step_pressure"], out["dose_increment"] = r.unpack("3d")
    out["interval"] = r.u16()
    return out


def pressure_table(points, absolute_flag=0, table_flag=0, default=None):
    out = u8(7) + u16(len(points), 0) + (default or pressure_point())
    return out + b"".join(points) + u16(absolute_flag, table_flag)


def read_pressure_table(r):
    check(r.u8() == 7, "pressure table version")
    count, _ = r.u16(), r.u16()
    out = {"default": read_pressure_point(r), "points": [read_pressure_point(r) for _ in range(count)]}
    out["absolute_flag"], out["table_flag"] = r.u16(), r.u16()
    return out


# --- analysis conditions 302 ------------------------------------------------------------------------------

def conditions_record(po, bath_temperature, gas, description="Journey conditions", seal_prompt=False):
    """seal_prompt: the preparation's further-preparation option, with which the analyzer asks for the tube seal."""
    preparation = (u8(8) + u16(0) + f64(5.0, 10.0, 2.5) + u16(0, 0, 0, 1 if seal_prompt else 0) +
                   f64(10.0, 10.0, 5.0) + u16(0) +
                   f64(90.0, 10.0, 100.0) + u8(3) + u16(0) + i32(0))
    free_space = u8(5) + u16(2, 0) + f64(0.1) + u16(0) + f64(180.0, 0.0, 0.0, 0.1, 0.0, 0.0)
    equilibration = u8(3) + u16(1) + (u16(10) + f64(1.0)) + (u16(5) + f64(0.0)) * 9 + u16(600, 0, 10)
    backfill = u8(3) + u16(1, 1) + cstr("N2")
    targets = [pressure_point(0.0, rel, 0.0, step_start=prev, step_pressure=1.0, dose_increment=1.0)
               for prev, rel in ((0.0, 0.05), (0.05, 0.1), (0.1, 0.2), (0.2, 0.3), (0.3, 0.99))]
    table = pressure_table(targets)
    pressure_options = u8(5) + u16(0) + f64(5.0, 0.0, 1.0) + u16(1) + f64(0.5) + u16(0) + f64(10.0, 5.0, 2.5,
                                                                                               6.0, 600.0)
    dose_options = u8(2) + u16(1) + u8(2) + f64(0.1) + u16(1) + f64(2.5, 0.0) + u16(0) + f64(0.01, 0.0, 999.0)
    name, psat = GASES[gas][0], GASES[gas][6]
    po_and_t = (u8(9) + u16(0, 0) + f64(120.0, po, bath_temperature, po, 295.15) + cstr(gas) + cstr(name) +
                psat_table(psat) + f64(950.0, po))
    return (u8(11) + cstr(description) + u16(0) + preparation + free_space + equilibration + backfill + table +
            pressure_options + dose_options + po_and_t + u16(0, 0))


def decode_conditions(r):
    """The record's own members; the option parts are split at their boundaries and kept as bytes, the
    target table and the Po and temperature options decoded."""
    check(r.u8() == 11, "analysis conditions version")
    out = {"description": r.cstr(), "collect_type": r.u16()}
    start = r.at
    check(r.u8() == 8, "preparation version")
    r.take(2 + 24 + 8 + 24 + 2 + 24)
    check(r.u8() == 3, "preparation degas version")
    r.take(2 + 4)
    out["preparation"] = r.data[start:r.at]
    start = r.at
    check(r.u8() == 5, "free-space options version")
    out["free_space"] = {"type": r.u16(), "evacuate": r.u16(), "evacuation_time": r.f64(), "outgas": r.u16(),
                         "values": r.f64s(6)}
    start = r.at
    check(r.u8() == 3, "equilibration version")
    r.take(2 + 10 * 10 + 6)
    out["equilibration"] = r.data[start:r.at]
    start = r.at
    check(r.u8() == 3, "backfill version")
    out["backfill"] = {"words": r.unpack("2H"), "gas": r.cstr()}
    out["target_table"] = read_pressure_table(r)
    start = r.at
    check(r.u8() == 5, "pressure options version")
    r.take(2 + 24 + 2 + 8 + 2 + 40)
    out["pressure_options"] = r.data[start:r.at]
    check(r.u8() == 2, "dose options version")
    entries = []
    for _ in range(r.u16()):
        check(r.u8() == 2, "dose entry version")
        entries.append(r.unpack("dHdd"))
    out["dose_options"] = {"entries": entries, "low_pressure": r.unpack("H3d")}
    check(r.u8() == 9, "Po and temperature options version")
    pt = {"po_option": r.u16(), "temperature_option": r.u16()}
    pt["interval"], pt["entered_po"], pt["bath_temperature"], pt["option4_po"], pt["ambient"] = r.unpack("5d")
    pt["mnemonic"], pt["gas"], pt["psat"] = r.cstr(), r.cstr(), read_psat_table(r)
    pt["max_manifold"], pt["temperature_po"] = r.unpack("2d")
    out["po_and_t"] = pt
    out["absolute_pressure"], out["extra_option"] = r.unpack("2H")
    return out


# --- report options 304 -----------------------------------------------------------------------------------

ISOTHERM_REPORT = 102


def report_options_record(selected=(ISOTHERM_REPORT,), name="Journey reports"):
    ids = list(selected) + [0] * (30 - len(selected))
    overlay = u8(5) + (cstr("") + cstr("")) * 25
    return (u8(4) + u16(4, len(selected)) + u16(*ids) + cstr(name) + u16(0, 0) + overlay + f64(9.53) + u16(0) +
            u8(1) + u32(0))


def decode_report_options(r):
    check(r.u8() == 4, "report options version")
    check(r.u16() == 4, "report options sub-version")
    count = r.u16()
    ids = list(r.unpack("30H"))
    check(count <= 30, "selected count %d" % count)
    out = {"selected": ids[:count], "ids": ids, "name": r.cstr(), "smoothing": r.u16(), "reserved": r.u16()}
    check(r.u8() == 5, "overlay list version")
    out["overlays"] = [(r.cstr(), r.cstr()) for _ in range(25)]
    out["tube_diameter"], out["transpiration"] = r.f64(), r.u16()
    check(r.u8() == 1, "imported data sets version")
    out["imported_count"] = r.u32()
    check(out["imported_count"] == 0, "imported pore data sets are not decoded")
    return out


# --- isotherm report options 313 -------------------------------------------------------------------------

ISOTHERM_PARTS = ("table", "linear", "log", "linear_absolute", "log_absolute", "weight_percent")


def hv_point(x, y):
    return u16(2) + f64(x, y)


def plot_data():
    """Plot options with their defaults: both display flags, both auto-scales, no overlay, x 0..1, y 0..1000."""
    return u8(1) + u16(1, 1, 1, 1, 0) + hv_point(0.0, 0.0) + hv_point(1.0, 1000.0)


def read_plot_data(r):
    check(r.u8() == 1, "plot options version")
    flags = r.unpack("5H")
    r.u16()
    low = r.unpack("2d")
    r.u16()
    return {"flags": flags, "min": low, "max": r.unpack("2d")}


def isotherm_record(parts, molar_mass):
    """Version 7: five plot options, the table columns (time only), basis 0, surface area 1, both branches,
    the parts, the adsorbate molar mass, x quantity 0; then the point flags, none (the isotherm report takes
    no point exclusions)."""
    check(len(parts) == 6, "six isotherm parts")
    return (u8(7) + plot_data() * 5 + u16(1, 0, 0, 0) + f64(1.0) + u16(1, 1) + u16(*[1 if p else 0 for p in parts]) +
            f64(molar_mass) + u16(0) + u32(0))


def decode_isotherm(r):
    check(r.u8() == 7, "isotherm options version")
    out = {"plots": [read_plot_data(r) for _ in range(5)]}
    out["columns"], out["basis"], out["surface_area"] = r.unpack("3H"), r.u16(), r.f64()
    out["branches"], out["parts"] = r.unpack("2H"), dict(zip(ISOTHERM_PARTS, r.unpack("6H")))
    out["molar_mass"], out["x_quantity"] = r.f64(), r.u16()
    out["excluded"] = [r.u16() for _ in range(r.u32())]
    return out


# --- user-defined report 339 ----------------------------------------------------------------------------

UDR_PARTS = 5


def decode_pressure_range(r):
    check(r.u8() == 2, "pressure range version")
    start, end, relative = r.unpack("2dH")
    return {"start": start, "end": end, "relative": relative}


def decode_udr_part(r):
    """One part, version 1: selected, overlays, script id, title, its pressure range."""
    check(r.u8() == 1, "user report part version")
    selected, overlays, script = r.unpack("IHI")
    return {"selected": selected, "overlays": overlays, "script": script, "title": r.cstr(),
            "range": decode_pressure_range(r)}


def decode_udr_scripts(r):
    """The script library, version 2 (version 1: no flag words, every flag 1)."""
    version = r.u8()
    check(version in (1, 2), "script library version %d" % version)
    count, next_id = r.unpack("2I")
    scripts = []
    for _ in range(count):
        script = {"id": r.u32(), "name": r.cstr(), "text": r.cstr()}
        script["flag"] = r.u32() if version == 2 else 1
        scripts.append(script)
    return {"next_id": next_id, "scripts": scripts}


def decode_user_report(r):
    """Version 2: the five parts, the script library, then the point flags of the report type's data (none at
    all in a report options file, whose types have no data)."""
    check(r.u8() == 2, "user report version")
    out = {"parts": [decode_udr_part(r) for _ in range(UDR_PARTS)], "library": decode_udr_scripts(r)}
    out["excluded"] = [r.u16() for _ in range(r.u32())] if r.left() else []
    return out


# --- collected data 303 -----------------------------------------------------------------------------------

def po_table(points=()):
    return u16(len(points), 0) + f64(0.0) + u16(0) + b"".join(f64(p) + u16(m) for p, m in points)


def read_po_table(r):
    count, _ = r.u16(), r.u16()
    default = (r.f64(), r.u16())
    return {"default": default, "points": [(r.f64(), r.u16()) for _ in range(count)]}


def collected_record(points, adsorption_count, bath_temperature, po, mass, gas, liquid=None):
    header = (u8(0xE0) + u16(5) + u8(0) + u16(1, 1) + cstr("K618") + cstr("Aldrane") + cstr("0001") + cstr("") +
              u16(0) + START + END + u32(0, 0) + CLEARED + cstr(""))
    # A zero step start reads as the previous point's relative pressure: written so, the table reads back as
    # written.
    rows = [pressure_point(p, p / po, q * mass, minutes=5 * i, step_start=points[i - 1][0] / po if i else 0.0)
            for i, (p, q) in enumerate(points)]
    table = u8(3) + pressure_table(rows) + u16(adsorption_count, 0)
    po_and_t = (u8(7) + f64(po, po, bath_temperature) + po_table() * 4 + u16(0, 0, 0, 0) + f64(295.15) +
                psat_table(GASES[gas][6]) + po_table())
    free_space = (u8(8) + f64(0.0, 0.0) + f64(0.0) + f64(0.0, 0.0) + tube_data() +
                  u8(1) + u16(0, 0) + f64(0.0, 760.0) + u16(0) +
                  u16(2, 0, 0, 0, 0, 0, 0) + f64(0.0) + f64(0.0) + u16(1) + f64(0.0))
    return (u8(14) + header + table + po_and_t + free_space + f64(0.0, 0.0) + cstr("") + u32(0, 0) + u32(0) +
            compressibility_container(liquid) + scan_data())


def scan_data(subset_type=0):
    return u8(1) + u16(subset_type)


def decode_collected(r):
    check(r.u8() == 14, "collected data version")
    check(r.u8() == 0xE0 and r.u16() == 5, "collected data header form")
    h = {"model_letter": r.u8(), "unit": r.u16(), "port": r.u16(), "model_id": r.cstr(), "application": r.cstr(),
         "serial": r.cstr(), "analyst": r.cstr(), "notice": r.u16(), "start": read_date_time(r),
         "end": read_date_time(r), "spare_time": r.unpack("2I"), "spare_date_time": read_date_time(r),
         "report_header": r.cstr()}
    out = {"header": h}
    check(r.u8() == 3, "collected-pressure table version")
    out["table"] = read_pressure_table(r)
    out["adsorption_count"], out["entered_type"] = r.u16(), r.u16()
    check(r.u8() == 7, "collected Po and temperature version")
    pt = dict(zip(("entered_po", "po_at_time", "bath_temperature"), r.unpack("3d")))
    for key in ("table_a", "table_b", "table_d", "table_c"):
        pt[key] = read_po_table(r)
    pt["po_option"], pt["po_at_time_flag"], pt["po_at_time_minutes"], pt["temperature_option"] = r.unpack("4H")
    pt["ambient"], pt["psat"], pt["table_e"] = r.f64(), read_psat_table(r), read_po_table(r)
    out["po_and_t"] = pt
    check(r.u8() == 8, "collected free-space version")
    fs = dict(zip(("entered_cold", "entered_warm", "non_ideality", "measured_cold", "measured_warm"),
                  r.unpack("5d")))
    fs["tube"] = read_tube_data(r)
    check(r.u8() == 1, "quasi-equilibrium table version")
    count, _ = r.u16(), r.u16()
    fs["quasi_default"] = r.unpack("2dH")
    fs["quasi"] = [r.unpack("2dH") for _ in range(count)]
    keys = ("method", "warm_measured", "cold_measured", "warm_word", "cold_word", "own_tube", "reserved")
    fs.update(zip(keys, r.unpack("7H")))
    fs["correction"], fs["port_volume"], fs["use_entered_non_ideality"], fs["additional"] = r.unpack("2dHd")
    out["free_space"] = fs
    out["free_space_factor"], out["non_ideality_correction"] = r.unpack("2d")
    out["compressibility_source"] = r.cstr()
    rows, cols = r.u32(), r.u32()
    check(rows * cols <= 10000000, "mass-spectrum matrix size")
    out["mass_spectra"] = [r.f64s(cols) for _ in range(rows)]
    out["mass_list"] = read_darray(r)
    out["compressibility"] = read_compressibility_container(r)
    check(r.u8() == 1, "scan data version")
    out["scan_data"] = {"subset_type": r.u16()}
    return out


# --- whole sample -----------------------------------------------------------------------------------------

def build_subsets(points, adsorption_count, bath_temperature, po, mass, line1, gas, sample_id,
                  isotherm_parts=None, density=True):
    """density: the analysis gas's liquid density in its compressibility tables (False: a sample without
    density data, whose pore volumes cannot be converted)."""
    liquid = liquid_density(gas, bath_temperature) if density else None
    adsorptive = adsorptive_record(gas, liquid)
    isotherm = [] if isotherm_parts is None else [(313, isotherm_record(isotherm_parts, GASES[gas][5]))]
    return [
        (300, sample_record()),
        (301, info_record(line1, mass, lines=("", "", "%.2f K" % bath_temperature))),
        (1021, tube_record()),
        (725, degas_record()),
        (302, conditions_record(po, bath_temperature, gas)),
        (334, adsorptive_record("N2")),
        (336, adsorptive),
        (335, adsorptive_record("N2")),
        (320, adsorptive),
        (304, report_options_record()),
    ] + isotherm + [
        (303, collected_record(points, adsorption_count, bath_temperature, po, mass, gas, liquid)),
        (337, adsorptive),
        (705, log_record([(START, "Sample %s written for a journey" % sample_id)])),
    ]


DECODERS = {
    300: decode_sample, 301: decode_info, 1021: decode_tube, 725: decode_degas, 302: decode_conditions,
    320: decode_adsorptive, 334: decode_adsorptive, 335: decode_adsorptive, 336: decode_adsorptive,
    337: decode_adsorptive, 304: decode_report_options, 303: decode_collected, 705: decode_log,
    313: decode_isotherm, 338: decode_sample, 250: decode_id_control, 339: decode_user_report,
}


def is_report_type_record(name):
    """Whether a record name of read_sample is that of a report type's options (subsets 305 to 399), as the
    program adds them to every sample it saves."""
    return name.startswith("subset_3") or name in ("isotherm_options", "user_report")


def decode_payload(type_number, payload):
    """(name, decoded) of one subset's payload; unknown types come back as raw bytes under 'subset_N'."""
    if type_number == 100:
        from subset_file import read_attributes
        return "attributes", read_attributes(payload)
    if type_number not in DECODERS:
        return "subset_%d" % type_number, payload
    r = Reader(payload, "subset %d" % type_number)
    value = DECODERS[type_number](r)
    r.end()
    return NAMES[type_number], value
