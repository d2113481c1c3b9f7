"""Runs a command in a private Xvfb server with a real window manager.

The fuzzer switches fullscreen and resizes the window. On a bare X server
nobody answers a fullscreen request: the library waits a second for the
new size and the window stays as it was. Openbox honours the request and
frames, places and sizes the window as a desktop does, so the window's
position and size really change under the pointer.
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import virtual_display  # noqa: E402

# The screen the fuzz scripts expect (ScriptMaker's desktop).
SCREEN = "1280x720x24"


def run(command):
    display = virtual_display.VirtualDisplay(screen=SCREEN)
    try:
        manager = virtual_display.start_window_manager(display)
        try:
            code = subprocess.run(command, env=display.env(), preexec_fn=virtual_display.die_with_parent).returncode
        finally:
            manager.terminate()
            manager.wait(timeout=10)
    finally:
        display.stop()
    # A command killed by a signal exits as a shell would report it.
    return code if code >= 0 else 128 - code


if __name__ == "__main__":
    sys.exit(run(sys.argv[1:]))
