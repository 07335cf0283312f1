"""A window read whole: the program's layout check (the picture's "layout") finds nothing in it, and every
caption of its dialog template, as the shipped resources hold it, shows on one of its visible controls. A view
that draws its own texts (the picture's "drawn") reads whole when each drawn line lies inside the view, no two
lines overlap, and the shipped strings it must show are among them."""
import csv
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


def shipped_strings(program, ids):
    """The texts of the string ids, from the string tables beside the program."""
    texts = {}
    for path in sorted((program.parent / 'resources' / 'strings').glob('*.tsv')):
        with open(path, encoding='utf-8', newline='') as table:
            for row in csv.reader(table, delimiter='\t', quoting=csv.QUOTE_NONE):
                if len(row) >= 2 and row[0].isdigit() and int(row[0]) in ids:
                    texts[int(row[0])] = row[1]
    missing = [i for i in ids if i not in texts]
    if missing:
        raise journey.JourneyError('no strings %s in the shipped resources' % missing)
    return [texts[i] for i in ids]


def _inside(inner, outer):
    return inner[0] >= outer[0] and inner[1] >= outer[1] and inner[2] <= outer[2] and inner[3] <= outer[3]


def _overlap(a, b):
    return max(a[0], b[0]) < min(a[2], b[2]) and max(a[1], b[1]) < min(a[3], b[3])


def check_drawn(j, window, string_ids):
    """Fails naming a drawn line outside its view, two drawn lines on top of each other, or a string of the ids
    that no view of the window draws."""
    window = j.refresh(window)
    assert window.data.get('layout') == [], 'the layout check in %r: %s' % (window.title, window.data.get('layout'))
    views = [c for c in window.controls if 'drawn' in c]
    assert views, 'no view of %r draws its own texts' % window.title
    drawn = []
    for view in views:
        lines = [d for d in view['drawn'] if d['text'].strip()]
        for d in lines:
            assert _inside(d['rect'], view['rect']), '%r drawn at %s outside its view %s' % (
                d['text'], d['rect'], view['rect'])
        for i, a in enumerate(lines):
            for b in lines[i + 1:]:
                assert not _overlap(a['rect'], b['rect']), '%r %s over %r %s' % (
                    a['text'], a['rect'], b['text'], b['rect'])
        drawn += [d['text'] for d in lines]
    missing = [t for t in shipped_strings(j.program, string_ids) if t not in drawn]
    assert not missing, 'strings not drawn whole in %r: %s' % (window.title, missing)
