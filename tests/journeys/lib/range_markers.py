"""The range markers of an interactive window's graphs, found in a picture of the screen, and a mouse drag of one."""

MARKER_BLUE = (0, 0, 255)


def screen(j):
    from PIL import ImageGrab
    return ImageGrab.grab(xdisplay=j.display).convert('RGB')


def marker_columns(image, rect):
    """The x of each marker line (a blue column at least half the window high) inside the screen rect."""
    left, top, right, bottom = rect
    pixels = image.load()
    columns = []
    for x in range(left + 1, right - 1):
        run = sum(1 for y in range(top, bottom) if pixels[x, y][:3] == MARKER_BLUE)
        if run >= (bottom - top) // 2:
            columns.append(x)
    groups = []
    for x in columns:
        if groups and x - groups[-1][-1] <= 2:
            groups[-1].append(x)
        else:
            groups.append([x])
    return [g[0] for g in groups]


def drag_left(j, y, grab, target):
    """Presses the left button on the marker at x = grab and lets it go at x = target (left of it)."""
    j.xdo('mousemove', '--sync', str(grab + 1), str(y))
    j.xdo('mousemove', '--sync', str(grab), str(y))
    j.xdo('mousedown', '1')
    # Each position once: a synchronous move to where the pointer already is waits for a motion that never comes.
    step = max(1, (grab - target) // 6)
    for x in list(range(grab - step, target, -step)) + [target]:
        j.xdo('mousemove', '--sync', str(x), str(y))
    j.xdo('mouseup', '1')
    j.xdo('mousemove', '1270', '1010')
