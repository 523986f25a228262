#!/usr/bin/env python3
"""What the recovery snapshots cost the whole program.

Starts its own X desktop (Xvfb with openbox) and, runs alternating (each
run starting with the next program) so that machine noise hits all alike,
measures:

- the editor untouched: the time from exec to both windows mapped, its
  resident memory two seconds later, then the CPU it uses over the idle
  seconds (the figures bench/startup.py gives);
- the editor after a change: the same start, then one click that paints a
  cell, a wait until its recovery snapshot is on disk, then the CPU over the
  idle seconds: no timer may be left running;
- the minimal Qt window (floor_window), and, with --baseline-bin, an editor
  built without snapshots, as the baselines of the start time.

Prints the medians and the ratios measured in this run.

Usage: bench/recovery_bench.py BUILD_BIN_DIR [--baseline-bin DIR] [--runs 5] [--idle-seconds 5]
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from startup import TOOLS, cpu_seconds, install_missing, memory_kib, visible_windows  # noqa: E402

sys.path.insert(0, TOOLS)
from xdesktop import DesktopError, XDesktop, wait_until  # noqa: E402

SNAPSHOT_WAIT = 30


def copy_editor(bin_dir, folder):
    os.makedirs(folder)
    for f in ("quelt-editor", "Tiles.bmp"):
        shutil.copy2(os.path.join(bin_dir, f), folder)
    return os.path.join(folder, "quelt-editor")


def measure(name, command, windows, env, cwd, idle_seconds, change):
    start = time.monotonic()
    process = subprocess.Popen(command, env=env, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        if not wait_until(lambda: len(visible_windows(env, process.pid)) >= windows, 30, 0.002):
            raise RuntimeError(f"{name}: windows never appeared")
        startup = time.monotonic() - start
        time.sleep(2)
        rss = memory_kib(process.pid)[0]
        snapshot_ms = None
        if change:
            recovery = os.path.join(cwd, "recovery")
            clicked = time.monotonic()
            # The main window sits in the screen's top-left corner: this is a
            # cell well inside its canvas, below the title and menu bars.
            subprocess.run(["xdotool", "mousemove", "100", "200", "click", "1"], env=env, check=True)
            if not wait_until(lambda: os.path.isdir(recovery) and os.listdir(recovery), SNAPSHOT_WAIT, 0.01):
                raise RuntimeError(f"{name}: no snapshot appeared")
            snapshot_ms = (time.monotonic() - clicked) * 1000
            time.sleep(0.5)  # the write's thread ends and the last events are handled
        before = cpu_seconds(process.pid)
        time.sleep(idle_seconds)
        idle = (cpu_seconds(process.pid) - before) / idle_seconds
        return {"start_ms": startup * 1000, "rss_mib": rss / 1024, "idle_cpu_pct": idle * 100,
                "snapshot_ms": snapshot_ms}
    finally:
        process.kill()
        process.wait()
        if change:
            shutil.rmtree(os.path.join(cwd, "recovery"), ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("bin_dir")
    parser.add_argument("--baseline-bin", help="bin folder of an editor built without recovery snapshots")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--idle-seconds", type=float, default=5)
    args = parser.parse_args()
    install_missing()

    bin_dir = os.path.abspath(args.bin_dir)
    work = tempfile.mkdtemp(prefix="quelt-recovery-bench-")
    editor = copy_editor(bin_dir, os.path.join(work, "editor"))
    changed = copy_editor(bin_dir, os.path.join(work, "changed"))
    programs = [
        ("untouched", [editor], 2, os.path.dirname(editor), False),
        ("changed", [changed], 2, os.path.dirname(changed), True),
        ("floor", [os.path.join(bin_dir, "floor_window")], 1, work, False),
    ]
    if args.baseline_bin:
        baseline = copy_editor(os.path.abspath(args.baseline_bin), os.path.join(work, "baseline"))
        programs.insert(2, ("baseline", [baseline], 2, os.path.dirname(baseline), False))

    env = {k: v for k, v in os.environ.items() if k != "QT_QPA_PLATFORM"}
    env.update(QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=work, XDG_STATE_HOME=os.path.join(work, "state"))
    desktop = XDesktop(env, window_manager=True)
    results = {name: [] for name, *_ in programs}
    try:
        env = desktop.start().env
        for run in range(args.runs):
            # Each run starts with the next program, so that no program always
            # comes first after the previous run's last.
            for name, command, windows, cwd, change in programs[run % len(programs):] + programs[:run % len(programs)]:
                r = measure(name, command, windows, env, cwd, args.idle_seconds, change)
                results[name].append(r)
                extra = f"  snapshot after {r['snapshot_ms']:6.0f} ms" if change else ""
                print(f"run {run + 1} {name:10s} start {r['start_ms']:7.1f} ms  RSS {r['rss_mib']:6.1f} MiB  "
                      f"idle CPU {r['idle_cpu_pct']:5.2f} %{extra}", flush=True)
    except DesktopError as error:
        sys.exit(str(error))
    finally:
        desktop.stop()
        shutil.rmtree(work, ignore_errors=True)

    medians = {name: {k: statistics.median(r[k] for r in runs) for k in ("start_ms", "rss_mib", "idle_cpu_pct")}
               for name, runs in results.items()}
    snapshot = statistics.median(r["snapshot_ms"] for r in results["changed"])
    print(f"\nMedians of {args.runs} runs (start: exec to all windows mapped; idle: {args.idle_seconds:g} s)")
    print(f"{'program':12s} {'start ms':>9s} {'RSS MiB':>8s} {'idle CPU %':>10s}")
    for name, m in medians.items():
        print(f"{name:12s} {m['start_ms']:9.1f} {m['rss_mib']:8.1f} {m['idle_cpu_pct']:10.2f}")
    u, c, f = medians["untouched"], medians["changed"], medians["floor"]
    print("\nRatios measured in this run")
    print(f"  idle CPU after a change and its snapshot   {c['idle_cpu_pct']:.2f} % vs untouched "
          f"{u['idle_cpu_pct']:.2f} % (target: both 0 %, at most 0.1 %)")
    print(f"  snapshot on disk after the click          {snapshot:.0f} ms (the debounce is 2,000 ms)")
    print(f"  editor start / floor start                {u['start_ms'] / f['start_ms']:.2f}x")
    if "baseline" in medians:
        b = medians["baseline"]
        print(f"  editor start / editor without snapshots   {u['start_ms'] / b['start_ms']:.2f}x (target 1.0x)")
        print(f"  editor RSS - editor without snapshots     {u['rss_mib'] - b['rss_mib']:+.1f} MiB")
        print(f"  editor idle CPU vs without snapshots      {u['idle_cpu_pct']:.2f} % vs {b['idle_cpu_pct']:.2f} %")


if __name__ == "__main__":
    main()
