#!/usr/bin/python3
"""A sample written from the measured MCM-41 isotherm with the BJH adsorption report selected opens in its window
on the BJH interactive window: the calculation options beside the pore-volume and pore-area graphs and the
isotherm's range graph, the sample window's view named after the report. The upper marker of the pore-size range
(17 to 3000 A) on the pore-volume graph is dragged with the mouse; the pore-area graph shows the same range. The
saved sample's BJH record (read by a reader of the record's layout) holds the dragged maximum, which the markers'
positions on the logarithmic axis predict, and the printed report's tabular rows (their intervals' averages) stay
within it."""
import math
import re
import struct

import journey
import bjh_sample
from sample_window import drag, marker_columns, save_and_read, screen
from report_text import export_pdf_text, wait_report_window

STORED_MIN = 17.0
STORED_MAX = 3000.0


class Reader:
    def __init__(self, data):
        self.data, self.at = data, 0

    def take(self, fmt):
        values = struct.unpack_from('<' + fmt, self.data, self.at)
        self.at += struct.calcsize('<' + fmt)
        return values

    def cstr(self):
        marker, kind, size = self.take('BHI')
        if marker != 0xe0 or kind != 1 or size % 2 or self.at + size > len(self.data):
            raise journey.JourneyError('bad text at %d of the BJH record' % self.at)
        self.at += size

    def equation(self):
        version, = self.take('B')
        if version != 4:
            raise journey.JourneyError('equation version %d' % version)
        self.take('3dH')
        self.cstr()

    def user_curve(self):
        version, count = self.take('BH')
        if version != 4:
            raise journey.JourneyError('user curve version %d' % version)
        for _ in range(count):
            if self.take('H')[0] != 2:
                raise journey.JourneyError('bad curve point')
            self.take('2d')
        self.cstr()


def bjh_pore_range(payload):
    """Minimum and maximum pore dimension (A) of a BJH record of version 8: the version byte, the thickness
    choice (16-bit), the Halsey, Harkins-Jura, carbon and Broekhoff-de Boer equations (version byte 4, three
    doubles, a kind word, a name), the user curve (version 4, a point count, the points, a name), the
    Kruk-Jaroniec-Sayari equation, then the two pore-dimension doubles and the open-pore fraction."""
    r = Reader(payload)
    version, choice = r.take('BH')
    if version != 8 or choice > 5:
        raise journey.JourneyError('BJH record version %d, thickness choice %d' % (version, choice))
    for _ in range(4):
        r.equation()
    r.user_curve()
    r.equation()
    low, high, fraction = r.take('3d')
    if not (1.0 <= low <= high <= 99999.999 and 0.0 <= fraction <= 1.0):
        raise journey.JourneyError('BJH range %r-%r, fraction %r' % (low, high, fraction))
    return low, high


def graphs_of(window):
    graphs = [c for c in window.controls if c['class'] == 'CReportItemWindow']
    return graphs if len(graphs) == 3 else None


def run(j):
    sample = j.files / 'MCM41.SMP'
    bjh_sample.write_bjh_sample(sample)
    j.start(str(sample))
    window = j.wait_window(has='Report')
    graphs = j.wait_for(lambda: j.refresh(window).control(id=11140) and graphs_of(j.refresh(window)),
                        'the BJH interactive window with its options and three graphs')
    view = j.refresh(window).control(id=1427)
    assert view and view['text'] == 'BJH Adsorption', 'the window shows the view %r' % (view and view['text'])
    for control in (11164, 11160, 11165, 11168, 11162):
        assert j.refresh(window).control(id=control), 'option %d missing from the BJH window' % control
    for control in (11151, 11154, 11007):
        assert not j.refresh(window).control(id=control), 'the page field %d shows in the BJH window' % control
    volume = min(graphs, key=lambda c: (c['rect'][1], c['rect'][0]))
    area = min((c for c in graphs if c is not volume), key=lambda c: c['rect'][0])
    j.shot('bjh-interactive')

    before = j.wait_for(lambda: (m := marker_columns(screen(j), volume['rect'])) and len(m) == 2 and m,
                        'the range markers of the pore-volume graph')
    area_before = marker_columns(screen(j), area['rect'])
    assert len(area_before) == 2, 'the pore-area graph shows markers at %r' % area_before
    _, top, _, bottom = volume['rect']
    grab = before[1]
    target = (before[0] + before[1]) // 2
    drag(j, grab, target, (top + bottom) // 2)

    last = []

    def settled():
        """Both graphs' markers once the pore-volume graph's upper one is at the drop and two pictures agree."""
        image = screen(j)
        marks = (marker_columns(image, volume['rect']), marker_columns(image, area['rect']))
        if any(len(m) != 2 for m in marks) or abs(marks[0][1] - target) > 10:
            return None
        if last and last[-1] == marks:
            return marks
        last.append(marks)
        return None

    after, area_after = j.wait_for(settled, 'the markers of both graphs at the dropped range')
    j.shot('range-dragged')

    saved = save_and_read(j, window, sample)
    low, high = bjh_pore_range(saved['raw']['subset_%d' % bjh_sample.BJH_ADSORPTION_SUBSET])
    assert low == STORED_MIN, 'the minimum pore dimension became %r' % low
    # The markers on the logarithmic size axis before the drag predict the dropped end, within the pixels'
    # resolution; the range each graph shows after it spans the share of the axis that the stored range does.
    decades = (math.log10(STORED_MAX) - math.log10(STORED_MIN)) / (before[1] - before[0])
    predicted = 10 ** (math.log10(STORED_MIN) + (target - before[0]) * decades)
    assert abs(math.log10(high / predicted)) <= 2.5 * decades, 'stored %r, the marker shows %r' % (high, predicted)
    assert high < 0.5 * STORED_MAX, 'the maximum pore dimension is %r' % high
    share = math.log10(high / low) / math.log10(STORED_MAX / STORED_MIN)
    for name, old_marks, new_marks in (('volume', before, after), ('area', area_before, area_after)):
        shown = (new_marks[1] - new_marks[0]) / (old_marks[1] - old_marks[0])
        assert abs(shown - share) <= 0.04, 'the %s graph shows %.3f of the former range, the record %.3f' % (
            name, shown, share)

    j.click(window, 'Report')
    pages = wait_report_window(j, 'MCM41.SMP')
    assert any('BJH' in p for p in pages), 'no BJH page in the report window: %r' % pages
    text = export_pdf_text(j, j.files / 'MCM41-bjh.PDF')
    (j.out / 'bjh-report.txt').write_text(text)
    # The tabular rows at the calculation intervals: an interval is reported while its average lies in the range.
    rows = [tuple(map(float, r)) for r in re.findall(r'^\s*([0-9.]+) - +([0-9.]+)\s+([0-9.]+)\s', text, re.M)]
    assert rows, 'no tabular rows in the PDF:\n%s' % text[:3000]
    averages = [r[2] for r in rows]
    assert all(low <= a <= high for a in averages), 'averages %r-%r outside %r-%r' % (
        min(averages), max(averages), low, high)
    assert max(averages) > 0.5 * high, 'the rows end at %r, far below %r' % (max(averages), high)
    print('range %.3f-%.3f A (the drop predicts %.1f); %d rows, averages %.2f-%.2f A; markers %r -> %r, %r -> %r' % (
        low, high, predicted, len(rows), min(averages), max(averages), before, after, area_before, area_after))


journey.main(run)
