#!/usr/bin/env python3
"""End-to-end test of the editor on a real X server.

Starts its own Xvfb with openbox (which draws real frames), copies the built
editor and Tiles.bmp into a fresh folder, starts the copy there and drives it
only with real X input (xdotool) while it reads the screen with real
screenshots (ImageMagick's import). Window positions come from xwininfo and
the window manager's _NET_FRAME_EXTENTS.

Text that only exists inside Qt widgets (the message boxes, the prompt's line
edit) is read through the AT-SPI accessibility bus, the same interface a
screen reader uses: the suite starts a private session bus with
at-spi-bus-launcher for the editor.

Usage: e2e_test.py BUILD_BIN_DIR [--screenshot PATH]

Prints one line per check and finally "N passed, M failed"; exits 0 only when
every check passed. With --screenshot it also paints a small scene and saves
a PNG of both windows, cut to their outer frames, to PATH.
"""
import argparse
import collections
import os
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import xdesktop  # noqa: E402  (the X desktop that the benchmarks use too)
from xdesktop import DesktopError, XDesktop, start, stop  # noqa: E402

MAIN_TITLE = "Quelt Map Editor 2.0"
TOOL_TITLE = "Tools"
PROMPT_TITLE = "Quelt Editor 2.0"
MESSAGE_TITLE = "QueltEdit 2.0"

TILE = 32
CANVAS_W, CANVAS_H = 640, 528
VIEW_W, VIEW_H = 624, 512  # the canvas part that the scroll bars leave visible
VIEW_COLS, VIEW_ROWS = 20, 16  # cells whose inner pixels are visible
MAP_COLS, MAP_ROWS = 93, 65
MAP_BYTES = MAP_COLS * MAP_ROWS * 6
TOOL_W, TOOL_H = 151, 552

# Tool window client positions.
PALETTE_X, PALETTE_Y, PALETTE_W, PALETTE_H = 8, 16, 128, 96
PREVIEW_X, PREVIEW_Y = 56, 146
MINIMAP_X, MINIMAP_Y, MINIMAP_W, MINIMAP_H = 26, 328, 91, 65
VIEWPORT_W, VIEWPORT_H = 22, 17  # the yellow rectangle on the minimap
PALETTE_RIGHT_ARROW = (140, 120)  # right arrow of the palette's scroll bar

BLACK = (0, 0, 0)
YELLOW = (255, 255, 0)
CURSOR_REST = (0, 0, 255)
CURSOR_PAINTING = (255, 255, 255)

WAIT = 5.0  # longest wait for the effect of one action, in seconds
WINDOW_WAIT = 20.0  # longest wait for a window to appear
POLL = 0.03


def wait_until(predicate, timeout=WAIT, step=POLL):
    return xdesktop.wait_until(predicate, timeout, step)


class Abort(Exception):
    """A failed step that the rest of the run cannot do without."""


class Report:
    def __init__(self):
        self.passed = 0
        self.failed = 0

    def check(self, name, ok, detail=""):
        if ok:
            self.passed += 1
            print(f"PASS  {name}", flush=True)
        else:
            self.failed += 1
            print(f"FAIL  {name}" + (f" -- {detail}" if detail else ""), flush=True)
        return ok

    def require(self, name, ok, detail=""):
        if not self.check(name, ok, detail):
            raise Abort(name)
        return ok


# ---------------------------------------------------------------- images

class Image:
    """An 8-bit RGB image, rows top to bottom."""

    def __init__(self, width, height, data):
        self.width = width
        self.height = height
        self.data = bytes(data)

    @staticmethod
    def from_ppm(blob):
        tokens = []
        pos = 0
        while len(tokens) < 4:
            while blob[pos:pos + 1].isspace():
                pos += 1
            if blob[pos:pos + 1] == b"#":
                pos = blob.index(b"\n", pos) + 1
                continue
            start = pos
            while not blob[pos:pos + 1].isspace():
                pos += 1
            tokens.append(blob[start:pos])
        if tokens[0] != b"P6" or tokens[3] != b"255":
            raise ValueError(f"not an 8-bit P6 image: {tokens}")
        width, height = int(tokens[1]), int(tokens[2])
        data = blob[pos + 1:pos + 1 + width * height * 3]
        if len(data) != width * height * 3:
            raise ValueError("truncated PPM")
        return Image(width, height, data)

    def row(self, x, y, width):
        start = (y * self.width + x) * 3
        return self.data[start:start + width * 3]

    def pixel(self, x, y):
        return tuple(self.row(x, y, 1))

    def crop(self, x, y, width, height):
        return Image(width, height, b"".join(self.row(x, y + r, width) for r in range(height)))

    def same_area(self, x, y, other, ox, oy, width, height):
        return all(self.row(x, y + r, width) == other.row(ox, oy + r, width) for r in range(height))

    def differing_pixels(self, other, skip=lambda x, y: False):
        """Positions where two images of the same size differ, skipping some."""
        found = []
        for y in range(self.height):
            if self.row(0, y, self.width) == other.row(0, y, self.width):
                continue
            for x in range(self.width):
                if self.pixel(x, y) != other.pixel(x, y) and not skip(x, y):
                    found.append((x, y))
        return found


def blank(width, height, colour):
    return bytearray(bytes(colour) * (width * height))


