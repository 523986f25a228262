#!/usr/bin/env python3
"""Whole-program figures for the editor, Tiled and two floor programs.

Starts its own X desktop (Xvfb with openbox, tools/xdesktop.py), then for each program in turn (runs
alternate, so machine noise hits all of them alike) measures the time from exec
to its windows being mapped, the resident memory (RSS and PSS) and the
number of threads two seconds later, and the CPU it uses over ten idle
seconds. Prints the median of each figure and the ratios to the floors,
measured in the same run: one bare Qt window with a menu bar
(floor_window), and the editor's own two windows with the same standard
widgets and nothing of the editor's (floor_two_windows).

Usage: bench/startup.py BUILD_BIN_DIR [--runs 7]
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools")
sys.path.insert(0, TOOLS)
from xdesktop import DesktopError, XDesktop, wait_until  # noqa: E402  (the X desktop of the end-to-end suite)


def install_missing():
    """The packages of the whole-program figures, through the project's one installer."""
    subprocess.run(["bash", "-c", 'source "$1" && quelt_install_missing "${QUELT_BENCH_PACKAGES[@]}"', "bash",
                    os.path.join(TOOLS, "setup.sh")], check=True)


def visible_windows(env, pid):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], env=env,
                         capture_output=True, text=True).stdout
    return [w for w in out.split() if w]


def memory_kib(pid):
    rss = pss = 0
    with open(f"/proc/{pid}/smaps_rollup") as f:
        for line in f:
            if line.startswith("Rss:"):
                rss = int(line.split()[1])
            elif line.startswith("Pss:"):
                pss = int(line.split()[1])
    return rss, pss


def threads(pid):
    with open(f"/proc/{pid}/status") as f:
        return next(int(line.split()[1]) for line in f if line.startswith("Threads:"))


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def measure(name, command, windows, env, cwd, idle_seconds):
    start = time.monotonic()
    process = subprocess.Popen(command, env=env, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        mapped = wait_until(lambda: len(visible_windows(env, process.pid)) >= windows, 30, 0.002)
        startup = time.monotonic() - start
        if not mapped:
            raise RuntimeError(f"{name}: windows never appeared")
        time.sleep(2)
        rss, pss = memory_kib(process.pid)
        count = threads(process.pid)
        before = cpu_seconds(process.pid)
        time.sleep(idle_seconds)
        idle = (cpu_seconds(process.pid) - before) / idle_seconds
        return {"start_ms": startup * 1000, "rss_mib": rss / 1024, "pss_mib": pss / 1024, "threads": count,
                "idle_cpu_pct": idle * 100}
    finally:
        process.kill()
        process.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("bin_dir")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--idle-seconds", type=float, default=10)
    args = parser.parse_args()
    install_missing()

    bin_dir = os.path.abspath(args.bin_dir)
    work = tempfile.mkdtemp(prefix="quelt-startup-")
    program_dir = os.path.join(work, "editor")
    os.mkdir(program_dir)
    for f in ("quelt-editor", "Tiles.bmp"):
        shutil.copy2(os.path.join(bin_dir, f), program_dir)

    env = {k: v for k, v in os.environ.items() if k != "QT_QPA_PLATFORM"}
    env.update(QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=work)
    desktop = XDesktop(env, window_manager=True)
    try:
        env = desktop.start().env
        programs = [
            ("quelt-editor", [os.path.join(program_dir, "quelt-editor")], 2, program_dir),
            ("tiled", ["tiled"], 1, work),
            ("floor", [os.path.join(bin_dir, "floor_window")], 1, work),
            ("floor-2", [os.path.join(bin_dir, "floor_two_windows")], 2, work),
        ]
        results = {name: [] for name, *_ in programs}
        for run in range(args.runs):
            for name, command, windows, cwd in programs:
                run_env = dict(env)
                if name == "tiled":  # a fresh configuration every run
                    home = tempfile.mkdtemp(dir=work)
                    run_env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"))
                results[name].append(measure(name, command, windows, run_env, cwd, args.idle_seconds))
                r = results[name][-1]
                print(f"run {run + 1} {name:13s} start {r['start_ms']:7.1f} ms  RSS {r['rss_mib']:6.1f} MiB  "
                      f"PSS {r['pss_mib']:6.1f} MiB  threads {r['threads']:3d}  idle CPU {r['idle_cpu_pct']:5.2f} %",
                      flush=True)
    except DesktopError as error:
        sys.exit(str(error))
    finally:
        desktop.stop()
        shutil.rmtree(work, ignore_errors=True)

    medians = {name: {k: statistics.median(r[k] for r in runs) for k in runs[0]} for name, runs in results.items()}
    print(f"\nMedians of {args.runs} runs (start: exec to all windows mapped; the editor and floor-2 have two)")
    print(f"{'program':14s} {'start ms':>9s} {'RSS MiB':>8s} {'PSS MiB':>8s} {'threads':>8s} {'idle CPU %':>10s}")
    for name, m in medians.items():
        print(f"{name:14s} {m['start_ms']:9.1f} {m['rss_mib']:8.1f} {m['pss_mib']:8.1f} {m['threads']:8.0f} "
              f"{m['idle_cpu_pct']:10.2f}")
    e, f, t = medians["quelt-editor"], medians["floor"], medians["tiled"]
    print("\nRatios measured in this run")
    print(f"  editor start / floor start      {e['start_ms'] / f['start_ms']:.2f}x   (target at most 1.3x)")
    print(f"  editor RSS - floor RSS          {e['rss_mib'] - f['rss_mib']:+.1f} MiB (target at most +10 MiB)")
    for floor in ("floor", "floor-2"):
        m = medians[floor]
        print(f"  editor against {floor:8s}        start {e['start_ms'] / m['start_ms']:.2f}x  "
              f"RSS {e['rss_mib'] / m['rss_mib']:.2f}x ({e['rss_mib'] - m['rss_mib']:+.1f} MiB)  "
              f"threads {e['threads']:.0f} against {m['threads']:.0f}")
    print(f"  editor start / Tiled start      {e['start_ms'] / t['start_ms']:.2f}x")
    print(f"  editor idle CPU / Tiled idle    {e['idle_cpu_pct']:.2f} % vs {t['idle_cpu_pct']:.2f} % "
          f"(target at most 0.1 %)")


if __name__ == "__main__":
    main()
