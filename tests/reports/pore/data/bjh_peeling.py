#!/usr/bin/python3
"""Peels an adsorption branch from high to low pressure as the BJH (standard, no correction) and
Dollimore-Heal methods state it, with the Harkins-Jura thickness (13.99, 0.034, 0.5) and Kelvin factor
9.53 Å, and prints the selected intervals' average diameters and volumes, one "diameter volume" line each.

Usage: bjh_peeling.py bjh|dh DENSITY p:q,p:q,... [LOW HIGH]
"""
import math
import sys

KELVIN = 9.53
PI = 3.14159265


def thickness(p):
    return math.sqrt(13.99 / (0.034 - math.log10(p)))


def kelvin_radius(p):
    return 0.0 if p < 1e-30 else -KELVIN / math.log(p)


def pressure_at_kelvin_diameter(x):
    if x < 1e-30:
        return 0.9998
    e = -2 * KELVIN / x
    return 99999.0 if e >= 11.51292 else math.exp(e)


def prepare(points, low, high):
    kept = [(min(max(p, 1e-10), 0.9998), q) for p, q in points if low <= p <= high][::-1]
    pts = [kept[0]] + [b for a, b in zip(kept, kept[1:]) if b[0] < a[0] and b[1] < a[1]]
    if pts[-1][1] != 0:
        pts.append((0.0, 0.0))
    return [p for p, _ in pts], [q for _, q in pts]


def standard(P, Q, density):
    n = len(P)
    averages, lengths = [], []
    s, e = 0, 1
    while e < n - 1:
        thinning = sum(PI * ((d / 2 - thickness(P[e])) ** 2 - (d / 2 - thickness(P[s])) ** 2) * 1e-16 * length
                       for d, length in zip(averages, lengths))
        w = (Q[s] - Q[e]) * density - thinning
        if w < 0:
            e += 1
            continue
        a, b = kelvin_radius(P[s]), kelvin_radius(P[e])
        r = 0.0 if a * a + b * b < 1e-30 else a * b * (a + b) / (a * a + b * b)
        averages.append(2 * (thickness(pressure_at_kelvin_diameter(2 * r)) + r))
        lengths.append(w / (PI * r * r * 1e-16))
        s, e = e, e + 1
    return averages, lengths


def dollimore_heal(P, Q, density):
    n = len(P)
    averages, lengths = [], []
    total_area = total_length = 0.0
    previous = Q[0] * density
    boundary = 2 * (thickness(P[0]) + kelvin_radius(P[0]))
    for i in range(n - 2):
        following = 2 * (thickness(P[i + 1]) + kelvin_radius(P[i + 1]))
        average = (boundary + following) / 2
        dt = thickness(P[i]) - thickness(P[i + 1])
        r = (kelvin_radius(P[i]) + kelvin_radius(P[i + 1])) / 2
        t_mean = (average / 2 - r) * 1e-8
        ratio = ((average / 2) / (r + dt)) ** 2
        dv = previous - Q[i + 1] * density
        previous = Q[i + 1] * density
        vp = max(0.0, (dv - (total_area - 2 * PI * t_mean * total_length) * dt * 1e-8) * ratio)
        area = 4 * vp / (average * 1e-8)
        total_area += area
        length = area / (average * PI * 1e-8)
        total_length += length
        averages.append(average)
        lengths.append(length)
        boundary = following
    return averages, lengths


def selected_intervals(method, density, points, low=0.1, high=0.995, dmin=17.0, dmax=3000.0):
    """(average diameter, volume) of each interval between the diameter limits."""
    P, Q = prepare(points, low, high)
    averages, lengths = (standard if method == 'bjh' else dollimore_heal)(P, Q, density)
    first = next(i for i, d in enumerate(averages) if d <= dmax)
    end = next(i + 1 for i in range(len(averages) - 1, first - 1, -1) if averages[i] >= dmin)
    return [(d, PI * length * (d / 2) ** 2 * 1e-16) for d, length in zip(averages[first:end], lengths[first:end])]


def main():
    method, density, text = sys.argv[1], float(sys.argv[2]), sys.argv[3]
    low, high = (float(sys.argv[4]), float(sys.argv[5])) if len(sys.argv) > 5 else (0.1, 0.995)
    points = [tuple(float(v) for v in pair.split(':')) for pair in text.split(',')]
    for d, v in selected_intervals(method, density, points, low, high):
        print('%.17g %.17g' % (d, v))


if __name__ == '__main__':
    main()
