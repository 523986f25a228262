#!/usr/bin/env python3
"""The Debian package, built and used as a user uses it.

Builds quelt-editor_<version>_<arch>.deb with `cpack -G DEB` from the build
folder, checks its files, its dependencies and what lintian says, unpacks it
into a temporary root (dpkg-deb -x) and runs the programs from there as an
ordinary user (nobody, through setpriv, when run as root) whose home is a
fresh folder: quelt-map finds the packaged tileset with no --tiles, and the
editor, started as its desktop entry says on a private X desktop, saves a
map into the user's own folder and loads it back from there, while nothing
is written into the installed tree.

usage: package_test.py BUILD_DIR VERSION
"""
import glob
import os
import pwd
import grp
import shutil
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
from outside_checks import Checks, tree  # noqa: E402
import xdesktop  # noqa: E402
from xdesktop import wait_until  # noqa: E402

MAP_BYTES = 36270
WAIT = 120  # for what the program guarantees to happen; only a hung program runs into it

REQUIRED = [
    "usr/bin/quelt-editor", "usr/bin/quelt-map",
    "usr/share/quelt-editor/Tiles.bmp", "usr/share/quelt-editor/Tiles.tsx",
    "usr/share/applications/quelt-editor.desktop",
    "usr/share/icons/hicolor/scalable/apps/quelt-editor.svg",
    "usr/share/metainfo/quelt-editor.metainfo.xml",
    "usr/share/man/man1/quelt-map.1.gz", "usr/share/man/man1/quelt-editor.1.gz",
    "usr/share/doc/quelt-editor/copyright",
]


def used_cells(data):
    return sum(1 for i in range(0, len(data) - 5, 6) if struct.unpack_from("<h", data, i + 4)[0] != 0)


