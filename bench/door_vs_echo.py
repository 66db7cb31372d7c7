#!/usr/bin/env python3
"""Measures almsdoor against a raw blocking echo program, on pseudo-terminals
the way a Linux BBS starts a native door ("FD": the caller on standard input
and output). Reports, for both, in the same run:
  - CPU used and wake-ups per second while waiting 10 s at a prompt,
  - key-to-echo latency (median, p99) over 200 keys,
  - start-up to the first byte, and hang-up to exit.
With --watched, the door is measured a second time with two sysop consoles
attached (`almsdoor --watch 1`): one that reads its screen as it comes and
one stopped with SIGSTOP.
Usage: bench/door_vs_echo.py [path/to/almsdoor] [--idle SECONDS] [--keys N] [--watched]
"""
import argparse, fcntl, os, pty, select, shutil, signal, statistics, subprocess, sys, tempfile, termios
import threading, time, tty

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(HERE)
TICK = os.sysconf("SC_CLK_TCK")


def proc_tasks(pid):
    return [os.path.join(f"/proc/{pid}/task", t) for t in os.listdir(f"/proc/{pid}/task")]


def proc_cpu_seconds(pid):
    # schedstat counts time on the CPU in nanoseconds; utime + stime counts
    # clock ticks (10 ms), too coarse to tell 0.05 % of a core over 10 s.
    try:
        return sum(int(open(os.path.join(t, "schedstat")).read().split()[0]) for t in proc_tasks(pid)) / 1e9
    except (OSError, ValueError, IndexError):
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / TICK  # utime + stime


def proc_wakeups(pid):
    # A wake-up ends a voluntary sleep; preemptions of a running task
    # (nonvoluntary switches) come from the machine's load, not the program.
    n = 0
    for t in proc_tasks(pid):
        with open(os.path.join(t, "status")) as f:
            for line in f:
                if line.startswith("voluntary_ctxt_switches"):
                    n += int(line.split()[1])
    return n


class Child:
    def __init__(self, argv, cwd):
        self.master, slave = pty.openpty()
        # Raw from the start, as a BBS hands over its line: the pty itself
        # echoes nothing, so every byte read back comes from the program.
        tty.setraw(slave)
        t0 = time.perf_counter()
        env = {"PATH": "/usr/bin:/bin", "HOME": "/tmp", "TERM": "xterm"}
        # A new session without a controlling terminal: no sysop console.
        self.proc = subprocess.Popen(argv, cwd=cwd, stdin=slave, stdout=slave, stderr=subprocess.DEVNULL,
                                     env=env, start_new_session=True)
        os.close(slave)
        self.buf = b""
        self.seen = b""   # every byte read, to find requests split over reads
        self.answered = 0
        self.started = t0

    def take(self, data):
        self.buf += data
        self.seen += data
        # Answer each cursor-position request as an ANSI terminal does,
        # wherever the read boundaries fell (the door's ANSI test waits for it).
        while self.answered < self.seen.count(b"\x1b[6n"):
            os.write(self.master, b"\x1b[1;1R")
            self.answered += 1

    def read_until(self, needle, limit=15.0):
        end = time.perf_counter() + limit
        while needle not in self.buf:
            left = end - time.perf_counter()
            if left <= 0:
                raise TimeoutError(f"no {needle!r} in {self.buf[-200:]!r}")
            r, _, _ = select.select([self.master], [], [], left)
            if r:
                data = os.read(self.master, 65536)
                if not data:
                    raise EOFError
                self.take(data)
        i = self.buf.index(needle) + len(needle)
        self.buf = self.buf[i:]

    def first_byte_seconds(self):
        if not select.select([self.master], [], [], 15)[0]:
            raise TimeoutError("no first byte in 15 s")
        t = time.perf_counter() - self.started
        self.take(os.read(self.master, 65536))
        return t

    def idle(self, seconds):
        pid = self.proc.pid
        c0, s0, t0 = proc_cpu_seconds(pid), proc_wakeups(pid), time.perf_counter()
        time.sleep(seconds)
        c1, s1, t1 = proc_cpu_seconds(pid), proc_wakeups(pid), time.perf_counter()
        return 100.0 * (c1 - c0) / (t1 - t0), (s1 - s0) / (t1 - t0)

    def latency(self, keys, key_pairs):
        samples = []
        for i in range(keys):
            key, echo = key_pairs[i % len(key_pairs)]
            t0 = time.perf_counter()
            os.write(self.master, key)
            self.read_until(echo, 5.0)
            samples.append(time.perf_counter() - t0)
        samples.sort()
        return statistics.median(samples) * 1000, samples[int(len(samples) * 0.99) - 1] * 1000

    def hangup_seconds(self):
        t0 = time.perf_counter()
        os.close(self.master)
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            return float("inf")
        return time.perf_counter() - t0


