#!/usr/bin/env python3
"""The safe-save rules of Save and Export, checked from outside the program.

Runs save_probe (one Save or Export, exactly as the editor's commands do it)
against files that differ in owner, mode, links, folder rights, size and free
space, and checks what became of each file: its bytes, inode, owner, mode and
links. A typed name is saved from a build folder and from an installed layout
(bin/ with share/quelt-editor/Tiles.bmp beside it), where it must land in the
user's own folder and nothing may be written into the installed tree. The unprivileged cases run as `nobody` (dropped to with setpriv when
run as root, as CI does); the large-file case runs under a memory limit with a
sparse file. Without root and without being nobody, the cases cannot be set up
and the test is skipped with a message that says so.

usage: save_rules_test.py PATH/TO/save_probe
"""
import grp
import os
import pwd
import re
import shutil
import stat
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from outside_checks import Checks, tree  # noqa: E402

SKIP = 77
MAP_BYTES = 36270
MAP = b"\x20\x00\x40\x00\x01\x00" + bytes(MAP_BYTES - 6)  # what save_probe saves
TAIL = b"bytes after the map that a save must keep"
OLD = b"\x55" * MAP_BYTES + TAIL


class Probe:
    """save_probe, copied where the dropped user can run it, and how to run it as nobody or as ourselves."""

    def __init__(self, built, work):
        self.path = os.path.join(work, "save_probe")
        shutil.copy(built, self.path)
        os.chmod(self.path, 0o755)
        self.nobody = pwd.getpwnam("nobody")
        self.nogroup = grp.getgrnam("nogroup").gr_gid if "nogroup" in [g.gr_name for g in grp.getgrall()] \
            else self.nobody.pw_gid
        if os.geteuid() == 0:
            self.as_nobody = ["setpriv", "--reuid=nobody", f"--regid={self.nogroup}", "--clear-groups"]
        else:
            self.as_nobody = []  # we are nobody already
        # The suppressions file of the sanitizer run may not be readable by nobody; the probe needs none.
        self.env = {k: v for k, v in os.environ.items() if k != "LSAN_OPTIONS"}
        self.sanitized = self.run([], "sanitized")[1] == "yes"

    def run(self, prefix, *args, timeout=60, program=None, env=None):
        try:
            done = subprocess.run(prefix + [program or self.path, *args], capture_output=True, timeout=timeout,
                                  env=env or self.env, cwd="/")
        except subprocess.TimeoutExpired:
            return None, "timed out (the save blocked)"
        return done.returncode, (done.stdout.decode() + done.stderr.decode()).strip().replace("\n", "; ")


def make_file(path, content, mode, uid, gid):
    with open(path, "wb") as f:
        f.write(content)
    os.chown(path, uid, gid)
    os.chmod(path, mode)


def folder(work, name, mode, uid, gid):
    path = os.path.join(work, name)
    os.mkdir(path)
    os.chown(path, uid, gid)
    os.chmod(path, mode)
    return path


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except PermissionError:  # run as nobody: a write-only file of our own is made readable for a moment
        mode = stat.S_IMODE(os.stat(path).st_mode)
        os.chmod(path, mode | stat.S_IRUSR)
        try:
            with open(path, "rb") as f:
                return f.read()
        finally:
            os.chmod(path, mode)


def maxrss(output):
    found = re.search(r"maxrss_kib (\d+)", output)
    return int(found.group(1)) if found else None


def is_bmp_alone(data):
    return data[:2] == b"BM" and len(data) == int.from_bytes(data[2:6], "little")


