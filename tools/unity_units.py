#!/usr/bin/python3
"""The sources of a build's unity units, as compile commands of their own.

A unity unit (the top CMakeLists.txt, aldrane_unity_sources) is a generated file of the build folder that holds
nothing but `#include "<source>"` lines naming sources by their path relative to it. expand() replaces the
compile command of each such unit by one command per source: the unit's command with the source in the
unit's place, the same object (output) and the unit's path under 'unit'. Other commands stay as they are. The flags of g++'s precompiled header (-include of
CMake's cmake_pch.hxx, -Winvalid-pch) go from every command: clang cannot read the header, and each source
then compiles with the includes it names itself.
Run as a program it prints the expanded compile_commands.json of a build (without the 'unit' keys), for tools
that check one source at a time: unity_units.py <build> > <folder>/compile_commands.json"""
import json
import os
import re
import shlex
import sys

INCLUDE = re.compile(r'#include "([^"]+)"$')
PCH = 'cmake_pch.hxx'


def members(unit):
    """The sources a unity unit includes (absolute, normalised), or None when the file is not a unity unit."""
    try:
        with open(unit, encoding='utf-8') as f:
            lines = [line.strip() for line in f if line.strip()]
    except OSError:
        return None
    found = [INCLUDE.match(line) for line in lines]
    if not found or not all(found):
        return None
    folder = os.path.dirname(unit)
    return [os.path.realpath(os.path.join(folder, m.group(1))) for m in found]


def without_pch(args):
    """The arguments without those of a precompiled header."""
    out, skip = [], False
    for i, arg in enumerate(args):
        if skip:
            skip = False
        elif arg == '-include' and i + 1 < len(args) and os.path.basename(args[i + 1]) == PCH:
            skip = True
        elif arg != '-Winvalid-pch' and not (arg.startswith('-include') and os.path.basename(arg[8:]) == PCH):
            out.append(arg)
    return out


def expand(entries):
    out = []
    for entry in entries:
        unit = os.path.realpath(os.path.join(entry['directory'], entry['file']))
        sources = members(unit) if '/unity/' in unit else None
        args = without_pch(entry['arguments'] if 'arguments' in entry else shlex.split(entry['command']))
        if sources is None:
            one = {k: v for k, v in entry.items() if k != 'command'}
            one['arguments'] = args
            out.append(one)
            continue
        output = entry.get('output')
        if output is None and '-o' in args[:-1]:
            output = args[args.index('-o') + 1]
        for source in sources:
            own = [source if os.path.realpath(os.path.join(entry['directory'], a)) == unit else a for a in args]
            one = {'directory': entry['directory'], 'arguments': own, 'file': source, 'unit': unit}
            if output is not None:
                one['output'] = output
            out.append(one)
    return out


def main():
    if len(sys.argv) != 2:
        sys.exit('usage: unity_units.py <build>')
    with open(os.path.join(sys.argv[1], 'compile_commands.json'), encoding='utf-8') as f:
        entries = expand(json.load(f))
    json.dump([{k: v for k, v in e.items() if k != 'unit'} for e in entries], sys.stdout, indent=1)
    print()


if __name__ == '__main__':
    main()
