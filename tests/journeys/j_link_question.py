#!/usr/bin/python3
"""A question left open while the analyzer's connection drops and comes back: unit 1 over TCP
(tools/instrument-peer.py --analyzer, in a network namespace of its own, a link time-out of 1 s) has no
calibration file, so its start-up asks whether to load the default calibration. While the question is open the
analyzer resets the connection: the program connects again, takes the new connection's acknowledge and polls
the link every 5 s; through three polls the unit stays (no "was lost" message), the question still waits and
the application log holds no answer to it. Status polling (request 0 every 500 ms) belongs to the started
unit, which the answer makes: Yes then sends the calibration record, the status requests follow within 10 s
of the answer (by the analyzer's record of what it read) and go on, the unit's menu comes and the log holds
the answer."""
import json
import sqlite3
import sys
import time
from pathlib import Path

TOP = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(TOP / 'tests' / 'journeys'))
sys.path.insert(0, str(TOP / 'tests' / 'journeys' / 'lib'))
import journey  # noqa: E402
from analysis_window import exit_program  # noqa: E402
from tcp_unit import enter_namespace, network, peer, stop, unit_settings  # noqa: E402

enter_namespace('ALDRANE_LINK_NETNS')

RESET_REQUEST, POLL = 0x03E0, 0x03FE


def events(j):
    out = []
    path = j.work / 'instrument-peer.py.out'
    for line in path.read_text().splitlines() if path.exists() else []:
        try:
            out.append(json.loads(line))
        except ValueError:
            pass  # a line being written
    return out


def connections(j):
    return [i for i, e in enumerate(events(j)) if e.get('ev') == 'connected']


def since_reconnect(j, before):
    """The analyzer's events from the first connection after the first before ones (None until it comes)."""
    all_events = events(j)
    connects = [i for i, e in enumerate(all_events) if e.get('ev') == 'connected']
    return all_events[connects[before]:] if len(connects) > before else None


def log_texts(j):
    database = j.settings / 'aldrane.DB3'
    if not database.exists():
        return []
    with sqlite3.connect('file:%s?mode=ro' % database, uri=True) as db:
        return [row[0] for row in db.execute('SELECT Message FROM HvlAppLog ORDER BY ID')]


def answers(j):
    return [t for t in log_texts(j) if 'has no calibration file' in t]


def frames(evs, control):
    return [e for e in evs if e.get('ev') == 'frame' and e.get('control') == control]


def run(j):
    network()
    unit_settings(j, {'CommTimeout': '1'})
    analyzer = peer(j, 'instrument-peer.py', '--analyzer')
    try:
        j.start()
        question = j.wait_window(has='No', timeout=60)
        assert any('has no calibration file' in (c.get('text') or '') for c in question.controls), question.controls
        j.shot('question')

        before = len(connections(j))
        analyzer.stdin.write(b'{"cmd": "rst"}\n')
        analyzer.stdin.flush()
        j.wait_for(lambda: (lambda evs: evs is not None and len(frames(evs, POLL)) >= 3)(since_reconnect(j, before)),
                   'three link polls on the new connection', timeout=60)
        fresh = since_reconnect(j, before)
        assert [e for e in fresh if e.get('ev') == 'frame'][0]['control'] == RESET_REQUEST, fresh[:4]
        assert len(frames(fresh, RESET_REQUEST)) == 1, frames(fresh, RESET_REQUEST)
        titles = [w.title for w in j.windows()]
        assert any(w.hwnd == question.hwnd for w in j.windows()), titles
        assert not any('was lost' in (c.get('text') or '') for w in j.windows() for c in w.controls), titles
        assert answers(j) == [], answers(j)
        j.shot('still-asking')

        # The analyzer stamps what it reads with the system's monotonic clock, which this process reads too.
        j.click(question, 'Yes')
        answered_at = int(time.monotonic() * 1000)
        j.wait_gone(question)
        j.wait_for(lambda: any(journey.label(i['text']) == 'Unit 1' for i in j.refresh(j.main).menu), 'the unit menu',
                   timeout=60)
        j.wait_for(lambda: len([e for e in since_reconnect(j, before)
                                if e.get('ev') == 'message' and (e['chan'], e['type']) == (1, 0)]) >= 5,
                   'five status requests', timeout=30)
        fresh = since_reconnect(j, before)
        asked = [(e['chan'], e['type']) for e in fresh if e.get('ev') == 'message']
        assert (1, 14) in asked and (1, 0) in asked[asked.index((1, 14)):], asked
        status_at = [e['at'] for e in fresh if e.get('ev') == 'message' and (e['chan'], e['type']) == (1, 0)]
        assert status_at[0] - answered_at <= 10000, (answered_at, status_at)
        gaps = [b - a for a, b in zip(status_at, status_at[1:])]
        assert max(gaps) <= 1500, gaps
        assert not any('was lost' in (c.get('text') or '') for w in j.windows() for c in w.controls)
        logged = answers(j)
        assert len(logged) == 1 and logged[0].endswith(' - Yes'), logged
        j.shot('started')
        exit_program(j)
    finally:
        stop(analyzer)


journey.main(run)
