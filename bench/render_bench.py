#!/usr/bin/env python3
"""`quelt-map render` against Tiled's tmxrasterizer on the same whole maps.

Four tilesets of 10 x 3 tiles: flat pixel art (16 flat colours), checkers
(two colours a tile), photographic noise (smooth shades with grain, nearly
every pixel its own colour) and the project's own Tiles.bmp. On each, three
maps: 60 % of the cells a random tile and the rest empty, every cell a random
tile, and blocks of 8 x 8 cells of one tile each. Each map is exported to TMX
with `quelt-map export` and rendered to PNG by both programs in turn (runs
alternate, so machine noise hits both alike).

Prints, per map, the median wall time, the CPU time and the PNG size of each
program, and per tileset the totals over its three maps with their ratios
against the bounds: our time at most a quarter of Tiled's, our files no
larger than Tiled's, and at most 0.6 of them on flat pixel art and checkers.
Exits with 1 when a bound is missed.

Usage: bench/render_bench.py BUILD_BIN_DIR [--runs 5]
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
COLUMNS, ROWS, TILE = 93, 65, 32
TILES_X, TILES_Y = 10, 3


def bmp_bytes(width, height, pixel):
    """A 24-bit BMP; pixel(x, y) gives (r, g, b)."""
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in reversed(range(height)):
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        rows.append(bytes(row) + b"\0" * (stride - width * 3))
    data = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return header + info + data


def clamp(value):
    return max(0, min(255, int(value)))


def flat_pixel_art(rng):
    """Tiles of 16 x 16 art pixels, each 2 x 2: a background, an outline and
    a few flat shapes, all from one 16-colour palette."""
    palette = [(rng.randrange(256), rng.randrange(256), rng.randrange(256)) for _ in range(16)]
    art = {}
    for tile in range(TILES_X * TILES_Y):
        background, outline = rng.randrange(16), rng.randrange(16)
        grid = [[background] * 16 for _ in range(16)]
        for _ in range(rng.randrange(2, 5)):
            colour = rng.randrange(16)
            x0, y0 = rng.randrange(14), rng.randrange(14)
            x1, y1 = rng.randrange(x0 + 1, 16), rng.randrange(y0 + 1, 16)
            for y in range(y0, y1 + 1):
                for x in range(x0, x1 + 1):
                    grid[y][x] = colour
        for i in range(16):
            grid[0][i] = grid[15][i] = grid[i][0] = grid[i][15] = outline
        art[tile] = grid
    return lambda x, y: palette[art[(y // TILE) * TILES_X + x // TILE][(y % TILE) // 2][(x % TILE) // 2]]


def checkers(rng):
    """Each tile a checkerboard of two colours, squares of 1 to 16 pixels."""
    looks = [((rng.randrange(256), rng.randrange(256), rng.randrange(256)),
              (rng.randrange(256), rng.randrange(256), rng.randrange(256)), rng.choice((1, 2, 4, 8, 16)))
             for _ in range(TILES_X * TILES_Y)]

    def pixel(x, y):
        a, b, square = looks[(y // TILE) * TILES_X + x // TILE]
        return a if ((x % TILE) // square + (y % TILE) // square) % 2 == 0 else b
    return pixel


def photographic_noise(rng):
    """Smooth shades across each tile with grain on every channel."""
    grain = {}
    looks = [[(rng.randrange(40, 216), rng.randrange(-3, 4), rng.randrange(-3, 4)) for _ in range(3)]
             for _ in range(TILES_X * TILES_Y)]

    def pixel(x, y):
        look = looks[(y // TILE) * TILES_X + x // TILE]
        tx, ty = x % TILE, y % TILE
        return tuple(clamp(base + dx * tx + dy * ty + rng.gauss(0, 12)) for base, dx, dy in look)
    return pixel


def map_bytes(cells):
    return b"".join(struct.pack("<hhh", x, y, used) for x, y, used in cells)


def maps(rng):
    def tile():
        return (TILE * rng.randrange(TILES_X), TILE * rng.randrange(TILES_Y), 1)
    cells = COLUMNS * ROWS
    sparse = [tile() if rng.random() < 0.6 else (0, 0, 0) for _ in range(cells)]
    full = [tile() for _ in range(cells)]
    block_tiles = {}
    blocks = []
    for row in range(ROWS):
        for column in range(COLUMNS):
            key = (column // 8, row // 8)
            if key not in block_tiles:
                block_tiles[key] = tile()
            blocks.append(block_tiles[key])
    return {"60% random": map_bytes(sparse), "full": map_bytes(full), "8x8 blocks": map_bytes(blocks)}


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
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--tilesets", default="flat,checker,noise,Tiles.bmp",
                        help="which tilesets to measure (comma-separated)")
    args = parser.parse_args()
    bin_dir = os.path.abspath(args.bin_dir)
    quelt_map = os.path.join(bin_dir, "quelt-map")
    rasterizer = shutil.which("tmxrasterizer")
    if not rasterizer:
        sys.exit("tmxrasterizer is missing (Debian package tiled)")

    generators = {"flat": (flat_pixel_art, 0.6), "checker": (checkers, 0.6), "noise": (photographic_noise, 1.0),
                  "Tiles.bmp": (None, 1.0)}
    work = tempfile.mkdtemp(prefix="quelt-render-bench-")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=work)
    programs = ("quelt-map", "tmxrasterizer")
    missed = False
    summary = []
    try:
        print(f"Medians of {args.runs} runs, 2,976 x 2,080 pixels to PNG (wall time; CPU time of all threads)")
        for kind in args.tilesets.split(","):
            generate, size_bound = generators[kind]
            rng = random.Random(21)
            folder = os.path.join(work, kind.replace(".", "_"))
            os.mkdir(folder)
            tiles = os.path.join(folder, "Tiles.bmp")
            if generate:
                with open(tiles, "wb") as f:
                    f.write(bmp_bytes(TILE * TILES_X, TILE * TILES_Y, generate(rng)))
            else:
                shutil.copy2(os.path.join(bin_dir, "Tiles.bmp"), tiles)
            total = {p: [0.0, 0.0, 0] for p in programs}
            print(f"\n{kind} tileset")
            for index, (name, data) in enumerate(maps(rng).items()):
                stem = f"m{index}"
                with open(os.path.join(folder, stem + ".map"), "wb") as f:
                    f.write(data)
                subprocess.run([quelt_map, "export", stem + ".map", stem + ".tmx", "--tiles", "Tiles.bmp"],
                               cwd=folder, env=env, check=True)
                outputs = {"quelt-map": stem + "-quelt.png", "tmxrasterizer": stem + "-tiled.png"}
                commands = {
                    "quelt-map": [quelt_map, "render", stem + ".map", outputs["quelt-map"], "--tiles", "Tiles.bmp"],
                    "tmxrasterizer": [rasterizer, "--ignore-visibility", "--no-smoothing", stem + ".tmx",
                                      outputs["tmxrasterizer"]],
                }
                times = {p: [] for p in programs}
                for _ in range(args.runs):
                    for p in programs:
                        times[p].append(timed(commands[p], env, folder))
                print(f"  {name} map")
                for p in programs:
                    wall = statistics.median(w for w, _ in times[p])
                    cpu = statistics.median(c for _, c in times[p])
                    size = os.path.getsize(os.path.join(folder, outputs[p]))
                    for i, value in enumerate((wall, cpu, size)):
                        total[p][i] += value
                    print(f"    {p:14s} {wall * 1000:7.1f} ms  (CPU {cpu * 1000:7.1f} ms)  {size:>11,} bytes")
            time_ratio = total["quelt-map"][0] / total["tmxrasterizer"][0]
            size_ratio = total["quelt-map"][2] / total["tmxrasterizer"][2]
            ok = time_ratio <= TIME_BOUND and size_ratio <= size_bound
            missed |= not ok
            print(f"  three maps: {total['quelt-map'][2]:,} against {total['tmxrasterizer'][2]:,} bytes, "
                  f"{total['quelt-map'][0] * 1000:.0f} against {total['tmxrasterizer'][0] * 1000:.0f} ms")
            summary.append(f"{kind:10s} size ratio {size_ratio:.2f}x (bound {size_bound}x), time ratio "
                           f"{time_ratio:.2f}x (bound {TIME_BOUND}x): {'within the bounds' if ok else 'BOUND MISSED'}")
        print("\nTotals over the three maps of each tileset, quelt-map against tmxrasterizer")
        for line in summary:
            print("  " + line)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    sys.exit(1 if missed else 0)


if __name__ == "__main__":
    main()
