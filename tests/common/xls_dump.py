"""Prints what readers of Excel 97-2003 files find in a workbook, one line per fact:
  stream <name> <size>                   (olefile: the streams of the compound file)
  sheet <index> <name>
  n <sheet> <row> <column> <hex bytes>   (a number cell: its double as 8 little-endian bytes)
  s <sheet> <row> <column> <text>        (a text cell; backslash and line breaks escaped)
  warning <text>                         (anything xlrd or olefile complained about)
Usage: xls_dump.py FILE"""
import io
import struct
import sys

import olefile
import xlrd


def escape(text):
    return text.replace("\\", "\\\\").replace("\n", "\\n").replace("\r", "\\r")


def main(path):
    out = []
    if not olefile.isOleFile(path):
        print("warning not a compound file")
        return 1
    with olefile.OleFileIO(path, raise_defects=olefile.DEFECT_INCORRECT) as ole:
        for entry in ole.listdir(streams=True, storages=False):
            name = "/".join(entry)
            out.append("stream %s %d" % (name, ole.get_size(name)))
    log = io.StringIO()
    book = xlrd.open_workbook(path, logfile=log, on_demand=False)
    for index in range(book.nsheets):
        sheet = book.sheet_by_index(index)
        out.append("sheet %d %s" % (index, escape(sheet.name)))
        for row in range(sheet.nrows):
            for column in range(sheet.ncols):
                cell = sheet.cell(row, column)
                if cell.ctype == xlrd.XL_CELL_NUMBER:
                    out.append("n %d %d %d %s" % (index, row, column, struct.pack("<d", cell.value).hex()))
                elif cell.ctype == xlrd.XL_CELL_TEXT:
                    out.append("s %d %d %d %s" % (index, row, column, escape(cell.value)))
                elif cell.ctype != xlrd.XL_CELL_EMPTY:
                    out.append("warning cell %d %d %d of type %d" % (index, row, column, cell.ctype))
    for line in log.getvalue().splitlines():
        if line.strip():
            out.append("warning " + line)
    sys.stdout.write("\n".join(out) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
