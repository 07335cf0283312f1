#!/usr/bin/python3
"""Reads an analysis block (request 16, 170,392 bytes, little-endian) by the field table of its layout and
prints its fields as one JSON object. Usage: analysis_block.py FILE"""
import json
import struct
import sys

SIZE = 170392


def main():
    b = open(sys.argv[1], "rb").read()
    if len(b) != SIZE:
        print(json.dumps({"error": "size", "size": len(b)}))
        return 1
    u8 = lambda o: b[o]
    u16 = lambda o: struct.unpack_from("<H", b, o)[0]
    i16 = lambda o: struct.unpack_from("<h", b, o)[0]
    u32 = lambda o: struct.unpack_from("<I", b, o)[0]
    f32 = lambda o: struct.unpack_from("<f", b, o)[0]
    f32s = lambda o, n: list(struct.unpack_from("<%df" % n, b, o))
    f = {
        "port": u16(0), "gas_valve": u16(2), "sample_mass": f32(4), "manifold": f32(8),
        "prep1": f32(12), "prep2": f32(16), "vacuum": f32(20), "prep3": f32(24), "prep_flag1": u8(28),
        "prep_flag2": u8(29), "prep_number": u16(30), "fs_valve": u8(32), "fs_measured": u8(33),
        "fs_flag1": u8(34), "fs_flag2": u8(35), "constant5": u16(36), "outgas": i16(38), "fs_factor": f32(40),
        "warm": f32(44), "cold": f32(48), "evacuation": f32(52), "purge_interval": u32(56), "purge_time": u32(60),
        "po_mode": u8(64), "po_valve": u8(65), "po": f32(68), "bath": f32(72), "psat_count": u32(156),
        "po_option_value": f32(160), "equil_count": u16(164), "equil_number": u16(166),
        "backfill_valve": u8(228), "backfill1": u8(229), "backfill2": u8(230), "seal": u8(231),
        "table_targets": u8(232), "fs_analysis": u8(233), "gas_manifold": f32(16280),
        "nonideality_factor": f32(16284), "gas_psat_count": u32(16368), "gas_mode": u32(16372),
        "constant_nonideality": u32(16376),
        "z_rows": u32(16384), "z_columns": u32(16388),
    }
    if u8(232):
        n = u16(236)
        f.update({"target_count": n, "split": u16(238), "targets": f32s(240, min(n, 2000)),
                  "target_tail": f32s(240 + 4 * min(n, 2000), 2000 - min(n, 2000))[:4]})
        f["pressure_option_flag1"] = u32(16240)
    else:
        n = u32(240)
        f.update({"dose_summary": u32(236), "dose_count": n, "dose_amounts": f32s(284, min(n, 10))})
    r, c = f["z_rows"], f["z_columns"]
    if r <= 250 and c <= 150:
        f["z_pressures"] = f32s(16392, r)
        f["z_temperatures"] = f32s(17392, c)
        f["z_first_row"] = f32s(20392, c) if r else []
    print(json.dumps(f))
    return 0


if __name__ == "__main__":
    sys.exit(main())
