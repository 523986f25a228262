#!/usr/bin/env python3
"""`quelt-map render` against Tiled's tmxrasterizer on the same whole map.

For each map (the editor's Fill Screen with one tile, and every cell painted
with a random tile of Tiles.bmp) exports a TMX with `quelt-map export`, then
renders it to PNG with both programs in turn (runs alternate, so machine
noise hits both alike). Prints the median wall time of each, the CPU time,
the PNG sizes, and the ratios against the bounds: our time at most a quarter
of Tiled's, our file at most 1.5 times the size of Tiled's. Exits with 1 when
a bound is missed.

Usage: bench/render_bench.py BUILD_BIN_DIR [--runs 7]
"""
import argparse
import os
import random
import resource
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time

TIME_BOUND = 0.25
SIZE_BOUND = 1.5
CELLS = 93 * 65


def map_bytes(cells):
    return b"".join(struct.pack("<hhh", x, y, 1) for x, y in cells)


def timed(command, env, cwd):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    subprocess.run(command, env=env, cwd=cwd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wall = time.monotonic() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return wall, (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("bin_dir")
    parser.add_argument("--runs", type=int, default=7)
    args = parser.parse_args()
    bin_dir = os.path.abspath(args.bin_dir)
    quelt_map = os.path.join(bin_dir, "quelt-map")
    rasterizer = shutil.which("tmxrasterizer")
    if not rasterizer:
        sys.exit("tmxrasterizer is missing (Debian package tiled)")

    rng = random.Random(14)
    maps = {
        "filled": map_bytes([(64, 0)] * CELLS),
        "painted": map_bytes([(32 * rng.randrange(10), 32 * rng.randrange(3)) for _ in range(CELLS)]),
    }
    work = tempfile.mkdtemp(prefix="quelt-render-bench-")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=work)
    missed = False
    try:
        shutil.copy2(os.path.join(bin_dir, "Tiles.bmp"), work)
        print(f"Medians of {args.runs} runs, 2,976 x 2,080 pixels to PNG (wall time; CPU time of all threads)")
        for name, data in maps.items():
            with open(os.path.join(work, name + ".map"), "wb") as f:
                f.write(data)
            subprocess.run([quelt_map, "export", name + ".map", name + ".tmx", "--tiles", "Tiles.bmp"], cwd=work,
                           env=env, check=True)
            commands = {
                "quelt-map": [quelt_map, "render", name + ".map", name + "-quelt.png", "--tiles", "Tiles.bmp"],
                "tmxrasterizer": [rasterizer, "--ignore-visibility", "--no-smoothing", name + ".tmx",
                                  name + "-tiled.png"],
            }
            times = {program: [] for program in commands}
            for _ in range(args.runs):
                for program, command in commands.items():
                    times[program].append(timed(command, env, work))
            wall = {p: statistics.median(w for w, _ in t) for p, t in times.items()}
            cpu = {p: statistics.median(c for _, c in t) for p, t in times.items()}
            size = {p: os.path.getsize(os.path.join(work, f"{name}-{'quelt' if p == 'quelt-map' else 'tiled'}.png"))
                    for p in commands}
            time_ratio = wall["quelt-map"] / wall["tmxrasterizer"]
            size_ratio = size["quelt-map"] / size["tmxrasterizer"]
            ok = time_ratio <= TIME_BOUND and size_ratio <= SIZE_BOUND
            missed |= not ok
            print(f"\n{name} map")
            for p in commands:
                print(f"  {p:14s} {wall[p] * 1000:7.1f} ms  (CPU {cpu[p] * 1000:7.1f} ms)  {size[p]:>10,} bytes")
            print(f"  time ratio {time_ratio:.2f}x (bound {TIME_BOUND}x), size ratio {size_ratio:.2f}x "
                  f"(bound {SIZE_BOUND}x): {'within the bounds' if ok else 'BOUND MISSED'}")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    sys.exit(1 if missed else 0)


if __name__ == "__main__":
    main()
