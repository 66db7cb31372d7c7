#!/usr/bin/env python3
"""Times almsedit's work on donor files of 1,000 and 100,000 records beside a
plain `cp` of the same file: load, save, the printed and the screen report
(each step alone, through bench/donor_bench.cpp built against the build's
libraries), and the two non-interactive forms `almsedit --report` and
`almsedit --csv`. For every step: the best wall time of a few runs and the
peak resident memory of the process.
Usage: bench/donor_file_bench.py [--build build] [--sizes 1000,100000] [--runs 3]
"""
import argparse, os, shutil, subprocess, sys, tempfile, time

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(HERE)
LIBS = ["alms_util", "alms_donorfile", "alms_platform", "alms_common"]
TIME = shutil.which("time", path="/usr/bin:/bin")  # GNU time, for peak memory


def build_bench(build):
    exe = os.path.join(build, "donor_bench")
    src = os.path.join(HERE, "donor_bench.cpp")
    libs = [os.path.join(build, f"lib{name}.a") for name in LIBS]
    newest = max(os.path.getmtime(p) for p in libs + [src])
    if os.path.exists(exe) and os.path.getmtime(exe) >= newest:
        return exe
    pkg = subprocess.run(["pkg-config", "--libs", "ncursesw", "libtelnet"], check=True,
                         capture_output=True, text=True).stdout.split()
    subprocess.run(["g++", "-std=c++20", "-O2", "-I", os.path.join(TOP, "src"), src, "-o", exe,
                    *libs, *pkg, "-lutil"], check=True)
    return exe


def record(i):
    card = i % 3 != 0
    fields = ["*" * 40, "%02d:%02d:%02d" % (i % 24, i % 60, (i * 7) % 60),
              "%02d-%02d-19%02d" % (i % 12 + 1, i % 28 + 1, 90 + i % 10),
              "DONOR%d" % i, "CALLER", "%d MAIN ST, APT %d" % (i, i % 9), "DOVER", "NH", "03820",
              "603-555-%04d" % (i % 10000), "V" if card else "", "12/96" if card else "",
              "4111-1111-1111-%04d" % (i % 10000) if card else "", str(5 + i % 200),
              "00/00", str(i % 50), "?", "DONOR%d CALLER" % i if card else ""]
    return "".join('"%s"\r\n' % f for f in fields)


def make_file(path, n):
    with open(path, "w", newline="") as f:
        for i in range(n):
            f.write(record(i))


def run(argv, cwd, env, timed_inside):
    """Seconds and peak resident memory (MB) of one process: the step's own
    figure when it prints one (so that "save" is the save alone), else the
    process's wall time. Standard output of the others goes to /dev/null."""
    out = tempfile.TemporaryFile() if timed_inside else subprocess.DEVNULL
    # GNU time reports the peak of the program itself; the rusage of a
    # child forked from this script would count the script's own pages.
    meter = [TIME, "-f", "%M"] if TIME else []
    start = time.perf_counter()
    proc = subprocess.run(meter + argv, cwd=cwd, env=env, stdout=out, stderr=subprocess.PIPE)
    seconds = time.perf_counter() - start
    err = proc.stderr.decode(errors="replace")
    if proc.returncode != 0:
        sys.exit("%s failed (%d): %s" % (" ".join(argv), proc.returncode, err))
    peak_mb = int(err.split()[-1]) / 1024.0 if TIME else float("nan")
    if timed_inside:
        out.seek(0)
        seconds = float(out.read().decode().split()[0])
        out.close()
    return seconds, peak_mb


def measure(steps, work, donor, env, runs):
    results = {}
    for name, argv in steps:
        best = None
        for _ in range(runs):
            shutil.copyfile(donor, os.path.join(work, "donor.dat"))
            seconds, mb = run(argv, work, env, argv[0].endswith("donor_bench"))
            best = (seconds, mb) if best is None or seconds < best[0] else best
        results[name] = best
    return results


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=os.path.join(TOP, "build"))
    ap.add_argument("--sizes", default="1000,100000")
    ap.add_argument("--runs", type=int, default=3)
    args = ap.parse_args()
    build = os.path.abspath(args.build)
    bench = build_bench(build)
    almsedit = os.path.join(build, "almsedit")
    sizes = [int(s) for s in args.sizes.split(",")]
    env = {"PATH": "/usr/bin:/bin", "HOME": "/tmp", "ALMS_LPT1": "/dev/null"}
    steps = [
        ("cp (floor)", ["cp", "donor.dat", "copy.dat"]),
        ("load", [bench, "load"]),
        ("save", [bench, "save"]),
        ("printed report", [bench, "printed-report"]),
        ("screen report", [bench, "screen-report"]),
        ("almsedit --report", [almsedit, "--report"]),
        ("almsedit --csv", [almsedit, "--csv", "books.csv"]),
    ]
    table = {}
    with tempfile.TemporaryDirectory(prefix="alms-bench-") as tmp:
        for n in sizes:
            donor = os.path.join(tmp, "donor-%d.dat" % n)
            make_file(donor, n)
            work = os.path.join(tmp, "work-%d" % n)
            os.mkdir(work)
            table[n] = (os.path.getsize(donor), measure(steps, work, donor, env, args.runs))
    head = "%-20s" % "step" + "".join("%24s" % ("%d records (%.1f MB)" % (n, table[n][0] / 1e6))
                                       for n in sizes)
    print(head)
    print("%-20s" % "" + "".join("%24s" % "seconds    peak MB" for _ in sizes))
    for name, _ in steps:
        print("%-20s" % name + "".join("%14.4f %9.1f" % table[n][1][name] for n in sizes))
    for small, large in zip(sizes, sizes[1:]):
        print("\ngrowth from %d to %d records (x%g):" % (small, large, large / small))
        for name, _ in steps:
            (t0, m0), (t1, m1) = table[small][1][name], table[large][1][name]
            print("  %-20s time x%-6.1f memory x%.1f" % (name, t1 / t0, m1 / m0))


if __name__ == "__main__":
    main()
