#!/usr/bin/python3
"""Reads a settings file as an INI reader outside the program does (configparser, keys as written) and prints
one line per key: section|key|value, sections and keys in file order."""
import configparser
import sys


def main(path):
    parser = configparser.ConfigParser(interpolation=None, strict=False)
    parser.optionxform = str
    with open(path, encoding="utf-8-sig") as f:
        parser.read_file(f)
    for section in parser.sections():
        for key, value in parser.items(section):
            print("%s|%s|%s" % (section, key, value))


if __name__ == "__main__":
    main(sys.argv[1])
