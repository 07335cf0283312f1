#!/usr/bin/python3
"""Started in an empty folder with no settings anywhere, the program says that it has no usable settings file
and ends; the working folder stays empty, and its log database lies in the user's private state folder, which
only the user may read."""
import os
import shutil
import sqlite3
import stat

import journey


def run(j):
    # No settings folder, and no store entry that names one.
    shutil.rmtree(j.settings)
    shutil.rmtree(j.work / 'config')
    (j.work / 'config').mkdir()
    j.start(wait=False)
    box = j.wait_window(has='OK')
    j.shot('no-settings')
    j.click(box, 'OK')
    j.wait_exit()
    left = sorted(os.listdir(j.files))
    assert left == [], 'files in the working folder: %s' % left
    database = j.work / 'state' / 'aldrane' / 'aldrane.DB3'
    assert database.exists(), 'no log database in the state folder'
    mode = stat.S_IMODE(database.stat().st_mode)
    assert mode == 0o600, 'log database mode %o' % mode
    with sqlite3.connect('file:%s?mode=ro' % database, uri=True) as db:
        rows = db.execute('SELECT COUNT(*) FROM HvlAppLog').fetchone()[0]
    assert rows >= 1, 'the log holds no row'


journey.main(run)
