#!/usr/bin/env python3
"""Measures almsdoor with the caller on a loopback TCP socket speaking telnet
(ALMS_COM1=telnet:N, as a telnet BBS hands a caller over) against the caller
on a pseudo-terminal ("FD"), in the same run: the time from start to the
first prompt, and the time for a whole check pledge (every page answered the
moment its prompt has arrived). A socket that holds small sends back (Nagle's
algorithm against delayed acknowledgements) shows here as a socket column far
above the pty column.
Usage: bench/door_socket_vs_pty.py [path/to/almsdoor] [--runs N]
"""
import argparse, os, pty, select, shutil, signal, socket, statistics, subprocess, sys, tempfile, time, tty

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(HERE)

# The pages of a check pledge: the prompt that ends each and the answer.
PLEDGE = [
    (b"Press (", b"\r"), (b"Press (", b"\r"),
    (b"Do you wish to continue with your donation? (Y/n) ", b"y"),
    (b"  First Name:  ", b"jane\r"), (b"   Last Name:  ", b"donor\r"),
    (b"     Address:  ", b"12 quay st\r"), (b"        City:  ", b"portsmouth\r"),
    (b"       State:  ", b"nh\r"), (b"         Zip:  ", b"03801\r"),
    (b"     Phone #:  ", b"555-0100\r"),
    (b"Is the above information correct? (Y/n) ", b"y"),
    (b"Would you like to use a credit card? (Y/n) ", b"n"),
    (b"Press <ENTER> to continue:", b"\r"), (b"Press (", b"\r"),
    (b"Enter the amount you wish to donate: ", b"10\r"),
    (b"Press <ENTER> to continue:", b"\r"), (b"Press <ENTER> to continue:", b"\r"),
]


class Caller:
    """One end of the caller's line: read, write, and answer cursor reports."""

    def __init__(self, read, write, fd):
        self.read, self.write, self.fd = read, write, fd
        self.seen = b""
        self.pos = 0
        self.answered = 0

    def until(self, needle, limit=15.0):
        end = time.perf_counter() + limit
        while True:
            i = self.seen.find(needle, self.pos)
            if i >= 0:
                self.pos = i + len(needle)
                return
            left = end - time.perf_counter()
            if left <= 0:
                raise TimeoutError(f"no {needle!r}")
            if select.select([self.fd], [], [], left)[0]:
                data = self.read()
                if not data:
                    raise EOFError
                self.seen += data
                while self.answered < self.seen.count(b"\x1b[6n"):
                    self.write(b"\x1b[1;1R")
                    self.answered += 1


def work_dir():
    work = tempfile.mkdtemp(prefix="alms_bench_")
    for name in os.listdir(os.path.join(TOP, "demo")):
        if name != "README.md":
            shutil.copy(os.path.join(TOP, "demo", name), work)
    return work


def env():
    return {"PATH": "/usr/bin:/bin", "HOME": "/tmp", "TERM": "xterm"}


def pledge(caller, proc, t0):
    caller.until(PLEDGE[0][0])
    first = time.perf_counter() - t0
    for i, (prompt, keys) in enumerate(PLEDGE):
        if i > 0:
            caller.until(prompt)
        caller.write(keys)
    caller.until(b"reloads.")
    proc.wait(timeout=15)
    return first, time.perf_counter() - t0


def run_pty(door):
    work = work_dir()
    master, slave = pty.openpty()
    tty.setraw(slave)
    t0 = time.perf_counter()
    proc = subprocess.Popen([door, "ALMSG.CFG", "FD"], cwd=work, stdin=slave, stdout=slave,
                            stderr=subprocess.DEVNULL, env=env(), start_new_session=True)
    os.close(slave)
    caller = Caller(lambda: os.read(master, 65536), lambda b: os.write(master, b), master)
    try:
        return pledge(caller, proc, t0)
    finally:
        os.close(master)
        shutil.rmtree(work, ignore_errors=True)


def run_socket(door):
    work = work_dir()
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    client = socket.create_connection(listener.getsockname())
    door_end, _ = listener.accept()
    listener.close()
    fd = door_end.fileno()
    os.set_inheritable(fd, True)
    e = env()
    e["ALMS_COM1"] = f"telnet:{fd}"
    t0 = time.perf_counter()
    # No sysop console: standard input and output on /dev/null, no terminal.
    proc = subprocess.Popen([door, "ALMSG.CFG"], cwd=work, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=e,
                            pass_fds=(fd,), start_new_session=True)
    door_end.close()
    caller = Caller(lambda: client.recv(65536), client.sendall, client.fileno())
    try:
        return pledge(caller, proc, t0)
    finally:
        client.close()
        shutil.rmtree(work, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("door", nargs="?", default=os.path.join(TOP, "build", "almsdoor"))
    ap.add_argument("--runs", type=int, default=5)
    a = ap.parse_args()
    door = os.path.abspath(a.door)
    p = [run_pty(door) for _ in range(a.runs)]
    s = [run_socket(door) for _ in range(a.runs)]
    # The ANSI check waits for the terminal's answer; both callers answer at once.
    rows = [("start to first prompt, median (ms)", [x[0] for x in p], [x[0] for x in s]),
            ("whole check pledge, median (ms)", [x[1] for x in p], [x[1] for x in s])]
    print(f"{'measure (' + str(a.runs) + ' runs)':44} {'pty (FD)':>12} {'TCP telnet':>12}")
    for name, pv, sv in rows:
        print(f"{name:44} {statistics.median(pv) * 1000:12.1f} {statistics.median(sv) * 1000:12.1f}")
    print("\ntarget: the socket column in the same tens of milliseconds as the pty column")


if __name__ == "__main__":
    signal.signal(signal.SIGPIPE, signal.SIG_DFL)
    sys.exit(main())
