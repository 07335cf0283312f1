#!/usr/bin/python3
"""Started where there is no display, or where the display named cannot be reached, the program says so on
standard error and ends with status 1 at once, rather than running unseen or aborting; asked for the offscreen
platform, it still starts (and here ends after its first paint). Moved away from its texts (or pointed at a
folder without them), it says where it looked and ends with status 1, rather than showing blank windows."""
import os
import shutil
import subprocess
import time

import journey


def run_program(j, extra, program=None):
    env = {k: v for k, v in j.env.items() if k not in ('DISPLAY', 'WAYLAND_DISPLAY', 'QT_QPA_PLATFORM')}
    env.update(extra)
    started = time.time()
    try:
        done = subprocess.run([str(program or j.program)], env=env, cwd=str(j.files), stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=20 * journey.load_factor())
    except subprocess.TimeoutExpired:
        raise journey.JourneyError('the program with %s did not end' % (extra or 'no display'))
    return done, time.time() - started


def run(j):
    for extra, variable in (({}, 'DISPLAY nor WAYLAND_DISPLAY'), ({'QT_QPA_PLATFORM': 'xcb'}, 'DISPLAY is not set'),
                            ({'QT_QPA_PLATFORM': 'wayland'}, 'WAYLAND_DISPLAY is not set')):
        done, seconds = run_program(j, extra)
        err = done.stderr.decode(errors='replace')
        assert done.returncode == 1, 'status %s with %s; stderr: %s' % (done.returncode, extra, err)
        assert seconds < 1.0, 'took %.2f s with %s' % (seconds, extra)
        assert 'no display' in err and variable in err and 'QT_QPA_PLATFORM=offscreen' in err, err
        assert not done.stdout, done.stdout
        j.log.append('%s: status 1 in %.2f s: %s' % (extra or 'nothing set', seconds, err.strip()))
    # A display named where no server runs: the same, with the display named.
    free = next(n for n in range(640, 1000) if not os.path.exists('/tmp/.X11-unix/X%d' % n)
                and not os.path.exists('/tmp/.X%d-lock' % n))
    done, seconds = run_program(j, {'DISPLAY': ':%d' % free, 'QT_QPA_PLATFORM': 'xcb'})
    err = done.stderr.decode(errors='replace')
    assert done.returncode == 1, 'status %s with DISPLAY=:%d; stderr: %s' % (done.returncode, free, err)
    assert seconds < 1.0, 'took %.2f s with DISPLAY=:%d' % (seconds, free)
    assert 'cannot be reached (DISPLAY=:%d' % free in err and 'Reinstalling' not in err, err
    j.log.append('DISPLAY=:%d without a server: status 1 in %.2f s' % (free, seconds))
    # The offscreen platform stays for tests and tools.
    done, seconds = run_program(j, {'QT_QPA_PLATFORM': 'offscreen', 'ALDRANE_EXIT_AFTER_FIRST_PAINT': '1'})
    assert done.returncode == 0, 'offscreen: status %s; %s' % (done.returncode, done.stderr.decode(errors='replace'))
    assert b'no display' not in done.stderr
    j.log.append('offscreen: status 0 after the first paint in %.2f s' % seconds)
    # The program copied into a folder of its own, and the installed one pointed at a folder without texts.
    moved = j.files / 'moved'
    moved.mkdir(exist_ok=True)
    shutil.copy2(str(j.program), str(moved / 'aldrane'))
    for program, extra, looked in ((moved / 'aldrane', {}, moved / 'resources' / 'strings'),
                                   (None, {'ALDRANE_RESOURCES': str(j.files / 'nowhere')}, j.files / 'nowhere' / 'strings')):
        extra = dict(extra, QT_QPA_PLATFORM='offscreen', ALDRANE_EXIT_AFTER_FIRST_PAINT='1')
        done, seconds = run_program(j, extra, program)
        err = done.stderr.decode(errors='replace')
        assert done.returncode == 1, 'status %s for %s; stderr: %s' % (done.returncode, looked, err)
        assert "the program's texts are missing" in err and str(looked) in err, err
        j.log.append('without texts (%s): status 1 in %.2f s' % (looked, seconds))


journey.main(run)
