"""A window read whole: the program's layout check (the picture's "layout") finds nothing in it, and every
caption of its dialog template, as the shipped resources hold it, shows on one of its visible controls."""
import xml.etree.ElementTree as ElementTree

import journey


def template_captions(program, template_id):
    """The captions of the template's visible controls, from the resources beside the program."""
    for path in sorted((program.parent / 'resources' / 'dialogs').glob('*.xml')):
        for dialog in ElementTree.parse(path).getroot().iter('dialog'):
            if dialog.get('id') != str(template_id):
                continue
            return [c.get('caption') for c in dialog.iter('control')
                    if c.get('caption') and 'NOT WS_VISIBLE' not in (c.get('style') or '')]
    raise journey.JourneyError('no template %s in the shipped resources' % template_id)


def check_whole(j, window, template_id):
    """Fails naming what the layout check found and the template captions the window does not show."""
    window = j.refresh(window)
    found = window.data.get('layout')
    assert found == [], 'the layout check in %r: %s' % (window.title, found)
    shown = set(window.texts())
    missing = [c for c in template_captions(j.program, template_id) if c not in shown]
    assert not missing, 'template %s captions not shown in %r: %s' % (template_id, window.title, missing)
