#!/usr/bin/python3
"""A sample window's interactive view as the screen shows it: the range markers of its graphs (blue vertical lines
at least half a graph window high), a marker dragged with the mouse, and the window's Save button."""
import sample_file

MARKER_BLUE = (0, 0, 255)
SAVE = 1422


def screen(j):
    """The screen once the program has drawn all it was asked to (j.wait_idle)."""
    from PIL import ImageGrab
    j.wait_idle('the program to draw')
    return ImageGrab.grab(xdisplay=j.display).convert('RGB')


def marker_columns(image, rect, colour=MARKER_BLUE):
    """The x of each marker line (a column of the colour at least half the window high) inside the screen rect."""
    left, top, right, bottom = rect
    pixels = image.load()
    columns = []
    for x in range(left + 1, right - 1):
        run = sum(1 for y in range(top, bottom) if pixels[x, y][:3] == colour)
        if run >= (bottom - top) // 2:
            columns.append(x)
    groups = []
    for x in columns:
        if groups and x - groups[-1][-1] <= 2:
            groups[-1].append(x)
        else:
            groups.append([x])
    return [g[0] for g in groups]


def drag(j, grab, target, y):
    """Presses the mouse on the marker at x = grab and drops it at x = target, in steps along the row y."""
    j.xdo('mousemove', '--sync', str(grab - 1), str(y))
    j.xdo('mousemove', '--sync', str(grab), str(y))
    j.xdo('mousedown', '1')
    # Each position once: a synchronous move to where the pointer already is waits for a motion that never comes.
    step = max(1, abs(grab - target) // 6)
    direction = -1 if target < grab else 1
    for x in list(range(grab + direction * step, target, direction * step)) + [target]:
        j.xdo('mousemove', '--sync', str(x), str(y))
    j.xdo('mouseup', '1')
    j.xdo('mousemove', '1270', '1010')


def graphs_beside_table(j, window, count):
    """The interactive view's graph windows and its table page, once the view shows that many graphs."""
    w = j.refresh(window)
    table = next((c for c in w.controls if c['class'] == 'CReportPageWin'), None)
    if not table:
        return None
    graphs = [c for c in w.controls if c['class'] == 'CReportItemWindow' and c['parent'] == table['parent']]
    return (graphs, table) if len(graphs) == count else None


def save_and_read(j, window, path):
    """Presses the window's Save button, waits for the sample file to be written and answers it read back."""
    old = path.stat().st_mtime_ns
    j.click(window, id=SAVE)
    j.wait_for(lambda: path.stat().st_mtime_ns != old or None, 'the saved sample')
    j.wait_file(path)
    return sample_file.read_sample(path)
