#!/usr/bin/python3
"""cmake --install into a temporary prefix: the program folder holds the program, its helper, firmware and
resource module; desktop-file-validate passes the desktop entry, whose Exec names the installed launcher; the
install brought the prefix's MIME database up to date, and with the prefix as the data folders xdg-mime names
the program's types of its files (by extension in either case, the upper-case "*.SPC" that a certificate type
shares, by the container's signature where there is no extension); the launcher makes a first settings folder
and the program starts from the installed folder on the offscreen platform; started again with --demo, the
launcher sets up the demonstration analyzer and the program offers its menu "Unit 1". Arguments: the source and
build folders."""
import configparser
import json
import os
import subprocess
import sys
import tempfile
import time
from pathlib import Path

SOURCE = Path(sys.argv[1])
BUILD = Path(sys.argv[2])
sys.path.insert(0, str(SOURCE / 'tests/journeys/lib'))
import sample_file  # noqa: E402


def run(args, **kwargs):
    return subprocess.run([str(a) for a in args], capture_output=True, text=True, **kwargs)


def menu_texts(dump):
    """The texts of the menu bar items of every window in a window dump (none while it is unreadable)."""
    try:
        windows = json.loads(dump.read_text()).get('windows', [])
    except (OSError, ValueError, AttributeError):
        return []
    return [item.get('text', '').replace('&', '') for window in windows for item in window.get('menu') or []]


def demo_start(prefix, work, start_env):
    """The installed launcher started with --demo (after a first start without it): the settings file gets the
    demonstration analyzer and the main frame offers its menu "Unit 1"; no file named "--demo" is opened."""
    failures = []
    dump = work / 'windows.json'
    env = dict(start_env, ALDRANE_WINDOW_DUMP=str(dump))
    del env['ALDRANE_EXIT_AFTER_FIRST_PAINT']
    program = subprocess.Popen([str(prefix / 'bin/aldrane'), '--demo'], env=env, cwd=work, stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT, text=True)
    texts = []
    try:
        deadline = time.monotonic() + 120
        while time.monotonic() < deadline and program.poll() is None:
            texts = menu_texts(dump)
            if 'Unit 1' in texts:
                break
            time.sleep(0.2)
    finally:
        program.terminate()
        try:
            output = program.communicate(timeout=30)[0]
        except subprocess.TimeoutExpired:
            program.kill()
            output = program.communicate()[0]
    if 'Unit 1' not in texts:
        failures.append('the installed launcher with --demo: no menu "Unit 1" (menu bar %r): %s' % (texts, output))
    ini = configparser.ConfigParser(interpolation=None, strict=False)
    ini.optionxform = str
    ini.read(work / 'home/Documents/Harvelle/aldrane.ini', encoding='utf-8')
    if not ini.has_section('Unit 1') or ini.get('Unit 1', 'Serial', fallback='') != 'DEM1':
        failures.append('the launcher with --demo set up no demonstration unit: %r' % ini.sections())
    return failures


def main():
    failures = []
    with tempfile.TemporaryDirectory() as work:
        work = Path(work)
        prefix = work / 'prefix'
        done = run(['cmake', '--install', BUILD, '--prefix', prefix])
        if done.returncode != 0:
            print('FAIL cmake --install: %s%s' % (done.stdout, done.stderr))
            return 1
        folder = prefix / 'lib/aldrane'
        for part in ('aldrane', 'minidump', 'first-settings.sh', 'Hardware/aldrane.BIN', 'resources/strings',
                     '../../bin/aldrane', '../../share/icons/hicolor/scalable/apps/aldrane.svg',
                     '../../share/mime/packages/aldrane.xml', '../../share/mime/mime.cache'):
            if not (folder / part).exists():
                failures.append('not installed: %s' % os.path.normpath(folder / part))

        entry = prefix / 'share/applications/aldrane.desktop'
        checked = run(['desktop-file-validate', entry])
        if checked.returncode != 0 or checked.stdout.strip():
            failures.append('desktop-file-validate: %s%s' % (checked.stdout, checked.stderr))
        text = entry.read_text() if entry.exists() else ''
        if 'Exec=%s %%F' % (prefix / 'bin/aldrane') not in text:
            failures.append('the desktop entry does not start the installed launcher: %s' % text)

        sample = sample_file.sample_bytes([(76.0, 10.0), (152.0, 12.0)], line1='Installed')
        env = {k: v for k, v in os.environ.items()
               if k not in ('XDG_CURRENT_DESKTOP', 'DESKTOP_SESSION', 'KDE_FULL_SESSION', 'GNOME_DESKTOP_SESSION_ID')}
        env.update(XDG_DATA_HOME=str(prefix / 'share'), XDG_DATA_DIRS='%s:/usr/share' % (prefix / 'share'))
        # file name | bytes | the type xdg-mime names
        cases = [('RUN.SMP', sample, 'application/x-aldrane-sample'),
                 ('run.smp', sample, 'application/x-aldrane-sample'),
                 ('QC.SPC', sample, 'application/x-aldrane-spc'),
                 ('NOEXTENSION', sample, 'application/x-aldrane-file'),
                 ('N2.ADP', sample, 'application/x-aldrane-adsorptive'),
                 ('BET.MTH', sample, 'application/x-aldrane-method')]
        for name, data, expected in cases:
            path = work / name
            path.write_bytes(data)
            got = run(['xdg-mime', 'query', 'filetype', path], env=env).stdout.strip()
            if got != expected:
                failures.append('xdg-mime query filetype %s: %r, expected %s' % (name, got, expected))

        home = work / 'home'
        home.mkdir()
        for sub in ('config', 'state', 'runtime'):
            (work / sub).mkdir()
        (work / 'runtime').chmod(0o700)
        start_env = dict(os.environ, HOME=str(home), XDG_CONFIG_HOME=str(work / 'config'),
                         XDG_STATE_HOME=str(work / 'state'), XDG_RUNTIME_DIR=str(work / 'runtime'),
                         QT_QPA_PLATFORM='offscreen', ALDRANE_EXIT_AFTER_FIRST_PAINT='1')
        started = run([prefix / 'bin/aldrane'], env=start_env, cwd=work, timeout=120)
        if started.returncode != 0:
            failures.append('the installed launcher: status %d: %s%s' % (started.returncode, started.stdout,
                                                                         started.stderr))
        if not (home / 'Documents/Harvelle/aldrane.ini').exists():
            failures.append('the launcher made no settings folder')
        failures += demo_start(prefix, work, start_env)
    for failure in failures:
        print('FAIL ' + failure)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
