#!/usr/bin/python3
"""File > Reports from Sample Files with the MCM-41 sample, whose stored options select the BJH adsorption and
the Horvath-Kawazoe reports (slit pores, the calculated interaction parameter of the preset carbon adsorbent
with N2): in its Report Options the Horvath-Kawazoe row's edit button opens the HK options page, which shows
the computed interaction parameter as python's "%8.2e" of the formula gives it. The adsorptive options dialog
from the page, with the zeolite adsorbent chosen and confirmed, changes that text; the sphere geometry disables
the parameter source; the cylinder geometry chosen and confirmed with OK makes the report window, whose PDF
export (pdftotext) prints the Saito-Foley model, not the stored slit model, and the zeolite's surface density
and dispersion constant. Opened again, the MP-Method row's edit button opens the MP options page; its Halsey
curve, confirmed, is the formula the printed MP table begins with (the stored record's Halsey parameters), in
place of the stored Harkins-Jura one."""
import re

import journey
import bjh_sample
from report_choice import choose_samples, select_type, select_type_below
from report_text import export_pdf_text, wait_report_window

SOURCE = 11204
COMPUTED = 11206
ADSORPTIVE_BUTTON = 11032
SLIT, CYLINDER, SPHERE = 11221, 11222, 11223
ADSORBENT_COMBO = 11231
MP_HALSEY = 11140
PART_LIST = 11007

# Polarizability, magnetic susceptibility, surface density of the preset sets.
CARBON = (1.02e-24, 1.05e-29, 3.845e15)
ZEOLITE = (8.5e-25, 1.94e-29, 3.75e15)
N2 = (1.76e-24, 3.6e-29, 6.71e14)


def dispersion(solid, gas):
    return 4.9098e-6 * solid[0] * gas[0] / (solid[0] / solid[1] + gas[0] / gas[1])


def interaction(solid, gas):
    return dispersion(solid, gas) * solid[2] + 1.22745e-6 * gas[0] * gas[1] * gas[2]


def run(j):
    sample = j.files / 'MCM41.SMP'
    bjh_sample.write_bjh_sample(sample, hk=True, mp=True)
    j.start()

    dialog = choose_samples(j, j.files, ['MCM41.SMP'])
    j.click(dialog, 'OK')
    options = j.wait_window('Report Options')
    select_type(j, options, 'Horvath-Kawazoe')
    j.click(options, id=1220)
    j.wait_for(lambda: j.refresh(options).control(id=SLIT), 'the HK options page')
    j.shot('hk-page')
    shown = j.refresh(options).control(id=COMPUTED)['text']
    assert shown == '%8.2e' % interaction(CARBON, N2), 'computed parameter %r' % shown

    # The adsorptive options: the zeolite adsorbent, confirmed.
    j.click(options, id=ADSORPTIVE_BUTTON)
    ads = j.wait_window('Horvath-Kawazoe Adsorptive Options')
    assert j.refresh(ads).control(id=ADSORBENT_COMBO)['text'] == 'Carbon-Graphite (Ross/Olivier)'
    j.click(ads, id=ADSORBENT_COMBO)
    j.wait_for(lambda: [w for w in j.windows() if w.cls == 'ComboLBox'], 'the adsorbents')
    j.key('Down', 'Down', 'Return', window=ads)
    j.wait_for(lambda: j.refresh(ads).control(id=ADSORBENT_COMBO)['text'] == 'Zeolite', 'the zeolite adsorbent')
    j.shot('adsorptive-options')
    j.click(ads, 'OK')
    j.wait_gone(ads)
    want = '%8.2e' % interaction(ZEOLITE, N2)
    j.wait_for(lambda: j.refresh(options).control(id=COMPUTED)['text'] == want, 'the zeolite parameter %s' % want)

    # Sphere: the source group is disabled; cylinder: enabled again.
    j.click(options, id=SPHERE)
    j.wait_for(lambda: not j.refresh(options).control(id=SOURCE)['enabled'], 'the source group disabled')
    j.click(options, id=CYLINDER)
    j.wait_for(lambda: j.refresh(options).control(id=SOURCE)['enabled'], 'the source group enabled')
    j.shot('cylinder-chosen')
    j.click(options, 'OK')
    j.wait_gone(options)
    wait_report_window(j, 'MCM41.SMP')
    j.shot('report-window')

    text = export_pdf_text(j, j.files / 'MCM41-hk.PDF')
    (j.out / 'hk.txt').write_text(text)
    assert 'Horvath-Kawazoe Tabular Report' in text, 'no HK report in the PDF:\n%s' % text[:3000]
    assert 'Saito-Foley (cylinder pore geometry)' in text, 'the chosen geometry is not printed:\n%s' % text[-4000:]
    assert 'Original HK (slit pore geometry)' not in text, 'the stored geometry is still printed'
    assert '3.750e+15' in text, 'the zeolite surface density is not printed:\n%s' % text[-4000:]
    constant = '%0.3e' % dispersion(ZEOLITE, N2)
    assert re.search(r'Adsorbent dispersion constant\s+%s' % re.escape(constant), text), \
        'dispersion constant %s not printed:\n%s' % (constant, text[-4000:])
    print('HK: computed %s after the zeolite, dispersion %s printed' % (want, constant))
    check_mp(j)


def check_mp(j):
    dialog = choose_samples(j, j.files, ['MCM41.SMP'])
    j.click(dialog, 'OK')
    options = j.wait_window('Report Options')
    # The MP row lies below the list's visible rows.
    select_type_below(j, options, 'Horvath-Kawazoe', 'MP-Method')
    j.click(options, id=1220)
    j.wait_for(lambda: j.refresh(options).control(id=MP_HALSEY), 'the MP options page')
    parts = [item['text'] for item in j.refresh(options).control(id=PART_LIST)['items']]
    assert parts[0] == 'Tabular Report' and len(parts) == 5, 'MP report parts: %r' % parts
    j.click(options, id=MP_HALSEY)
    j.shot('mp-halsey')
    j.click(options, 'OK')
    j.wait_gone(options)
    wait_report_window(j, 'MCM41.SMP')
    text = export_pdf_text(j, j.files / 'MCM41-mp.PDF')
    (j.out / 'mp.txt').write_text(text)
    # Only the MP table prints a Halsey formula here: the BJH report keeps its Harkins-Jura curve.
    assert re.search(r't = 3\.54 \[ -5 / ln\(P/Po\) \] \^ 0\.333', text), \
        'the Halsey formula is not printed:\n%s' % text[-4000:]


journey.main(run)
