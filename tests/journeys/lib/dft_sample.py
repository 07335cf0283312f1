"""The sample changes that select the DFT pore-size report (smoothing off, the shipped DFT model chosen) with its
stored options, as a sample of another installation holds them."""
import struct
import sys
from pathlib import Path

import sample_records

TOP = Path(__file__).resolve().parents[3]
sys.path.insert(0, str(TOP / 'tests' / 'reports' / 'pore' / 'data'))
import dft_records  # noqa: E402

PO_MMHG = 760.0
DFT_PORE_SIZE = 118
DFT_PORE_SIZE_SUBSET = 328
OPTIONS_SUBSET = 304
# The model the program ships (made from this kernel at build time): pore size, standard, slit, N2 at 77 K.
KERNEL = TOP / 'resources' / 'kernels' / 'DFT-N2-77K-carbon-slit.csv'
MODEL_NAME = 'N2 77 K Carbon Slit (pyGAPS kernel)'
MODEL = (0, 0, 0, 77.35, ('N2', MODEL_NAME, '', ''))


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
