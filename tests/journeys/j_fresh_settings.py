#!/usr/bin/python3
"""A fresh settings folder started twice, each time ended by File > Exit: its application log has two normal
ends and no entry that the program did not end normally. A run ended by a kill is logged as such at the next
start, once."""
import sqlite3

import journey

NORMAL = 'The program ended normally.'
ABNORMAL = 'The program did not end normally the last time it ran.'


def messages(j):
    database = j.settings / 'aldrane.DB3'
    with sqlite3.connect('file:%s?mode=ro' % database, uri=True) as db:
        return [row[0] for row in db.execute('SELECT Message FROM HvlAppLog ORDER BY ID')]


def start_and_exit(j):
    j.start()
    items = j.menu_items('File')
    exit_label = next(journey.label(i['text']) for i in items
                      if not i['separator'] and journey.label(i['text']).startswith('Exit'))
    j.menu('File', exit_label)
    status = j.wait_exit()
    assert status == 0, 'exit status %s' % status


def run(j):
    assert not (j.settings / 'aldrane.DB3').exists(), 'the fresh settings folder already has a log'
    start_and_exit(j)
    start_and_exit(j)
    log = messages(j)
    assert log.count(NORMAL) == 2, 'normal ends in the log: %s' % log
    assert ABNORMAL not in log, 'a fresh settings folder logs an abnormal end: %s' % log

    j.start()
    j.shot('before-kill')
    j.proc.kill()
    j.proc.wait()
    start_and_exit(j)
    log = messages(j)
    assert log.count(ABNORMAL) == 1, 'after one killed run the log holds %d abnormal ends: %s' % (
        log.count(ABNORMAL), log)


journey.main(run)
