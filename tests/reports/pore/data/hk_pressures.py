#!/usr/bin/python3
"""The Horvath-Kawazoe filling pressures of chosen pore widths by the slit (Horvath-Kawazoe 1983), cylinder
(Saito-Foley 1991) and sphere (Cheng-Yang 1994) relations, written from the published forms: for each width
w (Å, free width = l - d_adsorbent) the relative pressure p with ln p = model(l), and the width brentq finds
back from p. Prints "w p" lines.

Usage: hk_pressures.py model(0|1|2) w1 w2 ...
"""
import math
import sys

from scipy.optimize import brentq, minimize_scalar

AVOGADRO = 6.02214129e23
R = 8.31441e7
T = 77.35
# Carbon-graphite adsorbent and nitrogen: d, s, N, alpha, chi.
ADSORBENT = (3.4, 2.917, 3.845e15, 1.02e-24, 1.35e-29)
ADSORBATE = (3.0, 2.574, 6.7e14, 1.46e-24, 2.0e-29)


def constants():
    da, sa, na, aa, xa = ADSORBENT
    dA, sA, nA, aA, xA = ADSORBATE
    Aa = 4.9098e-6 * aa * aA / (aa / xa + aA / xA)  # Kirkwood-Muller, adsorbent-adsorbate
    AA = 1.22745e-6 * aA * xA  # adsorbate-adsorbate
    ip = (na * Aa + nA * AA) * 1e32
    return dict(d0=(dA + da) / 2, sigma=(sA + sa) / 2, ip=ip, Aa=Aa, AA=AA, na=na, nA=nA, dA=dA, da=da)


def slit(l, c):
    d0, s = c['d0'], c['sigma']
    k = c['ip'] * AVOGADRO / (T * R * s ** 4)
    return k * (s ** 4 / (3 * (l - d0) ** 3) - s ** 10 / (9 * (l - d0) ** 9) - s ** 4 / (3 * d0 ** 3) +
                s ** 10 / (9 * d0 ** 9)) / (l - 2 * d0)


def cylinder(l, c):
    d0 = c['d0']
    k = c['ip'] * 5.675734444177655e24 / (T * 3.325764e8 * d0 ** 4)
    x = d0 / (l / 2)
    total, alpha, beta = 0.0, 1.0, 1.0
    for n in range(50):
        if n > 0:
            alpha *= ((-4.5 - n) / n) ** 2
            beta *= ((-1.5 - n) / n) ** 2
        term = (1 - x) ** (2 * n) * (21.0 / 32.0 * alpha * x ** 10 - beta * x ** 4) / (n + 1)
        total += term
        if total != 0 and abs(term / total) < 1e-7:
            break
    return k * total


def sphere(l, c):
    d0 = c['d0']
    ea = c['Aa'] / (4 * d0 ** 6)
    eA = c['AA'] / (4 * c['dA'] ** 6)
    u = (l - d0) / l
    b, q = 1 + u, 1 - u
    bracket = (((1 / b ** 8 - 1 / q ** 8) / 80 + (1 / q ** 9 - 1 / b ** 9) / 90) * (d0 / l) ** 12 -
               ((1 / b ** 2 - 1 / q ** 2) / 8 + (1 / q ** 3 - 1 / b ** 3) / 12) * (d0 / l) ** 6)
    energy = (l - d0) ** 2 * 4 * math.pi * c['nA'] * eA + l ** 2 * 4 * math.pi * c['na'] * ea
    return bracket * energy * 3.6132847739999997e56 * l ** 3 / ((l - d0) ** 3 * T * R)


def main():
    model = [slit, cylinder, sphere][int(sys.argv[1])]
    c = constants()
    # The relations rise from their minimum above d_A + d_a (the cylinder's lies a little above it).
    low = minimize_scalar(lambda x: model(x, c), bounds=(1.001 * (c['dA'] + c['da']), 12.0), method='bounded').x
    for w in map(float, sys.argv[2:]):
        l = w + c['da']
        p = math.exp(model(l, c))
        back = brentq(lambda x: model(x, c) - math.log(p), low, l * 3.0, xtol=1e-12)
        print('%.17g %.17g %.17g' % (w, p, back - c['da']))


main()