def unprivileged_cases(probe, work, checks):
    """Each case: its file, the command, and what must hold afterwards, all run as nobody."""
    u, g = probe.nobody.pw_uid, probe.nogroup
    root_folder = os.geteuid() == 0
    rows = []

    def case(name, command, setup, expect_ok, after):
        rows.append((name, command, setup, expect_ok, after))

    def untouched(content, mode, owner):
        def after(path, before):
            st = os.stat(path)
            return read(path) == content and stat.S_IMODE(st.st_mode) == mode and (st.st_uid, st.st_gid) == owner \
                and st.st_ino == before.st_ino
        return after

    def own_folder(name):
        return folder(work, name, 0o755, u, g)

    def file_in(name, mode, uid, gid):
        path = os.path.join(own_folder(name), "m.map")
        make_file(path, OLD, mode, uid, gid)
        return path

    case("a read-only 0444 map is refused and left as it was", "save", lambda: file_in("ro", 0o444, u, g),
         False, untouched(OLD, 0o444, (u, g)))
    if root_folder:
        case("root's 0644 map in nobody's folder is refused, stays root's", "save",
             lambda: file_in("rootmap", 0o644, 0, 0),
             False, untouched(OLD, 0o644, (0, 0)))

        def written_in_place_as_roots(path, before):
            st = os.stat(path)
            return read(path) == MAP + TAIL and (st.st_uid, st.st_gid) == (0, 0) and st.st_ino == before.st_ino
        case("root's 0666 map in nobody's folder is written in place and stays root's", "save",
             lambda: file_in("rootshared", 0o666, 0, 0),
             True, written_in_place_as_roots)

        def in_root_folder():
            path = os.path.join(folder(work, "closed", 0o755, 0, 0), "m.map")
            make_file(path, OLD, 0o644, u, g)
            return path
        case("a writable map in a folder nobody may not write is written in place", "save", in_root_folder,
             True, lambda path, before: read(path) == MAP + TAIL and os.stat(path).st_ino == before.st_ino)

    def write_only(path, before):
        st = os.stat(path)
        return read(path) == MAP + TAIL and stat.S_IMODE(st.st_mode) == 0o200 and st.st_ino == before.st_ino
    case("a write-only 0200 map is written in place, keeping its tail and mode", "save",
         lambda: file_in("wo", 0o200, u, g), True, write_only)

    def hard_link(name):
        base = own_folder(name)
        make_file(os.path.join(base, "m.map"), OLD, 0o644, u, g)
        os.link(os.path.join(base, "m.map"), os.path.join(base, "other.map"))
        return os.path.join(base, "m.map")

    def both_names(content):
        def after(path, before):
            other = os.path.join(os.path.dirname(path), "other.map")
            st = os.stat(path)
            return read(path) == content and read(other) == content and st.st_nlink == 2 \
                and st.st_ino == before.st_ino
        return after
    case("a hard-linked map is written in place: both names see the save", "save", lambda: hard_link("linked"), True,
         both_names(MAP + TAIL))

    def replaced(path, before):
        st = os.stat(path)
        return read(path) == MAP + TAIL and stat.S_IMODE(st.st_mode) == 0o640 and (st.st_uid, st.st_gid) == (u, g) \
            and os.listdir(os.path.dirname(path)) == ["m.map"] and st.st_ino != before.st_ino
    case("nobody's own map is replaced atomically, keeping tail, mode and owner, with no temporary file left", "save",
         lambda: file_in("own", 0o640, u, g), True, replaced)

    def new_file(path, before):
        st = os.stat(path)
        return read(path) == MAP and stat.S_IMODE(st.st_mode) == 0o644 and st.st_uid == u \
            and os.listdir(os.path.dirname(path)) == ["m.map"]
    case("a new map gets the umask's permissions and nobody as owner", "save",
         lambda: os.path.join(own_folder("new"), "m.map"), True, new_file)

    def fifo():
        path = os.path.join(own_folder("fifo"), "m.map")
        os.mkfifo(path, 0o666)
        os.chown(path, u, g)
        return path
    case("a FIFO is refused at once", "save", fifo, False,
         lambda path, before: stat.S_ISFIFO(os.stat(path).st_mode))

    case("Export over a read-only 0444 file is refused", "export",
         lambda: file_in("ero", 0o444, u, g),
         False, untouched(OLD, 0o444, (u, g)))
    case("Export over a longer hard-linked file is written in place and cut to the BMP's length", "export",
         lambda: hard_link("elinked"), True,
         lambda path, before: is_bmp_alone(read(path)) and
         read(os.path.join(os.path.dirname(path), "other.map")) == read(path) and os.stat(path).st_ino == before.st_ino)
    case("Export over nobody's longer file replaces it whole, keeping mode and owner", "export",
         lambda: file_in("eown", 0o640, u, g), True,
         lambda path, before: is_bmp_alone(read(path)) and stat.S_IMODE(os.stat(path).st_mode) == 0o640
         and os.stat(path).st_uid == u)

    for name, command, setup, expect_ok, after in rows:
        path = setup()
        before = os.stat(path) if os.path.lexists(path) else None
        code, output = probe.run(probe.as_nobody, command, path, timeout=20)
        ok = (code == 0) == expect_ok and code is not None
        checks.check(f"as nobody: {name}", ok and after(path, before), output)


