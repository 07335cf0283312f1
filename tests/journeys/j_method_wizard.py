#!/usr/bin/python3
"""File > New Method Wizard on the first settings alone: the wizard finds the shipped nitrogen file in the
adsorptive folder and shows its two pages (material and morphology; degas temperature, adsorptive and reports);
Finish opens the new method in its editor, and the method saved there (read by the struct reader) holds the
shipped nitrogen, the wizard's target points and the BET report."""
import journey
from sample_file import read_sample

ADSORPTIVE_COMBO, REPORT_LIST, NEXT, MATERIAL_LIST = 16820, 16830, 1, 16800


def run(j):
    j.start()
    j.menu('File', 'New Method Wizard...')
    j.wait_for(lambda: j.refresh(j.main).control(id=MATERIAL_LIST), 'the wizard\'s first page')
    j.shot('first-page')
    j.click(j.main, id=NEXT)
    page = j.wait_for(lambda: (w := j.refresh(j.main)).control(id=ADSORPTIVE_COMBO) and w, 'the second page')
    assert page.control(id=ADSORPTIVE_COMBO)['text'] == 'Nitrogen', page.control(id=ADSORPTIVE_COMBO)
    j.shot('second-page')
    assert page.control(id=NEXT)['text'] == '&Finish', page.control(id=NEXT)
    j.click(j.main, id=NEXT)
    j.wait_for(lambda: j.refresh(j.main).control(id=ADSORPTIVE_COMBO) is None and j.refresh(j.main).control('Save &As...'),
               'the method editor')
    j.shot('method-editor')
    method = j.settings / 'param' / 'WIZARD.MTH'
    j.menu('File', 'Save As...')
    j.wait_gone(j.choose_file(method))
    j.wait_file(method)
    stored = read_sample(method)
    assert stored['attributes'][2] == 'Method', stored['attributes']
    gas = stored['adsorptive']
    assert gas['mnemonic'] == 'N2' and gas['compressibility']['table']['pressures'], gas['name']
    targets = [p['columns'][1] for p in stored['conditions']['target_table']['points']]
    assert 0.3 in targets, targets
    assert 103 in stored['report_options']['selected'], stored['report_options']['selected']
    j.menu('File', 'Exit')
    assert j.wait_exit() == 0


journey.main(run)
