"""The journeys' harness: the built program on its own Xvfb display, with a temporary HOME and XDG folders and
the first-run settings, driven through xdotool as a user drives it. Windows are found through the picture of
the desktop that the program writes when ALDRANE_WINDOW_DUMP names a file (titles, controls with their ids,
captions and screen rectangles, menu items) and the program's own marks (the input it has taken, whether it is
idle, the windows it made that have not shown); the harness waits on that picture, never on the clock alone.
A wait's bound grows with the machine's load (load_factor), and a journey fails when a window the program made
for the user stays hidden.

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
import select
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
# How long a window made for the user may stay hidden while the program is idle (times load_factor()).
UNSHOWN_GRACE = 3.0
# xdotool's key names of the modifiers (their presses are not counted as keys).
MODIFIER_KEYS = {'ctrl', 'control', 'control_l', 'control_r', 'alt', 'alt_l', 'alt_r', 'shift', 'shift_l',
                 'shift_r', 'super', 'super_l', 'super_r', 'meta', 'meta_l', 'meta_r', 'hyper_l', 'hyper_r'}
# xdotool options that take a value.
VALUED_OPTIONS = {'--delay', '--window', '--repeat', '--repeat-delay', '--terminator'}


class JourneyError(AssertionError):
    pass


def load_factor():
    """How much longer than on an idle machine a step may take: the one-minute load per core (at least 1, at most
    10), times ALDRANE_JOURNEY_SLOWDOWN (default 1) for a machine known to be slow (a sanitizer build)."""
    try:
        per_core = os.getloadavg()[0] / (os.cpu_count() or 1)
    except OSError:
        per_core = 1.0
    return max(1.0, min(per_core, 10.0)) * float(os.environ.get('ALDRANE_JOURNEY_SLOWDOWN') or 1)


def input_of(args):
    """What an xdotool command sends the program: (key presses other than the modifiers', mouse presses of
    the left and right buttons), as the program counts them in its picture's "input"."""
    command, words, i = args[0], [], 1
    repeat = 1
    while i < len(args):
        word = str(args[i])
        if word in VALUED_OPTIONS:
            if word == '--repeat':
                repeat = int(args[i + 1])
            i += 2
            continue
        if not word.startswith('--'):
            words.append(word)
        i += 1
    if command in ('key', 'keydown'):
        return sum(1 for w in words if w.split('+')[-1].lower() not in MODIFIER_KEYS) * repeat, 0
    if command == 'type':
        return sum(len(w) for w in words), 0
    if command in ('click', 'mousedown'):
        return 0, (repeat if words and words[0] in ('1', '3') else 0)
    return 0, 0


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
        self.sent = [0, 0]  # keys, presses sent to the running program
        self.unshown_since = {}  # hwnd -> when the picture first listed it unshown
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
        # Without auto-repeat: a key held down while a loaded machine delays its release is pressed once. Without
        # a reset when the last client leaves: a program starting while an xdotool run ends is not refused.
        self.xvfb = subprocess.Popen(['Xvfb', '-displayfd', str(write), '-screen', '0', '1280x1024x24', '-r',
                                      '-nolisten', 'tcp', '-noreset'], pass_fds=(write,), stderr=subprocess.DEVNULL)
        os.close(write)
        # The number comes once the server accepts connections; the pipe closes empty when it ends first.
        number = b''
        deadline = time.time() + 30 * load_factor()
        while not number.endswith(b'\n'):
            left = deadline - time.time()
            if left <= 0 or not select.select([read], [], [], left)[0]:
                break
            chunk = os.read(read, 16)
            if not chunk:
                break
            number += chunk
        os.close(read)
        if not number.strip().isdigit():
            raise JourneyError('Xvfb did not start (%s)' % ('it ended' if self.xvfb.poll() is not None else
                                                            'no display number in %.0f s' % (30 * load_factor())))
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
        self.sent = [0, 0]
        self.unshown_since = {}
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
        bound = timeout * load_factor()
        try:
            return self.proc.wait(bound)
        except subprocess.TimeoutExpired:
            raise JourneyError('the program did not end within %.0f s' % bound)

    def finish(self):
        """The journey's last check: while the program runs, every window it made for the user shows (or goes)."""
        if self.running():
            self.wait_for(lambda: not (self.picture() or {}).get('unshown'), 'the windows made to show',
                          timeout=3 * UNSHOWN_GRACE)

    def close(self):
        if self.proc is not None and self.proc.poll() is None:
            self.proc.send_signal(signal.SIGKILL)
            self.proc.wait()
        if self.xvfb is not None:
            self.xvfb.kill()
            self.xvfb.wait()
        if not os.environ.get('ALDRANE_JOURNEY_KEEP'):
            shutil.rmtree(self.work, ignore_errors=True)

    def note(self, text):
        """A line of the journey's output at once (a step done again, a bound stretched by the load)."""
        print('journey %s: %s' % (self.name, text), flush=True)

    # ---- what the desktop shows ----

    def picture(self):
        """The program's last picture of its windows (a dict), or None before the first. The program renames each
        picture into place whole; one that cannot be read is read again (and noted)."""
        for attempt in range(20):
            try:
                return json.loads(self.dump_file.read_text())
            except FileNotFoundError:
                return None
            except (ValueError, OSError) as error:
                self.note('the window picture could not be read (%s): read again' % error)
                time.sleep(0.01 * (attempt + 1))
        return None

    def windows(self):
        """The windows of the first picture that shows the input sent so far taken."""
        picture = self.picture()
        if not self.taken(picture):
            self.wait_for(lambda: True, 'the program to take the input sent')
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

    def taken(self, picture=None):
        """Whether the program's picture shows all the input sent to it taken (a picture without the marks, of a
        program that has ended, counts as taken)."""
        picture = picture if picture is not None else self.picture()
        if not picture or 'input' not in picture or not self.running():
            return True
        return picture['input']['keys'] >= self.sent[0] and picture['input']['presses'] >= self.sent[1]

    def idle(self):
        """The latest picture shows the program idle (its loop waits for input with nothing queued, no idle work
        and no paint left) after taking all the input sent to it: the answer to that input is on the screen."""
        picture = self.picture()
        return bool(picture) and self.taken(picture) and picture.get('idle', True)

    def serial(self):
        """The serial of the latest picture (0 before the first): a picture of a higher serial was written later
        (the program writes one at least each second)."""
        picture = self.picture()
        return picture.get('serial', 0) if picture else 0

    def wait_idle(self, what='the program to finish the step', timeout=DEFAULT_TIMEOUT, after=None):
        """Waits until the program has done all it was asked (see idle); with after (a serial), in a picture
        written after that one: for what the program does by itself (a point measured, a file it wrote)."""
        def done():
            picture = self.picture()
            return self.idle() and (after is None or (picture or {}).get('serial', after + 1) > after)
        self.wait_for(done, what, timeout)

    def check_shown(self, picture=None):
        """Fails when a window the program made for the user (a dialog or a captioned window, its picture's
        "unshown") has stayed hidden for UNSHOWN_GRACE seconds while the program was idle."""
        picture = picture if picture is not None else self.picture()
        if not picture:
            return
        now = time.monotonic()
        listed = {w['hwnd']: w for w in picture.get('unshown', [])}
        for hwnd in list(self.unshown_since):
            if hwnd not in listed:
                del self.unshown_since[hwnd]
        for hwnd in listed:
            self.unshown_since.setdefault(hwnd, now)
        if not picture.get('idle') or not self.taken(picture):
            return
        grace = UNSHOWN_GRACE * load_factor()
        for hwnd, w in listed.items():
            if now - self.unshown_since[hwnd] > grace:
                raise JourneyError('the program made the window %r (class %s, owner %s) and never showed it (hidden '
                                   'for %.1f s while idle)' % (w['title'], w['class'], w['owner'],
                                                               now - self.unshown_since[hwnd]))

    def wait_for(self, condition, what, timeout=DEFAULT_TIMEOUT, check_exit=True):
        """Waits until condition() answers a true value (and answers it), looking only at pictures that show the
        input sent so far taken. The bound is timeout times the machine's load factor, taken anew at each look;
        while the program is still taking the input sent (each key or press it takes), the bound counts from its
        last one."""
        started = since = time.monotonic()
        stretched = 1.0
        progress = None
        while True:
            if check_exit and self.proc is not None and self.proc.poll() is not None:
                raise JourneyError('the program ended (status %s) while waiting for %s\n%s' %
                                   (self.proc.returncode, what, self.program_output()[-3000:]))
            picture = self.picture()
            self.check_shown(picture)
            if self.taken(picture):
                value = condition()
                if value:
                    waited = time.monotonic() - started
                    if waited > timeout:
                        self.note('waited %.1f s for %s (bound %.0f s, x%.1f for the load%s)' %
                                  (waited, what, timeout, stretched,
                                   ', counted from the last input taken' if since > started else ''))
                    return value
            else:
                taken = tuple(picture['input'].values())
                if taken != progress:
                    if progress is not None:
                        since = time.monotonic()
                    progress = taken
            stretched = max(stretched, load_factor())
            if time.monotonic() - since > timeout * stretched:
                self.shot('timeout')
                taken = picture.get('input') if picture else None
                raise JourneyError('timed out after %.1f s waiting for %s; input sent %r, taken %r; keyboard on %s; '
                                   'windows: %s' % (time.monotonic() - started, what, self.sent, taken,
                                                    self._keyboard_focus(), self.windows()))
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

    def holds_open(self, path):
        """Whether the running program has the file open."""
        if not self.running():
            return False
        target = os.path.realpath(path)
        fds = Path('/proc/%d/fd' % self.proc.pid)
        try:
            links = [os.readlink(fd) for fd in fds.iterdir()]
        except OSError:
            return False
        return target in links

    def wait_file(self, path, timeout=DEFAULT_TIMEOUT):
        """Waits until the file exists, is not empty and the program has closed it; a file it keeps open is
        ready once the program is idle with it the same size as at the look before."""
        path = Path(path)
        last = -1

        def ready():
            nonlocal last
            if not path.exists():
                return False
            size = path.stat().st_size
            steady = size == last and size > 0
            last = size
            return size > 0 and not self.holds_open(path) or steady and self.idle()
        self.wait_for(ready, 'the file %s' % path, timeout)
        return path

    # ---- input ----

    def xdo(self, *args):
        """Runs xdotool; the keys and presses it sends are counted (see taken). A pointer move or a focus that a
        busy X server refuses, and a command that could not reach the display, are run again (and noted)."""
        repeatable = args and args[0] in ('mousemove', 'windowfocus')
        for attempt in range(3):
            done = subprocess.run(['xdotool'] + [str(a) for a in args], env=self.env, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.PIPE, text=True)
            if done.returncode == 0:
                keys, presses = input_of(args)
                self.sent[0] += keys
                self.sent[1] += presses
                return
            unreached = "Can't open display" in done.stderr
            if attempt == 2 or not (repeatable or unreached):
                raise JourneyError('xdotool %s failed (status %d): %s' % (' '.join(map(str, args)), done.returncode,
                                                                        done.stderr.strip()))
            self.note('xdotool %s failed (%s), run again' % (' '.join(map(str, args)), done.stderr.strip()))
            self.wait_for(self._display_answers, 'the X server to answer', check_exit=False)

    def _keyboard_focus(self):
        """The X window with the keyboard focus and the program's windows of that id (for a failure's account)."""
        done = subprocess.run(['xdotool', 'getwindowfocus'], env=self.env, capture_output=True, text=True)
        xid = done.stdout.strip()
        picture = self.picture() or {}
        mine = [w['title'] or w['class'] for w in picture.get('windows', []) if str(w.get('xid')) == xid]
        return '%s %s' % (xid or '?', mine or '(no window of the program)')

    def _display_answers(self):
        return subprocess.run(['xdotool', 'getdisplaygeometry'], env=self.env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL).returncode == 0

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
        self.xdo('type', '--delay', '15', '--', text)  # a text may begin with '-'

    def fill(self, window, text, id=None, into=None):
        """Clicks an edit control (by id, or the one whose caption matches into) and replaces its text; waits
        until the program has taken the keys and the control shows the text. Should it show another text, the
        text is typed again (and that is noted)."""
        for attempt in range(3):
            control = self.click(window, text=into, id=id)
            self.key('ctrl+a', 'BackSpace', window=window)
            self.type(text, window=window)
            shown = self.wait_for(lambda: ((t := self.refresh(window).control(id=control['id'])['text']) == text or
                                           self.idle()) and (t,), 'the typed text %r taken' % text)[0]
            if shown == text:
                return
            if attempt == 2:
                raise JourneyError('the edit %d of %r shows %r after typing %r three times' %
                                   (control['id'], window.title, shown, text))
            self.note('the edit %d of %r showed %r after typing %r: typed again' % (control['id'], window.title,
                                                                                   shown, text))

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
        j.finish()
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