def typed_name_cases(probe, work, checks):
    """Save of a typed name as nobody, from a build folder and from an installed layout that nobody cannot write."""
    u, g = probe.nobody.pw_uid, probe.nogroup
    root_owner = (0, 0) if os.geteuid() == 0 else (u, g)
    tiles = os.path.join(os.path.dirname(os.path.realpath(sys.argv[1])), "Tiles.bmp")
    for number, (name, layout, xdg, home_owner, expect_ok, where) in enumerate([
        ("a build folder: the map goes beside the program", "build", False, (u, g), True, "program"),
        ("installed: the map goes to ~/.local/share/quelt-editor, made with its parents", "installed", False,
         (u, g), True, "home"),
        ("installed with XDG_DATA_HOME: the map goes to $XDG_DATA_HOME/quelt-editor", "installed", True, (u, g),
         True, "xdg"),
        ("installed with a home nobody may not write: Save fails and writes nothing", "installed", False,
         root_owner, False, None),
    ]):
        if home_owner == root_owner and os.geteuid() != 0:
            continue
        base = folder(work, f"typed{number}", 0o755, u, g)
        home = folder(base, "home", 0o755, *home_owner)
        data = folder(base, "data", 0o755, u, g)
        if layout == "build":
            program_dir = folder(base, "program", 0o755, u, g)
            shutil.copy(tiles, program_dir)
        else:
            prefix = folder(base, "usr", 0o755, *root_owner)
            program_dir = folder(prefix, "bin", 0o755, *root_owner)
            shared = os.path.join(prefix, "share", "quelt-editor")
            os.makedirs(shared)
            shutil.copy(tiles, shared)
        program = os.path.join(program_dir, "save_probe")
        shutil.copy(probe.path, program)
        installed = os.path.join(base, "usr")
        before = tree(installed) if layout == "installed" else None
        env = dict(probe.env, HOME=home)
        env.pop("XDG_DATA_HOME", None)
        if xdg:
            env["XDG_DATA_HOME"] = data
        code, output = probe.run(probe.as_nobody, "typed", "mine.map", program=program, env=env)
        expected = {"program": os.path.join(program_dir, "mine.map"),
                    "home": os.path.join(home, ".local", "share", "quelt-editor", "mine.map"),
                    "xdg": os.path.join(data, "quelt-editor", "mine.map")}
        written = [p for p in expected.values() if os.path.exists(p)]
        ok = code is not None and (code == 0) == expect_ok
        if where:
            path = expected[where]
            st = os.stat(path) if os.path.exists(path) else None
            ok = ok and written == [path] and read(path) == MAP and (st.st_uid, st.st_gid) == (u, g) \
                and f"{path} was succesfully saved" in output
            if where != "program":
                made = os.path.dirname(path)
                ok = ok and os.stat(made).st_uid == u and stat.S_IMODE(os.stat(made).st_mode) == 0o755
        else:
            ok = ok and not written and os.listdir(home) == [] and "was not saved properly" in output
        if before is not None:
            ok = ok and tree(installed) == before
        checks.check(f"as nobody: {name}", ok, output)


def root_cases(probe, work, checks):
    u, g = probe.nobody.pw_uid, probe.nogroup
    base = folder(work, "byroot", 0o755, u, g)
    path = os.path.join(base, "theirs.map")
    make_file(path, OLD, 0o664, u, g)
    before = os.stat(path)
    code, output = probe.run([], "save", path)
    st = os.stat(path)
    checks.check("as root: nobody's map is replaced atomically and keeps its owner, group and mode",
                 code == 0 and read(path) == MAP + TAIL and (st.st_uid, st.st_gid) == (u, g)
                 and st.st_ino != before.st_ino
                 and stat.S_IMODE(st.st_mode) == 0o664 and os.listdir(base) == ["theirs.map"], output)

    program = os.path.join(base, "quelt-editor")
    shutil.copy(shutil.which("sleep"), program)
    # Popen returns once the exec has succeeded: from then on the file is a
    # running program's text.
    running = subprocess.Popen([program, "30"])
    try:
        runs_it = os.path.realpath(f"/proc/{running.pid}/exe") == os.path.realpath(program)
        before = read(program)
        code, output = probe.run([], "save", program)
        checks.check("as root: saving over a running program is refused and the program is intact",
                     runs_it and code == 1 and read(program) == before and running.poll() is None, output)
        code, output = probe.run([], "export", program)
        checks.check("as root: exporting over a running program is refused", code == 1 and read(program) == before,
                     output)
    finally:
        running.kill()
        running.wait()


