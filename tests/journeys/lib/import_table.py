"""File > Import Data Files... of a text table the user brings from elsewhere: the dialog's file types, the
type chosen, the file picked and the import's log closed."""
from combo_box import dropped

TYPES = 1136
TABLE_TYPES = ['Isotherm Text Tables, Relative or Absolute Pressure (*.TXT)',
               'Isotherm Text Tables, Relative or Absolute Pressure, Comma-Separated (*.CSV)']


def type_texts(j, dialog):
    """The file types of the import dialog, read while stepping down its opened type box from the first."""
    j.click(dialog, id=TYPES)
    j.key(*(['Up'] * 10), window=dialog)
    j.wait_idle('the first file type')
    texts = [j.refresh(dialog).control(id=TYPES)['text']]
    for _ in range(10):
        j.key('Down', window=dialog)
        j.wait_idle('the next file type')
        text = j.refresh(dialog).control(id=TYPES)['text']
        if text == texts[-1]:
            break
        texts.append(text)
    j.key('Return', window=dialog)
    j.wait_for(lambda: not dropped(j), 'the file types closed')
    return texts


def choose_type(j, dialog, index):
    """Takes the type of that place in the import dialog's type box."""
    j.click(dialog, id=TYPES)
    j.key(*(['Up'] * 10 + ['Down'] * index + ['Return']), window=dialog)
    j.wait_for(lambda: not dropped(j), 'the file types closed')
    return j.refresh(dialog).control(id=TYPES)['text']


def close_import_log(j):
    """The import's pop-up log ("... was imported to ..."): read, then closed."""
    log = j.wait_for(lambda: next((w for w in j.windows() if w.cls == '#32770' and w.control('OK') and
                                   any('imported' in c['text'] for c in w.controls)), None), 'the import log')
    text = ' '.join(c['text'] for c in log.controls)
    j.click(log, 'OK')
    j.wait_gone(log)
    return text


def import_file(j, source, check_types=None):
    """File > Import Data Files... of the table (".TXT" tab-separated, ".CSV" comma decimals), with its type
    chosen in the dialog; answers the sample it made beside the table. check_types, when given, is called with
    the dialog's file types first."""
    target = j.files / (source.stem + '.SMP')
    j.menu('File', 'Import Data Files...')
    dialog = j.wait_window(has='File name:')
    if check_types:
        check_types(type_texts(j, dialog))
    index = 1 if source.suffix.upper() == '.CSV' else 0
    shown = choose_type(j, dialog, index)
    assert shown == TABLE_TYPES[index], shown
    j.shot(source.name + '-type')
    j.choose_file(source, dialog)
    j.wait_gone(dialog)
    j.wait_file(target)
    log = close_import_log(j)
    assert source.name in log and target.name in log, log
    j.shot(source.name + '-imported')
    return target
