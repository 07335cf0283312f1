"""A sample of the measured MCM-41 isotherm (adsorption branch) with the BJH adsorption report selected (and,
when asked, the Horvath-Kawazoe and the MP reports): their tabular report and cumulative pore-volume plot
switched on in the sample's stored options (the sample library writes nitrogen's liquid molar volume, by which
the pore volumes are converted)."""
import struct
import sys
from pathlib import Path

import sample_file
from isotherm_points import adsorption_points
import sample_records
from report_choice import choose_samples, select_type_below

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / 'reports' / 'pore' / 'data'))
import bjh_records  # noqa: E402
import hkmp_records  # noqa: E402

PO_MMHG = 760.0
STP_CM3_PER_MMOL = 22.414
BJH_ADSORPTION = 106
BJH_ADSORPTION_SUBSET = 315
HK = 108
HK_SUBSET = 317
MP = 110
MP_SUBSET = 318
OPTIONS_SUBSET = 304


def select_bjh(subsets, correction=0, hk=False, mp=False):
    selected = (BJH_ADSORPTION,) + ((HK,) if hk else ()) + ((MP,) if mp else ())
    out = [(t, sample_records.report_options_record(selected=selected) if t == OPTIONS_SUBSET else p)
           for t, p in subsets if t not in (BJH_ADSORPTION_SUBSET, HK_SUBSET, MP_SUBSET)]
    # Each record, then no point exclusions.
    records = [(BJH_ADSORPTION_SUBSET, bjh_records.journey_record(correction=correction))]
    if hk:
        records.append((HK_SUBSET, hkmp_records.hk_journey_record()))
    if mp:
        records.append((MP_SUBSET, hkmp_records.mp_journey_record()))
    return out + [(t, r + struct.pack('<I', 0)) for t, r in records]


def write_bjh_sample(path, line1='MCM-41 reference', correction=0, hk=False, mp=False):
    points = adsorption_points()
    path.write_bytes(sample_file.sample_bytes([(p * PO_MMHG, q) for p, q in points], line1=line1, po=PO_MMHG,
                                              change=lambda subsets: select_bjh(subsets, correction, hk, mp)))
    return points


def open_dubinin_page(j, control):
    """The MCM-41 sample written and chosen in File > Reports from Sample Files; in its Report Options the Dubinin
    row (at the foot of the list's visible rows) is ticked with the space bar and its options page opened, which
    shows the control; answers the Report Options window."""
    write_bjh_sample(j.files / 'MCM41.SMP')
    j.start()
    dialog = choose_samples(j, j.files, ['MCM41.SMP'])
    j.click(dialog, 'OK')
    options = j.wait_window('Report Options')
    select_type_below(j, options, 'BJH Adsorption', 'Dubinin', 'space')
    j.click(options, id=1220)
    j.wait_for(lambda: j.refresh(options).control(id=control), 'the Dubinin options page')
    return options
