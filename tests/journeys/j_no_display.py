#!/usr/bin/python3
"""Started where there is no display, or where the display named cannot be reached, the program says so on
standard error and ends with status 1 at once, rather than running unseen or aborting; asked for the offscreen
platform, it still starts (and here ends after its first paint)."""
import os
import subprocess
import time

import journey


def run_program(j, extra):
    env = {k: v for k, v in j.env.items() if k not in ('DISPLAY', 'WAYLAND_DISPLAY', 'QT_QPA_PLATFORM')}
    env.update(extra)
    started = time.time()
    try:
        done = subprocess.run([str(j.program)], env=env, cwd=str(j.files), stdin=subprocess.DEVNULL,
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


journey.main(run)
