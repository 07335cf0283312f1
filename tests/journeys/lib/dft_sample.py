"""A DFT model over the measured MCM-41 adsorption points, written into the settings' models/ folder, and the
sample changes that select the DFT pore-size report (smoothing off, that model chosen) with its stored options."""
import struct
import sys
from pathlib import Path

import sample_records

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / 'reports' / 'pore' / 'data'))
import dft_model  # noqa: E402
import dft_records  # noqa: E402

PO_MMHG = 760.0
DFT_PORE_SIZE = 118
DFT_PORE_SIZE_SUBSET = 328
OPTIONS_SUBSET = 304
MODEL = (0, 1, 0, 77.35, ('N2', 'Journey slit kernel', 'journey', ''))


def write_model(j, points):
    """The kernel over the points' pressures as settings/models/JOURNEY.DF2; answers (pressures, widths, kernel)."""
    pressures, widths, kernel = dft_model.kernel_for_points([p for p, _ in points])
    models = j.settings / 'models'
    models.mkdir(parents=True, exist_ok=True)
    kind, kind_type, geometry, temperature, texts = MODEL
    (models / 'JOURNEY.DF2').write_bytes(
        dft_model.model_bytes(pressures, widths, kernel, kind, kind_type, geometry, temperature, texts))
    return pressures, widths, kernel


def report_options(overlay=''):
    """The report options selecting the DFT pore-size report, with the overlay file if one is given."""
    u8, u16, u32, f64, cstr = (sample_records.u8, sample_records.u16, sample_records.u32, sample_records.f64,
                               sample_records.cstr)
    ids = [DFT_PORE_SIZE] + [0] * 29
    overlays = u8(5) + cstr(overlay) + cstr('') + (cstr('') + cstr('')) * 24
    return (u8(4) + u16(4, 1) + u16(*ids) + cstr('Journey reports') + u16(0, 0) + overlays + f64(9.53) + u16(0) +
            u8(1) + u32(0))


def select_dft(subsets, overlay=''):
    """The sample's subsets with those options and a DFT record of the model."""
    out = [(t, report_options(overlay) if t == OPTIONS_SUBSET else p) for t, p in subsets if t != DFT_PORE_SIZE_SUBSET]
    # The record, then no point exclusions.
    return out + [(DFT_PORE_SIZE_SUBSET, dft_records.journey_record(MODEL) + struct.pack('<I', 0))]