def start_watcher(door, cwd):
    """`almsdoor --watch 1` on a pseudo-terminal that is its controlling
    terminal; a thread reads what it shows. Returns the process."""
    master, slave = pty.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, b"\x19\x00\x50\x00\x00\x00\x00\x00")  # 25 x 80

    def take_terminal():
        fcntl.ioctl(0, termios.TIOCSCTTY, 0)

    proc = subprocess.Popen([door, "--watch", "1"], cwd=cwd, stdin=slave, stdout=slave, stderr=slave,
                            env={"PATH": "/usr/bin:/bin", "HOME": "/tmp", "TERM": "xterm"},
                            start_new_session=True, preexec_fn=take_terminal)
    os.close(slave)

    def drain():
        try:
            while os.read(master, 65536):
                pass
        except OSError:
            pass
    threading.Thread(target=drain, daemon=True).start()
    return proc


def run_door(door, idle, keys, watched=False):
    work = tempfile.mkdtemp(prefix="alms_bench_")
    for name in os.listdir(os.path.join(TOP, "demo")):
        if name != "README.md":
            shutil.copy(os.path.join(TOP, "demo", name), work)
    c = Child([door, "ALMSG.CFG", "FD"], work)
    first = c.first_byte_seconds()
    c.read_until(b"Press (")
    os.write(c.master, b"\r")
    c.read_until(b"Press (")
    os.write(c.master, b"\r")
    c.read_until(b"Do you wish to continue with your donation? (Y/n) ")
    os.write(c.master, b"y")
    c.read_until(b"  First Name:  ")
    c.read_until(b"\x1b[0m")  # the prompt is complete
    watchers = []
    if watched:
        watchers = [start_watcher(door, work), start_watcher(door, work)]
        time.sleep(0.5)
        watchers[1].send_signal(signal.SIGSTOP)
    time.sleep(0.5)
    cpu, wakeups = c.idle(idle)
    # A letter is echoed as a positioned write ending in ESC[0m; a
    # backspace as BS, blank, BS.
    med, p99 = c.latency(keys, [(b"a", b"a\x1b[0m"), (b"\x08", b"\x08 \x08")])
    hang = c.hangup_seconds()
    for w in watchers:
        w.send_signal(signal.SIGCONT)
        try:
            w.wait(timeout=10)
        except subprocess.TimeoutExpired:
            w.kill()
    shutil.rmtree(work, ignore_errors=True)
    return first, cpu, wakeups, med, p99, hang


def run_echo(echo, idle, keys):
    c = Child([echo], "/tmp")
    os.write(c.master, b"!")
    first = c.first_byte_seconds()
    time.sleep(0.5)
    cpu, wakeups = c.idle(idle)
    med, p99 = c.latency(keys, [(b"a", b"a"), (b"\x08", b"\x08")])
    hang = c.hangup_seconds()
    return first, cpu, wakeups, med, p99, hang


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("door", nargs="?", default=os.path.join(TOP, "build", "almsdoor"))
    ap.add_argument("--idle", type=float, default=10.0)
    ap.add_argument("--keys", type=int, default=200)
    ap.add_argument("--watched", action="store_true")
    a = ap.parse_args()
    echo = os.path.join(tempfile.gettempdir(), "alms_raw_echo")
    subprocess.check_call(["cc", "-O2", "-o", echo, os.path.join(HERE, "raw_echo.c")])
    # The door runs in its own scratch directory, so a relative path must be
    # made absolute first.
    d = run_door(os.path.abspath(a.door), a.idle, a.keys)
    e = run_echo(echo, a.idle, a.keys)
    columns = [d, e]
    heads = ["almsdoor", "raw echo"]
    if a.watched:
        columns.insert(1, run_door(os.path.abspath(a.door), a.idle, a.keys, watched=True))
        heads.insert(1, "2 watchers")
    names = ["start-up to first byte (ms)", f"idle CPU over {a.idle:.0f} s (% of a core)",
             "idle wake-ups per second", f"key-to-echo median over {a.keys} keys (ms)",
             f"key-to-echo p99 over {a.keys} keys (ms)", "hang-up to exit (ms)"]
    scale = [1000, 1, 1, 1, 1, 1000]
    print(f"{'measure':44} " + " ".join(f"{h:>12}" for h in heads))
    for i, name in enumerate(names):
        print(f"{name:44} " + " ".join(f"{c[i] * scale[i]:12.3f}" for c in columns))
    print("\ntargets: idle <= 1 wake-up/s and < 0.05 % of a core; latency within 10 % of the raw echo")


if __name__ == "__main__":
    signal.signal(signal.SIGPIPE, signal.SIG_DFL)
    sys.exit(main())
