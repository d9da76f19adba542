#!/usr/bin/env python3
"""Runs commands several times each and prints their median wall times and peak memory.

    median_run.py RUNS NAME COMMAND... [';' NAME COMMAND...]...

The commands take turns, one run each per round, so a machine that is busier
in one moment than the next slows all of them alike. Standard output goes to
/dev/null. The wall time is taken here, to the microsecond, around GNU time,
whose %M gives the command's own peak resident memory (a direct child of this
Python process would count Python's too). Prints one line per command:
"NAME  median s  (min .. max)  peak MiB"; a command that fails stops the run.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time


def contenders(words):
    group = []
    for word in words + [";"]:
        if word != ";":
            group.append(word)
        elif group:
            yield group[0], group[1:]
            group = []


def run_once(command, report, sink):
    start = time.perf_counter()
    done = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report, *command], stdout=sink,
                          stderr=subprocess.PIPE)
    wall = time.perf_counter() - start
    if done.returncode != 0:
        sys.stderr.write(done.stderr.decode(errors="replace"))
        sys.exit(f"{command[0]}: exit status {done.returncode}")
    with open(report) as text:
        return wall, int(text.read().split()[-1])


def main():
    runs = int(sys.argv[1])
    tools = list(contenders(sys.argv[2:]))
    walls = {name: [] for name, _ in tools}
    peaks = {name: 0 for name, _ in tools}
    with tempfile.TemporaryDirectory() as scratch, open(os.devnull, "wb") as sink:
        report = os.path.join(scratch, "time")
        for _ in range(runs):
            for name, command in tools:
                wall, peak = run_once(command, report, sink)
                walls[name].append(wall)
                peaks[name] = max(peaks[name], peak)
    for name, _ in tools:
        w = walls[name]
        print(f"{name:<34} {statistics.median(w):8.4f} s  ({min(w):.4f} .. {max(w):.4f})"
              f"  {peaks[name] / 1024:7.1f} MiB")


if __name__ == "__main__":
    main()
