#!/usr/bin/env python3
"""Whole-process time and peak memory of morvel-run against Golly's QuickLife engine.

Runs each case with `morvel-run --gens N FILE` and `bgolly -a QuickLife -m N FILE`, the two
programs interleaved, five times each (--runs), and prints the median wall time of each program,
their ratio and the peak resident set of each. The patterns are written into a scratch directory
as one RLE file that both programs read. When bgolly is not installed its columns are left empty.
A last row runs the RandomSoup/1024 benchmark. --big adds the 4096 x 4096 soup and the gun run to
generation 200000.

With --before OTHER_BUILD a second morvel-run (an older build, say) runs in the same interleave,
so that a change is measured against the build before it and against the peer in one run.
With --threads 1,8 (say) morvel-run runs once with each of those thread counts in every round,
and each case has a row for each; without it morvel-run uses its default.

    python3 bench/compare_with_golly.py [--build build] [--before old/build] [--runs 5]
                                        [--only soup,acorn] [--big] [--threads 1,2,4,8]
"""

import argparse
import json
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

GNU_TIME = "/usr/bin/time"  # Debian package time

ACORN = ["bo5b", "3bo3b", "2o2b3o"]
# A methuselah of 13 cells that settles after about 29 000 generations with 1623 cells.
LIDKA = ["bo7b", "obo6b", "bo7b", "", "", "", "", "", "", "", "8bo", "6bobo", "5b2obo", "",
         "4b3o"]
GOSPER_GUN = [
    "24bo11b", "22bobo11b", "12b2o6b2o12b2o", "11bo3bo4b2o12b2o", "2o8bo5bo3b2o14b",
    "2o8bo3bob2o4bobo11b", "10bo5bo7bo11b", "11bo3bo20b", "12b2o22b",
]


def rle_rows_to_cells(rows):
    cells = set()
    for y, row in enumerate(rows):
        x = 0
        run = ""
        for ch in row:
            if ch.isdigit():
                run += ch
                continue
            n = int(run) if run else 1
            if ch == "o":
                cells.update((x + i, y) for i in range(n))
            x += n
            run = ""
    return cells


def soup(size, density, seed):
    generator = random.Random(seed)
    return {(x, y) for y in range(size) for x in range(size) if generator.random() < density}


def write_rle(cells, path):
    width = max(x for x, _ in cells) + 1
    height = max(y for _, y in cells) + 1
    by_row = {}
    for x, y in cells:
        by_row.setdefault(y, []).append(x)
    body = []
    for y in range(height):
        xs = sorted(by_row.get(y, []))
        text = ""
        x = 0
        i = 0
        while i < len(xs):
            start = xs[i]
            j = i
            while j + 1 < len(xs) and xs[j + 1] == xs[j] + 1:
                j += 1
            gap = start - x
            if gap:
                text += (str(gap) if gap > 1 else "") + "b"
            run = j - i + 1
            text += (str(run) if run > 1 else "") + "o"
            x = xs[j] + 1
            i = j + 1
        body.append(text)
    with open(path, "w") as out:
        out.write(f"x = {width}, y = {height}, rule = B3/S23\n")
        out.write("$".join(body) + "!\n")


