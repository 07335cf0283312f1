"""The journeys' harness: the built program on its own Xvfb display, with a temporary HOME and XDG folders and
the first-run settings, driven through xdotool as a user drives it. Windows are found through the picture of
the desktop that the program writes when ALDRANE_WINDOW_DUMP names a file (titles, controls with their ids,
captions and screen rectangles, menu items); the harness waits on that picture, never on the clock alone.

A journey is a file j_<name>.py:

    import journey
    def run(j):
        j.start()
        j.menu('File', 'Open...')
        ...
    journey.main(run)

Run: /usr/bin/python3 tests/journeys/j_<name>.py <program> <output folder>; the PNGs of its steps go to
<output folder>/<name>/."""
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
TOP = HERE.parent.parent
sys.path.insert(0, str(HERE / 'lib'))

DEFAULT_TIMEOUT = 15.0
POLL = 0.05


class JourneyError(AssertionError):
    pass


def label(text):
    """A caption as the user reads it: without mnemonic marks and the shortcut after a tab."""
    text = text.split('\t')[0]
    return re.sub(r'&(.)', r'\1', text).strip()


def _matches(pattern, text):
    if pattern is None:
        return True
    if isinstance(pattern, re.Pattern):
        return pattern.search(text) is not None
    return label(text).lower() == label(pattern).lower()


class Window:
    """A top-level window as the last picture showed it."""

    def __init__(self, data):
        self.data = data
        self.hwnd = data['hwnd']
        self.xid = data.get('xid', 0)
        self.title = data['title']
        self.cls = data['class']
        self.rect = data['rect']
        self.controls = data.get('controls', [])
        self.menu = data.get('menu')

    def control(self, text=None, id=None, cls=None):
        """The first visible control with that caption (or regex), id and class; None when there is none."""
        for c in self.controls:
            if id is not None and c['id'] != id:
                continue
            if cls is not None and c['class'].lower() != cls.lower():
                continue
            if text is not None and not _matches(text, c['text']):
                continue
            return c
        return None

    def texts(self):
        return [c['text'] for c in self.controls if c['text']]

    def __repr__(self):
        return 'Window(%r, %s)' % (self.title, self.cls)


def center(rect):
    return (rect[0] + rect[2]) // 2, (rect[1] + rect[3]) // 2


