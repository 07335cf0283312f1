"""Analyzer unit 1 over TCP for the journeys that run in a network namespace of their own: the namespace's
loopback with its broadcast route, the unit's first-run settings as its configuration dialog stores them, and
the unit's side (a tools/ peer) as a child process whose output goes to a file of the journey."""
import configparser
import os
import subprocess
import sys
from pathlib import Path

TOP = Path(__file__).resolve().parents[3]


def enter_namespace(flag):
    """Runs the journey again in a new user and network namespace (flag: the environment variable that marks
    the second run)."""
    if os.environ.get(flag) != '1':
        env = dict(os.environ, **{flag: '1'})
        script = os.path.abspath(sys.argv[0])
        os.execvpe('unshare', ['unshare', '-rn', sys.executable, script] + sys.argv[1:], env)


def network():
    for argv in (['ip', 'link', 'set', 'lo', 'up'], ['ip', 'route', 'add', 'broadcast', '255.255.255.255', 'dev', 'lo']):
        for folder in ('/usr/sbin/', '/sbin/'):
            if os.path.exists(folder + argv[0]):
                subprocess.run([folder + argv[0]] + argv[1:], check=True)
                break


def unit_settings(j, private=None):
    """First-run settings, and the analyzer the user names: unit 1 at 127.0.0.1 (as its configuration dialog
    stores it); private: more settings of section "private"."""
    subprocess.run([str(TOP / 'tools' / 'first-settings.sh'), str(j.program.parent), str(j.settings)], env=j.env,
                   check=True)
    path = j.settings / 'aldrane.ini'
    ini = configparser.ConfigParser(interpolation=None, strict=False, delimiters=('=',))
    ini.optionxform = str
    ini.read(path, encoding='utf-8')
    ini.read_dict({'private': dict({'Units': '1', 'PCIP': '127.0.0.1'}, **(private or {})),
                   'Unit 1': {'Serial': 'SN01', 'Model': 'K618', 'TCPAddr': '127.0.0.1'}})
    with open(path, 'w', encoding='utf-8') as out:
        ini.write(out, space_around_delimiters=False)


def peer(j, name, *args):
    """The tools/ peer of that name, its output in <work>/<name>.out."""
    log = open(j.work / (name + '.out'), 'wb')
    return subprocess.Popen([sys.executable, str(TOP / 'tools' / name)] + list(args), stdin=subprocess.PIPE,
                            stdout=log, stderr=subprocess.STDOUT, cwd=str(TOP))


def stop(*peers):
    for p in peers:
        p.stdin.close()
        try:
            p.wait(timeout=5)
        except subprocess.TimeoutExpired:
            p.kill()