def full_disk_case(probe, work, checks):
    """Overwriting a map on a disk with less free space than a map: a small tmpfs, filled up."""
    mount = folder(work, "small-disk", 0o755, 0, 0)
    if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=256k,mode=0755", "tmpfs", mount],
                      capture_output=True).returncode != 0:
        print("skip: the full-disk case needs a tmpfs mount, which is not allowed here", flush=True)
        return
    try:
        path = os.path.join(mount, "m.map")
        make_file(path, OLD, 0o644, 0, 0)
        filler = os.open(os.path.join(mount, "filler"), os.O_WRONLY | os.O_CREAT, 0o644)
        try:
            while os.write(filler, b"\0" * 4096) > 0:
                pass
        except OSError:
            pass
        finally:
            os.close(filler)
        free = os.statvfs(mount).f_bavail * os.statvfs(mount).f_frsize
        code, output = probe.run([], "save", path)
        checks.check(f"a map on a disk with {free} bytes free is saved (in place)",
                     free < MAP_BYTES and code == 0 and read(path) == MAP + TAIL
                     and sorted(os.listdir(mount)) == ["filler", "m.map"], output)
    finally:
        subprocess.run(["umount", mount])


def large_file_case(probe, work, checks, prefix):
    """Saving over a 2 GiB sparse file under a 1 GiB address-space limit: memory must not grow with the file."""
    base = folder(work, "large", 0o755, probe.nobody.pw_uid, probe.nogroup)
    path = os.path.join(base, "big.map")
    size = 2 << 30
    with open(path, "wb") as f:
        f.truncate(size)
        f.seek(size - 3)
        f.write(b"END")
    os.chown(path, probe.nobody.pw_uid, probe.nogroup)
    limit = [] if probe.sanitized else ["prlimit", f"--as={1 << 30}"]
    code, output = probe.run(prefix + limit, "save", path, timeout=120)
    with open(path, "rb") as f:
        head = f.read(MAP_BYTES)
        f.seek(size - 3)
        end = f.read()
    st = os.stat(path)
    peak = maxrss(output or "")
    note = "under prlimit --as=1GiB" if limit else "(sanitizer build: no address-space limit)"
    checks.check(f"saving over a 2 GiB sparse file {note} succeeds in little memory and keeps the tail",
                 code == 0 and head == MAP and end == b"END" and st.st_size == size and peak is not None
                 and peak < 256 * 1024, output)
    checks.check("the sparse file stays sparse", st.st_blocks * 512 < 64 << 20, f"{st.st_blocks * 512} bytes used")


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    if os.geteuid() != 0 and pwd.getpwuid(os.geteuid()).pw_name != "nobody":
        print("SKIPPED: the save-rule cases need root (to set up other owners and drop to nobody with setpriv) "
              "or to run as nobody; running as neither", flush=True)
        return SKIP
    if os.geteuid() == 0 and not shutil.which("setpriv"):
        print("SKIPPED: setpriv (util-linux) is missing, so the cases cannot drop to nobody", flush=True)
        return SKIP
    old_umask = os.umask(0o022)
    work = os.path.realpath(tempfile.mkdtemp(prefix="quelt-save-rules-"))
    os.chmod(work, 0o755)
    checks = Checks()
    try:
        probe = Probe(sys.argv[1], work)
        unprivileged_cases(probe, work, checks)
        typed_name_cases(probe, work, checks)
        if os.geteuid() == 0:
            root_cases(probe, work, checks)
            full_disk_case(probe, work, checks)
        else:
            print("skip: the cases with root's files, a running program and a full disk need root", flush=True)
        large_file_case(probe, work, checks, probe.as_nobody)
    finally:
        shutil.rmtree(work, ignore_errors=True)
        os.umask(old_umask)
    return checks.exit_status()


if __name__ == "__main__":
    sys.exit(main())