class Journey:
    def __init__(self, name, program, out_root):
        self.name = name
        self.program = Path(program).resolve()
        self.out = Path(out_root).resolve() / name
        if self.out.exists():
            shutil.rmtree(self.out)
        self.out.mkdir(parents=True)
        self.work = Path(tempfile.mkdtemp(prefix='journey-'))
        self.home = self.work / 'home'
        self.settings = self.work / 'settings'
        self.data = self.settings / 'data'
        self.files = self.work / 'files'
        self.dump_file = self.work / 'windows.json'
        self.proc = None
        self.xvfb = None
        self.shots = 0
        self.log = []
        self.env = dict(os.environ)
        for var in ('WAYLAND_DISPLAY', 'QT_QPA_PLATFORM', 'SESSION_MANAGER'):
            self.env.pop(var, None)
        runtime = self.work / 'runtime'
        for folder in (self.home, self.work / 'config', runtime, self.work / 'share', self.work / 'state',
                       self.files):
            folder.mkdir(parents=True)
        runtime.chmod(0o700)
        self.env.update(HOME=str(self.home), XDG_CONFIG_HOME=str(self.work / 'config'),
                        XDG_RUNTIME_DIR=str(runtime), XDG_DATA_HOME=str(self.work / 'share'),
                        XDG_STATE_HOME=str(self.work / 'state'), LANG='C.UTF-8', LC_ALL='C.UTF-8')
        subprocess.run([str(TOP / 'tools' / 'first-settings.sh'), str(self.program.parent), str(self.settings)],
                       env=self.env, check=True)

    # ---- the display and the program ----

    def _start_display(self):
        read, write = os.pipe()
        self.xvfb = subprocess.Popen(['Xvfb', '-displayfd', str(write), '-screen', '0', '1280x1024x24',
                                      '-nolisten', 'tcp'], pass_fds=(write,), stderr=subprocess.DEVNULL)
        os.close(write)
        number = b''
        deadline = time.time() + 10
        while not number.endswith(b'\n') and time.time() < deadline:
            chunk = os.read(read, 16)
            if not chunk:
                break
            number += chunk
        os.close(read)
        if not number.strip():
            raise JourneyError('Xvfb did not start')
        self.display = ':' + number.decode().strip()
        self.env['DISPLAY'] = self.display

    def start(self, *args, wait=True, env=None):
        """Starts the program with the arguments; waits until its main frame shows."""
        if self.xvfb is None:
            self._start_display()
        run_env = dict(self.env)
        run_env.update(QT_QPA_PLATFORM='xcb', ALDRANE_WINDOW_DUMP=str(self.dump_file))
        if env:
            run_env.update(env)
        if self.dump_file.exists():
            self.dump_file.unlink()
        self.stdout = open(self.work / 'program.out', 'ab')
        self.proc = subprocess.Popen([str(self.program)] + [str(a) for a in args], env=run_env, cwd=str(self.files),
                                     stdout=self.stdout, stderr=subprocess.STDOUT)
        if wait:
            self.main = self.wait_for(lambda: self._main_window(), 'the main frame')
            # The mouse rests away from every window, so that no hover changes what a picture shows.
            self.xdo('mousemove', '1270', '1010')
        return self.proc

    def _main_window(self):
        for w in self.windows():
            if w.menu and w.cls != '#32768':
                return w
        return None

    def program_output(self):
        path = self.work / 'program.out'
        return path.read_text(errors='replace') if path.exists() else ''

    def running(self):
        return self.proc is not None and self.proc.poll() is None

    def wait_exit(self, timeout=DEFAULT_TIMEOUT):
        """Waits for the program to end; its exit status."""
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            raise JourneyError('the program did not end within %.0f s' % timeout)

    def close(self):
        if self.proc is not None and self.proc.poll() is None:
            self.proc.send_signal(signal.SIGKILL)
            self.proc.wait()
        if self.xvfb is not None:
            self.xvfb.kill()
            self.xvfb.wait()
        if not os.environ.get('ALDRANE_JOURNEY_KEEP'):
            shutil.rmtree(self.work, ignore_errors=True)

    # ---- what the desktop shows ----

    def picture(self):
        """The program's last picture of its windows (a dict), or None before the first."""
        for _ in range(20):
            try:
                return json.loads(self.dump_file.read_text())
            except FileNotFoundError:
                return None
            except (ValueError, OSError):
                time.sleep(0.01)
        return None

    def windows(self):
        picture = self.picture()
        return [Window(w) for w in picture['windows']] if picture else []

    def find_window(self, title=None, cls=None, has=None):
        """The top-most window whose title matches (a label text or a compiled regex), with a control of that
        caption when has is given; None when there is none."""
        for w in reversed(self.windows()):
            if w.cls == '#32768':
                continue
            if cls is not None and w.cls != cls:
                continue
            if not _matches(title, w.title):
                continue
            if has is not None and w.control(has) is None:
                continue
            return w
        return None

    def wait_for(self, condition, what, timeout=DEFAULT_TIMEOUT, check_exit=True):
        deadline = time.time() + timeout
        while True:
            if check_exit and self.proc is not None and self.proc.poll() is not None:
                raise JourneyError('the program ended (status %s) while waiting for %s\n%s' %
                                   (self.proc.returncode, what, self.program_output()[-3000:]))
            value = condition()
            if value:
                return value
            if time.time() > deadline:
                self.shot('timeout')
                raise JourneyError('timed out waiting for %s; windows: %s' % (what, self.windows()))
            time.sleep(POLL)

    def wait_window(self, title=None, cls=None, has=None, timeout=DEFAULT_TIMEOUT):
        """Waits for a window (see find_window); title may be a plain text or re.compile(...)."""
        return self.wait_for(lambda: self.find_window(title, cls, has), 'a window %r' % (title,), timeout)

    def wait_gone(self, window, timeout=DEFAULT_TIMEOUT):
        hwnd = window.hwnd if isinstance(window, Window) else None

        def gone():
            for w in self.windows():
                if (hwnd is not None and w.hwnd == hwnd) or (hwnd is None and _matches(window, w.title)):
                    return False
            return True
        self.wait_for(gone, 'the window %r to go' % (window,), timeout)

    def refresh(self, window):
        """The window as the latest picture shows it (it must still be there)."""
        for w in self.windows():
            if w.hwnd == window.hwnd:
                return w
        raise JourneyError('the window %r is gone' % (window,))

    def wait_file(self, path, timeout=DEFAULT_TIMEOUT):
        """Waits until the file exists and its size holds still for a moment."""
        path = Path(path)
        last = -1

        def ready():
            nonlocal last
            if not path.exists():
                return False
            size = path.stat().st_size
            steady = size == last and size > 0
            last = size
            return steady
        self.wait_for(ready, 'the file %s' % path, timeout)
        return path

    # ---- input ----

    def xdo(self, *args):
        # A pointer move or a focus can fail while the X server is busy; both are safe to repeat.
        tries = 3 if args and args[0] in ('mousemove', 'windowfocus') else 1
        for attempt in range(tries):
            try:
                subprocess.run(['xdotool'] + list(args), env=self.env, check=True, stdout=subprocess.DEVNULL)
                return
            except subprocess.CalledProcessError:
                if attempt + 1 == tries:
                    raise
                time.sleep(0.2)

    def _focus(self, window):
        if window is None:
            picture = self.picture()
            active = picture['active'] if picture else 0
            window = next((w for w in self.windows() if w.hwnd == active), None)
        if window is not None and window.xid:
            self.xdo('windowfocus', '--sync', str(window.xid))

    def click_at(self, x, y, button=1, double=False):
        self.xdo('mousemove', '--sync', str(x), str(y))
        self.xdo('click', '--repeat', '2' if double else '1', str(button))
        self.xdo('mousemove', '1270', '1010')

    def click(self, window, text=None, id=None, cls=None, double=False):
        """Clicks the middle of a control of the window, found by caption (or regex), id or class."""
        window = self.refresh(window) if isinstance(window, Window) else self.wait_window(window)
        control = self.wait_for(lambda: self.refresh(window).control(text, id, cls),
                                'a control %r/%r in %r' % (text, id, window.title))
        if not control['enabled']:
            raise JourneyError('the control %r of %r is greyed' % (control['text'], window.title))
        self.click_at(*center(control['rect']), double=double)
        return control

    def key(self, *keys, window=None):
        """Presses keys (xdotool names: Return, Escape, Tab, ctrl+s, alt+f) in the window (default: the
        active one)."""
        self._focus(window)
        self.xdo('key', '--delay', '30', *keys)

    def type(self, text, window=None):
        self._focus(window)
        self.xdo('type', '--delay', '15', text)

    def fill(self, window, text, id=None, into=None):
        """Clicks an edit control (by id, or the one whose caption matches into) and replaces its text; waits
        until the control shows it. A loaded display can lose a typed key: the text is typed again then."""
        for attempt in range(3):
            control = self.click(window, text=into, id=id)
            self.key('ctrl+a', 'BackSpace', window=window)
            self.type(text, window=window)
            try:
                self.wait_for(lambda: self.refresh(window).control(id=control['id'])['text'] == text,
                              'the typed text %r' % text, timeout=3 + 2 * attempt)
                return
            except JourneyError:
                if attempt == 2:
                    raise

    def show_edit_view(self, window):
        """In a document window that opened on a named view (a report's interactive window), chooses the first
        entry of its view list (control 1427), "Edit View", and waits until the list shows it; answers the
        window as it then is."""
        window = self.wait_for(lambda: (w := self.refresh(window)).control(id=1427) and w, 'the view list')
        if window.control(id=1427)['text'] == 'Edit View':
            return window
        self.click(window, id=1427)
        self.wait_for(lambda: [w for w in self.windows() if w.cls == 'ComboLBox'], 'the view list')
        self.key(*(['Up'] * 12 + ['Return']), window=window)
        self.wait_for(lambda: self.refresh(window).control(id=1427)['text'] == 'Edit View', 'the edit view')
        return self.refresh(window)

    def choose_file(self, path, dialog=None, button=None):
        """In a file chooser (default: the newest window with a "File name:" field), types the whole path into
        its file-name field and presses its first button (Open, Save, OK) or the one named."""
        dialog = dialog or self.wait_window(has='File name:')
        name_label = self.refresh(dialog).control('File name:')
        edit = next(c for c in self.refresh(dialog).controls
                    if c['class'] == 'Edit' and abs(c['rect'][1] - name_label['rect'][1]) < 12)
        self.fill(dialog, str(path), id=edit['id'])
        if button is None:
            button = next(c['text'] for c in self.refresh(dialog).controls if c['class'] == 'Button' and c['id'] == 1)
        self.click(dialog, button)
        return dialog

    def open_document(self, path):
        """File > Open... and the file chosen by its path; waits for the chooser to close."""
        self.menu('File', 'Open...')
        dialog = self.choose_file(path)
        self.wait_gone(dialog)

    def menu(self, *path, window=None):
        """Chooses a menu command by its labels from the menu bar of the window (default: the main frame):
        menu('File', 'Open...'). Fails when an item is greyed. With the whole path chosen it returns once the
        menus have closed; with only a bar item it returns once that menu shows."""
        window = self.refresh(window or self.main)
        items = window.menu
        known = set()
        for depth, name in enumerate(path):
            item = next((i for i in items if not i['separator'] and _matches(name, i['text'])), None)
            if item is None:
                raise JourneyError('no menu item %r among %r' % (name, [i['text'] for i in items]))
            if item['grayed']:
                raise JourneyError('the menu item %r is greyed' % name)
            self.click_at(*center(item['rect']))
            if depth + 1 < len(path) or len(path) == 1:
                level = self.wait_for(lambda: next((w for w in reversed(self.windows())
                                                    if w.cls == '#32768' and w.hwnd not in known), None),
                                      'the menu of %r' % name)
                known.add(level.hwnd)
                items = level.menu or []
        if len(path) > 1:
            # The chosen command may end the program (Exit): that also closes the menus.
            self.wait_for(lambda: not self.running() or not [w for w in self.windows() if w.cls == '#32768'],
                          'the menus to close', check_exit=False)

    def menu_items(self, *path, window=None):
        """The items of a menu (its labels and states) without choosing any: opens it, reads, closes it."""
        window = self.refresh(window or self.main)
        items = window.menu
        levels = 0
        for name in path:
            item = next((i for i in items if not i['separator'] and _matches(name, i['text'])), None)
            if item is None:
                raise JourneyError('no menu item %r among %r' % (name, [i['text'] for i in items]))
            self.click_at(*center(item['rect']))
            levels += 1
            count = levels
            popup = self.wait_for(lambda: [w for w in self.windows() if w.cls == '#32768'][count - 1:count],
                                  'the menu of %r' % name)[0]
            items = popup.menu or []
        for _ in range(levels):
            self.key('Escape')
        self.wait_for(lambda: not [w for w in self.windows() if w.cls == '#32768'], 'the menus to close')
        return items

    # ---- pictures ----

    def shot(self, step):
        """A PNG of the whole screen, numbered in the order of the steps."""
        self.shots += 1
        path = self.out / ('%02d-%s.png' % (self.shots, re.sub(r'[^A-Za-z0-9_.-]+', '-', step)))
        try:
            from PIL import ImageGrab
            ImageGrab.grab(xdisplay=self.display).save(path)
        except Exception as error:  # a picture is evidence, not the check itself
            self.log.append('no picture for %s: %s' % (step, error))
        return path


def main(run):
    """Runs one journey: argv is <program> <output folder>; status 0 when it holds."""
    if len(sys.argv) < 3:
        print('usage: %s <program> <output folder>' % sys.argv[0], file=sys.stderr)
        sys.exit(2)
    name = Path(sys.argv[0]).stem
    name = name[2:] if name.startswith('j_') else name
    started = time.time()
    j = Journey(name, sys.argv[1], sys.argv[2])
    try:
        run(j)
    except Exception as error:
        if j.xvfb is not None:
            j.shot('failure')
        print('journey %s: FAILED after %.1f s: %s' % (name, time.time() - started, error), file=sys.stderr)
        output = j.program_output()
        if output:
            print('--- program output (end) ---\n' + output[-3000:], file=sys.stderr)
        j.close()
        raise
    j.close()
    for line in j.log:
        print(line)
    print('journey %s: ok in %.1f s (pictures in %s)' % (name, time.time() - started, j.out))
