"""A private Xvfb server for the tests.

Xvfb picks a free display number itself (-displayfd), so any number of
servers can start at once without racing for the same number. Run as a
program, it runs a command in a fresh server and exits with its exit code.
"""
import ctypes
import os
import signal
import subprocess
import sys
import time

PR_SET_PDEATHSIG = 1


def die_with_parent():
    """Makes a started process end when the test process ends, however it ends."""
    libc = ctypes.CDLL("libc.so.6", use_errno=True)
    libc.prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


class VirtualDisplay:
    def __init__(self, screen="1280x720x24"):
        read_end, write_end = os.pipe()
        # Without -noreset the server resets whenever its last client leaves,
        # and a game connecting during a reset finds no display: short-lived
        # xdotool clients come and go all the time while a slow game starts.
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen, "-nolisten", "tcp",
             "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            preexec_fn=die_with_parent)
        os.close(write_end)
        with os.fdopen(read_end) as numbers:
            number = numbers.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.name = ":" + number

    def env(self):
        env = dict(os.environ)
        env["DISPLAY"] = self.name
        return env

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            # A machine busy enough may keep the server from ending in time.
            self.process.kill()
            self.process.wait(timeout=10)


def start_window_manager(display):
    """Openbox on the display, once it has taken charge of it; it honours
    fullscreen and maximise requests and frames windows, as a desktop does."""
    manager = subprocess.Popen(
        ["openbox", "--sm-disable"], env=display.env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
        preexec_fn=die_with_parent)
    deadline = time.time() + 20
    while time.time() < deadline:
        found = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=display.env(),
                               capture_output=True, text=True).stdout
        if "window id" in found:
            return manager
        time.sleep(0.1)
    manager.terminate()
    raise RuntimeError("the window manager did not start")


def run(command):
    display = VirtualDisplay()
    try:
        code = subprocess.run(command, env=display.env(), preexec_fn=die_with_parent).returncode
    finally:
        display.stop()
    # A command killed by a signal exits as a shell would report it.
    return code if code >= 0 else 128 - code


if __name__ == "__main__":
    sys.exit(run(sys.argv[1:]))
