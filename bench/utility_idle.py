#!/usr/bin/env python3
"""Measures almsedit waiting at its record screen: CPU used and wake-ups per
second over an idle period, with the program on a pseudo-terminal that is
its controlling terminal (as on the sysop's console), beside the raw
blocking echo program waiting the same way.
Usage: bench/utility_idle.py [path/to/almsedit] [--idle SECONDS]
"""
import argparse, os, pty, select, shutil, signal, subprocess, sys, tempfile, time

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(HERE)
sys.path.insert(0, HERE)
from door_vs_echo import proc_cpu_seconds, proc_wakeups  # noqa: E402


def record(n):
    fields = ["*" * 40, "10:00:00", "01-02-1995", f"DONOR{n}", "LAST", "1 MAIN ST", "DOVER", "NH",
              "03820", "603-555-0100", "", "", "", "25", "00/00", "0", "?", ""]
    return "".join(f'"{f}"\r\n' for f in fields)


def drain(fd, seconds):
    end = time.monotonic() + seconds
    out = b""
    while time.monotonic() < end:
        r, _, _ = select.select([fd], [], [], max(0.0, end - time.monotonic()))
        if not r:
            break
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            break
        if not chunk:
            break
        out += chunk
    return out


def measure(argv, cwd, ready, idle):
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(cwd)
        os.execve(argv[0], argv, {"PATH": "/usr/bin:/bin", "TERM": "xterm", "HOME": "/tmp"})
    seen = b""
    deadline = time.monotonic() + 10
    while ready not in seen and time.monotonic() < deadline:
        seen += drain(fd, 0.2)
    drain(fd, 0.5)
    cpu0, wake0 = proc_cpu_seconds(pid), proc_wakeups(pid)
    time.sleep(idle)
    cpu1, wake1 = proc_cpu_seconds(pid), proc_wakeups(pid)
    os.kill(pid, signal.SIGTERM)
    drain(fd, 1)
    os.waitpid(pid, 0)
    os.close(fd)
    return 100 * (cpu1 - cpu0) / idle, (wake1 - wake0) / idle


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("almsedit", nargs="?", default=os.path.join(TOP, "build", "almsedit"))
    ap.add_argument("--idle", type=float, default=10.0)
    args = ap.parse_args()
    work = tempfile.mkdtemp(prefix="alms-idle-")
    try:
        shutil.copy(os.path.join(TOP, "demo", "ALMSG.CFG"), work)
        with open(os.path.join(work, "donor.dat"), "w", newline="") as f:
            f.write("".join(record(n) for n in range(1, 101)))
        echo = os.path.join(work, "raw_echo")
        subprocess.run(["cc", "-O2", "-o", echo, os.path.join(HERE, "raw_echo.c")], check=True)
        edit = measure([os.path.abspath(args.almsedit)], work, b"ESC = Quit", args.idle)
        raw = measure([echo], work, b"", args.idle)
        print(f"{'idle ' + str(args.idle) + ' s':<28}{'almsedit':>12}{'raw echo':>12}")
        print(f"{'CPU (% of a core)':<28}{edit[0]:>12.4f}{raw[0]:>12.4f}")
        print(f"{'wake-ups per second':<28}{edit[1]:>12.2f}{raw[1]:>12.2f}")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
