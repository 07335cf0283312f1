#!/usr/bin/python3
"""The first run of a new user, from an empty HOME after `tools/first-settings.sh --demo` alone: the settings
folder holds the shipped library; File > New Sample takes the shipped nitrogen method (isotherm with desorption)
and is saved; Unit 1 > Start Analysis runs it on the demonstration analyzer to its end with the shipped
nitrogen (its compressibility table: no question about an empty one); the sample's Report, exported as PDF and
read by pdftotext, has its isotherm, BET, t-plot and BJH pages with numbers (the BET area agrees with numpy's fit of
the points the page lists, the BJH pages use the shipped nitrogen's density factor); the sample file, read by the
struct reader, holds the shipped nitrogen and the measured points."""
import re

import numpy

import journey
from analysis_window import (FILE_FIELD, START, STOP, UNIT, answer_questions, choose_sample, close_window,
                             control, demo_settings, exit_program, nitrogen_inlet, open_kind, start_program,
                             wait_review)
from combo_box import choose_entry
from report_text import export_pdf_text, wait_report_window
from sample_file import read_sample

METHOD = 'Nitrogen isotherm with desorption, 77 K'
METHOD_COMBO, ADSORPTIVE_COMBO, SAVE_AS = 1169, 10007, 1422
SHIPPED = {'N2.ADP', 'Ar.ADP', 'Kr.ADP', 'CO2.ADP', 'O2.ADP', 'He.ADP', 'N2-BET.MTH', 'N2-FULL.MTH',
           'AR-MICRO.MTH', 'CO2-273.MTH'}
NUMBER = re.compile(r'-?\d+\.\d+')
AVOGADRO = 6.02214076e23
BET_AREA = re.compile(r'BET Surface Area:\s+([\d.]+)\s+\u00b1')


def page_of(text, title):
    """The PDF text's pages that carry the title."""
    return [page for page in text.split('\f') if title in page]


def check_bet(page):
    """The BET page's area against numpy's fit of the points the page lists (P/Po, mmol/g), with the shipped
    cross-sectional area of nitrogen."""
    area = float(BET_AREA.search(page).group(1))
    assert '(mmol/g)' in page, page
    assert re.search(r'Cross-Sectional Area:\s+0\.1620 nm', page), page
    rows = [line.split() for line in page.splitlines()]
    points = [(float(r[0]), float(r[1])) for r in rows if len(r) == 3 and all(NUMBER.fullmatch(t) for t in r)]
    assert len(points) >= 3, page
    x = numpy.array([p for p, _ in points])
    q = numpy.array([v for _, v in points])
    slope, intercept = numpy.polyfit(x, x / (q * (1 - x)), 1)
    expected = 1e-3 / (slope + intercept) * AVOGADRO * 0.162e-18
    # The page prints its quantities with five significant digits.
    assert abs(area - expected) < 1e-3 * expected, (area, expected, points)


def run(j):
    demo_settings(j)
    param = j.settings / 'param'
    assert SHIPPED <= {p.name for p in param.iterdir()}, sorted(p.name for p in param.iterdir())
    start_program(j)
    nitrogen_inlet(j)

    # File > New Sample on the shipped method.
    j.menu('File', 'New Sample...')
    j.wait_for(lambda: j.refresh(j.main).control(id=METHOD_COMBO), 'the new sample')
    choose_entry(j, j.main, METHOD_COMBO, METHOD)
    j.wait_for(lambda: j.refresh(j.main).control(id=ADSORPTIVE_COMBO)['text'] == 'Nitrogen', 'the shipped gas')
    j.shot('new-sample')
    sample = j.data / 'FIRST.SMP'
    j.click(j.main, id=SAVE_AS)
    j.wait_gone(j.choose_file(sample))
    j.wait_file(sample)
    stored = read_sample(sample)
    gas = stored['adsorptive']
    assert gas['mnemonic'] == 'N2' and gas['name'] == 'Nitrogen', gas['name']
    assert abs(gas['density_conversion'] - 0.0015468) < 0.005 * 0.0015468, gas['density_conversion']
    assert gas['compressibility']['table']['pressures'], 'the sample holds no compressibility table'
    assert stored['conditions']['target_table']['points'], 'no target points'

    # Unit 1 > Start Analysis on the saved sample, to its end.
    frame = open_kind(j)
    j.wait_for(lambda: control(j, frame, FILE_FIELD), 'the sample row of port 1')
    choose_sample(j, frame, 1, sample)
    j.shot('selection')
    j.click_at(*journey.center(control(j, frame, START)['rect']))
    answer_questions(j, frame)
    j.shot('running')
    wait_review(j, frame)
    j.shot('review')
    close_window(j, frame, 'Analysis - ' + UNIT)
    measured = read_sample(sample)
    points = measured['collected']['table']['points']
    assert len(points) >= 5, points
    assert measured['attributes'][3] == '1', measured['attributes']  # complete
    assert measured['collected_adsorptive']['mnemonic'] == 'N2'

    # The sample's report, through the PDF export.
    j.open_document(sample)
    report = j.wait_for(lambda: j.refresh(j.main).control('Report') and j.main, 'the sample window')
    j.click(report, 'Report')
    wait_report_window(j, sample.name)
    j.shot('report')
    text = export_pdf_text(j, j.files / 'first.pdf')
    for title in ('Isotherm Tabular Report', 't-Plot Report', 'BJH Adsorption Report', 'BJH Desorption Report'):
        pages = page_of(text, title)
        assert pages and any(NUMBER.search(page.split(title, 1)[1]) for page in pages), 'no numbers: ' + title
    for failure in ('not above 0', 'cannot be found', 'could not be read', 'has no parts', 'Fewer than two'):
        assert failure not in text, failure
    # The BET report's page: its results and the points of its fit.
    bet = [page for page in text.split('\f') if BET_AREA.search(page)]
    assert bet, 'no BET page'
    check_bet(bet[0])
    # The BJH pages take the density conversion factor from the shipped nitrogen's liquid molar volume.
    factors = [float(v) for v in re.findall(r'Density conversion factor:\s+([\d.]+)', text)]
    assert factors and all(abs(f - 0.0015468) < 0.005 * 0.0015468 for f in factors), factors
    # The method reports DFT pore sizes on the shipped model.
    dft = [page for page in text.split('\f') if 'DFT' in page and 'N2 77 K Carbon Slit' in page]
    assert dft and any(NUMBER.search(page) for page in dft), 'no DFT page with the shipped model'
    exit_program(j)


journey.main(run)