class User:
    """The ordinary user the programs run as, with a fresh home of its own."""

    def __init__(self, work):
        if os.geteuid() == 0:
            account = pwd.getpwnam("nobody")
            names = [g.gr_name for g in grp.getgrall()]
            self.uid = account.pw_uid
            self.gid = grp.getgrnam("nogroup").gr_gid if "nogroup" in names else account.pw_gid
            self.prefix = ["setpriv", f"--reuid={self.uid}", f"--regid={self.gid}", "--clear-groups"]
            self.name = "nobody"
        else:
            self.uid, self.gid, self.prefix, self.name = os.geteuid(), os.getegid(), [], "this user"
        self.home = self.folder(work, "home")
        self.runtime = self.folder(work, "runtime", 0o700)
        self.work = self.folder(work, "maps")
        # Nothing of the caller's Qt, session or XDG folders.
        dropped = ("WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "XDG_SESSION_TYPE",
                   "SESSION_MANAGER", "XAUTHORITY", "DISPLAY")
        self.env = {k: v for k, v in os.environ.items()
                    if not k.startswith(("QT_", "XDG_")) and k not in dropped}
        self.env.update(HOME=self.home, XDG_RUNTIME_DIR=self.runtime)
        # A sanitizer build's leak suppressions, copied where the user can read them.
        options = self.env.get("LSAN_OPTIONS", "").split(":")
        for i, option in enumerate(options):
            if option.startswith("suppressions="):
                copy = os.path.join(work, "leaks.supp")
                shutil.copy(option[len("suppressions="):], copy)
                os.chmod(copy, 0o644)
                options[i] = "suppressions=" + copy
        if "LSAN_OPTIONS" in self.env:
            self.env["LSAN_OPTIONS"] = ":".join(options)

    def folder(self, base, name, mode=0o755):
        path = os.path.join(base, name)
        os.mkdir(path)
        os.chown(path, self.uid, self.gid)
        os.chmod(path, mode)
        return path

    def run(self, args, **extra):
        env = dict(self.env, **extra)
        return subprocess.run(self.prefix + args, env=env, cwd=self.work, capture_output=True, timeout=WAIT)

    def start(self, args, env):
        return subprocess.Popen(self.prefix + args, env=dict(self.env, **env), cwd=self.work,
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def build_package(build, out, checks):
    made = subprocess.run(["cpack", "-G", "DEB", "-B", out], cwd=build, capture_output=True, timeout=600)
    debs = glob.glob(os.path.join(out, "quelt-editor_*.deb"))
    checks.check("cpack -G DEB makes one quelt-editor_<version>_<arch>.deb", made.returncode == 0 and len(debs) == 1,
                 (made.stdout + made.stderr).decode()[-2000:])
    return debs[0] if len(debs) == 1 else None


def check_package(deb, version, checks):
    arch = subprocess.run(["dpkg", "--print-architecture"], capture_output=True).stdout.decode().strip()
    checks.check("the file is named quelt-editor_<version>_<arch>.deb",
                 os.path.basename(deb) == f"quelt-editor_{version}_{arch}.deb", os.path.basename(deb))
    listing = subprocess.run(["dpkg-deb", "-c", deb], capture_output=True).stdout.decode()
    files = {line.split()[-1].lstrip("./") for line in listing.splitlines() if line.split()}
    missing = [f for f in REQUIRED if f not in files]
    checks.check("it holds the programs, the tileset, the desktop entry, icon, metainfo, man pages and copyright",
                 not missing, f"missing: {missing}")
    depends = subprocess.run(["dpkg-deb", "-f", deb, "Depends"], capture_output=True).stdout.decode()
    checks.check("its dependencies come from the binaries (Qt's widgets and gui, the C library)",
                 all(lib in depends for lib in ("libqt6widgets6", "libqt6gui6", "libqt6core6", "libc6")), depends)
    if not shutil.which("lintian"):
        checks.check("lintian is installed (tools/setup.sh installs it)", False)
        return
    lint = subprocess.run(["lintian", deb], capture_output=True, timeout=600)
    errors = [line for line in lint.stdout.decode().splitlines() if line.startswith("E:")]
    checks.check("lintian finds no error", lint.returncode == 0 and not errors,
                 "; ".join(errors) or lint.stderr.decode()[-500:])


def desktop_exec(root):
    with open(os.path.join(root, "usr/share/applications/quelt-editor.desktop")) as entry:
        for line in entry:
            if line.startswith("Exec="):
                return line[len("Exec="):].strip()
    return None


def check_quelt_map(root, user, checks):
    quelt_map = os.path.join(root, "usr/bin/quelt-map")
    path = os.path.join(user.work, "map.map")
    with open(path, "wb") as f:
        f.write(b"\x20\x00\x40\x00\x01\x00" + bytes(MAP_BYTES - 6))
    os.chown(path, user.uid, user.gid)
    done = user.run([quelt_map, "check", "map.map"])
    checks.check(f"as {user.name}: quelt-map check map.map finds the packaged tileset with no --tiles",
                 done.returncode == 0 and b"1 used cell" in done.stderr + done.stdout,
                 (done.stdout + done.stderr).decode())
    # A tile past the default tileset's 10 x 9 tiles is refused by the tileset's own size.
    with open(path, "wb") as f:
        f.write(struct.pack("<hhh", 320, 0, 1) + bytes(MAP_BYTES - 6))
    done = user.run([quelt_map, "check", "map.map"])
    checks.check("and measures the map against that tileset", done.returncode == 1 and b"column 0, row 0" in
                 done.stderr, done.stderr.decode())


class Desktop:
    """The editor's windows on a private X desktop, driven with xdotool."""

    def __init__(self, env):
        self.env = env

    def xdotool(self, *args):
        try:
            return subprocess.run(["xdotool", *map(str, args)], env=self.env, capture_output=True,
                                  timeout=WAIT).stdout.decode()
        except subprocess.TimeoutExpired:
            return ""

    def window(self, title, pid):
        """The visible window of pid named exactly title, once there is one."""
        def found():
            for w in self.xdotool("search", "--onlyvisible", "--name", f"^{title}$").split():
                if self.xdotool("getwindowpid", w).strip() == str(pid):
                    return w
            return None
        return wait_until(found, WAIT)

    def focused(self, window):
        self.xdotool("windowactivate", "--sync", window)
        return wait_until(lambda: self.xdotool("getactivewindow").strip() == window, WAIT)

    def answer(self, pid, title, text):
        """Types text into the window titled title and presses Return; whether it took them."""
        window = self.window(title, pid)
        if not window or not self.focused(window):
            return False
        if text:
            self.xdotool("type", "--delay", "20", text)
        self.xdotool("key", "Return")
        return wait_until(
            lambda: window not in self.xdotool("search", "--onlyvisible", "--name", f"^{title}$"), WAIT)


def check_editor(root, user, checks):
    command = desktop_exec(root)
    checks.check("the desktop entry starts /usr/bin/quelt-editor", command == "/usr/bin/quelt-editor", command)
    editor = os.path.join(root, "usr/bin/quelt-editor")
    folder = os.path.join(user.home, ".local", "share", "quelt-editor")
    saved = os.path.join(folder, "mine.map")
    recovery = os.path.join(folder, "recovery")
    before = tree(os.path.join(root, "usr"))

    def snapshots():
        return sorted(glob.glob(os.path.join(recovery, "*.map")))

    # The desktop's own programs get a home of their own: nothing of theirs
    # may land in the user's.
    desktop_home = os.path.join(os.path.dirname(user.home), "desktop-home")
    os.mkdir(desktop_home)
    with xdesktop.XDesktop(dict(user.env, HOME=desktop_home), window_manager=True) as desktop:
        x = Desktop(desktop.env)

        def run_editor(name, steps):
            process = user.start([editor], {"DISPLAY": desktop.env["DISPLAY"]})
            try:
                main = x.window("Quelt Map Editor 2.0", process.pid)
                if not checks.check(f"as {user.name}: the editor starts from the unpacked package ({name})", main):
                    return False
                ok = steps(process, main)
                x.focused(main)
                x.xdotool("key", "ctrl+x")
                process.wait(WAIT)
                return ok and process.returncode == 0
            finally:
                if process.poll() is None:
                    process.kill()
                    process.wait()
                print(process.stderr.read().decode(), end="", flush=True)

        def paint_and_save(process, main):
            geometry = x.xdotool("getwindowgeometry", "--shell", main)
            values = dict(line.split("=") for line in geometry.split() if "=" in line)
            x.xdotool("mousemove", int(values["X"]) + 100, int(values["Y"]) + 100, "click", 1)
            x.focused(main)
            x.xdotool("key", "ctrl+s")
            if not x.answer(process.pid, "Quelt Editor 2.0", "mine.map"):
                return False
            wait_until(lambda: os.path.exists(saved), WAIT)
            return x.answer(process.pid, "QueltEdit 2.0", "")

        def load(process, main):
            x.focused(main)
            x.xdotool("key", "ctrl+l")
            return x.answer(process.pid, "Quelt Editor 2.0", "mine.map") and x.answer(process.pid, "QueltEdit 2.0", "")

        ran = run_editor("painting and saving", paint_and_save)
        data = open(saved, "rb").read() if os.path.exists(saved) else b""
        st = os.stat(saved) if data else None
        checks.check(f"Save puts mine.map in {user.name}'s ~/.local/share/quelt-editor, made for it",
                     ran and len(data) == MAP_BYTES and used_cells(data) == 1 and (st.st_uid, st.st_gid) ==
                     (user.uid, user.gid) and os.stat(folder).st_uid == user.uid,
                     f"{len(data)} bytes, {used_cells(data)} used" if data else f"no {saved}")
        first = snapshots()
        checks.check("the recovery snapshot of the run is in the user's folder too", len(first) == 1, str(first))

        ran = run_editor("loading", load)
        new = [s for s in snapshots() if s not in first]
        loaded = open(new[0], "rb").read() if len(new) == 1 else b""
        checks.check("Load finds mine.map there: the map it loaded is the one saved",
                     ran and data and loaded == data, str(new))
    checks.check("nothing is written into the installed tree", tree(os.path.join(root, "usr")) == before)


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    build, version = sys.argv[1:]
    checks = Checks()
    old_umask = os.umask(0o022)
    work = os.path.realpath(tempfile.mkdtemp(prefix="quelt-package-"))
    os.chmod(work, 0o755)
    try:
        deb = build_package(build, os.path.join(work, "out"), checks)
        if deb:
            check_package(deb, version, checks)
            root = os.path.join(work, "root")
            os.mkdir(root)
            unpacked = subprocess.run(["dpkg-deb", "-x", deb, root], capture_output=True)
            if checks.check("dpkg-deb -x unpacks it", unpacked.returncode == 0, unpacked.stderr.decode()):
                user = User(work)
                check_quelt_map(root, user, checks)
                check_editor(root, user, checks)
    finally:
        shutil.rmtree(work, ignore_errors=True)
        os.umask(old_umask)
    return checks.exit_status()


if __name__ == "__main__":
    sys.exit(main())
