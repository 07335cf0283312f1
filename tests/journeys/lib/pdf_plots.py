"""What a report PDF draws, read back by pdftotext -bbox (words and their boxes) and pdftocairo -svg (the marker
shapes of a page's plots), both in points from the page's top left corner."""
import html
import re
import subprocess
import xml.etree.ElementTree as ElementTree

WORD = re.compile(r'<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">([^<]*)</word>')
NUMBER = re.compile(r'^[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?$')
SVG = '{http://www.w3.org/2000/svg}'


def words(pdf):
    """The pages' words: a list per page of (x0, y0, x1, y1, text)."""
    out = subprocess.run(['pdftotext', '-bbox', str(pdf), '-'], capture_output=True, text=True, check=True).stdout
    return [[(float(a), float(b), float(c), float(d), html.unescape(t)) for a, b, c, d, t in WORD.findall(page)]
            for page in out.split('<page ')[1:]]


def find_phrase(page, phrase, below=-1.0):
    """The box of the first run of the page's words that reads the phrase, starting below y; None without."""
    parts = phrase.split()
    for i in range(len(page) - len(parts) + 1):
        run = page[i:i + len(parts)]
        if [w[4] for w in run] == parts and run[0][1] > below:
            return (min(w[0] for w in run), min(w[1] for w in run), max(w[2] for w in run), max(w[3] for w in run))
    return None


def numbers_in(page, box):
    """(value, centre x, centre y) of the page's numeric words inside the box (x0, y0, x1, y1)."""
    out = []
    for x0, y0, x1, y1, text in page:
        if NUMBER.match(text) and box[0] <= x0 and x1 <= box[2] and box[1] <= y0 and y1 <= box[3]:
            out.append((float(text), (x0 + x1) / 2, (y0 + y1) / 2))
    return out


def axis_scale(labels, along):
    """The linear map from value to position (x for along 1, y for 2) fitted through tick labels (value, x, y);
    answers (slope, offset) with a check that the labels lie on a line."""
    values = [v for v, _, _ in labels]
    places = [label[along] for label in labels]
    n = len(values)
    if n < 2 or max(values) == min(values):
        raise AssertionError('too few tick labels: %r' % labels)
    mv, mp = sum(values) / n, sum(places) / n
    slope = sum((v - mv) * (p - mp) for v, p in zip(values, places)) / sum((v - mv) ** 2 for v in values)
    offset = mp - slope * mv
    worst = max(abs(slope * v + offset - p) for v, p in zip(values, places))
    if worst > 1.5:
        raise AssertionError('tick labels off their line by %.2f pt: %r' % (worst, labels))
    return slope, offset


def x_ticks(page, box):
    """The x axis's tick labels in the box: the numeric words of the row holding most of them."""
    rows = {}
    for label in numbers_in(page, box):
        rows.setdefault(round(label[2]), []).append(label)
    return max(rows.values(), key=len) if rows else []


def y_ticks(page, box):
    """The left y axis's tick labels in the box: the numeric words whose right edges line up, most of them."""
    columns = {}
    for x0, y0, x1, y1, text in page:
        if NUMBER.match(text) and box[0] <= x0 and x1 <= box[2] and box[1] <= y0 and y1 <= box[3]:
            columns.setdefault(round(x1), []).append((float(text), (x0 + x1) / 2, (y0 + y1) / 2))
    return max(columns.values(), key=len) if columns else []


IDENTITY = (1.0, 0.0, 0.0, 1.0, 0.0, 0.0)


def _matrix(transform):
    """The six numbers of an SVG "matrix(...)" transform; the identity for none."""
    found = re.match(r'matrix\(([^)]*)\)', transform or '')
    return tuple(float(v) for v in found.group(1).replace(',', ' ').split()) if found else IDENTITY


def markers(pdf, page_number, largest=12.0, widest_line=3.0):
    """The centres of the marker shapes drawn on the page (1-based), with their colours as 'rgb(...)' text: filled
    paths at most largest points across (not glyphs), and stroked lines of two points at least widest_line
    points wide (a page writes a filled dot as a short round-capped line, a rectangle or a cross's bar as a
    butt-capped one), each line's centre that of its marker."""
    svg = subprocess.run(['pdftocairo', '-svg', '-f', str(page_number), '-l', str(page_number), str(pdf), '-'],
                         capture_output=True, check=True).stdout
    root = ElementTree.fromstring(svg)
    out = []
    for element in root.iter(SVG + 'path'):
        style = element.get('style', '')
        fill = re.search(r'fill:(rgb\([^)]*\))', style)
        stroke = re.search(r'stroke:(rgb\([^)]*\))', style)
        width = re.search(r'stroke-width:([\d.]+)', style)
        if element.get('d') is None or not (fill or (stroke and width)):
            continue
        a, b, c, d, e, f = _matrix(element.get('transform'))
        if not fill and float(width.group(1)) * abs(a * d - b * c) ** 0.5 < widest_line:
            continue
        # One path may hold many markers, one subpath each (cairo writes absolute moves).
        for subpath in re.split(r'(?=M)', element.get('d')):
            values = [float(v) for v in re.findall(r'[-+]?\d*\.?\d+(?:[eE][-+]?\d+)?', subpath)]
            points = [(a * x + c * y + e, b * x + d * y + f) for x, y in zip(values[0::2], values[1::2])]
            if not points or (not fill and len(points) != 2):
                continue
            xs, ys = [p[0] for p in points], [p[1] for p in points]
            if max(xs) - min(xs) > largest or max(ys) - min(ys) > largest:
                continue
            out.append(((min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2, (fill or stroke).group(1)))
    return out