def write_png(path, width, height, rgba):
    """A plain RGBA PNG; the standard library has all it takes."""
    raw = b"".join(b"\x00" + bytes(rgba[y * width * 4:(y + 1) * width * 4]) for y in range(height))

    def chunk(tag, body):
        return struct.pack(">I", len(body)) + tag + body + struct.pack(">I", zlib.crc32(tag + body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


# ---------------------------------------------------------------- processes

def run(args, env=None, timeout=15):
    """Runs a helper program; a hung one counts as failed, not as a crash."""
    try:
        return subprocess.run(args, env=env, capture_output=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        return subprocess.CompletedProcess(args, -1, b"", b"timed out")


def stop_group(process):
    """Stops what is left of a helper's process group after the helper
    itself ended."""
    if process is None:
        return
    stop(process)
    try:
        os.killpg(process.pid, signal.SIGTERM)
    except (ProcessLookupError, PermissionError):
        pass


def copy_built(name, bin_dir, target_dir):
    """Copies a build output, waiting out a build that is rewriting it."""
    source = os.path.join(bin_dir, name)
    target = os.path.join(target_dir, name)
    end = time.monotonic() + 60
    while True:
        before = os.stat(source)
        shutil.copy2(source, target)
        after = os.stat(source)
        settled = (before.st_mtime_ns, before.st_size) == (after.st_mtime_ns, after.st_size) and after.st_size > 0
        if settled and os.path.getsize(target) == after.st_size and (
                name.endswith((".bmp", ".tsx")) or os.access(target, os.X_OK)):
            return
        if time.monotonic() > end:
            raise Abort(f"{source} keeps changing")
        time.sleep(0.5)


def clean_env():
    # Nothing of the caller's Qt, D-Bus or session settings may leak into the
    # editor; QT_QPA_PLATFORM=offscreen from a test environment least of all.
    dropped = ("WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "XDG_SESSION_TYPE",
               "SESSION_MANAGER", "XAUTHORITY", "DISPLAY")
    return {k: v for k, v in os.environ.items() if not k.startswith("QT_") and k not in dropped}


# ---------------------------------------------------------------- accessibility

class A11y:
    """Reads widget texts through the AT-SPI bus with dbus-send."""

    ROOT = "/org/a11y/atspi/accessible/root"

    def __init__(self, address, env, session_address=None):
        self.address = address
        self.env = env
        self.session_address = session_address  # what the editor is told to use
        self.apps = {}

    def call(self, dest, path, method, *args):
        result = run(["dbus-send", f"--bus={self.address}", "--print-reply", f"--dest={dest}", path, method] +
                     list(args), self.env, timeout=5)
        return result.stdout.decode("utf-8", "replace") if result.returncode == 0 else None

    def string(self, reply):
        if reply is None:
            return None
        m = re.search(r'^\s*(?:variant\s+)?string "(.*)"\s*$', reply, re.M | re.S)
        return m.group(1) if m else None

    def children(self, dest, path):
        reply = self.call(dest, path, "org.a11y.atspi.Accessible.GetChildren") or ""
        return re.findall(r'string "([^"]*)"\s+object path "([^"]*)"', reply)

    def name(self, dest, path):
        return self.string(self.call(dest, path, "org.freedesktop.DBus.Properties.Get",
                                     "string:org.a11y.atspi.Accessible", "string:Name"))

    def role(self, dest, path):
        return self.string(self.call(dest, path, "org.a11y.atspi.Accessible.GetRoleName"))

    def text(self, dest, path):
        return self.string(self.call(dest, path, "org.a11y.atspi.Text.GetText", "int32:0", "int32:-1"))

    def application(self, pid):
        """The accessible root of the process pid, once it has registered."""
        if pid in self.apps:
            return self.apps[pid]
        for dest, path in self.children("org.a11y.atspi.Registry", self.ROOT):
            reply = self.call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                              "org.freedesktop.DBus.GetConnectionUnixProcessID", f"string:{dest}")
            if reply and re.search(rf"uint32 {pid}\b", reply):
                self.apps[pid] = (dest, path)
                return self.apps[pid]
        return None

    def descendants(self, dest, path, depth):
        found = []
        for child in self.children(dest, path):
            found.append(child)
            if depth > 1:
                found += self.descendants(child[0], child[1], depth - 1)
        return found

    def window_parts(self, pid, title):
        """(role, name, dest, path) of everything in the top-level windows of
        pid named title."""
        app = self.application(pid)
        if not app:
            return []
        parts = []
        for dest, path in self.children(*app):
            if self.name(dest, path) == title:
                for d, p in self.descendants(dest, path, 3):
                    parts.append((self.role(d, p), self.name(d, p), d, p))
        return parts

    def labels(self, pid, title):
        return [name for role, name, _, _ in self.window_parts(pid, title) if role == "label" and name]

    def edit_text(self, pid, title):
        for role, _, dest, path in self.window_parts(pid, title):
            if role in ("text", "entry"):
                return self.text(dest, path)
        return None


def start_accessibility(env, runtime_dir, log):
    """A private session bus with at-spi-bus-launcher on it. Returns
    (A11y or None, processes to stop)."""
    launcher = next((p for p in ("/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher",
                                 "/usr/lib/at-spi2/at-spi-bus-launcher") if os.access(p, os.X_OK)), None)
    if not launcher or not shutil.which("dbus-daemon") or not shutil.which("dbus-send"):
        return None, []
    bus = start(["dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"], env, log=log,
                stdout=subprocess.PIPE)
    readable, _, _ = select.select([bus.stdout], [], [], 10)
    address = bus.stdout.readline().decode().strip() if readable else ""
    if not address:
        return None, [bus]
    bus_env = dict(env, DBUS_SESSION_BUS_ADDRESS=address, XDG_RUNTIME_DIR=runtime_dir)
    spi = start([launcher, "--launch-immediately"], bus_env, log=log)
    session = A11y(address, bus_env)
    a11y_address = wait_until(lambda: session.string(session.call(
        "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress")), 10, 0.05)
    if not a11y_address:
        return None, [spi, bus]
    return A11y(a11y_address, bus_env, address), [spi, bus]


# ---------------------------------------------------------------- X helpers

class Geometry:
    def __init__(self, x, y, width, height, extents):
        self.x, self.y, self.width, self.height = x, y, width, height
        left, right, top, bottom = extents
        self.outer = (x - left, y - top, width + left + right, height + top + bottom)

    @property
    def outer_right(self):
        return self.outer[0] + self.outer[2]


class Display:
    def __init__(self, env):
        self.env = env

    def tool(self, *args, timeout=15):
        return run(list(args), self.env, timeout=timeout)

    def xdotool(self, *args):
        return self.tool("xdotool", *[str(a) for a in args])

    def screenshot(self):
        for _ in range(3):
            result = self.tool("import", "-window", "root", "-depth", "8", "ppm:-")
            if result.returncode == 0:
                try:
                    return Image.from_ppm(result.stdout)
                except (ValueError, IndexError):
                    pass
        raise Abort("screenshots fail")

    def windows(self, title, pid):
        """Visible windows of process pid named exactly title."""
        pattern = "^" + re.sub(r"([.\[\]()*+?{}|^$\\])", r"\\\1", title) + "$"
        found = []
        for w in self.xdotool("search", "--onlyvisible", "--name", pattern).stdout.split():
            w = w.decode()
            if (self.xdotool("getwindowpid", w).stdout.strip() == str(pid).encode() and
                    self.xdotool("getwindowname", w).stdout.decode().rstrip("\n") == title):
                found.append(w)
        return found

    def wait_window(self, title, pid, timeout=WINDOW_WAIT):
        found = wait_until(lambda: self.windows(title, pid), timeout)
        return found[0] if found else None

    def geometry(self, window):
        info = self.tool("xwininfo", "-id", window).stdout.decode()
        values = {}
        for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"):
            m = re.search(rf"^\s*{key}:\s*(-?\d+)", info, re.M)
            if not m:
                return None
            values[key] = int(m.group(1))
        m = re.search(r"=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)",
                      self.tool("xprop", "-id", window, "_NET_FRAME_EXTENTS").stdout.decode())
        extents = tuple(int(v) for v in m.groups()) if m else (0, 0, 0, 0)
        return Geometry(values["Absolute upper-left X"], values["Absolute upper-left Y"], values["Width"],
                        values["Height"], extents)

    def active(self):
        return self.xdotool("getactivewindow").stdout.decode().strip()


# ---------------------------------------------------------------- the editor

class Editor:
    """One running editor and what the test knows it should show."""

    def __init__(self, display, a11y, report, program_dir, tiles, log):
        self.x = display
        self.a11y = a11y
        self.report = report
        self.dir = program_dir
        self.tiles = tiles
        env = dict(display.env, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=os.path.join(program_dir, ".run"),
                   XDG_CONFIG_HOME=os.path.join(program_dir, ".config"),
                   XDG_STATE_HOME=os.path.join(program_dir, ".state"))
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700, exist_ok=True)
        if a11y:
            env.update(DBUS_SESSION_BUS_ADDRESS=a11y.session_address, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.process = start([os.path.join(program_dir, "quelt-editor")], env, cwd=program_dir, log=log)
        self.main = self.tool = None
        self.painted = {}  # map (column, row) -> tileset pixel position of its tile
        self.scroll = (0, 0)
        self.selected = (0, 0)
        self.palette_first = 0
        self.background = None

    # Geometry -------------------------------------------------------------

    def canvas_origin(self):
        g = self.x.geometry(self.main)
        return g.x, g.y + g.height - CANVAS_H

    def tool_origin(self):
        g = self.x.geometry(self.tool)
        return g.x, g.y

    def canvas(self, shot):
        x, y = self.canvas_origin()
        return shot.crop(x, y, CANVAS_W, CANVAS_H)

    def tool_area(self, shot, x, y, width, height):
        ox, oy = self.tool_origin()
        return shot.crop(ox + x, oy + y, width, height)

    # Input ----------------------------------------------------------------

    def cell_point(self, column, row):
        """Root position inside a view cell; the last column's visible part
        ends where the vertical scroll bar starts, at its middle."""
        x, y = self.canvas_origin()
        inside = TILE // 4 if column == VIEW_COLS - 1 else TILE // 2
        return x + column * TILE + inside, y + row * TILE + TILE // 2

    def tool_point(self, x, y):
        ox, oy = self.tool_origin()
        return ox + x, oy + y

    def focus_main(self):
        """Makes the main window active with a click on the menu bar's empty
        right end (a click on the canvas would paint)."""
        for _ in range(3):
            g = self.x.geometry(self.main)
            self.x.xdotool("mousemove", g.x + 500, g.y + 8, "click", 1)
            if wait_until(lambda: self.x.active() == self.main, 2):
                return True
            self.x.xdotool("windowactivate", self.main)
        return self.report.require("main window takes the keyboard", self.x.active() == self.main)

    def tool_label(self, text):
        """Whether the tool window's label reads `text` (read through the
        accessibility bus; taken as read without one)."""
        return self.a11y is None or wait_until(lambda: text in self.a11y.labels(self.process.pid, TOOL_TITLE), 3)

    def focus(self, window):
        if wait_until(lambda: self.x.active() == window, 2):
            return True
        self.x.xdotool("windowactivate", window)
        return wait_until(lambda: self.x.active() == window, 3)

    # What the screen should show -----------------------------------------

    def expected_cell(self, column, row):
        """Tileset position of the tile a map cell shows, or None."""
        return self.painted.get((column, row))

    def view_mismatches(self, shot):
        """Visible view cells whose inner pixels (clear of the cursor square)
        differ from the map."""
        canvas = self.canvas(shot)
        bg = bytes(self.background)
        wrong = []
        for sr in range(VIEW_ROWS):
            for sc in range(VIEW_COLS):
                x0, y0 = sc * TILE + 4, sr * TILE + 4
                width = min(x0 + 24, VIEW_W) - x0
                tile = self.expected_cell(sc + self.scroll[0], sr + self.scroll[1])
                for r in range(24):
                    want = self.tiles.row(tile[0] + 4, tile[1] + 4 + r, width) if tile else bg * width
                    if canvas.row(x0, y0 + r, width) != want:
                        wrong.append((sc + self.scroll[0], sr + self.scroll[1]))
                        break
        return wrong

    def wait_view(self, name):
        shot = None

        def matches():
            nonlocal shot
            shot = self.x.screenshot()
            return not self.view_mismatches(shot)

        ok = wait_until(matches)
        self.report.check(name, ok, "" if ok else f"cells differing from the map: {self.view_mismatches(shot)[:8]}")
        return shot

    def expected_minimap(self):
        image = blank(MINIMAP_W, MINIMAP_H, BLACK)

        def put(x, y, colour):
            if 0 <= x < MINIMAP_W and 0 <= y < MINIMAP_H:
                image[(y * MINIMAP_W + x) * 3:(y * MINIMAP_W + x) * 3 + 3] = bytes(colour)

        for (c, r) in sorted(self.painted, key=lambda cell: (cell[1], cell[0])):
            tx, ty = self.painted[(c, r)]
            first, second = self.tiles.pixel(tx + 2, ty + 2), self.tiles.pixel(tx + 3, ty + 2)
            for y in (r, r + 1):
                put(c, y, first)
                put(c + 1, y, first)
                put(c + 2, y, second)
        sx, sy = self.scroll
        for x in range(sx, sx + VIEWPORT_W):
            put(x, sy, YELLOW)
            put(x, sy + VIEWPORT_H - 1, YELLOW)
        for y in range(sy, sy + VIEWPORT_H):
            put(sx, y, YELLOW)
            put(sx + VIEWPORT_W - 1, y, YELLOW)
        return Image(MINIMAP_W, MINIMAP_H, image)

    def wait_minimap(self, name):
        want = self.expected_minimap()
        seen = None

        def matches():
            nonlocal seen
            seen = self.tool_area(self.x.screenshot(), MINIMAP_X, MINIMAP_Y, MINIMAP_W, MINIMAP_H)
            return seen.data == want.data

        ok = wait_until(matches)
        self.report.check(name, ok, "" if ok else f"{len(seen.differing_pixels(want))} pixels differ, first "
                                                  f"{seen.differing_pixels(want)[:4]}")

    def cursor_colour(self, shot, column, row):
        """The colour of the 2-px square around a view cell, if it is one
        colour all round."""
        canvas = self.canvas(shot)
        x0, y0 = column * TILE, row * TILE
        border = {canvas.pixel(x0 + i, y0 + j) for i in range(TILE) for j in range(TILE)
                  if min(i, j) < 2 or max(i, j) >= TILE - 2}
        return border.pop() if len(border) == 1 else None

    # Actions ---------------------------------------------------------------

    def paint_done(self, column, row):
        """True once the view cell shows the selected tile."""
        shot = self.x.screenshot()
        canvas = self.canvas(shot)
        tx, ty = self.selected
        width = min(column * TILE + 28, VIEW_W) - (column * TILE + 4)
        return canvas.same_area(column * TILE + 4, row * TILE + 4, self.tiles, tx + 4, ty + 4, width, 24)

    def click_cell(self, column, row):
        self.x.xdotool("mousemove", *self.cell_point(column, row), "click", 1)
        self.painted[(column + self.scroll[0], row + self.scroll[1])] = self.selected

    def drag(self, cells, check_cursor=False):
        """Presses on the first view cell, moves through the others and lets
        go. Waits for every cell to be painted before it moves on: the X
        client folds motion events that queue up into one, so a pointer
        racing ahead would skip cells."""
        first = cells[0]
        self.x.xdotool("mousemove", *self.cell_point(*first), "mousedown", 1)
        self.missed = []
        try:
            for i, cell in enumerate(cells):
                if i:
                    self.x.xdotool("mousemove", *self.cell_point(*cell))
                self.painted[(cell[0] + self.scroll[0], cell[1] + self.scroll[1])] = self.selected
                if not wait_until(lambda: self.paint_done(*cell)):
                    self.missed.append(cell)
            if check_cursor:
                colour = wait_until(lambda: self.cursor_colour(self.x.screenshot(), *cells[-1]) == CURSOR_PAINTING)
                self.report.check("cursor square turns white while the left button is held", colour)
        finally:
            self.x.xdotool("mouseup", 1)
        return not self.missed

    def pick(self, column, row):
        """Left click on a palette cell."""
        self.x.xdotool("mousemove", *self.tool_point(PALETTE_X + column * TILE + 16, PALETTE_Y + row * TILE + 16),
                       "click", 1)
        self.selected = ((self.palette_first + column) * TILE, row * TILE)

    def preview_shows(self, tile):
        shot = self.x.screenshot()
        return self.tool_area(shot, PREVIEW_X, PREVIEW_Y, TILE, TILE).data == self.tiles.crop(
            tile[0], tile[1], TILE, TILE).data

    def palette_shows(self, first):
        shot = self.x.screenshot()
        return self.tool_area(shot, PALETTE_X, PALETTE_Y, PALETTE_W, PALETTE_H).data == self.tiles.crop(
            first * TILE, 0, PALETTE_W, PALETTE_H).data

    def minimap_press(self, mx, my, scroll):
        self.x.xdotool("mousemove", *self.tool_point(MINIMAP_X + mx, MINIMAP_Y + my), "click", 1)
        self.scroll = scroll

    def prompt(self, key, name):
        """Runs a file command: the key, then the name typed into its prompt."""
        self.focus_main()
        self.x.xdotool("key", key)
        dialog = self.x.wait_window(PROMPT_TITLE, self.process.pid, WAIT)
        self.report.require(f"{key} opens the prompt titled '{PROMPT_TITLE}'", dialog)
        self.report.require("the prompt takes the keyboard", self.focus(dialog))
        # Typed again should a key have gone astray; the line edit's text is
        # read back through the accessibility bus.
        typed = None
        for _ in range(3):
            self.x.xdotool("key", "ctrl+a")
            self.x.xdotool("type", "--delay", "20", name)
            if not self.a11y:
                break
            typed = wait_until(lambda: self.a11y.edit_text(self.process.pid, PROMPT_TITLE) == name, 2)
            if typed:
                break
        if self.a11y:
            self.report.check(f"the prompt's line edit holds the typed name '{name}'", typed)
        self.x.xdotool("key", "Return")
        self.report.require("the prompt closes on Return",
                            wait_until(lambda: not self.x.windows(PROMPT_TITLE, self.process.pid)))

    def message(self, title=MESSAGE_TITLE, timeout=WAIT):
        """Waits for a message box; returns its window and label texts."""
        box = self.x.wait_window(title, self.process.pid, timeout)
        texts = []
        if box and self.a11y:
            texts = wait_until(lambda: self.a11y.labels(self.process.pid, title), 3) or []
        return box, texts

    def dismiss(self, box, title=MESSAGE_TITLE):
        self.focus(box)
        self.x.xdotool("key", "Return")
        return wait_until(lambda: box not in self.x.windows(title, self.process.pid))

    def check_message(self, name, text, title=MESSAGE_TITLE):
        box, texts = self.message(title)
        self.report.require(f"{name}: a window titled '{title}' appears", box)
        if self.a11y:
            self.report.check(f"{name}: it says \"{text}\"", text in texts, f"labels read: {texts}")
        else:
            self.report.check(f"{name}: message text readable", False, "no accessibility bus (at-spi2-core, dbus)")
        self.report.require(f"{name}: Return dismisses it", self.dismiss(box, title))


# ---------------------------------------------------------------- the checks

def check_start(ed, report):
    x = ed.x
    ed.main = x.wait_window(MAIN_TITLE, ed.process.pid)
    report.require(f"main window titled '{MAIN_TITLE}' appears", ed.main)
    ed.tool = x.wait_window(TOOL_TITLE, ed.process.pid)
    report.require(f"tool window titled '{TOOL_TITLE}' appears", ed.tool)
    wm_type = x.tool("xprop", "-id", ed.tool, "_NET_WM_WINDOW_TYPE").stdout.decode()
    report.check("the tool window is a utility window", "_NET_WM_WINDOW_TYPE_UTILITY" in wm_type, wm_type.strip())
    check_frame_hints(x, ed, report)

    main_g, tool_g = x.geometry(ed.main), x.geometry(ed.tool)
    menu = main_g.height - CANVAS_H
    report.require("main client area is 640 wide and a menu bar over 528 canvas rows",
                   main_g.width == CANVAS_W and 10 <= menu <= 60, f"client {main_g.width}x{main_g.height}")
    report.check("tool client area is 151 x 552", (tool_g.width, tool_g.height) == (TOOL_W, TOOL_H),
                 f"{tool_g.width}x{tool_g.height}")

    def placed():
        m, t = x.geometry(ed.main), x.geometry(ed.tool)
        return m.outer[:2] == (0, 0) and t.outer[0] == m.outer_right and t.outer[1] == m.outer[1]

    wait_until(placed)
    m, t = x.geometry(ed.main), x.geometry(ed.tool)
    report.check("main window's outer frame starts at the screen's top-left", m.outer[:2] == (0, 0), f"{m.outer}")
    report.check("tool window's outer left edge is the main window's outer right edge, tops equal",
                 t.outer[0] == m.outer_right and t.outer[1] == m.outer[1], f"main {m.outer} tool {t.outer}")

    report.check("palette shows tileset columns 0..3, rows 0..2", wait_until(lambda: ed.palette_shows(0)))
    report.check("preview shows tile (0,0) at start", wait_until(lambda: ed.preview_shows((0, 0))))

    # The window colour is what most of the empty canvas shows, and the view
    # is empty but for the cursor square, which is drawn from the start. The
    # main window's first paint may come after the tool window's: wait for it.
    seen = {}

    def start_picture():
        canvas = ed.canvas(x.screenshot())
        counts = collections.Counter(canvas.pixel(c * TILE + 16, r * TILE + 16)
                                     for r in range(VIEW_ROWS) for c in range(VIEW_COLS))
        background = counts.most_common(1)[0][0]
        view = canvas.crop(0, 0, VIEW_W, VIEW_H)
        other = Image(VIEW_W, VIEW_H, blank(VIEW_W, VIEW_H, background)).differing_pixels(view)
        xs, ys = [p[0] for p in other], [p[1] for p in other]
        seen.update(background=background, other=other)
        return bool(other) and (max(xs) - min(xs), max(ys) - min(ys)) == (TILE - 1, TILE - 1) and \
            len(other) == TILE * TILE - (TILE - 4) ** 2 and {view.pixel(*p) for p in other} == {CURSOR_REST}

    square = wait_until(start_picture)
    ed.background = seen["background"]
    other = seen["other"]
    report.check(f"canvas starts empty (window colour {ed.background}) but for the blue cursor square",
                 square, f"{len(other)} other pixels, first {other[:4]}")
    ed.wait_minimap("minimap starts black with the viewport rectangle at (0,0)")


# _MOTIF_WM_HINTS: flags, functions, decorations (the bits window managers read).
MWM_FLAG_FUNCTIONS, MWM_FLAG_DECORATIONS = 1, 2
MWM_FUNC_RESIZE, MWM_FUNC_MINIMIZE, MWM_FUNC_MAXIMIZE, MWM_FUNC_CLOSE = 2, 8, 16, 32
MWM_DECOR_TITLE, MWM_DECOR_MENU, MWM_DECOR_MINIMIZE, MWM_DECOR_MAXIMIZE = 8, 16, 32, 64


def motif_hints(display, window):
    found = re.search(r"=\s*(0x[0-9a-f]+),\s*(0x[0-9a-f]+),\s*(0x[0-9a-f]+)",
                      display.tool("xprop", "-id", window, "_MOTIF_WM_HINTS").stdout.decode())
    return tuple(int(v, 16) for v in found.groups()) if found else None


def check_frame_hints(x, ed, report):
    """What each window asks the window manager to draw: both flag fields
    set, so that no window manager falls back to its default buttons."""
    both = MWM_FLAG_FUNCTIONS | MWM_FLAG_DECORATIONS
    hints = motif_hints(x, ed.tool)
    buttons = MWM_DECOR_MENU | MWM_DECOR_MINIMIZE | MWM_DECOR_MAXIMIZE
    report.check("the tool window asks for a title bar without control box, minimize or maximize box, "
                 "and a fixed border", hints is not None and hints[0] & both == both and
                 not hints[1] & (MWM_FUNC_CLOSE | MWM_FUNC_MINIMIZE | MWM_FUNC_MAXIMIZE | MWM_FUNC_RESIZE) and
                 hints[2] & MWM_DECOR_TITLE and not hints[2] & buttons, f"_MOTIF_WM_HINTS {hints}")
    hints = motif_hints(x, ed.main)
    report.check("the main window asks for a sizable frame with control box and minimize box, no maximize box",
                 hints is not None and hints[0] & both == both and
                 hints[1] & (MWM_FUNC_CLOSE | MWM_FUNC_MINIMIZE | MWM_FUNC_RESIZE) ==
                 MWM_FUNC_CLOSE | MWM_FUNC_MINIMIZE | MWM_FUNC_RESIZE and not hints[1] & MWM_FUNC_MAXIMIZE and
                 hints[2] & buttons == MWM_DECOR_MENU | MWM_DECOR_MINIMIZE, f"_MOTIF_WM_HINTS {hints}")


def check_docking(ed, report):
    x = ed.x
    x.xdotool("windowmove", ed.main, 200, 150)

    def follows():
        m, t = x.geometry(ed.main), x.geometry(ed.tool)
        return m.outer[:2] == (200, 150) and t.outer[0] == m.outer_right and t.outer[1] == m.outer[1]

    ok = wait_until(follows, 2)
    m, t = x.geometry(ed.main), x.geometry(ed.tool)
    report.check("after the main window moves to (200,150) the tool window follows", ok,
                 f"main {m.outer} tool {t.outer}")

    ed.focus_main()
    x.xdotool("key", "ctrl+c")

    def cornered():
        m, t = x.geometry(ed.main), x.geometry(ed.tool)
        return m.outer[:2] == (0, 0) and t.outer[0] == m.outer_right and t.outer[1] == 0

    ok = wait_until(cornered)
    m, t = x.geometry(ed.main), x.geometry(ed.tool)
    report.check("Ctrl+C puts both windows back at the top-left", ok, f"main {m.outer} tool {t.outer}")


def check_tool_window_on_screen(ed, report):
    """With no room beside the main window (a main window as wide as the
    screen, or maximized by openbox, which ignores the missing maximize box)
    the tool window sits wholly on the screen at its right edge, over the main
    window; with room again it docks beside the main window."""
    x = ed.x
    width, height = (int(v) for v in x.xdotool("getdisplaygeometry").stdout.split())
    main_hex = hex(int(ed.main))

    def on_screen_at_right_edge():
        m, t = x.geometry(ed.main), x.geometry(ed.tool)
        tx, ty, tw, th = t.outer
        return tx >= 0 and ty >= 0 and tx + tw == width and ty + th <= height and ty == max(m.outer[1], 0)

    def docked():
        m, t = x.geometry(ed.main), x.geometry(ed.tool)
        return t.outer[0] == m.outer_right and t.outer[1] == m.outer[1] and m.outer_right + t.outer[2] <= width

    designed = x.geometry(ed.main)
    x.xdotool("windowsize", ed.main, width, designed.height)
    ok = wait_until(on_screen_at_right_edge, 3)
    m, t = x.geometry(ed.main), x.geometry(ed.tool)
    report.check("a main window as wide as the screen leaves the tool window wholly on it, at its right edge",
                 ok, f"screen {width}x{height} main {m.outer} tool {t.outer}")

    x.tool("wmctrl", "-i", "-r", main_hex, "-b", "add,maximized_vert,maximized_horz")
    ok = wait_until(lambda: x.geometry(ed.main).outer[2] >= width - 2 and on_screen_at_right_edge(), 3)
    m, t = x.geometry(ed.main), x.geometry(ed.tool)
    report.check("with the main window maximized the tool window sits at the screen's right edge over it",
                 ok, f"main {m.outer} tool {t.outer}")

    ed.focus_main()
    x.xdotool("key", "ctrl+c")
    ok = wait_until(on_screen_at_right_edge, 3)
    report.check("Cascade keeps the tool window on the screen while the main window is maximized", ok)

    x.tool("wmctrl", "-i", "-r", main_hex, "-b", "remove,maximized_vert,maximized_horz")
    x.xdotool("windowsize", ed.main, designed.width, designed.height)
    ed.focus_main()
    x.xdotool("key", "ctrl+c")
    ok = wait_until(lambda: docked() and x.geometry(ed.main).outer[:2] == (0, 0), 3)
    m, t = x.geometry(ed.main), x.geometry(ed.tool)
    report.check("back at its designed size the main window has the tool window docked beside it again", ok,
                 f"main {m.outer} tool {t.outer}")


def stacking(x):
    """The managed windows from bottom to top."""
    return [hex(int(w, 16)) for w in re.findall(r"0x[0-9a-f]+", x.tool("xprop", "-root", "_NET_CLIENT_LIST_STACKING")
                                                  .stdout.decode())]


def check_workspace(ed, report):
    """A workspace as big as the screen: maximized by wmctrl and by a
    double-click on the title bar, the canvas fills the window (cells newly
    in sight drawn, painting at its far right), the tool window stays above
    the main window and on the screen, and both come back as designed; P
    shows the whole tileset to pick from; Space + drag after a palette click
    pans."""
    x = ed.x
    width, height = (int(v) for v in x.xdotool("getdisplaygeometry").stdout.split())
    main_hex, tool_hex = hex(int(ed.main)), hex(int(ed.tool))
    designed = x.geometry(ed.main)
    menu = designed.height - CANVAS_H

    def tools_above():
        order = stacking(x)
        return main_hex in order and tool_hex in order and order.index(tool_hex) > order.index(main_hex)

    def tools_on_screen():
        tx, ty, tw, th = x.geometry(ed.tool).outer
        return tx >= 0 and ty >= 0 and tx + tw <= width and ty + th <= height

    def maximized():
        state = x.tool("xprop", "-id", ed.main, "_NET_WM_STATE").stdout.decode()
        return "MAXIMIZED_VERT" in state and "MAXIMIZED_HORZ" in state

    def cell_shows(column, row, tile):
        """Whether view cell (column, row) of the maximized canvas shows tile."""
        g = x.geometry(ed.main)
        shot = x.screenshot()
        return shot.same_area(g.x + column * TILE + 4, g.y + menu + row * TILE + 4, ed.tiles, tile[0] + 4,
                              tile[1] + 4, 24, 24)

    report.check("at the designed size the tool window lies above the main window", tools_above(), f"{stacking(x)}")
    ed.pick(0, 0)
    ed.focus_main()
    x.xdotool("key", "ctrl+f")
    ed.painted = {(c, r): (0, 0) for c in range(MAP_COLS) for r in range(MAP_ROWS)}
    ed.scroll = (0, 0)
    ed.wait_view("workspace: Ctrl+F fills the map")

    x.tool("wmctrl", "-i", "-r", main_hex, "-b", "add,maximized_vert,maximized_horz")
    ok = wait_until(lambda: maximized() and x.geometry(ed.main).outer[2] >= width - 2)
    report.require("wmctrl maximizes the main window", ok, f"main {x.geometry(ed.main).outer}")
    g = x.geometry(ed.main)
    # The last whole cell in sight, left of and above the scroll bars at the
    # window's edges: past the designed view, below the tool window.
    column, row = (g.width - 17) // TILE - 1, (g.height - menu - 17) // TILE - 1
    report.check("maximized, the cells newly in sight show the map at once",
                 wait_until(lambda: cell_shows(column, row, (0, 0))), f"cell ({column}, {row})")
    report.check("maximized, the tool window stays above the main window and on the screen",
                 wait_until(lambda: tools_above() and tools_on_screen()), f"{stacking(x)} {x.geometry(ed.tool).outer}")
    ed.pick(2, 0)
    x.xdotool("mousemove", g.x + column * TILE + 16, g.y + menu + row * TILE + 16, "click", 1)
    ed.painted[(column, row)] = ed.selected
    report.check(f"maximized, a click at the far right paints cell ({column}, {row})",
                 wait_until(lambda: cell_shows(column, row, ed.selected)))

    x.tool("wmctrl", "-i", "-r", main_hex, "-b", "remove,maximized_vert,maximized_horz")
    ok = wait_until(lambda: not maximized() and x.geometry(ed.main).width == designed.width and
                    x.geometry(ed.tool).outer[0] == x.geometry(ed.main).outer_right)
    report.check("restored, the main window has its designed size and the tool window docks beside it", ok,
                 f"main {x.geometry(ed.main).outer} tool {x.geometry(ed.tool).outer}")
    ed.wait_view("restored, the view shows the designed cells")

    outer = x.geometry(ed.main).outer
    title = (outer[0] + outer[2] // 2, outer[1] + max(2, (designed.y - outer[1]) // 2))
    x.xdotool("mousemove", *title, "click", "--repeat", "2", "--delay", "80", "1")
    ok = wait_until(maximized)
    report.check("a double-click on the title bar maximizes the main window", ok)
    if ok:
        report.check("... and the tool window stays above it and on the screen",
                     wait_until(lambda: tools_above() and tools_on_screen()), f"{stacking(x)}")
        report.check("... and the far right cell shows its tile", wait_until(lambda: cell_shows(column, row, (64, 0))))
        outer = x.geometry(ed.main).outer
        x.xdotool("mousemove", outer[0] + outer[2] // 2, outer[1] + max(2, (x.geometry(ed.main).y - outer[1]) // 2),
                  "click", "--repeat", "2", "--delay", "80", "1")
        report.check("a second double-click restores it, with the tool window docked again",
                     wait_until(lambda: not maximized() and x.geometry(ed.tool).outer[0] ==
                                x.geometry(ed.main).outer_right and tools_above()))
    x.xdotool("key", "ctrl+c")
    wait_until(lambda: x.geometry(ed.main).outer[:2] == (0, 0))
    ed.wait_view("after Cascade the view is the designed one")

    # P: the whole tileset over the canvas at 32 px; a click picks and closes.
    ed.focus_main()
    x.xdotool("key", "p")
    ox, oy = ed.canvas_origin()
    tiles_w, tiles_h = min(ed.tiles.width, VIEW_W), min(ed.tiles.height, VIEW_H)
    report.check("P shows the whole tileset from the canvas's top-left corner",
                 wait_until(lambda: x.screenshot().same_area(ox, oy, ed.tiles, 0, 0, tiles_w, tiles_h)))
    tile = (3 * TILE, min(5, ed.tiles.height // TILE - 1) * TILE)
    x.xdotool("mousemove", ox + tile[0] + 10, oy + tile[1] + 10, "click", 1)
    ed.selected = tile
    report.check(f"a click on a tile of the picker selects it: the preview shows {tile}",
                 wait_until(lambda: ed.preview_shows(tile)))
    ed.wait_view("the picker closes and the map shows again, unchanged")
    ed.click_cell(5, 5)
    ed.wait_view("the picked tile paints")

    # Space + drag after a palette click: the keyboard is the tool window's.
    ed.pick(1, 0)
    ed.focus(ed.tool)
    x.xdotool("keydown", "space")
    try:
        x.xdotool("mousemove", *ed.cell_point(10, 6), "mousedown", "1")
        for c in (9, 8, 7):
            x.xdotool("mousemove", *ed.cell_point(c, 6))
        x.xdotool("mouseup", "1")
    finally:
        x.xdotool("keyup", "space")
    ed.scroll = (3, 0)
    ed.wait_view("Space + drag after a palette click pans three columns and paints nothing")


def check_painting(ed, report):
    x = ed.x
    ed.click_cell(2, 3)
    shot = ed.wait_view("a click paints the selected tile (0,0) into cell (2,3), nothing else")
    colour = wait_until(lambda: ed.cursor_colour(x.screenshot(), 2, 3) == CURSOR_REST)
    report.check("a blue cursor square frames the cell under the mouse", colour)

    ok = ed.drag([(4, 5), (5, 5), (6, 5), (6, 6)], check_cursor=True)
    report.check("a drag paints each cell the pointer passes", ok, f"cells left unpainted: {ed.missed}")
    ed.wait_view("after the drag exactly cells (4,5) (5,5) (6,5) (6,6) are added")
    report.check("cursor square is blue again after the button is released",
                 wait_until(lambda: ed.cursor_colour(x.screenshot(), 6, 6) == CURSOR_REST))

    ed.pick(2, 0)
    report.check("a palette click on column 2, row 0 shows tile (64,0) in the preview",
                 wait_until(lambda: ed.preview_shows((64, 0))))
    ed.click_cell(8, 2)
    ed.click_cell(9, 2)
    ed.wait_view("clicks paint cells (8,2) and (9,2) with the picked tile")
    ed.wait_minimap("minimap shows the painted cells in their tiles' colours")


def scroll_bars(ed, shot):
    canvas = ed.canvas(shot)
    return canvas.crop(0, VIEW_H, VIEW_W, CANVAS_H - VIEW_H).data, canvas.crop(VIEW_W, 0, CANVAS_W - VIEW_W,
                                                                                VIEW_H).data


def check_minimap(ed, report):
    bars_at_origin = scroll_bars(ed, ed.x.screenshot())
    ed.minimap_press(1, 1, (1, 1))
    ed.wait_view("a press at minimap (1,1) scrolls the view by one cell each way: the painting moves")
    ed.minimap_press(40, 30, (40, 30))
    shot = ed.wait_view("a press at minimap (40,30) shows the map from cell (40,30)")
    ed.wait_minimap("minimap viewport rectangle moves to (40,30)")
    h, v = scroll_bars(ed, shot)
    report.check("both scroll bar thumbs move", h != bars_at_origin[0] and v != bars_at_origin[1])
    ed.click_cell(3, 4)
    ed.wait_view("a click on view cell (3,4) paints map cell (43,34)")
    ed.minimap_press(85, 60, (69, 48))
    ed.wait_view("a press at minimap (85,60) stops at the last view position (69,48)")
    ed.wait_minimap("minimap viewport rectangle stops at (69,48)")
    ed.minimap_press(0, 0, (0, 0))
    shot = ed.wait_view("a press at minimap (0,0) scrolls back to the start")
    report.check("scroll bars are back where they started", scroll_bars(ed, shot) == bars_at_origin)


def check_corner_and_scroll_keys(ed, report):
    """The grey corner between the scroll bars takes its own presses, and the
    arrow keys step the same way on the vertical bar as on the horizontal."""
    ox, oy = ed.canvas_origin()
    corner = (ox + VIEW_W + 8, oy + VIEW_H + 8)
    minimap_before = ed.tool_area(ed.x.screenshot(), MINIMAP_X, MINIMAP_Y, MINIMAP_W, MINIMAP_H).data

    def around_corner():  # where a Map pop-up opened at the corner would show
        return ed.x.screenshot().crop(corner[0] - 150, corner[1] - 150, 300, 300).data

    def handled(cell):
        """Moves the pointer over a view cell and waits until the cursor
        square frames it. The editor handles X input in order, so whatever
        was sent before has been handled then; a pop-up menu that holds the
        pointer keeps the square where it was."""
        ed.x.xdotool("mousemove", *ed.cell_point(*cell))
        return wait_until(lambda: ed.cursor_colour(ed.x.screenshot(), *cell) == CURSOR_REST)

    handled((6, 12))
    ed.x.xdotool("mousemove", *corner)
    before = around_corner()
    ed.x.xdotool("click", 3)
    menu = not handled((12, 6)) or around_corner() != before
    report.check("a right click on the corner opens no menu", not menu)
    if menu:
        ed.x.xdotool("key", "Escape")
    ed.x.xdotool("mousemove", *corner, "click", 1)
    ed.x.xdotool("mousemove", *corner, "mousedown", 1)
    try:
        ed.x.xdotool("mousemove", *ed.cell_point(18, 15))
        ed.x.xdotool("mousemove", *ed.cell_point(10, 10))
    finally:
        ed.x.xdotool("mouseup", 1)
    report.check("after the drag from the corner the canvas follows the pointer again", handled((5, 8)))
    shot = ed.x.screenshot()
    minimap = ed.tool_area(shot, MINIMAP_X, MINIMAP_Y, MINIMAP_W, MINIMAP_H).data
    report.check("a click and a drag that start on the corner paint nothing",
                 minimap == minimap_before and not ed.view_mismatches(shot),
                 f"view cells changed: {ed.view_mismatches(shot)[:4]}")

    ed.focus_main()
    ed.x.xdotool("key", "Tab")  # from HScroll1 to VScroll1
    for key, scroll in (("Right", (0, 1)), ("Down", (0, 2)), ("Left", (0, 1)), ("Up", (0, 0))):
        ed.x.xdotool("key", key)
        ed.scroll = scroll
        ed.wait_view(f"{key} on the focused vertical scroll bar shows the map from row {scroll[1]}")
    ed.x.xdotool("key", "shift+Tab")  # the focus back on HScroll1


def map_file_errors(ed, data):
    wrong = []
    for i in range(MAP_COLS * MAP_ROWS):
        cell = (i % MAP_COLS, i // MAP_COLS)
        tile = ed.painted.get(cell)
        want = struct.pack("<hhh", tile[0], tile[1], 1) if tile else bytes(6)
        if data[i * 6:i * 6 + 6] != want:
            wrong.append(cell)
    return wrong


def check_files(ed, report):
    x = ed.x
    name = "e2e.map"
    path = os.path.join(ed.dir, name)
    ed.prompt("ctrl+s", name)
    ed.check_message("Save", f"{path} was succesfully saved")
    data = open(path, "rb").read() if os.path.exists(path) else b""
    report.check("the saved file has 36,270 bytes", len(data) == MAP_BYTES, f"{len(data)} bytes")
    wrong = map_file_errors(ed, data) if len(data) == MAP_BYTES else ["size"]
    report.check(f"its records hold the {len(ed.painted)} painted cells (TileX, TileY, 1) and zeros elsewhere",
                 not wrong, f"wrong records: {wrong[:8]}")

    saved = dict(ed.painted)
    ed.focus_main()
    x.xdotool("key", "ctrl+r")
    ed.painted = {}
    ed.wait_view("Ctrl+R clears the view")
    ed.wait_minimap("Ctrl+R clears the minimap")

    ed.prompt("ctrl+l", name)
    ed.check_message("Load", f"{path} was succesfully loaded")
    ed.painted = saved
    ed.wait_view("loading the file brings the painting back")
    ed.wait_minimap("loading the file brings the minimap back")

    # A cell half under the vertical scroll bar: the export has all of it.
    ed.click_cell(19, 1)
    ed.wait_view("a click paints cell (19,1), half under the vertical scroll bar")
    cursor = (10, 10)
    x.xdotool("mousemove", *ed.cell_point(*cursor))
    wait_until(lambda: ed.cursor_colour(x.screenshot(), *cursor) == CURSOR_REST)
    bmp = os.path.join(ed.dir, "view.bmp")
    ed.prompt("ctrl+e", "view.bmp")
    report.check("Ctrl+E writes the BMP", wait_until(lambda: os.path.exists(bmp)))
    report.check("export shows no message box", not ed.x.windows(MESSAGE_TITLE, ed.process.pid))
    if os.path.exists(bmp):
        head = open(bmp, "rb").read(30)
        width, height = struct.unpack("<ii", head[18:26])
        bits = struct.unpack("<H", head[28:30])[0]
        report.check("it is a 640 x 528, 24-bit BMP", head[:2] == b"BM" and (width, abs(height), bits) ==
                     (CANVAS_W, CANVAS_H, 24), f"{head[:2]} {width}x{height} {bits} bit")
        converted = x.tool("convert", bmp, "-depth", "8", "ppm:-")
        exported = Image.from_ppm(converted.stdout) if converted.returncode == 0 else None
        want = model_canvas(ed)
        if exported and (exported.width, exported.height) == (CANVAS_W, CANVAS_H):
            diff = exported.differing_pixels(want)
            report.check("its pixels are the whole map image, including the area under the scroll bars",
                         not diff, f"{len(diff)} pixels differ, first {diff[:4]}")
            screen = ed.canvas(x.screenshot())
            cx, cy = cursor[0] * TILE, cursor[1] * TILE
            diff = [p for p in exported.crop(0, 0, VIEW_W, VIEW_H).differing_pixels(
                screen.crop(0, 0, VIEW_W, VIEW_H), lambda px, py: cx <= px < cx + TILE and cy <= py < cy + TILE)]
            report.check("its pixels equal the screen where the canvas is visible (cursor square aside)",
                         not diff, f"{len(diff)} pixels differ, first {diff[:4]}")
        else:
            report.check("the BMP can be read", False, converted.stderr.decode()[:200])

    missing = os.path.join(ed.dir, "missing.map")
    ed.prompt("ctrl+l", "missing.map")
    ed.check_message("Load of a missing file", f"{missing} was not found or could not be properly loaded")


def save_and_check_file(ed, report, name, check):
    """Saves under name and checks that the file holds exactly the painted cells."""
    path = os.path.join(ed.dir, name)
    ed.prompt("ctrl+s", name)
    ed.check_message("Save", f"{path} was succesfully saved")
    data = open(path, "rb").read() if os.path.exists(path) else b""
    wrong = map_file_errors(ed, data) if len(data) == MAP_BYTES else ["size"]
    report.check(check, not wrong, f"wrong records: {wrong[:8]}")


def check_undo(ed, report):
    """A middle click picks a tile from the map; Ctrl+Z takes the last stroke
    back and Ctrl+Y puts it back, and saved files follow."""
    x = ed.x
    source, target = (2, 3), (12, 9)
    tile = ed.expected_cell(source[0] + ed.scroll[0], source[1] + ed.scroll[1])
    report.require("view cell (2,3) holds a painted tile", tile and tile != ed.selected)
    x.xdotool("mousemove", *ed.cell_point(*source), "click", 2)
    ed.selected = tile
    report.check(f"a middle click on cell (2,3) shows its tile {tile} in the preview",
                 wait_until(lambda: ed.preview_shows(tile)))
    ed.wait_view("the middle click paints nothing")

    cell = (target[0] + ed.scroll[0], target[1] + ed.scroll[1])
    ed.click_cell(*target)
    ed.wait_view(f"a click paints cell (12,9) with the picked tile {tile}")
    ed.focus_main()
    x.xdotool("key", "ctrl+z")
    del ed.painted[cell]
    ed.wait_view("Ctrl+Z takes the painted cell back")
    ed.wait_minimap("the minimap follows the undo")
    report.check("the preview keeps the selected tile", ed.preview_shows(tile))
    save_and_check_file(ed, report, "undone.map", "after Ctrl+Z the saved file has cell (12,9) empty")

    ed.focus_main()
    x.xdotool("key", "ctrl+y")
    ed.painted[cell] = tile
    ed.wait_view("Ctrl+Y paints the cell again")
    ed.wait_minimap("the minimap follows the redo")
    save_and_check_file(ed, report, "redone.map", f"after Ctrl+Y the saved file has tile {tile} in cell (12,9)")


# ---------------------------------------------------------------- gestures

def line_cells(a, b):
    """The 8-connected straight line of cells from a to b, both included."""
    (x0, y0), (x1, y1) = a, b
    dx, dy = abs(x1 - x0), -abs(y1 - y0)
    sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
    error, cells = dx + dy, []
    while True:
        cells.append((x0, y0))
        if (x0, y0) == (x1, y1):
            return cells
        twice = 2 * error
        if twice >= dy:
            error, x0 = error + dy, x0 + sx
        if twice <= dx:
            error, y0 = error + dx, y0 + sy


def rectangle_cells(a, b):
    return [(c, r) for r in range(min(a[1], b[1]), max(a[1], b[1]) + 1)
            for c in range(min(a[0], b[0]), max(a[0], b[0]) + 1)]


def flood_cells(painted, start):
    """The 4-connected cells around start that hold what start holds."""
    seed, region, pending = painted.get(start), {start}, [start]
    while pending:
        c, r = pending.pop()
        for n in ((c - 1, r), (c + 1, r), (c, r - 1), (c, r + 1)):
            if 0 <= n[0] < MAP_COLS and 0 <= n[1] < MAP_ROWS and n not in region and painted.get(n) == seed:
                region.add(n)
                pending.append(n)
    return region


def gesture(ed, button, keys, cells, wait_each=None):
    """Presses `button` with `keys` held on the first view cell, moves through
    the others and lets go at the last one. wait_each(cell) waits for a
    move's effect: the X client folds motion events that queue up."""
    x = ed.x
    if keys:
        x.xdotool("keydown", keys)
    try:
        x.xdotool("mousemove", *ed.cell_point(*cells[0]), "mousedown", button)
        for cell in cells[1:]:
            x.xdotool("mousemove", *ed.cell_point(*cell))
            if wait_each:
                wait_each(cell)
        x.xdotool("mouseup", button)
    finally:
        if keys:
            x.xdotool("keyup", keys)


def in_map(ed, cells):
    """View cells as map cells."""
    return [(c + ed.scroll[0], r + ed.scroll[1]) for c, r in cells]


def check_gestures(ed, report):
    """A Shift-drag draws a straight line whatever path the pointer takes;
    a Ctrl-click floods the whole region, beyond the view too."""
    x = ed.x
    start, end = (2, 12), (9, 14)
    crooked = [start, (5, 2), (15, 6), (3, 8), (12, 15), end]
    gesture(ed, 1, "shift", crooked, lambda cell: wait_until(lambda: ed.paint_done(*cell)))
    line = in_map(ed, line_cells(start, end))
    for cell in line:
        ed.painted[cell] = ed.selected
    ed.wait_view("a Shift-drag along a crooked path leaves the straight line from its press to its release")
    save_and_check_file(ed, report, "line.map", "the saved file holds the line and no cell of the crooked path")

    empty = next((c, r) for r in range(VIEW_ROWS) for c in range(VIEW_COLS)
                 if (c + ed.scroll[0], r + ed.scroll[1]) not in ed.painted)
    region = flood_cells(ed.painted, in_map(ed, [empty])[0])
    outside = [c for c in region if not (0 <= c[0] - ed.scroll[0] < VIEW_COLS and 0 <= c[1] - ed.scroll[1] < VIEW_ROWS)]
    report.require("the empty region around the clicked cell reaches beyond the view", outside)
    gesture(ed, 1, "ctrl", [empty])
    for cell in region:
        ed.painted[cell] = ed.selected
    ed.wait_view("a Ctrl-click floods the empty region in view")
    ed.wait_minimap("the minimap shows the flood over the whole map")
    save_and_check_file(ed, report, "flood.map", f"the saved file holds the flood's {len(region)} cells, "
                        f"{len(outside)} of them outside the view")


def model_canvas(ed):
    """The canvas image the map should give at the current scroll position."""
    image = blank(CANVAS_W, CANVAS_H, ed.background)
    rows = (CANVAS_H + TILE - 1) // TILE
    for sr in range(rows):
        for sc in range(CANVAS_W // TILE):
            tile = ed.expected_cell(sc + ed.scroll[0], sr + ed.scroll[1])
            if not tile:
                continue
            for r in range(min(TILE, CANVAS_H - sr * TILE)):
                start = ((sr * TILE + r) * CANVAS_W + sc * TILE) * 3
                image[start:start + TILE * 3] = ed.tiles.row(tile[0], tile[1] + r, TILE)
    return Image(CANVAS_W, CANVAS_H, image)


def paint_scene(ed, report, path):
    """A small landscape for the README screenshot, built with the area
    gestures: rectangles, lines, a flood and a stamp."""
    x = ed.x

    def scroll_palette_to(first):
        while ed.palette_first < first:
            x.xdotool("mousemove", *ed.tool_point(*PALETTE_RIGHT_ARROW), "click", 1)
            ed.palette_first += 1
            report.require(f"the palette's scroll bar shows tileset columns {ed.palette_first}.."
                           f"{ed.palette_first + 3}", wait_until(lambda: ed.palette_shows(ed.palette_first)))

    def use(tile_column, tile_row):
        ed.pick(tile_column - ed.palette_first, tile_row)
        report.require(f"tile ({tile_column},{tile_row}) picked", wait_until(lambda: ed.preview_shows(ed.selected)))

    def clicks(cells):
        for cell in cells:
            ed.click_cell(*cell)

    def line(a, b):  # Shift + left drag
        gesture(ed, 1, "shift", [a, b])
        for cell in in_map(ed, line_cells(a, b)):
            ed.painted[cell] = ed.selected

    def rectangle(a, b):  # Ctrl+Shift + left drag
        gesture(ed, 1, "ctrl+shift", [a, b])
        for cell in in_map(ed, rectangle_cells(a, b)):
            ed.painted[cell] = ed.selected

    def flood(cell):  # Ctrl + left click
        region = flood_cells(ed.painted, in_map(ed, [cell])[0])
        gesture(ed, 1, "ctrl", [cell])
        for c in region:
            ed.painted[c] = ed.selected

    stamp = {}

    def capture(a, b):  # middle drag; its press picks the tile under it
        stamp.clear()
        for c, r in rectangle_cells(a, b):
            stamp[(c - min(a[0], b[0]), r - min(a[1], b[1]))] = ed.expected_cell(*in_map(ed, [(c, r)])[0])
        ed.selected = ed.expected_cell(*in_map(ed, [a])[0])
        gesture(ed, 2, None, [a, b])

    def stamp_at(cells):  # left clicks with a stamp held
        for cell in cells:
            ed.x.xdotool("mousemove", *ed.cell_point(*cell), "click", 1)
            for (dc, dr), tile in stamp.items():
                target = in_map(ed, [(cell[0] + dc, cell[1] + dr)])[0]
                if tile and target[0] < MAP_COLS and target[1] < MAP_ROWS:
                    ed.painted[target] = tile

    use(0, 0)
    ed.focus_main()
    x.xdotool("key", "ctrl+f")
    ed.painted = {(c, r): (0, 0) for c in range(MAP_COLS) for r in range(MAP_ROWS)}
    ed.wait_view("Ctrl+F fills the map with grass")

    use(0, 1)  # a cobbled road in three straight lines
    line((0, 10), (8, 10))
    line((8, 10), (8, 8))
    line((8, 8), (19, 8))
    use(0, 2)  # the house's brick walls
    rectangle((12, 11), (16, 14))
    scroll_palette_to(1)
    use(4, 0)  # a pond: deep water in shallow water on a sandy shore
    rectangle((11, 1), (18, 7))
    use(2, 0)
    rectangle((12, 2), (17, 6))
    use(3, 0)
    rectangle((16, 5), (13, 3))
    use(1, 0)  # flowers
    clicks([(2, 2), (3, 2), (2, 3), (4, 8), (5, 9), (18, 12), (8, 4), (10, 14), (19, 10)])
    use(1, 1)  # a walled garden of berry bushes: four walls, then a flood inside
    line((1, 11), (7, 11))
    line((1, 14), (7, 14))
    line((1, 12), (1, 13))
    line((7, 12), (7, 13))
    use(3, 1)
    flood((4, 12))
    use(4, 2)  # the roof
    line((12, 11), (16, 11))
    use(4, 1)  # a bush beside a pine, captured as a stamp and planted about
    clicks([(1, 1)])
    scroll_palette_to(2)
    use(5, 1)
    clicks([(2, 1)])
    capture((1, 1), (2, 1))
    stamp_at([(5, 1), (9, 2), (3, 5), (5, 6), (9, 5), (17, 14)])
    use(5, 0)  # a palette pick ends the stamp: a dirt path to the door
    line((14, 9), (14, 10))
    use(5, 2)
    clicks([(14, 14)])
    scroll_palette_to(3)
    use(6, 2)  # windows
    clicks([(13, 13), (15, 13)])
    x.xdotool("mousemove", *ed.cell_point(10, 11))
    shot = ed.wait_view("the scene is painted")

    # Both outer frames; what lies outside them is transparent.
    frames = [x.geometry(ed.main).outer, x.geometry(ed.tool).outer]
    left, top = min(f[0] for f in frames), min(f[1] for f in frames)
    right, bottom = max(f[0] + f[2] for f in frames), max(f[1] + f[3] for f in frames)
    width, height = right - left, bottom - top
    rgba = bytearray(width * height * 4)
    for fx, fy, fw, fh in frames:
        for y in range(fy, fy + fh):
            row = shot.row(fx, y, fw)
            start = ((y - top) * width + fx - left) * 4
            out = bytearray(fw * 4)
            out[0::4], out[1::4], out[2::4] = row[0::3], row[1::3], row[2::3]
            out[3::4] = b"\xff" * fw
            rgba[start:start + fw * 4] = out
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    write_png(path, width, height, rgba)
    report.check(f"screenshot of both windows ({width} x {height}) saved to {path}", os.path.getsize(path) > 0)


def reduced_tile_pixel(tiles, tile, x, y, factor):
    """Pixel (x, y) of a tile drawn at 32 / factor px: the average of the
    factor x factor tile pixels it covers, rounded to nearest."""
    count = factor * factor
    sums = [0, 0, 0]
    for dy in range(factor):
        for dx in range(factor):
            pixel = tiles.pixel(tile[0] + x * factor + dx, tile[1] + y * factor + dy)
            for i in range(3):
                sums[i] += pixel[i]
    return tuple((total + count // 2) // count for total in sums)


def check_zoom(ed, report):
    """Ctrl + wheel zooms out to 8 px cells, where the wheel brings the map's
    last cell (92, 64) into sight and a click paints it; Ctrl+0 goes back to
    32 px, and the saved file holds exactly the cells painted."""
    x = ed.x
    ed.focus_main()
    x.xdotool("key", "ctrl+r")
    ed.painted = {}
    ed.wait_view("Ctrl+R clears the map before the zoom")
    ed.pick(1, 0)
    tile = ed.selected
    # Two notches toward the user with Ctrl held: 32 -> 16 -> 8 px.
    x.xdotool("mousemove", *ed.cell_point(5, 5))
    x.xdotool("keydown", "ctrl")
    try:
        x.xdotool("click", "5", "click", "5")
    finally:
        x.xdotool("keyup", "ctrl")
    # The plain wheel toward the user shows rows further down, Shift + wheel
    # columns further right; both stop at the ranges of 8 px cells (15, 1).
    x.xdotool("click", "--repeat", "2", "5")
    x.xdotool("keydown", "shift")
    try:
        x.xdotool("click", "--repeat", "6", "5")
    finally:
        x.xdotool("keyup", "shift")
    # View cell (77, 63) at 8 px is map cell (92, 64), wholly in sight.
    ox, oy = ed.canvas_origin()
    cx, cy = 77 * 8, 63 * 8
    x.xdotool("mousemove", ox + cx + 4, oy + cy + 4, "click", 1)
    ed.painted[(92, 64)] = tile

    def shows_tile():
        canvas = ed.canvas(x.screenshot())
        # The inner 4 x 4 pixels, clear of the cursor square's 2-px border.
        return all(canvas.pixel(cx + i, cy + j) == reduced_tile_pixel(ed.tiles, tile, i, j, 4)
                   for i in range(2, 6) for j in range(2, 6))

    report.check("at 8 px a click paints the map's last cell (92, 64), its tile reduced",
                 wait_until(shows_tile))
    # Ctrl+0: back to 32 px, keeping the cell under the view's centre,
    # (15 + 39, 1 + 32), under canvas point (312, 256).
    ed.focus_main()
    x.xdotool("key", "ctrl+0")
    ed.scroll = (54 - 9, 33 - 8)
    ed.wait_view("Ctrl+0 shows the map at 32 px again")
    ed.wait_minimap("the minimap's rectangle is 22 x 17 again")
    save_and_check_file(ed, report, "zoomed.map", "the file saved after the zoom holds exactly cell (92, 64)")
    # The wheel away from the user, plain and with Shift, back to (0, 0).
    x.xdotool("mousemove", *ed.cell_point(5, 5), "click", "--repeat", "20", "4")
    x.xdotool("keydown", "shift")
    try:
        x.xdotool("click", "--repeat", "25", "4")
    finally:
        x.xdotool("keyup", "shift")
    ed.scroll = (0, 0)
    ed.wait_view("the wheel scrolls back to the map's top-left corner")


def check_exit(ed, report):
    ed.focus_main()
    ed.x.xdotool("key", "ctrl+x")
    try:
        status = ed.process.wait(WAIT)
    except subprocess.TimeoutExpired:
        status = None
    report.check("Ctrl+X ends the program at once with status 0", status == 0, f"status {status}")


def check_missing_tileset(display, a11y, report, program_dir, log):
    ed = Editor(display, a11y, report, program_dir, None, log)
    try:
        tileset = os.path.join(program_dir, "Tiles.bmp")
        box, texts = ed.message(MAIN_TITLE, WINDOW_WAIT)
        report.require("without Tiles.bmp a message box appears", box)
        report.check("it names the full path of Tiles.bmp", any(tileset in t for t in texts),
                     f"labels read: {texts}" if a11y else "no accessibility bus (at-spi2-core, dbus)")
        report.check("the tool window does not show", not display.windows(TOOL_TITLE, ed.process.pid))
        ed.dismiss(box, MAIN_TITLE)
        try:
            status = ed.process.wait(WAIT)
        except subprocess.TimeoutExpired:
            status = None
        report.check("after the box is dismissed the program ends with a non-zero status",
                     status not in (None, 0), f"status {status}")
    finally:
        stop(ed.process)


def check_tall_tileset(display, a11y, report, program_dir, log):
    """A tileset of 8 x 40 tiles: the wheel over the palette moves it by rows,
    Shift+wheel and the sideways wheel by columns, never past the last row
    or column, and a pick takes the tile shown."""
    columns, rows = 8, 40
    width, height = columns * TILE, rows * TILE
    # Every pixel tells its tile and its place in it.
    pixels = bytearray()
    for y in range(height):
        for x in range(width):
            pixels += bytes(((x // TILE) * 31 + x % TILE, (y // TILE) * 6 + y % TILE // 8, 64 + y % TILE * 4 + x % 4))
    ppm = os.path.join(program_dir, "tall.ppm")
    with open(ppm, "wb") as f:
        f.write(b"P6 %d %d 255\n" % (width, height) + bytes(pixels))
    report.require("a tall Tiles.bmp is written",
                   display.tool("convert", ppm, "BMP3:" + os.path.join(program_dir, "Tiles.bmp")).returncode == 0)
    tiles = Image(width, height, pixels)
    ed = Editor(display, a11y, report, program_dir, tiles, log)
    try:
        ed.main = display.wait_window(MAIN_TITLE, ed.process.pid)
        ed.tool = display.wait_window(TOOL_TITLE, ed.process.pid)
        report.require("the editor starts with an 8 x 40 tileset", ed.main and ed.tool)

        def shows(column, row):
            area = ed.tool_area(display.screenshot(), PALETTE_X, PALETTE_Y, PALETTE_W, PALETTE_H)
            return area.data == tiles.crop(column * TILE, row * TILE, PALETTE_W, PALETTE_H).data

        report.check("the palette starts at column 0, row 0", wait_until(lambda: shows(0, 0)))
        centre = ed.tool_point(PALETTE_X + 64, PALETTE_Y + 48)
        steps = [
            ("one notch down moves one row", [5], None, (0, 1)),
            ("three notches down move three rows", [5, 5, 5], None, (0, 4)),
            ("one notch up moves one row back", [4], None, (0, 3)),
            ("Shift+wheel down moves one column right", [5], "shift", (1, 3)),
            ("the sideways wheel moves one column right", [7], None, (2, 3)),
            ("and back left", [6], None, (1, 3)),
            ("fifty notches down stop at the last row", [5] * 50, None, (1, 37)),
            ("ten Shift+notches stop at the last column", [5] * 10, "shift", (4, 37)),
        ]
        for name, buttons, modifier, (column, row) in steps:
            display.xdotool("mousemove", *centre)
            if modifier:
                display.xdotool("keydown", modifier)
            for button in buttons:
                display.xdotool("click", button)
            if modifier:
                display.xdotool("keyup", modifier)
            report.check(f"tall tileset: {name} (column {column}, row {row})",
                         wait_until(lambda: shows(column, row)))
        display.xdotool("mousemove", *ed.tool_point(PALETTE_X + TILE + 16, PALETTE_Y + 2 * TILE + 16), "click", 1)
        report.check("a pick there shows tile (5, 39) in the preview", wait_until(lambda: ed.preview_shows((160, 1248))))
        ed.focus_main()
        display.xdotool("key", "ctrl+x")
        ed.process.wait(WAIT)
    finally:
        stop(ed.process)


def shore_tsx():
    """Tiles.tsx for the built 10 x 3 tileset: tiles 0 to 15 as a complete
    corner set of Grass (1) and Water (2), tile n having Water at the corners
    whose bits are set in n (1 top-left, 2 top-right, 4 bottom-right, 8
    bottom-left)."""
    tiles = []
    for n in range(16):
        at = [2 if n >> bit & 1 else 1 for bit in range(4)]
        # Tiled's wangid: top, top-right, right, bottom-right, bottom, bottom-left, left, top-left
        tiles.append(f'   <wangtile tileid="{n}" wangid="0,{at[1]},0,{at[2]},0,{at[3]},0,{at[0]}"/>')
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<tileset version="1.8" name="Tiles" tilewidth="32" tileheight="32" tilecount="30" columns="10">\n'
            ' <image source="Tiles.bmp" width="320" height="96"/>\n'
            ' <wangsets>\n  <wangset name="Shore" type="corner" tile="-1">\n'
            '   <wangcolor name="Grass" color="#00ff00" tile="0"/>\n'
            '   <wangcolor name="Water" color="#0000ff" tile="15"/>\n' + "\n".join(tiles) +
            '\n  </wangset>\n </wangsets>\n</tileset>\n')


def fill_with_first_tile(ed, display, report, started):
    """Waits for both windows, then fills the map with the tileset's first
    tile (grass) through Ctrl+F."""
    ed.main = display.wait_window(MAIN_TITLE, ed.process.pid)
    ed.tool = display.wait_window(TOOL_TITLE, ed.process.pid)
    report.require(started, ed.main and ed.tool)
    ed.background = (0, 0, 0)  # never compared: every cell holds a tile once the map is filled
    ed.pick(0, 0)
    ed.focus_main()
    # The cursor square onto a cell of its own, off the start position that
    # straddles four cells.
    display.xdotool("mousemove", *ed.cell_point(0, 15))
    display.xdotool("key", "ctrl+f")


def check_terrain(display, a11y, report, program_dir, bin_dir, tiles, log):
    """Terrain painting with real keys and mouse on a real X server: T turns
    it on, a palette pick chooses Water, and a click, a drag and a rectangle
    give every cell around them the shore tile that its four corners need."""
    copy_built("Tiles.bmp", bin_dir, program_dir)
    with open(os.path.join(program_dir, "Tiles.tsx"), "w") as f:
        f.write(shore_tsx())
    ed = Editor(display, a11y, report, program_dir, tiles, log)
    water = set()  # corners (x, y) of the map's corner grid that are Water

    def model():
        ed.painted = {}
        for r in range(MAP_ROWS):
            for c in range(MAP_COLS):
                n = sum(bit for bit, corner in ((1, (c, r)), (2, (c + 1, r)), (4, (c + 1, r + 1)), (8, (c, r + 1)))
                        if corner in water)
                ed.painted[(c, r)] = (n % 10 * TILE, n // 10 * TILE)

    def paint(cells):
        for c, r in cells:
            water.update({(c, r), (c + 1, r), (c, r + 1), (c + 1, r + 1)})
        model()

    try:
        fill_with_first_tile(ed, display, report, "terrain: the editor starts with a Tiles.tsx beside Tiles.bmp")
        model()
        ed.wait_view("terrain: Ctrl+F fills the map with Grass")
        display.xdotool("key", "t")
        report.check("terrain: T turns terrain painting on and the tool label says \"Terrain Paint: Grass\"",
                     ed.tool_label("Terrain Paint: Grass"))
        # Tile 11 (palette cell 1, 1) has Water at its top-left corner: a pick
        # there chooses Water, and the Selected Tile box shows Water's own
        # tile, 15 (Water at all four corners).
        display.xdotool("mousemove", *ed.tool_point(PALETTE_X + TILE + 6, PALETTE_Y + TILE + 6), "click", 1)
        ed.selected = (TILE, TILE)
        report.check("terrain: the palette pick chooses Water: the tool label says so",
                     ed.tool_label("Terrain Paint: Water"))
        report.check("terrain: ... and the Selected Tile box shows Water's own tile",
                     wait_until(lambda: ed.preview_shows((5 * TILE, TILE))))
        ed.x.xdotool("mousemove", *ed.cell_point(5, 5), "click", 1)
        paint([(5, 5)])
        ed.wait_view("terrain: a click paints Water into the cell and the shore around it")
        path = [(8, 3), (9, 4), (10, 5), (11, 6), (13, 6)]
        gesture(ed, 1, None, path)
        paint([(8, 3), (9, 4), (10, 5), (11, 6), (12, 6), (13, 6)])
        ed.wait_view("terrain: a drag paints every cell along the pointer's path, with its shore")
        before = dict(ed.painted)
        gesture(ed, 1, "ctrl+shift", [(2, 9), (4, 11), (6, 12)])
        paint(rectangle_cells((2, 9), (6, 12)))
        ed.wait_view("terrain: Ctrl+Shift+drag paints a pond with its shore")
        ed.focus_main()
        display.xdotool("key", "ctrl+z")
        ed.painted = before
        ed.wait_view("terrain: Ctrl+Z takes the pond back in one step")
        display.xdotool("key", "t")
        report.check("terrain: T again turns it off", ed.tool_label("Normal Paint"))
        report.check("terrain: ... and the Selected Tile box shows the picked tile again",
                     wait_until(lambda: ed.preview_shows((TILE, TILE))))
        # A t typed into the Save prompt is text, not the terrain key.
        ed.prompt("ctrl+s", "tt.map")
        saved = os.path.join(program_dir, "tt.map")
        ed.check_message("terrain: Save with a name of t's", f"{saved} was succesfully saved")
        report.check("terrain: ... and the tool stays Normal Paint", ed.tool_label("Normal Paint"))
        ed.focus_main()
        display.xdotool("key", "ctrl+x")
        ed.process.wait(WAIT)
    finally:
        stop(ed.process)


# ---------------------------------------------------------------- brushes and stamp slots

# A forest as a Tiled map in slot 2, written by hand as Tiled would: three
# kinds of tree (tiles 13, 14 and 15 of the second row) and five empty cells.
FOREST_TREES = [(96, 32), (128, 32), (160, 32)]
FOREST_TMX = """<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" orientation="orthogonal" renderorder="right-down" width="4" height="2" tilewidth="32" tileheight="32" infinite="0" nextlayerid="2" nextobjectid="1">
 <tileset firstgid="1" name="Tiles" tilewidth="32" tileheight="32" tilecount="{count}" columns="{columns}">
  <image source="../Tiles.bmp" width="{width}" height="{height}"/>
 </tileset>
 <layer id="1" name="Forest" width="4" height="2">
  <data encoding="csv">
{a},0,{b},0,
0,0,{c},0
</data>
 </layer>
</map>
"""


def check_brushes(display, a11y, report, program_dir, bin_dir, tiles, log, forest_picture=None):
    """The brushes with real keys and mouse on a real X server: a drag across
    the palette takes a stamp that Ctrl+1 keeps as stamps/1.tmx, which Tiled's
    tmxrasterizer draws as the stamp's tiles; ] widens the brush of a click;
    slot 2, written by hand, is a forest that D scatters over one Ctrl+Shift
    rectangle at 16 px, a quarter and more of its cells, each a tree or the
    grass it had."""
    copy_built("Tiles.bmp", bin_dir, program_dir)
    columns, rows = tiles.width // TILE, tiles.height // TILE
    gid = lambda tile: 1 + tile[1] // TILE * columns + tile[0] // TILE
    os.makedirs(os.path.join(program_dir, "stamps"))
    with open(os.path.join(program_dir, "stamps", "2.tmx"), "w") as f:
        f.write(FOREST_TMX.format(count=columns * rows, columns=columns, width=tiles.width, height=tiles.height,
                                  a=gid(FOREST_TREES[0]), b=gid(FOREST_TREES[1]), c=gid(FOREST_TREES[2])))
    ed = Editor(display, a11y, report, program_dir, tiles, log)

    try:
        ed.main = display.wait_window(MAIN_TITLE, ed.process.pid)
        ed.tool = display.wait_window(TOOL_TITLE, ed.process.pid)
        report.require("brushes: the editor starts", ed.main and ed.tool)
        ed.background = (0, 0, 0)  # never compared: the map is filled first
        ed.pick(0, 0)
        ed.focus_main()
        display.xdotool("mousemove", *ed.cell_point(0, 15))
        display.xdotool("key", "ctrl+f")
        ed.painted = {(c, r): (0, 0) for r in range(MAP_ROWS) for c in range(MAP_COLS)}
        ed.wait_view("brushes: Ctrl+F fills the map with grass")

        # A drag across the palette's second row, tiles 0 to 2: the stamp.
        palette = lambda c, r: ed.tool_point(PALETTE_X + c * TILE + 16, PALETTE_Y + r * TILE + 16)
        display.xdotool("mousemove", *palette(0, 1), "mousedown", 1)
        display.xdotool("mousemove", *palette(1, 1))
        display.xdotool("mousemove", *palette(2, 1), "mouseup", 1)
        ed.focus_main()
        display.xdotool("mousemove", *ed.cell_point(3, 3))
        display.xdotool("key", "ctrl+1")
        slot = os.path.join(program_dir, "stamps", "1.tmx")
        report.require("brushes: a palette drag's stamp kept with Ctrl+1 is stamps/1.tmx",
                       wait_until(lambda: os.path.exists(slot)))
        display.xdotool("click", 1)
        for i in range(3):
            ed.painted[(3 + i, 3)] = (i * TILE, TILE)
        ed.wait_view("brushes: a click paints the palette drag's three tiles")
        png = os.path.join(program_dir, "slot1.png")
        rasterizer = shutil.which("tmxrasterizer")
        report.require("brushes: Tiled's tmxrasterizer is installed", rasterizer)
        home = os.path.join(program_dir, ".tiled-home")
        os.makedirs(home, exist_ok=True)
        drawn = run([rasterizer, "--no-smoothing", slot, png],
                    env=dict(clean_env(), QT_QPA_PLATFORM="offscreen", HOME=home, XDG_RUNTIME_DIR=home), timeout=60)
        ppm = display.tool("convert", png, "-background", "black", "-flatten", "-depth", "8", "ppm:-")
        ok = drawn.returncode == 0 and ppm.returncode == 0
        if ok:
            image = Image.from_ppm(ppm.stdout)
            ok = (image.width, image.height) == (3 * TILE, TILE) and image.same_area(0, 0, tiles, 0, TILE, 3 * TILE,
                                                                                      TILE)
        report.check("brushes: tmxrasterizer draws the slot file as the stamp's tiles", ok,
                     drawn.stdout.decode(errors="replace") if hasattr(drawn.stdout, "decode") else "")

        # Ctrl+Shift+1 adds the held stamp to slot 1 as a second variation.
        ed.focus_main()
        display.xdotool("key", "ctrl+shift+1")
        report.check("brushes: Ctrl+Shift+1 adds the stamp to slot 1 as a second variation (layer)",
                     wait_until(lambda: "Variation 2" in open(slot).read()))

        # ] ] : a brush of three cells; a click paints the square around it.
        display.xdotool("key", "Escape")
        ed.pick(3, 0)
        ed.focus_main()
        display.xdotool("key", "bracketright", "bracketright")
        ed.click_cell(10, 8)
        for r in range(7, 10):
            for c in range(9, 12):
                ed.painted[(c, r)] = ed.selected
        ed.wait_view("brushes: ] twice and a click paint the 3 x 3 square around the cell")
        display.xdotool("key", "bracketleft", "bracketleft")

        # Slot 2 and D: the forest scattered over one rectangle at 16 px.
        display.xdotool("key", "2")
        display.xdotool("key", "d")
        report.check("brushes: D turns Random painting on and the tool label says \"Random Paint\"",
                     ed.tool_label("Random Paint"))
        display.xdotool("key", "ctrl+minus")
        x0, y0 = ed.canvas_origin()
        at16 = lambda c, r: (x0 + c * 16 + 8, y0 + r * 16 + 8)
        first, last = (2, 14), (36, 30)
        display.xdotool("keydown", "ctrl+shift")
        try:
            display.xdotool("mousemove", *at16(*first), "mousedown", 1)
            display.xdotool("mousemove", *at16(20, 20))
            display.xdotool("mousemove", *at16(*last), "mouseup", 1)
        finally:
            display.xdotool("keyup", "ctrl+shift")
        display.xdotool("mousemove", *at16(38, 2))
        name = "forest.map"
        path = os.path.join(program_dir, name)
        ed.prompt("ctrl+s", name)
        ed.check_message("brushes: Save of the forest", f"{path} was succesfully saved")
        data = open(path, "rb").read() if os.path.exists(path) else b""
        trees, wrong, cells = 0, [], 0
        for i in range(MAP_COLS * MAP_ROWS):
            c, r = i % MAP_COLS, i // MAP_COLS
            tile = struct.unpack("<hhh", data[i * 6:i * 6 + 6])[:2] if len(data) == MAP_BYTES else None
            inside = first[0] <= c <= last[0] and first[1] <= r <= last[1]
            cells += inside
            was = ed.painted.get((c, r))
            if inside and tile in FOREST_TREES:
                trees += 1
            elif tile != was:
                wrong.append((c, r))
        report.check(f"brushes: the rectangle holds {trees} trees in {cells} cells, every other cell as it was",
                     not wrong and 0.3 * cells <= trees <= 0.45 * cells, f"cells not as they should be: {wrong[:8]}")
        # The view at 16 px shows what the file holds: one pixel inside each
        # cell of the rectangle and around it, from the tile reduced by two.
        display.xdotool("mousemove", *ed.tool_point(70, TOOL_H - 20))

        def view_mismatches():
            canvas = ed.canvas(display.screenshot())
            bad = []
            for r in range(first[1] - 1, last[1] + 2):
                for c in range(first[0] - 1, last[0] + 2):
                    i = c + r * MAP_COLS
                    tile = struct.unpack("<hh", data[i * 6:i * 6 + 4])
                    if canvas.pixel(c * 16 + 5, r * 16 + 6) != reduced_tile_pixel(tiles, tile, 5, 6, 2):
                        bad.append((c, r))
            return bad

        if len(data) == MAP_BYTES:
            report.check("brushes: the view at 16 px shows the saved forest", wait_until(lambda: not view_mismatches()),
                         f"cells shown otherwise: {view_mismatches()[:8]}")
        if forest_picture:
            # The rectangle with a cell of grass around it.
            left, top = (first[0] - 1) * 16, (first[1] - 1) * 16
            width, height = (last[0] - first[0] + 3) * 16, (last[1] - first[1] + 3) * 16
            canvas = ed.canvas(display.screenshot()).crop(left, top, width, height)
            rgba = bytearray(width * height * 4)
            rgba[0::4], rgba[1::4], rgba[2::4] = canvas.data[0::3], canvas.data[1::3], canvas.data[2::3]
            rgba[3::4] = b"\xff" * (width * height)
            write_png(forest_picture, width, height, rgba)
            report.check(f"brushes: the forest at 16 px saved to {forest_picture}", os.path.getsize(forest_picture) > 0)
        ed.focus_main()
        display.xdotool("key", "ctrl+x")
        ed.process.wait(WAIT)
    finally:
        stop(ed.process)


FENCE_FIRST, WALL_FIRST = 90, 105  # the default tileset's fence and wall tiles: edge masks 1 to 15 in order


def check_fences(display, a11y, report, program_dir, bin_dir, log):
    """The default tileset's fence and wall edge sets with real keys and mouse:
    a palette pick chooses the fence, a Ctrl+Shift rectangle fences its
    border, a Shift line lays ten pieces, a click joins a cell to the
    neighbour whose edge is nearest the pointer, Ctrl+Z takes a gesture back,
    and Ctrl+T mends a piece painted in Normal Paint."""
    for name in ("Tiles.bmp", "Tiles.tsx"):
        copy_built(name, bin_dir, program_dir)
    tiles_ppm = display.tool("convert", os.path.join(program_dir, "Tiles.bmp"), "-depth", "8", "ppm:-")
    tiles = Image.from_ppm(tiles_ppm.stdout)
    ed = Editor(display, a11y, report, program_dir, tiles, log)
    joined = set()  # (first set tile, cell, neighbour), cells in order

    def join(first, a, b):
        joined.add((first, min(a, b), max(a, b)))

    def model(cells):
        """The tiles of `cells` from the edges joined."""
        for (c, r) in cells:
            for first in (FENCE_FIRST, WALL_FIRST):
                mask = sum(bit for bit, other in ((1, (c, r - 1)), (2, (c + 1, r)), (4, (c, r + 1)), (8, (c - 1, r)))
                           if (first, min((c, r), other), max((c, r), other)) in joined)
                if mask:
                    tile = first + mask - 1
                    ed.painted[(c, r)] = (tile % 10 * TILE, tile // 10 * TILE)

    def point_in(column, row, dx, dy):
        x, y = ed.canvas_origin()
        return x + column * TILE + dx, y + row * TILE + dy

    try:
        fill_with_first_tile(ed, display, report, "fences: the editor starts with the default Tiles.tsx")
        ed.painted = {(c, r): (0, 0) for c in range(MAP_COLS) for r in range(MAP_ROWS)}
        ed.wait_view("fences: Ctrl+F fills the map with grass")
        display.xdotool("key", "t")
        # Nine notches over the palette show its last three rows, the fence's
        # and the wall's; the top quarter of tile 90 (fenced at its top edge)
        # chooses the fence.
        display.xdotool("mousemove", *ed.tool_point(PALETTE_X + 64, PALETTE_Y + 48))
        display.xdotool("click", "--repeat", "9", "5")
        display.xdotool("mousemove", *ed.tool_point(PALETTE_X + 16, PALETTE_Y + 3), "click", 1)
        if a11y:
            report.check("fences: the pick chooses the fence: the tool label says \"Terrain Paint: Fence\"",
                         wait_until(lambda: "Terrain Paint: Fence" in a11y.labels(ed.process.pid, TOOL_TITLE), 3))

        # A 10 x 8 rectangle: its 32 border cells, corners turned.
        gesture(ed, 1, "ctrl+shift", [(2, 2), (6, 5), (11, 9)])
        border = [(c, r) for r in range(2, 10) for c in range(2, 12) if c in (2, 11) or r in (2, 9)]
        for c in range(2, 11):
            join(FENCE_FIRST, (c, 2), (c + 1, 2))
            join(FENCE_FIRST, (c, 9), (c + 1, 9))
        for r in range(2, 9):
            join(FENCE_FIRST, (2, r), (2, r + 1))
            join(FENCE_FIRST, (11, r), (11, r + 1))
        model(border)
        ed.wait_view("fences: Ctrl+Shift+drag fences the rectangle's 32 border cells")

        # A Shift line over ten cells: two end pieces and eight straight ones.
        before = dict(ed.painted)
        gesture(ed, 1, "shift", [(2, 12), (7, 13), (11, 12)])
        for c in range(2, 11):
            join(FENCE_FIRST, (c, 12), (c + 1, 12))
        model([(c, 12) for c in range(2, 12)])
        ed.wait_view("fences: a Shift line lays ten pieces")
        ed.focus_main()
        display.xdotool("key", "ctrl+z")
        joined -= {(FENCE_FIRST, (c, 12), (c + 1, 12)) for c in range(2, 11)}
        ed.painted = before
        ed.wait_view("fences: Ctrl+Z takes the line back in one step")

        # A click near a cell's right edge joins it to its right-hand neighbour.
        display.xdotool("mousemove", *point_in(14, 4, TILE - 4, TILE // 2), "click", 1)
        join(FENCE_FIRST, (14, 4), (15, 4))
        model([(14, 4), (15, 4)])
        ed.wait_view("fences: a click joins the cell to the neighbour whose edge is nearest")

        # In Normal Paint, a corner piece (tile 92: fenced at its top and right
        # edges) put down alone leaves two seams; Ctrl+T mends them by
        # fencing the two neighbours' shared edges.
        ed.focus_main()
        display.xdotool("key", "t")
        display.xdotool("mousemove", *ed.tool_point(PALETTE_X + 2 * TILE + 16, PALETTE_Y + 16), "click", 1)
        ed.focus_main()
        display.xdotool("mousemove", *ed.cell_point(16, 13), "click", 1)
        ed.painted[(16, 13)] = (2 * TILE, 9 * TILE)
        ed.wait_view("fences: a lone corner piece painted as a tile")
        ed.focus_main()
        display.xdotool("key", "ctrl+t")
        join(FENCE_FIRST, (16, 12), (16, 13))
        join(FENCE_FIRST, (16, 13), (17, 13))
        model([(16, 12), (17, 13)])
        ed.wait_view("fences: Ctrl+T mends the seams around it")
        display.xdotool("key", "ctrl+x")
        ed.process.wait(WAIT)
    finally:
        stop(ed.process)


# ---------------------------------------------------------------- recovery snapshots

SNAPSHOT_NAME = re.compile(r"^\d{8}T\d{6}Z-\d{3}-[0-9a-f]{8}\.map$")
SNAPSHOT_WAIT = 30.0  # longest wait for the debounced snapshot (about 2 s after the last change)


def snapshots(ed):
    """The snapshot files in the editor's recovery folder, oldest first."""
    folder = os.path.join(ed.dir, "recovery")
    if not os.path.isdir(folder):
        return []
    return [os.path.join(folder, n) for n in sorted(os.listdir(folder)) if SNAPSHOT_NAME.match(n)]


def newest_holds_map(ed):
    found = snapshots(ed)
    if not found:
        return False
    data = open(found[-1], "rb").read()
    return len(data) == MAP_BYTES and not map_file_errors(ed, data)


def start_fresh_editor(display, a11y, report, work, name, bin_dir, tiles, log):
    program_dir = os.path.join(work, name)
    os.mkdir(program_dir)
    for f in ("quelt-editor", "Tiles.bmp"):
        copy_built(f, bin_dir, program_dir)
    ed = Editor(display, a11y, report, program_dir, tiles, log)
    ed.main = display.wait_window(MAIN_TITLE, ed.process.pid)
    ed.tool = display.wait_window(TOOL_TITLE, ed.process.pid)
    report.require(f"{name}: the editor starts", ed.main and ed.tool)

    def placed():
        m, t = display.geometry(ed.main), display.geometry(ed.tool)
        return m.outer[:2] == (0, 0) and t.outer[0] == m.outer_right

    wait_until(placed)
    return ed


def paint(ed, report, cells, what):
    for cell in cells:
        ed.click_cell(*cell)
        report.require(f"{what}: cell {cell} is painted", wait_until(lambda: ed.paint_done(*cell)))


def ended(ed):
    try:
        return ed.process.wait(WAIT)
    except subprocess.TimeoutExpired:
        return None


def check_recovery(display, a11y, report, work, bin_dir, tiles, log, editors):
    def fresh(name):
        ed = start_fresh_editor(display, a11y, report, work, name, bin_dir, tiles, log)
        editors.append(ed)
        return ed

    ed = fresh("recovery-exit")
    paint(ed, report, [(2, 3), (5, 6)], "recovery, Ctrl+X")
    ed.focus_main()
    ed.x.xdotool("key", "ctrl+x")
    status = ended(ed)
    report.check("paint, then Ctrl+X at once: the program ends with status 0", status == 0, f"status {status}")
    report.check("... and the newest recovery snapshot holds the painted map", newest_holds_map(ed),
                 f"snapshots {snapshots(ed)}")

    ed = fresh("recovery-close")
    paint(ed, report, [(4, 4)], "recovery, closing the window")
    ed.focus_main()
    ed.x.xdotool("key", "alt+F4")  # openbox's Close: the window manager asks the window to close
    status = ended(ed)
    report.check("paint, then close the main window: the program ends with status 0", status == 0, f"status {status}")
    report.check("... and the newest recovery snapshot holds the painted map", newest_holds_map(ed),
                 f"snapshots {snapshots(ed)}")

    ed = fresh("recovery-kill")
    paint(ed, report, [(1, 1), (3, 1), (7, 4)], "recovery, kill -9")
    report.check("paint: a snapshot holding the map appears after the last change",
                 wait_until(lambda: newest_holds_map(ed), SNAPSHOT_WAIT))
    ed.process.kill()
    ed.process.wait(WAIT)
    report.check("... and after kill -9 the newest snapshot still holds the map", newest_holds_map(ed))
    leftovers = [n for n in os.listdir(os.path.join(ed.dir, "recovery")) if not SNAPSHOT_NAME.match(n)] \
        if os.path.isdir(os.path.join(ed.dir, "recovery")) else []
    report.check("... next to no other file", not leftovers, f"{leftovers}")

    ed = fresh("recovery-unchanged")
    ed.x.xdotool("mousemove", *ed.cell_point(4, 4))
    ed.pick(1, 1)
    report.check("unchanged run: a palette pick shows in the preview", wait_until(lambda: ed.preview_shows(ed.selected)))
    ed.minimap_press(40, 30, (0, 0))
    ed.focus_main()
    ed.x.xdotool("key", "ctrl+x")
    status = ended(ed)
    report.check("a run that changed nothing ends with status 0 and writes no snapshot",
                 status == 0 and not os.path.exists(os.path.join(ed.dir, "recovery")),
                 f"status {status}, {os.listdir(ed.dir)}")

    for sig in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
        ed = fresh(f"recovery-{sig.name}")
        paint(ed, report, [(6, 2)], f"recovery, {sig.name}")
        ed.process.send_signal(sig)
        status = ended(ed)
        report.check(f"{sig.name} right after a change ends the program by that signal", status == -sig,
                     f"status {status}")
        report.check(f"... and the newest snapshot holds the last change", newest_holds_map(ed),
                     f"snapshots {snapshots(ed)}")

    ed = fresh("recovery-prompt")
    paint(ed, report, [(7, 7)], "recovery, SIGTERM at a prompt")
    ed.focus_main()
    ed.x.xdotool("key", "ctrl+s")
    report.require("recovery: Ctrl+S opens the prompt", ed.x.wait_window(PROMPT_TITLE, ed.process.pid, WAIT))
    ed.process.send_signal(signal.SIGTERM)
    status = ended(ed)
    report.check("SIGTERM while the Save prompt is open ends the program by that signal", status == -signal.SIGTERM,
                 f"status {status}")
    report.check("... and the newest snapshot holds the map", newest_holds_map(ed), f"snapshots {snapshots(ed)}")
    others = [n for n in os.listdir(ed.dir) if n not in (".config", ".run", ".state", "Tiles.bmp", "quelt-editor",
                                                         "recovery")]
    report.check("... and nothing else was saved", not others, f"{others}")

    # A logout ends the X server under the editor; Qt then ends the program
    # with exit() from inside its event loop. A desktop of its own, so that
    # the rest of the suite keeps its X server.
    own = XDesktop(dict(display.env), window_manager=True, log=log)
    try:
        own.start()
        ed = start_fresh_editor(Display(own.env), None, report, work, "recovery-x-gone", bin_dir, tiles, log)
        editors.append(ed)
        paint(ed, report, [(3, 5)], "recovery, the X server goes")
        own.stop()
        status = ended(ed)
        report.check("when the X server goes away the program ends", status is not None, f"status {status}")
        report.check("... and the newest snapshot holds the map", newest_holds_map(ed), f"snapshots {snapshots(ed)}")
    except DesktopError as error:
        report.check("a second X desktop starts", False, str(error))
    finally:
        own.stop()

    ed = fresh("recovery-saved")
    paint(ed, report, [(2, 2)], "recovery, saved map")
    saved = os.path.join(ed.dir, "mine.map")
    ed.prompt("ctrl+s", "mine.map")
    ed.check_message("Save of the user's map", f"{saved} was succesfully saved")
    before = open(saved, "rb").read() if os.path.exists(saved) else b""
    stat = os.stat(saved) if os.path.exists(saved) else None
    paint(ed, report, [(8, 8), (9, 8)], "recovery, saved map")
    report.check("after more painting a snapshot of the new map appears",
                 wait_until(lambda: newest_holds_map(ed), SNAPSHOT_WAIT))
    ed.focus_main()
    ed.x.xdotool("key", "ctrl+x")
    ended(ed)
    after = os.stat(saved) if os.path.exists(saved) else None
    report.check("the map the user saved is left byte-identical, untouched",
                 before and open(saved, "rb").read() == before and stat and after and
                 (stat.st_ino, stat.st_mtime_ns) == (after.st_ino, after.st_mtime_ns))
    report.check("no snapshot went to the fallback folder", not os.path.exists(os.path.join(ed.dir, ".state")))


# ---------------------------------------------------------------- main

def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("bin_dir", help="the build's bin folder with quelt-editor and Tiles.bmp")
    parser.add_argument("--screenshot", metavar="PATH", help="also save a PNG of both windows with a painted map")
    parser.add_argument("--forest", metavar="PATH", help="also save a PNG of the view with a forest scattered at 16 px")
    args = parser.parse_args()

    report = Report()
    needed = ["Xvfb", "openbox", "xdotool", "wmctrl", "xwininfo", "xprop", "xdpyinfo", "import", "convert"]
    missing = [t for t in needed if not shutil.which(t)]
    bin_dir = os.path.abspath(args.bin_dir)
    for f in ("quelt-editor", "Tiles.bmp"):
        if not os.path.exists(os.path.join(bin_dir, f)):
            missing.append(os.path.join(bin_dir, f))
    if missing:
        report.check("test tools and the built editor are present", False, f"missing: {missing}")
        print(f"{report.passed} passed, {report.failed} failed")
        return 1

    work = os.path.realpath(tempfile.mkdtemp(prefix="quelt-e2e-"))
    log = open(os.path.join(work, "processes.log"), "wb")
    processes = []
    editors = []
    desktop = None
    started = time.monotonic()
    try:
        desktop = XDesktop(dict(clean_env(), XDG_CONFIG_HOME=os.path.join(work, "config"),
                                XDG_RUNTIME_DIR=os.path.join(work, "run")), window_manager=True, log=log)
        os.makedirs(desktop.env["XDG_RUNTIME_DIR"], mode=0o700)
        try:
            desktop.start()
        except DesktopError as error:
            report.require("X server and openbox are up", False, str(error))
        report.require(f"X server {desktop.display} and openbox are up", True)
        env = desktop.env
        display = Display(env)
        a11y, helpers = start_accessibility(env, env["XDG_RUNTIME_DIR"], log)
        processes += helpers
        if not a11y:
            print("note: no accessibility bus; message texts cannot be read", flush=True)

        tiles_ppm = display.tool("convert", os.path.join(bin_dir, "Tiles.bmp"), "-depth", "8", "ppm:-")
        report.require("Tiles.bmp converts to PPM", tiles_ppm.returncode == 0)
        tiles = Image.from_ppm(tiles_ppm.stdout)

        program_dir = os.path.join(work, "editor")
        os.mkdir(program_dir)
        for f in ("quelt-editor", "Tiles.bmp"):
            copy_built(f, bin_dir, program_dir)
        ed = Editor(display, a11y, report, program_dir, tiles, log)
        editors.append(ed)
        try:
            check_start(ed, report)
            check_docking(ed, report)
            check_painting(ed, report)
            check_minimap(ed, report)
            check_corner_and_scroll_keys(ed, report)
            check_files(ed, report)
            check_undo(ed, report)
            check_gestures(ed, report)
            check_zoom(ed, report)
            check_tool_window_on_screen(ed, report)
            check_workspace(ed, report)
            if args.screenshot:
                paint_scene(ed, report, args.screenshot)
            check_exit(ed, report)
        except Abort:
            pass

        try:
            check_recovery(display, a11y, report, work, bin_dir, tiles, log, editors)
        except Abort:
            pass

        # Editors in folders of their own: a tall tileset of their own, or none.
        terrain_dir = os.path.join(work, "terrain")
        os.mkdir(terrain_dir)
        copy_built("quelt-editor", bin_dir, terrain_dir)
        try:
            check_terrain(display, a11y, report, terrain_dir, bin_dir, tiles, log)
        except Abort:
            pass
        fences_dir = os.path.join(work, "fences")
        os.mkdir(fences_dir)
        copy_built("quelt-editor", bin_dir, fences_dir)
        try:
            check_fences(display, a11y, report, fences_dir, bin_dir, log)
        except Abort:
            pass
        brushes_dir = os.path.join(work, "brushes")
        os.mkdir(brushes_dir)
        copy_built("quelt-editor", bin_dir, brushes_dir)
        try:
            check_brushes(display, a11y, report, brushes_dir, bin_dir, tiles, log, args.forest)
        except Abort:
            pass
        for folder, check in (("tall", check_tall_tileset), ("bare", check_missing_tileset)):
            editor_dir = os.path.join(work, folder)
            os.mkdir(editor_dir)
            copy_built("quelt-editor", bin_dir, editor_dir)
            try:
                check(display, a11y, report, editor_dir, log)
            except Abort:
                pass
    except Abort:
        pass
    except Exception as error:  # anything unexpected still ends in the summary
        report.check("the test ran to its end", False, f"{type(error).__name__}: {error}")
    finally:
        for ed in editors:
            stop(ed.process)
        for process in reversed(processes):
            stop_group(process)
        if desktop is not None:
            desktop.stop()
        log.close()
        if report.failed:
            print(f"editor and X logs kept in {work}", flush=True)
        else:
            shutil.rmtree(work, ignore_errors=True)
    print(f"run time {time.monotonic() - started:.1f} s", flush=True)
    print(f"{report.passed} passed, {report.failed} failed", flush=True)
    return 0 if report.failed == 0 and report.passed > 0 else 1


if __name__ == "__main__":
    sys.exit(main())