def timed_run(command, scratch):
    """Wall seconds and peak resident set (MiB) of one run of `command`. The peak comes from GNU
    time: a child's own peak as wait4 reports it to this process would include this process's
    memory at the fork."""
    report = os.path.join(scratch, "time.txt")
    start = time.perf_counter()
    result = subprocess.run([GNU_TIME, "-f", "%M", "-o", report] + command,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    seconds = time.perf_counter() - start
    if result.returncode != 0:
        sys.exit(f"{' '.join(command)} failed with status {result.returncode}")
    with open(report) as lines:
        kibibytes = int(lines.read().split()[-1])
    return seconds, kibibytes / 1024.0


def bench_random_soup(build, runs):
    program = os.path.join(build, "bench", "morvel_generation_step_bench")
    if not os.path.exists(program):
        return None
    result = subprocess.run(
        [program, "--benchmark_filter=BM_RandomSoup/1024", f"--benchmark_repetitions={runs}",
         "--benchmark_format=json"], check=True, capture_output=True, text=True)
    times = [b["real_time"] for b in json.loads(result.stdout)["benchmarks"]
             if b.get("run_type") == "iteration"]
    return statistics.median(times)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build", help="the build directory (default build)")
    parser.add_argument("--runs", type=int, default=5, help="runs of each program (default 5)")
    parser.add_argument("--only", default="", help="comma-separated case names to run")
    parser.add_argument("--before", default="", help="a second build to time in the same runs")
    parser.add_argument("--big", action="store_true",
                        help="also the 4096 x 4096 soup and the gun to generation 200000")
    parser.add_argument("--threads", default="",
                        help="comma-separated thread counts to run morvel-run with")
    arguments = parser.parse_args()
    thread_counts = [int(t) for t in arguments.threads.split(",")] if arguments.threads else [0]

    def runner_of(build):
        path = os.path.join(build, "runner", "morvel-run")
        if not os.path.exists(path):
            sys.exit(f"{path} not found: build first (sh scripts/test.sh)")
        return os.path.abspath(path)

    runner = runner_of(arguments.build)
    before = runner_of(arguments.before) if arguments.before else None
    if not os.path.exists(GNU_TIME):
        sys.exit(f"{GNU_TIME} not found: install the Debian package time")
    golly = shutil.which("bgolly")

    cases = [
        ("soup", "soup 1024x1024 at 35 %, 1000 generations", soup(1024, 0.35, 1), 1000),
        ("acorn", "acorn to generation 20000", rle_rows_to_cells(ACORN), 20000),
        ("lidka", "Lidka to generation 30000", rle_rows_to_cells(LIDKA), 30000),
        ("gun", "Gosper glider gun to generation 40000", rle_rows_to_cells(GOSPER_GUN), 40000),
    ]
    if arguments.big:
        cases += [
            ("soup4096", "soup 4096x4096 at 35 %, 1000 generations", soup(4096, 0.35, 1), 1000),
            ("gun200k", "Gosper glider gun to generation 200000", rle_rows_to_cells(GOSPER_GUN),
             200000),
        ]
    if arguments.only:
        wanted = arguments.only.split(",")
        cases = [c for c in cases if c[0] in wanted]

    scratch = tempfile.mkdtemp(prefix="morvel-compare-")
    rows = []
    try:
        for name, title, cells, generations in cases:
            rle = os.path.join(scratch, name + ".rle")
            write_rle(cells, rle)
            # Per thread count (0: the default): our times and peaks, and the older build's.
            ours = {t: [] for t in thread_counts}
            our_memory = {t: [] for t in thread_counts}
            earlier = {t: [] for t in thread_counts}
            theirs, their_memory = [], []
            for _ in range(arguments.runs):
                for threads in thread_counts:
                    options = ["--threads", str(threads)] if threads else []
                    seconds, memory = timed_run(
                        [runner, "--gens", str(generations)] + options + [rle], scratch)
                    ours[threads].append(seconds)
                    our_memory[threads].append(memory)
                    if before:
                        earlier[threads].append(timed_run(
                            [before, "--gens", str(generations)] + options + [rle], scratch)[0])
                if golly:
                    seconds, memory = timed_run(
                        [golly, "-a", "QuickLife", "-m", str(generations), "-q", "-q", rle], scratch)
                    theirs.append(seconds)
                    their_memory.append(memory)
            for threads in thread_counts:
                rows.append((title + (f", threads {threads}" if threads else ""),
                             statistics.median(ours[threads]), max(our_memory[threads]),
                             statistics.median(theirs) if theirs else None,
                             max(their_memory) if their_memory else None,
                             statistics.median(earlier[threads]) if earlier[threads] else None))
    finally:
        shutil.rmtree(scratch)

    print(f"{'case':<56} {'morvel s':>9} {'QuickLife s':>11} {'ratio':>6} "
          f"{'morvel MiB':>10} {'QuickLife MiB':>13}" + (f" {'before s':>9}" if before else ""))
    for title, ours, our_memory, theirs, their_memory, earlier in rows:
        theirs_text = f"{theirs:11.3f}" if theirs is not None else f"{'-':>11}"
        ratio_text = f"{ours / theirs:6.2f}" if theirs else f"{'-':>6}"
        memory_text = f"{their_memory:13.1f}" if their_memory is not None else f"{'-':>13}"
        before_text = f" {earlier:9.3f}" if earlier is not None else ""
        print(f"{title:<56} {ours:9.3f} {theirs_text} {ratio_text} {our_memory:10.1f} "
              f"{memory_text}{before_text}")
    if not arguments.only:
        median_ms = bench_random_soup(arguments.build, arguments.runs)
        if median_ms is not None:
            before_ms = bench_random_soup(arguments.before, arguments.runs) if before else None
            before_text = f" {'':>11} {'':>6} {'':>10} {'':>13} {before_ms / 1000:9.3f}" \
                if before_ms is not None else ""
            print(f"{'benchmark RandomSoup/1024 (median)':<56} {median_ms / 1000:9.3f}"
                  f"{before_text}")
    if not golly:
        print("bgolly is not installed (Debian package golly): its columns are empty")


if __name__ == "__main__":
    main()
