#!/usr/bin/python3
"""Every command of the main menu either is greyed or, when chosen, does its work where the user sees it: a
dialog or window opens (and is closed again), a document window opens in the frame, an option's check mark and
its setting change (and are changed back), or the debug report reaches the program's output. A report window makes Close All Report Windows available, and that command closes it. File >
Exit ends the program."""
import re

import journey

MENUS = ('File', 'Options', 'Window', 'Help')
# Greyed in this build with no document, report window, web address or instrument: nothing to act on, or nothing
# built that answers them.
GREYED = {
    'File': {'Save', 'Save As...', 'Save All', 'Close', 'Close All', 'Close All Report Windows'},
    'Window': {'Cascade', 'Tile', 'Arrange Icons'},
    'Help': {'On the Web'},
}
# Commands this build answers; each must be enabled.
ENABLED = {
    'File': {'New Sample...', 'Open...', 'New Method Wizard...', 'Create Folder...', 'Import Data Files...',
             'Open Default Sample', 'List Files...', 'Reports for a List of Files...', 'Log and Audit Trail Report...',
             'Application Log', 'SPC Reports...', 'Exit'},
    'Options': {'Balance Port...', 'Report Style...', 'Show Splash Screen', 'Show Degas Conditions',
                'Warn If No Shield', 'Always Open Edit View', 'Restricted User', 'Basic User', 'Advanced User',
                'Service Mode...'},
    'Help': {'Manual', 'Videos', 'Help Topics', 'Show Debug State', 'About...'},
}
# Writes its report to the program's output rather than into a window.
OUTPUT_ONLY = {('Help', 'Show Debug State')}
# Options that a command switches: its check mark and its value in the settings file's private section.
TOGGLES = {'Show Splash Screen': 'ShowSplash', 'Show Degas Conditions': 'ShowDegasConditions',
           'Warn If No Shield': 'WarnIfNoShield', 'Always Open Edit View': 'AlwaysOpenEditView'}
# The user types that need no password while the user is not restricted: the item checked and "UserType".
USER_TYPES = {'Advanced User': 1, 'Basic User': 0}
MENU_CLASS = '#32768'


def tops(j):
    """The program's top-level windows other than the main frame and menus, by handle."""
    return {w.hwnd: w for w in j.windows() if w.hwnd != j.main.hwnd and w.cls != MENU_CLASS}


def documents(j):
    """The windows in the main frame's MDI client, by handle."""
    main = j.refresh(j.main)
    client = next((c['hwnd'] for c in main.controls if c['class'] == 'MDIClient'), None)
    return {c['hwnd']: c for c in main.controls if c['parent'] == client}


def private_setting(j, key):
    """A value of the settings file's section "private" (keys without regard to case), None when absent."""
    section = None
    for line in (j.settings / 'aldrane.ini').read_text(errors='replace').splitlines():
        line = line.strip()
        if line.startswith('[') and line.endswith(']'):
            section = line[1:-1].lower()
        elif section == 'private' and '=' in line:
            name, value = line.split('=', 1)
            if name.strip().lower() == key.lower():
                return value.strip()
    return None


def choose(j, top, name):
    """Chooses a command and waits until its menu has closed (a click on the menu bar while it is still open
    would close it again)."""
    j.menu(top, name)
    j.wait_for(lambda: not [w for w in j.windows() if w.cls == MENU_CLASS], 'the menu to close')


def checked(j, top, name):
    return next(i for i in j.menu_items(top) if journey.label(i['text']) == name)['checked']


def switch(j, top, name):
    """Chooses an option's command twice: the check mark and the stored value change, then come back."""
    key = TOGGLES[name]
    mark, value = checked(j, top, name), private_setting(j, key)
    for expected in (not mark, mark):
        choose(j, top, name)
        j.wait_for(lambda: checked(j, top, name) == expected, '%s > %s checked %s' % (top, name, expected))
        j.wait_idle()
        stored = private_setting(j, key)
        assert stored == ('1' if expected else '0'), '%s is %r with %s checked %s' % (key, stored, name, expected)
    return '%s (%s was %r)' % ('checked' if mark else 'unchecked', key, value)


def choose_user_type(j, top, name):
    """Chooses a user type: it alone of the types is checked and the settings file holds it."""
    choose(j, top, name)
    j.wait_for(lambda: all(checked(j, top, other) == (other == name) for other in USER_TYPES),
               'the user type %s checked' % name)
    j.wait_idle()
    assert private_setting(j, 'UserType') == str(USER_TYPES[name]), private_setting(j, 'UserType')
    assert private_setting(j, 'RestrictUser') == '0', private_setting(j, 'RestrictUser')
    return 'checked, UserType %d' % USER_TYPES[name]


def dismiss(j, window):
    """Closes a dialog the way a user does: Escape, else (the program having answered the key) its Cancel, Close
    or OK button."""
    j.key('Escape', window=window)
    j.wait_for(lambda: window.hwnd not in tops(j) or j.idle(), 'the answer to Escape in %r' % window.title)
    if window.hwnd not in tops(j):
        return
    live = j.refresh(window)
    for caption in ('Cancel', 'Close', 'OK', 'No'):
        if live.control(caption):
            j.click(live, caption)
            j.wait_gone(window)
            return
    raise journey.JourneyError('%r does not close' % window)


def dismiss_new(j, before):
    """Closes every window that opened since the picture before, also those that a closed one opens in its
    turn (a message, then a chooser), until the program, done with what it was asked, shows no new one."""
    for _ in range(10):
        j.wait_idle()
        new = [w for h, w in tops(j).items() if h not in before]
        if not new:
            return
        for window in new:
            dismiss(j, window)
    raise journey.JourneyError('windows keep opening')


