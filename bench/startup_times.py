#!/usr/bin/env python3
"""Times how long programs take to start, many runs each, and prints medians.

    startup_times.py RUNS MODE NAME COMMAND... [';' NAME COMMAND...]...

MODE "exit": from the spawn to the end of the process (a command-line tool).
MODE "expose": from the spawn to the moment the program writes
"first-expose <CLOCK_MONOTONIC ns>" (KELVAD_EXIT_AT_FIRST_EXPOSE is set for it):
a window program's first window drawn.

The commands take turns, one run each per round, so a machine that is busier
in one moment than the next slows all of them alike. The processes are started
with posix_spawn, the cheapest start Python has, which every contender pays
alike; standard error goes to /dev/null. Prints one line per command, "NAME  median ms  (min .. max)", then the
ratio of each later command's median to the first one's.
"""
import os
import statistics
import sys
import time

from median_run import contenders  # the same NAME COMMAND... ; groups


def run_once(command, mode, env):
    read_end, write_end = os.pipe()
    devnull = os.open(os.devnull, os.O_RDWR)
    actions = [(os.POSIX_SPAWN_DUP2, devnull, 0), (os.POSIX_SPAWN_DUP2, write_end, 1),
               (os.POSIX_SPAWN_DUP2, devnull, 2),
               (os.POSIX_SPAWN_CLOSE, read_end), (os.POSIX_SPAWN_CLOSE, write_end)]
    start = time.monotonic_ns()
    pid = os.posix_spawnp(command[0], command, env, file_actions=actions)
    os.close(write_end)
    os.close(devnull)
    output = b""
    while chunk := os.read(read_end, 65536):
        output += chunk
    os.close(read_end)
    _, status = os.waitpid(pid, 0)
    end = time.monotonic_ns()
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{command[0]}: exit status {os.waitstatus_to_exitcode(status)}")
    if mode == "exit":
        return (end - start) / 1e6
    for line in output.decode(errors="replace").splitlines():
        if line.startswith("first-expose "):
            return (int(line.split()[1]) - start) / 1e6
    sys.exit(f"{command[0]}: wrote no first-expose line")


def main():
    runs, mode = int(sys.argv[1]), sys.argv[2]
    if mode not in ("exit", "expose"):
        sys.exit(f"unknown mode {mode}")
    env = dict(os.environ)
    if mode == "expose":
        env["KELVAD_EXIT_AT_FIRST_EXPOSE"] = "1"
    tools = list(contenders(sys.argv[3:]))
    times = {name: [] for name, _ in tools}
    for _ in range(runs):
        for name, command in tools:
            times[name].append(run_once(command, mode, env))
    medians = {name: statistics.median(t) for name, t in times.items()}
    for name, _ in tools:
        t = times[name]
        print(f"{name:<36} {medians[name]:8.2f} ms  ({min(t):.2f} .. {max(t):.2f})")
    floor_name = tools[0][0]
    for name, _ in tools[1:]:
        print(f"ratio {name} / {floor_name}: {medians[name] / medians[floor_name]:.2f}")


if __name__ == "__main__":
    main()
