#!/usr/bin/python3
"""The alpha-s and f-ratio reports of one sample, for compare-report-outputs.py (no journey of tests/ writes
both on a build from before their reference grid): File > Reports from Sample Files with both rows ticked,
sent to a workbook, then shown and exported to a PDF. Run with a tree's tests/journeys on the path."""
import journey
import sample_file
from isotherm_points import adsorption_points
from report_choice import choose_samples, choose_type
from report_text import export_pdf_text, wait_report_window

PO_MMHG = 760.0
TYPES = ('Alpha-S', 'f-Ratio')


def tick(j, options, text_start):
    """Ticks the row of the report types list whose text starts so, scrolling to it with the keyboard."""
    items = j.refresh(options).control(id=1221)['items']
    shown = [item for item in items if item.get('rect') and item['rect'][3] > item['rect'][1]]
    row = next((item for item in shown if item['text'].startswith(text_start)), None)
    if row:
        left, top, _, bottom = row['rect']
        j.click_at(left + 6, (top + bottom) // 2)
    else:
        texts = [item['text'] for item in items]
        start = texts.index(shown[-1]['text'])
        target = next(i for i, text in enumerate(texts) if text.startswith(text_start))
        left, top, _, bottom = shown[-1]['rect']
        j.click_at(left + 60, (top + bottom) // 2)
        j.key(*(['Down'] * (target - start) + ['space']), window=options)
    j.wait_idle('the %s row ticked' % text_start)


def report_options(j, to_workbook):
    dialog = choose_samples(j, j.files, ['MCM41.SMP'])
    if to_workbook:
        j.click(dialog, id=1362)
        choose_type(j, dialog, 'Excel')
    else:
        j.click(dialog, id=1360)  # Preview
    j.click(dialog, 'OK')
    options = j.wait_window('Report Options')
    for text_start in TYPES:  # the selection of a report command is not kept for the next
        tick(j, options, text_start)
    return options


def run(j):
    sample_file.write_sample(j.files / 'MCM41.SMP', [(p * PO_MMHG, q) for p, q in adsorption_points()],
                             line1='MCM-41 comparison types', po=PO_MMHG)
    j.start()
    options = report_options(j, True)
    j.shot('both-ticked')
    j.click(options, 'OK')
    j.wait_gone(options)
    book = j.wait_for(lambda: next(iter(sorted(j.files.glob('MCM41*.XLS'))), None), 'the workbook')
    j.wait_file(book)
    options = report_options(j, False)
    j.click(options, 'OK')
    j.wait_gone(options)
    wait_report_window(j, 'MCM41.SMP')
    text = export_pdf_text(j, j.files / 'MCM41-comparison.PDF')
    for title in ('Alpha-S', 'f-Ratio'):
        assert title in text, '%s missing from the PDF:\n%s' % (title, text[:3000])


if __name__ == '__main__':
    journey.main(run)
