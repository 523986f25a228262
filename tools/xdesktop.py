"""A private X desktop for the end-to-end suite and the benchmarks: Xvfb on a
display that nobody else uses, optionally with openbox on it.

    with XDesktop(env, window_manager=True, log=log) as desktop:
        subprocess.run(["xdotool", "getactivewindow"], env=desktop.env)

Xvfb chooses the display itself (-displayfd) and reports its number once it
accepts connections, so two runs side by side never race for one display and
nothing has to poll for the server. With a window manager, the desktop is
ready once openbox has announced itself on the root window.

Needs the Debian packages xvfb, openbox (for window_manager) and x11-utils.
"""
import os
import select
import shutil
import signal
import subprocess
import time


def wait_until(predicate, timeout=5.0, step=0.03):
    """Calls predicate until it returns something true or the time is up;
    returns the last value."""
    end = time.monotonic() + timeout
    while True:
        value = predicate()
        if value or time.monotonic() >= end:
            return value
        time.sleep(step)


def start(args, env, cwd=None, log=None, stdout=None, pass_fds=()):
    """Starts a helper program in its own process group, so that stopping it
    also stops whatever it started."""
    return subprocess.Popen(args, env=env, cwd=cwd, stdin=subprocess.DEVNULL,
                            stdout=stdout if stdout is not None else (log or subprocess.DEVNULL),
                            stderr=log or subprocess.DEVNULL, start_new_session=True, pass_fds=pass_fds)


def stop(process):
    """Ends a helper's process group: politely first, then for sure."""
    if process is None or process.poll() is not None:
        return
    for sig, grace in ((signal.SIGTERM, 3), (signal.SIGKILL, 3)):
        try:
            os.killpg(process.pid, sig)
        except ProcessLookupError:
            pass
        try:
            process.wait(grace)
            return
        except subprocess.TimeoutExpired:
            continue


class DesktopError(RuntimeError):
    pass


class XDesktop:
    """Xvfb (and openbox where window_manager is set) for as long as the
    object is started. env is the environment for the programs on the
    desktop; it gets DISPLAY. Start with start() or a with statement."""

    def __init__(self, env=None, window_manager=False, screen="1280x1024x24", log=None, timeout=15.0):
        base = dict(os.environ if env is None else env)
        base.pop("WAYLAND_DISPLAY", None)
        base.pop("DISPLAY", None)
        self.env = base
        self.display = None
        self.window_manager = window_manager
        self.screen = screen
        self.log = log
        self.timeout = timeout
        self.processes = []

    def start(self):
        try:
            self.display = self._start_x_server()
            self.env["DISPLAY"] = self.display
            if self.window_manager:
                self._start_window_manager()
        except BaseException:
            self.stop()
            raise
        return self

    def stop(self):
        for process in reversed(self.processes):
            stop(process)
        self.processes = []

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()

    def _start_x_server(self):
        read_end, write_end = os.pipe()
        try:
            xvfb = start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.screen, "-nolisten", "tcp",
                          "-noreset"], self.env, log=self.log, pass_fds=(write_end,))
            self.processes.append(xvfb)
            os.close(write_end)
            write_end = None
            number = b""
            end = time.monotonic() + self.timeout
            while not number.endswith(b"\n") and time.monotonic() < end:
                readable, _, _ = select.select([read_end], [], [], max(0.0, end - time.monotonic()))
                chunk = os.read(read_end, 16) if readable else b""
                if not chunk:
                    break  # Xvfb ended, or the time is up
                number += chunk
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)
        if not number.strip().isdigit() or xvfb.poll() is not None:
            raise DesktopError("Xvfb did not start")
        return ":" + number.strip().decode()

    def _start_window_manager(self):
        # On a machine whose font cache is still empty, openbox builds it as
        # it starts and then manages no window until some later X event wakes
        # it: the first program's windows stay unmapped. fc-cache builds the
        # missing caches first (and does nothing once they exist).
        if shutil.which("fc-cache"):
            subprocess.run(["fc-cache"], env=self.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=120)
        self.processes.append(start(["openbox"], self.env, log=self.log))
        if not wait_until(self._window_manager_announced, self.timeout, 0.05):
            raise DesktopError("openbox did not start")

    def _window_manager_announced(self):
        try:
            return b"window id" in subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                                                  capture_output=True, timeout=5).stdout
        except subprocess.TimeoutExpired:
            return False
