"""The steps of File > Reports from Sample Files shared by the journeys: choosing sample files in the report
command's selector and a file type in the destination dialog; a new report options file and its report types."""
import journey


def choose_samples(j, folder, names):
    """The report command's file selector: moves to the folder, picks the files (ctrl-click for the others)
    and confirms; answers the destination dialog that follows."""
    j.menu('File', 'Reports from Sample Files...')
    selector = j.wait_window('Print Sample Files')
    j.fill(selector, '%s/*.SMP' % folder, id=1152)
    j.key('Return', window=selector)
    j.wait_for(lambda: j.refresh(selector).control(id=1137)['text'].rstrip('/') == str(folder), 'the sample folder')
    listing = j.refresh(selector).control(id=1120)['rect']
    # Rows as the list shows them, sorted by name, one text line each below the header.
    row_height = 17
    shown = sorted(path.name for path in folder.glob('*.SMP'))
    for count, name in enumerate(names):
        y = listing[1] + 29 + shown.index(name) * row_height
        if count:
            j.xdo('keydown', 'ctrl')
        j.click_at(listing[0] + 30, y)
        if count:
            j.xdo('keyup', 'ctrl')
    chosen = j.wait_for(lambda: all(n in j.refresh(selector).control(id=1152)['text'] for n in names),
                        'the files %s chosen' % (names,))
    assert chosen
    j.click(selector, id=1)
    return j.wait_window('Report Destination')


def choose_type(j, dialog, caption_start):
    """Picks the entry of the file-type box that starts with the text, one step down at a time."""
    def shown():
        return j.refresh(dialog).control(id=1446)['text']

    def dropped():
        return [w for w in j.windows() if w.cls == 'ComboLBox']

    for _ in range(6):
        current = shown()
        if current.startswith(caption_start):
            return
        j.click(dialog, id=1446)
        j.wait_for(dropped, 'the file types')
        j.key('Down', 'Return', window=dialog)
        j.wait_for(lambda: not dropped() and shown() != current, 'the next file type after %r' % current)
    raise journey.JourneyError('no file type %r' % caption_start)


def select_type(j, options, text_start, tick=False):
    """Selects the row of the report types list (1221) of the options editor whose text starts so, ticking its
    check box first when asked; answers the row."""
    items = j.refresh(options).control(id=1221)['items']
    row = next((item for item in items if item['text'].startswith(text_start)), None)
    assert row, 'no %s row among %r' % (text_start, [item['text'] for item in items])
    left, top, _, bottom = row['rect']
    if tick:
        j.click_at(left + 6, (top + bottom) // 2)
    j.click_at(left + 60, (top + bottom) // 2)
    return row


def select_type_below(j, options, visible_start, text_start, *keys):
    """Selects a row of the report types list that lies below its visible rows: the visible row whose text
    starts with visible_start is selected, the caret moves down to the row whose text starts with text_start,
    and the further keys follow (the space bar ticks the row)."""
    texts = [item['text'] for item in j.refresh(options).control(id=1221)['items']]
    start = next(i for i, text in enumerate(texts) if text.startswith(visible_start))
    target = next(i for i, text in enumerate(texts) if text.startswith(text_start))
    select_type(j, options, visible_start)
    j.key(*(['Down'] * (target - start) + list(keys)), window=options)


def new_options_file(j, path):
    """File > Open with the name of a report options file that does not exist: the question to create it
    answered, then the report-options editor (1221) waited for in the main frame."""
    j.menu('File', 'Open...')
    chooser = j.choose_file(path)
    question = j.wait_for(lambda: next((w for w in j.windows() if any('does not exist' in (c.get('text') or '')
                                                                       for c in w.controls)), None),
                          'the question to create the file')
    j.click(question, 'OK')
    j.wait_gone(chooser)
    j.wait_for(lambda: j.refresh(j.main).control(id=1221), 'the report-options editor')


def report_options(j, names, file_type):
    """File > Reports from Sample Files with files of j.files, to files of the type: answers the report options
    dialog that a single file asks for first."""
    dialog = choose_samples(j, j.files, names)
    j.click(dialog, id=1362)
    choose_type(j, dialog, file_type)
    j.click(dialog, 'OK')
    return j.wait_window('Report Options')


def open_bet_page(j, options):
    """Ticks and selects the BET row of the report types, then opens its options page with the edit button."""
    select_type(j, options, 'BET', tick=True)
    j.click(options, id=1220)
    j.wait_for(lambda: j.refresh(options).control(id=11678), 'the BET options page')


def type_fit_range(j, options, low, high):
    """Types the BET fit range on its open options page and moves the focus on, which commits it."""
    j.fill(options, low, id=11678)
    j.fill(options, high, id=11679)
    j.click(options, id=11016)
    j.click(options, id=11016)