def run(j):
    # File > Exit ends the program.
    j.start()
    j.menu('File', 'Exit')
    status = j.wait_exit()
    assert status == 0, 'exit status %s' % status

    # Every menu as a fresh start shows it: its picture, and the states of its items.
    j.start()
    menus = {}
    for top in MENUS:
        j.menu(top)
        j.wait_for(lambda: [w for w in j.windows() if w.cls == MENU_CLASS], 'the %s menu' % top)
        j.shot('%s-menu' % top.lower())
        j.key('Escape')
        j.wait_for(lambda: not [w for w in j.windows() if w.cls == MENU_CLASS], 'the menu to close')
        menus[top] = [i for i in j.menu_items(top) if not i['separator'] and not i['popup']]
        labels = {journey.label(i['text']): i for i in menus[top]}
        for name in GREYED.get(top, set()) | ENABLED.get(top, set()):
            assert name in labels, 'no %s > %s among %s' % (top, name, sorted(labels))
            assert labels[name]['grayed'] == (name in GREYED.get(top, set())), \
                '%s > %s is %s' % (top, name, 'greyed' if labels[name]['grayed'] else 'enabled')

    # The shortcut the File menu shows for Open works from the keyboard.
    before = tops(j)
    j.key('ctrl+o', window=j.main)
    chooser = j.wait_for(lambda: [w for h, w in tops(j).items() if h not in before], 'the chooser of Ctrl+O')[0]
    assert chooser.control('File name:'), chooser.texts()
    j.shot('ctrl-o')
    dismiss_new(j, before)

    # Each enabled command opens what it stands for; dialogs are closed again, document windows stay.
    greyed, done = [], []
    for top in MENUS:
        for item in menus[top]:
            name = journey.label(item['text'])
            if item['grayed']:
                greyed.append('%s > %s' % (top, name))
                continue
            if name == 'Exit':
                continue
            if name in TOGGLES:
                done.append('%s > %s: %s' % (top, name, switch(j, top, name)))
                continue
            if name in USER_TYPES:
                done.append('%s > %s: %s' % (top, name, choose_user_type(j, top, name)))
                continue
            before_tops, before_docs, before_output = tops(j), documents(j), len(j.program_output())
            j.menu(top, name)
            if (top, name) in OUTPUT_ONLY:
                j.wait_for(lambda: len(j.program_output()) > before_output, 'output of %s > %s' % (top, name),
                           timeout=3)
                done.append('%s > %s: output' % (top, name))
                continue

            def opened():
                new = [w for h, w in tops(j).items() if h not in before_tops]
                docs = [c for h, c in documents(j).items() if h not in before_docs]
                return (new, docs) if new or docs else None
            new, docs = j.wait_for(opened, 'a window from %s > %s' % (top, name), timeout=5)
            j.shot(re.sub(r'\W+', '-', '%s-%s' % (top, name)).strip('-').lower())
            dismiss_new(j, before_tops)
            done.append('%s > %s: %s' % (top, name, new[0].title if new else 'document ' + docs[0]['text']))

    # With document windows open, and the default sample's the active one, the commands on the active document
    # and on all of them are offered, and so is the window arrangement; Tile lays the windows out side by side.
    choose(j, 'File', 'Open Default Sample')
    file_items = {journey.label(i['text']): i for i in j.menu_items('File')}
    for name in ('Save', 'Save As...', 'Save All', 'Close', 'Close All'):
        assert not file_items[name]['grayed'], 'File > %s is greyed with document windows open' % name
    window_items = {journey.label(i['text']): i for i in j.menu_items('Window')}
    for name in GREYED['Window']:
        assert not window_items[name]['grayed'], 'Window > %s is greyed with document windows open' % name
    before = {h: c['rect'] for h, c in documents(j).items()}
    choose(j, 'Window', 'Tile')
    j.wait_for(lambda: {h: c['rect'] for h, c in documents(j).items()} != before, 'the windows to be tiled')
    j.shot('window-tile')

    # A report window: List Files over the default sample makes one; then the report windows' close is
    # offered and closes it.
    before_docs = documents(j)
    j.menu('File', 'List Files...')
    dialog = j.choose_file(j.settings / 'aldrane.SMP')
    j.wait_gone(dialog)
    destination = j.wait_window('Report Destination')
    j.shot('report-destination')
    j.click(destination, 'OK')
    report = j.wait_for(lambda: [h for h in documents(j) if h not in before_docs], 'the file list report')[0]
    j.shot('file-list-report')
    file_items = {journey.label(i['text']): i for i in j.menu_items('File')}
    assert not file_items['Close All Report Windows']['grayed'], 'Close All Report Windows is greyed'
    choose(j, 'File', 'Close All Report Windows')
    j.wait_for(lambda: report not in documents(j), 'the report window to close')

    # Chosen again while other document windows lie over it, the application log comes to the front.
    def top_document():
        docs = list(documents(j).values())
        return docs[0]['text'] if docs else None
    choose(j, 'File', 'Open Default Sample')
    j.wait_for(lambda: top_document() != 'Application Log', 'the default sample in front')
    choose(j, 'File', 'Application Log')
    j.wait_for(lambda: top_document() == 'Application Log', 'the application log in front')
    j.shot('application-log-again')
    j.log.extend(['greyed: ' + ', '.join(greyed)] + done)


journey.main(run)
