#!/usr/bin/python3
"""The program on the offscreen platform with one TCP unit, against the analyzer's side
(tools/instrument-peer.py --analyzer) in a private network namespace: after the unit's address datagram the
program connects and the start-up protocol begins (the analyzer reads request 4 of channel 0), which needs the
window layer's timers to run. Usage: offscreen-tcp-unit.py <program> <source top>"""
import json
import os
import select
import subprocess
import sys
import tempfile
import time
from pathlib import Path

PROGRAM, TOP = Path(sys.argv[1]).resolve(), Path(sys.argv[2]).resolve()
BOUND_S = 60


def inside():
    for command in (['/usr/sbin/ip', 'link', 'set', 'lo', 'up'],
                    ['/usr/sbin/ip', 'route', 'add', 'broadcast', '255.255.255.255', 'dev', 'lo']):
        subprocess.run(command, check=True)
    with tempfile.TemporaryDirectory() as work:
        work = Path(work)
        env = dict(os.environ, HOME=str(work / 'home'), XDG_CONFIG_HOME=str(work / 'config'),
                   XDG_STATE_HOME=str(work / 'state'), XDG_RUNTIME_DIR=str(work / 'runtime'),
                   QT_QPA_PLATFORM='offscreen')
        for name in ('home', 'config', 'state', 'runtime'):
            (work / name).mkdir(mode=0o700)
        settings = work / 'settings'
        subprocess.run([str(TOP / 'tools/first-settings.sh'), str(PROGRAM.parent), str(settings)], env=env, check=True)
        with open(settings / 'aldrane.ini', 'a', encoding='utf-8') as ini:
            ini.write('Units=1\nPCIP=127.0.0.1\n[Unit 1]\nSerial=SN01\nModel=K618\nTCPAddr=127.0.0.1\n')
        peer = subprocess.Popen(['/usr/bin/python3', str(TOP / 'tools/instrument-peer.py'), '--tcp-port', '1040',
                                 '--udp-port', '7', '--analyzer'], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                text=True)
        program = None
        seen = []
        try:
            if json.loads(peer.stdout.readline()).get('ev') != 'ready':
                print('FAIL the analyzer side did not start')
                return 1
            program = subprocess.Popen([str(PROGRAM)], env=env, cwd=str(work), stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
            deadline = time.monotonic() + BOUND_S
            while time.monotonic() < deadline and program.poll() is None:
                ready, _, _ = select.select([peer.stdout], [], [], 1.0)
                if not ready:
                    continue
                event = json.loads(peer.stdout.readline())
                seen.append(event.get('ev'))
                if event.get('ev') == 'message' and event.get('chan') == 0 and event.get('type') == 4:
                    print('the unit connected and asked for the application information: %s' % seen)
                    return 0
            print('FAIL no start-up request within %d s (program %s); the analyzer saw: %s' % (
                BOUND_S, 'running' if program.poll() is None else 'ended with %s' % program.returncode, seen))
            return 1
        finally:
            for process in (program, peer):
                if process is not None and process.poll() is None:
                    process.kill()
                    process.wait()


if __name__ == '__main__':
    if len(sys.argv) > 3 and sys.argv[3] == '--inside':
        sys.exit(inside())
    sys.exit(subprocess.run(['unshare', '--user', '--map-root-user', '--net', '/usr/bin/python3', __file__,
                             *sys.argv[1:3], '--inside']).returncode)
