"""What the suites run from outside share: the tally of their checks, and a
picture of a folder tree to tell that a run left it as it was."""
import os


class Checks:
    """Prints one line per check and counts them."""

    def __init__(self):
        self.failed = 0
        self.passed = 0

    def check(self, name, ok, detail=""):
        print(("ok   " if ok else "FAIL ") + name + ("" if ok or not detail else f"  ({detail})"), flush=True)
        if ok:
            self.passed += 1
        else:
            self.failed += 1
        return ok

    def exit_status(self):
        """Prints the tally; 0 when every check passed and there was one."""
        print(f"{self.passed} passed, {self.failed} failed", flush=True)
        return 0 if self.failed == 0 and self.passed > 0 else 1


def tree(path):
    """Every entry under path with its type, size, mode and time: what a run must leave as it was."""
    entries = []
    for base, folders, files in os.walk(path):
        for name in folders + files:
            st = os.lstat(os.path.join(base, name))
            entries.append((os.path.relpath(os.path.join(base, name), path), st.st_mode, st.st_size, st.st_mtime_ns))
    return sorted(entries)
