#!/usr/bin/env python3
"""Runs the measurements of script/bench and prints their ratios.

  micro    the lookup benchmarks: 1 MiB against 1024 times 1 KiB, per byte
  mining   queyuxingpan-cli, history off and on, against the ideal and against curl --parallel,
           same threaded server, on a quiet machine and while another process keeps a core busy
  large    one reply of 50 000 terms (1 MiB, 8 MiB) through queyuxingpan-cli against curl | jq
  burst    400 queries at 20 ms with one 8 MiB reply among them, against the 400 alone
  zero     10 000 queries at zero latency, 8 at once, history off and on, against
           curl --parallel (CPU and wall)
  window   the desktop window's first frame and peak memory against the floor window, on Xvfb
           and on the offscreen platform, with a bare QWidget beside them
  soak     5 000 mining queries with 1 % failing replies, against 1 000
  page     the window's 长尾挖掘 page mining 1 000 names (10 000 rows) against queyuxingpan-cli
           doing the same, and the longest stall of the window's event loop meanwhile
  pacing   90 names with the default options against a service that allows 3 queries a second
           (token bucket, burst 5, 429 without Retry-After): exit status, time against the 30 s
           the limit allows, share of requests refused; and the same run without a limit
           against the schedule of the configured pace (89 x 100 ms after one query's run)
  history  comparing two runs of 100 000 keywords each in a history file against the sqlite3
           shell running the same comparison in SQL (bench/history_diff.sql, on a copy keeping
           a keyword a row), how much a repeated run of the same keywords adds, the move of a
           version-1 and a version-3 file of 100 000 keywords to the newest format, and the
           file's size per 100 000 keywords; then recording
  recording mining 500 names at 20 ms with the history on against the same run with it off
           (also run by history)
  analysis 100 000 keywords cut into words, their root words counted and a title built, against
           python3-jieba's jieba.lcut cutting the same keywords; and how often both cut alike
  imports  an analytics export of 100 000 rows (csv, title lines, four columns of numbers) read
           and joined with a run of 100 000 keywords, root words counted with the export's own
           keywords and summed per root word: wall time and peak memory
  radar    the radar of a name over 7 runs of 100 000 keywords each in a history file, against
           its goal of 2 s (reading the runs, computing the classes and root words, writing)
  title    the title builder on 100 000 keywords of one item: a title, and three candidates

Each pair is measured side by side (alternating runs, medians), so a busy machine slows both.
"""
import argparse
import json
import os
import platform
import random
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
SERVER = os.path.join(HERE, "suggest_delay_server.py")
ROWS = []  # (section, measure, figure, goal, verdict)


def row(section, measure, figure, goal="", ok=None):
    verdict = "" if ok is None else ("met" if ok else "MISSED")
    ROWS.append((section, measure, figure, goal, verdict))
    print(f"  {measure}: {figure} {goal} {verdict}".rstrip(), flush=True)


# ---------------------------------------------------------------- micro-benchmarks

def micro(build, repetitions):
    print("micro-benchmarks", flush=True)
    out = subprocess.run(
        [os.path.join(build, "bench", "queyu_lookup_bench"), "--benchmark_format=json",
         f"--benchmark_repetitions={repetitions}", "--benchmark_enable_random_interleaving=true",
         "--benchmark_min_time=0.2"],
        check=True, capture_output=True, text=True).stdout
    order = subprocess.run([os.path.join(build, "bench", "queyu_lookup_bench"),
                            "--benchmark_list_tests=true"], check=True, capture_output=True,
                           text=True).stdout.split()
    runs = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("run_type") != "iteration":
            continue
        runs.setdefault(b["run_name"], []).append((b["real_time"], b["input_bytes"]))
    per_byte = {}
    for name, samples in runs.items():
        ns = statistics.median(t for t, _ in samples)
        per_byte[name] = (ns, samples[0][1], ns / samples[0][1])
    groups = []
    for name in sorted(runs, key=order.index):  # in the order the program registers them
        if name.rsplit("/", 1)[0] not in groups:
            groups.append(name.rsplit("/", 1)[0])
    for name in groups:
        real, kib, mib = (per_byte[f"{name}/{s}"] for s in ("real", "1KiB", "1MiB"))
        mbps = lambda v: f"{v[1] / v[0] * 1e3:.0f}"  # bytes per ns * 1000 = MB/s
        ratio = mib[2] / kib[2]
        row("micro", f"{name}", f"{mbps(real)} / {mbps(kib)} / {mbps(mib)} MB/s (real / 1 KiB / 1 MiB); "
            f"1 MiB per byte = {ratio:.2f} x 1 KiB", "(goal <= 1.30)", ratio <= 1.30)


# ---------------------------------------------------------------- the delaying server

class Server:
    def __init__(self, *extra):
        self.process = subprocess.Popen([sys.executable, SERVER, *extra], stdout=subprocess.PIPE,
                                        text=True)
        line = self.process.stdout.readline().split()
        self.port = int(line[1])
        self.host = f"127.0.0.1:{self.port}"

    def get(self, path):
        with urllib.request.urlopen(f"http://{self.host}{path}", timeout=30) as reply:
            return json.loads(reply.read())

    def stop(self):
        self.process.terminate()
        self.process.wait()


def timed(command, **kwargs):
    """Runs command; returns (seconds, exit code, peak resident KiB, stderr).

    For a shell pipeline the peak is the largest of its processes'.
    GNU time starts the command and reports its peak memory: Linux carries a process's peak
    across exec, so a program started straight from this (much larger) Python process would
    report Python's size as its own peak whenever that is the larger."""
    with tempfile.NamedTemporaryFile("r") as peak:
        start = time.monotonic()
        process = subprocess.run(["/usr/bin/time", "-f", "%U %S %M", "-o", peak.name, *command],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                                 **kwargs)
        seconds = time.monotonic() - start
        fields = peak.read().split()
        timed.cpu = float(fields[-3]) + float(fields[-2])  # user + system seconds of the last run
        return seconds, process.returncode, int(fields[-1]), process.stderr


def names(count, prefix="item"):
    return [f"{prefix}{i:05d}" for i in range(count)]


def cli_command(cli, server, names_file, count, concurrency, extra=()):
    """Mining through the command line; without the history (curl keeps nothing) unless extra
    names a --database."""
    history = [] if "--database" in extra else ["--no-history"]
    return [cli, "--input", names_file, "--concurrency", str(concurrency), "--interval", "0",
            "--max-queries", str(count), "--host", server.host, "--no-progress", *history,
            *extra]


def curl_parallel(cli, server, names_file, count, concurrency, work, label):
    """curl --parallel fetching the addresses queyuxingpan-cli would ask for names_file."""
    addresses = subprocess.run(
        [cli, "--input", names_file, "--host", server.host, "--print-url", "--max-queries",
         str(count)], check=True, capture_output=True, text=True).stdout.split()
    curl_config = os.path.join(work, f"{label}.cfg")
    with open(curl_config, "w") as f:
        for address in addresses:
            f.write(f'url = "{address}"\noutput = "/dev/null"\n')
    return ["curl", "--silent", "--show-error", "--fail", "--parallel", "--parallel-max",
            str(concurrency), "--config", curl_config]


def history_pair(cli, server, names_file, count, concurrency, database):
    """The command line without the history and recording into database, --format tsv."""
    return {
        "off": cli_command(cli, server, names_file, count, concurrency, ["--format", "tsv"]),
        "on": cli_command(cli, server, names_file, count, concurrency,
                          ["--format", "tsv", "--database", database]),
    }


class BusyCore:
    """A process that keeps one core busy while the block runs, as another program would."""

    def __enter__(self):
        self.process = subprocess.Popen([sys.executable, "-c", "while True: pass"])
        time.sleep(0.3)  # let it reach its loop
        return self

    def __exit__(self, *exc):
        with open(f"/proc/{self.process.pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        ticks = int(fields[11]) + int(fields[12])  # utime + stime
        self.process.kill()
        self.process.wait()
        self.cpu = ticks / os.sysconf("SC_CLK_TCK")


def mining(build, work, runs):
    print("mining: 500 queries at 20 ms, 8 at once, a threaded stand-in, quiet and busy",
          flush=True)
    cli = os.path.join(build, "cli", "queyuxingpan-cli")
    count, concurrency, delay = 500, 8, 0.020
    names_file = os.path.join(work, "names500.txt")
    with open(names_file, "w") as f:
        f.write("\n".join(names(count)) + "\n")
    server = Server("--threads", "--delay-ms", str(delay * 1000))
    try:
        commands = history_pair(cli, server, names_file, count, concurrency,
                                os.path.join(work, "mining.sqlite3"))
        commands["curl"] = curl_parallel(cli, server, names_file, count, concurrency, work,
                                         "curl500")
        kinds = list(commands)
        for condition in ("quiet", "busy"):
            times = {kind: [] for kind in kinds}
            peaks = {kind: [] for kind in kinds}
            busy = BusyCore() if condition == "busy" else None
            started = time.monotonic()
            if busy:
                busy.__enter__()
            try:
                for i in range(runs):
                    for kind in kinds[i % len(kinds):] + kinds[:i % len(kinds)]:
                        server.get("/reset")
                        seconds, code, _, stderr = timed(commands[kind])
                        stats = server.get("/stats")
                        if code != 0 or stats["requests"] != count:
                            raise SystemExit(f"{kind} run failed (exit {code}, "
                                             f"{stats['requests']} requests): {stderr[-2000:]}")
                        times[kind].append(seconds)
                        peaks[kind].append(stats["peak_in_flight"])
            finally:
                if busy:
                    busy.__exit__()
            for kind in kinds:
                row("mining", f"{condition}: {kind}",
                    f"{statistics.median(times[kind]):.3f} s (runs "
                    f"{', '.join(f'{t:.3f}' for t in times[kind])}; most in flight "
                    f"{max(peaks[kind])})")
            if busy:
                share = busy.cpu / (time.monotonic() - started)
                # A whole core on a quiet machine; less where other work shares the cores.
                row("mining", "busy: the busy process's share of a core", f"{share:.2f}")
            for history in ("off", "on"):
                ratios = [c / u for c, u in zip(times[history], times["curl"])]
                row("mining", f"{condition}, history {history}: cli / curl, median of "
                    f"{runs} interleaved", f"{statistics.median(ratios):.3f}", "(goal <= 1.05)",
                    statistics.median(ratios) <= 1.05)
                row("mining", f"{condition}, history {history}: cli / curl, worst",
                    f"{max(ratios):.3f}", "(goal <= 1.10)", max(ratios) <= 1.10)
            ideal = count * delay / concurrency
            off = statistics.median(times["off"])
            row("mining", f"{condition}: ideal (500 x 20 ms / 8) / cli, history off",
                f"{ideal / off:.3f}", "(goal >= 0.90)" if condition == "quiet" else "",
                ideal / off >= 0.90 if condition == "quiet" else None)
    finally:
        server.stop()


# ---------------------------------------------------------------- large replies

LARGE_TERMS = 50_000
LARGE_SIZES = {"1 MiB": 2**20 - 4096, "8 MiB": 8 * 2**20 - 4096}  # under the 8 MiB reply limit


def side_by_side(commands, runs, before=None):
    """Runs each command runs times, alternating; returns {kind: [(seconds, cpu, peak KiB)]}."""
    samples = {kind: [] for kind in commands}
    for i in range(runs):
        kinds = list(commands)
        for kind in kinds[i % len(kinds):] + kinds[:i % len(kinds)]:
            if before:
                before()
            seconds, code, peak_kib, stderr = timed(commands[kind])
            if code != 0:
                raise SystemExit(f"{kind} failed (exit {code}): {stderr[-2000:]}")
            samples[kind].append((seconds, timed.cpu, peak_kib))
    return samples


def medians(values):
    return tuple(statistics.median(v[i] for v in values) for i in range(3))


def large(build, work, runs):
    print("large replies", flush=True)
    cli = os.path.join(build, "cli", "queyuxingpan-cli")
    bigs = [f"--big=big{i}={LARGE_TERMS}:{size}" for i, size in enumerate(LARGE_SIZES.values())]
    server = Server("--delay-ms", "0", *bigs)
    try:
        for i, label in enumerate(LARGE_SIZES):
            name = f"big{i}"
            address = subprocess.run([cli, "--host", server.host, "--print-url", name], check=True,
                                     capture_output=True, text=True).stdout.split()[0]
            # jq keeps nothing: the program is compared without its history, and the cost of
            # recording the 50 000 keywords is shown beside it.
            commands = {
                "cli": [cli, "--host", server.host, "--no-progress", "--no-history", name],
                "curl | jq": ["sh", "-c", f"curl -sS --fail '{address}' | jq -r '.result[][0]'"],
                "cli recording": [cli, "--host", server.host, "--no-progress", "--database",
                                  os.path.join(work, "large.sqlite3"), name],
            }
            samples = side_by_side(commands, runs)
            (cli_s, cli_cpu, cli_kib), (jq_s, jq_cpu, jq_kib), (rec_s, _, rec_kib) = (
                medians(samples[k]) for k in commands)
            row("large", f"{label}, {LARGE_TERMS} terms: queyuxingpan-cli / curl | jq, wall",
                f"{cli_s:.3f} / {jq_s:.3f} s = {cli_s / jq_s:.2f}", "(goal <= 1.0)",
                cli_s / jq_s <= 1.0)
            row("large", f"{label}, {LARGE_TERMS} terms: queyuxingpan-cli / curl | jq, CPU",
                f"{cli_cpu:.3f} / {jq_cpu:.3f} s = {cli_cpu / jq_cpu:.2f}")
            goal = label == "8 MiB"  # the goals are set for the largest reply
            memory_goal = 1.4 if goal else 1.5
            row("large", f"{label}, {LARGE_TERMS} terms: queyuxingpan-cli / jq, peak memory",
                f"{cli_kib / 1024:.1f} / {jq_kib / 1024:.1f} MiB = {cli_kib / jq_kib:.2f}",
                f"(goal <= {memory_goal})", cli_kib / jq_kib <= memory_goal)
            row("large", f"{label}: recording the history / not, wall",
                f"{rec_s:.3f} / {cli_s:.3f} s = {rec_s / cli_s:.2f}",
                "(goal <= 1.15)" if goal else "", rec_s / cli_s <= 1.15 if goal else None)
            row("large", f"{label}: recording the history / not, peak memory",
                f"{rec_kib / 1024:.1f} / {cli_kib / 1024:.1f} MiB")
            row("large", f"{label}, {LARGE_TERMS} terms: recording the history / jq, peak memory",
                f"{rec_kib / 1024:.1f} / {jq_kib / 1024:.1f} MiB = {rec_kib / jq_kib:.2f}",
                "(goal <= 1.4)" if goal else "", rec_kib / jq_kib <= 1.4 if goal else None)
    finally:
        server.stop()


def burst(build, work, runs):
    """A large reply must delay only its own query, not the transfers beside it."""
    print("burst with one large reply", flush=True)
    cli = os.path.join(build, "cli", "queyuxingpan-cli")
    count = 400
    plain = os.path.join(work, "burst400.txt")
    mixed = os.path.join(work, "burst400-big.txt")
    with open(plain, "w") as f:
        f.write("\n".join(names(count, "burst")) + "\n")
    with open(mixed, "w") as f:
        f.write("\n".join(["huge"] + names(count - 1, "burst")) + "\n")
    server = Server("--delay-ms", "20", f"--big=huge={LARGE_TERMS}:{LARGE_SIZES['8 MiB']}")
    try:
        commands = {"alone": cli_command(cli, server, plain, count, 8),
                    "with one 8 MiB reply": cli_command(cli, server, mixed, count, 8)}
        samples = side_by_side(commands, runs)
    finally:
        server.stop()
    alone, mixed_s = (medians(samples[k])[0] for k in commands)
    row("burst", f"{count} queries at 20 ms, 8 at once: with one 8 MiB reply / alone",
        f"{mixed_s:.3f} / {alone:.3f} s = {mixed_s / alone:.2f}", "(goal <= 1.15)",
        mixed_s / alone <= 1.15)


def zero(build, work, runs):
    print("zero latency: 10 000 queries, 8 at once, history off and on", flush=True)
    cli = os.path.join(build, "cli", "queyuxingpan-cli")
    count, concurrency = 10_000, 8
    names_file = os.path.join(work, "zero.txt")
    with open(names_file, "w") as f:
        f.write("\n".join(names(count, "zero")) + "\n")
    database = os.path.join(work, "zero.sqlite3")
    server = Server("--delay-ms", "0")
    try:
        commands = history_pair(cli, server, names_file, count, concurrency, database)
        commands["curl"] = curl_parallel(cli, server, names_file, count, concurrency, work,
                                         "zero")
        def fresh_history():
            # Each recorded run starts from no file, as the first run of these names would.
            if os.path.exists(database):
                os.remove(database)

        samples = side_by_side(commands, runs, before=fresh_history)
    finally:
        server.stop()
    curl_s, curl_cpu, _ = medians(samples["curl"])
    goals = {"off": 1.0, "on": 1.10}
    for history in ("off", "on"):
        cli_s, cli_cpu, _ = medians(samples[history])
        what = f"{count} queries at zero latency, {concurrency} at once, history {history}"
        row("zero", f"{what}: cli / curl --parallel, CPU (user + system)",
            f"{cli_cpu:.2f} / {curl_cpu:.2f} s = {cli_cpu / curl_cpu:.2f}",
            f"(goal <= {goals[history]:.2f})", cli_cpu / curl_cpu <= goals[history])
        row("zero", f"{what}: cli / curl --parallel, wall",
            f"{cli_s:.2f} / {curl_s:.2f} s = {cli_s / curl_s:.2f}")


# ---------------------------------------------------------------- window start-up

def start_display():
    """Starts Xvfb on a free display; returns (process, display) or (None, None)."""
    if not shutil.which("Xvfb"):
        return None, None
    read_end, write_end = os.pipe()
    process = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-dpi", "96",
         "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,), stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        number = pipe.readline().strip()
    return process, f":{number}"


def window_texts():
    """The Chinese texts that the window's source gives its controls, joined."""
    source = os.path.join(HERE, "..", "shell", "Unit1.cpp")
    try:
        literals = re.findall(r'"([^"\\]*)"', open(source, encoding="utf-8").read())
    except OSError:
        return ""
    return " ".join(t for t in literals if re.search("[\u4e00-\u9fff]", t))


def window_font_families():
    """The font families that the window's source asks for, in order."""
    source = os.path.join(HERE, "..", "shell", "Unit1.cpp")
    try:
        match = re.search(r"setFamilies\(\{(.*?)\}\)", open(source, encoding="utf-8").read(), re.S)
    except OSError:
        return []
    return re.findall(r'"([^"]+)"', match.group(1)) if match else []


def window_icon_files():
    """The icon files that the window's source gives it, by the sizes it lists."""
    source = os.path.join(HERE, "..", "shell", "ProgramIcon.cpp")
    try:
        match = re.search(r"int size : \{([0-9, ]+)\}", open(source, encoding="utf-8").read())
    except OSError:
        return []
    sizes = match.group(1).split(",") if match else []
    files = (os.path.join(HERE, "..", "resources", "icons", f"queyuxingpan-{s.strip()}.png")
             for s in sizes)
    return [f for f in files if os.path.exists(f)]


def first_frame(program, probe, work, env_base, preload=(), args=(), extra_env=None):
    report = os.path.join(work, "first-frame.txt")
    if os.path.exists(report):
        os.remove(report)
    env = dict(env_base, QUEYU_FIRST_FRAME_REPORT=report, LD_PRELOAD=" ".join([probe, *preload]),
               **(extra_env or {}))
    env["QUEYU_START_NS"] = str(time.monotonic_ns())
    subprocess.run([program, *args], env=env, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=60)
    values = dict(line.split() for line in open(report))
    return int(values["first_frame_ns"]) / 1e6, int(values["peak_rss_kib"])


def window(build, work, runs, breakdown):
    """The window's first frame on Xvfb (when there is one) and on the offscreen platform."""
    xvfb, display = start_display()
    try:
        if display:
            window_on(build, work, runs, breakdown, "Xvfb -noreset (xcb)",
                      {"DISPLAY": display, "QT_QPA_PLATFORM": "xcb"})
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()
    window_on(build, work, runs, False, "offscreen", {"QT_QPA_PLATFORM": "offscreen"})


def window_on(build, work, runs, breakdown, platform_name, platform_env):
    print(f"window ({platform_name})", flush=True)
    probe = os.path.join(build, "bench", "libqueyu_first_frame_probe.so")
    floor = os.path.join(build, "bench", "queyu_floor_window")
    bare = os.path.join(build, "bench", "queyu_bare_widget")
    program = os.path.join(build, "shell", "queyuxingpan")
    env = dict(os.environ)
    env.pop("WAYLAND_DISPLAY", None)
    env.update(platform_env)
    candidates = {"floor": (floor, (), (), {}), "window": (program, (), (), {}),
                  "bare QWidget": (bare, (), (), {})}
    if breakdown:
        curl = subprocess.run(["sh", "-c", "ldd " + program + " | awk '/libcurl/ {print $3}'"],
                              capture_output=True, text=True).stdout.strip()
        qss = os.path.join(HERE, "..", "resources", "styles", "EmeraldLightSlate.qss")
        texts = window_texts()
        if curl:
            candidates["floor + libcurl"] = (floor, (curl,), (), {})
        if os.path.exists(qss):
            candidates["floor + style sheet"] = (floor, (), ("-stylesheet", qss), {})
        families = window_font_families()
        if families:
            candidates["floor + the window's font"] = (
                floor, (), (), {"QUEYU_FLOOR_FONT_FAMILIES": ",".join(families)})
        icons = window_icon_files()
        if icons:
            candidates["floor + the window's icon files"] = (
                floor, (), (), {"QUEYU_FLOOR_ICONS": ":".join(icons)})
        if texts:
            candidates["floor + the window's Chinese texts"] = (
                floor, (), (), {"QUEYU_FLOOR_TEXT": texts})
    if len(candidates) > 4:
        # Every ingredient at once: what is left over is the window's own widgets.
        preload = tuple(p for c in candidates.values() if c[0] == floor for p in c[1])
        args = tuple(a for c in candidates.values() if c[0] == floor for a in c[2])
        extra_env = {k: v for c in candidates.values() if c[0] == floor for k, v in c[3].items()}
        candidates["floor + all of the above"] = (floor, preload, args, extra_env)
    samples = {name: [] for name in candidates}
    names = list(candidates)
    for i in range(runs + 2):
        # A different program goes first each round, so none gains from a fixed order.
        for name in names[i % len(names):] + names[:i % len(names)]:
            path, preload, args, extra_env = candidates[name]
            sample = first_frame(path, probe, work, env, preload, args, extra_env)
            if i >= 2:  # the first two rounds warm the caches
                samples[name].append(sample)
    median = {name: (statistics.median(s[0] for s in values),
                     statistics.median(s[1] for s in values)) for name, values in samples.items()}
    for name, (ms, kib) in median.items():
        row("window", f"{name}: first frame, peak memory ({platform_name})",
            f"{ms:.1f} ms, {kib / 1024:.1f} MiB")
    (floor_ms, floor_kib), (ms, kib) = median["floor"], median["window"]
    row("window", f"start-up time, window / floor ({platform_name})", f"{ms / floor_ms:.2f}",
        "(goal <= 1.15)", ms / floor_ms <= 1.15)
    row("window", f"peak memory, window / floor ({platform_name})", f"{kib / floor_kib:.2f}",
        "(goal <= 1.10)", kib / floor_kib <= 1.10)
    bare_ms, bare_kib = median["bare QWidget"]
    row("window", f"start-up time and peak memory, window / bare QWidget ({platform_name})",
        f"{ms / bare_ms:.2f}, {kib / bare_kib:.2f}")


# ---------------------------------------------------------------- soak

def soak(build, work):
    """With every reply's terms new, the miner must keep each keyword to list it once, so its
    memory grows with what it found; with shared terms it finds nothing new after the first
    reply, which leaves only what each query itself costs."""
    print("soak", flush=True)
    cli = os.path.join(build, "cli", "queyuxingpan-cli")
    results = {}
    for shared, count in ((False, 1000), (False, 5000), (True, 1000), (True, 5000)):
        names_file = os.path.join(work, f"soak{count}.txt")
        output = os.path.join(work, f"soak{count}.tsv")
        with open(names_file, "w") as f:
            f.write("\n".join(names(count, "soak")) + "\n")
        server = Server("--delay-ms", "20", "--fail-rate", "0.01", "--stall-ms", "3000",
                        "--seed", str(count), *(["--shared-terms"] if shared else []))
        label = f"{count} queries, " + ("shared terms" if shared else "new terms in every reply")
        try:
            command = cli_command(cli, server, names_file, count, 8,
                                  ["--format", "tsv", "--output", output, "--retries", "0",
                                   "--timeout", "1"])
            seconds, code, peak_kib, stderr = timed(command)
            stats = server.get("/stats")
        finally:
            server.stop()
        # A name's fate is that of its last request (libcurl may send a request again on a fresh
        # connection when a kept-alive one was reset before any reply).
        last = {}
        for name, outcome in stats["outcomes"]:
            last[name] = outcome
        failed = {name for name, outcome in last.items() if outcome != "ok"}
        reported = set(re.findall(r'query "([^"]*)" failed', stderr))
        rows = {}
        with open(output, encoding="utf-8") as f:
            header = f.readline().rstrip("\n").split("\t")
            query_column, keyword_column = header.index("query"), header.index("keyword")
            for line in f:
                fields = line.rstrip("\n").split("\t")
                rows.setdefault(fields[query_column], set()).add(fields[keyword_column])
        if shared:  # each term once, credited to the first query that found it
            found = set().union(*rows.values()) if rows else set()
            missing = [] if found == {f"shared 甲{i}" for i in range(10)} else ["shared"]
        else:
            missing = [n for n in last if n not in failed
                       and rows.get(n) != {f"{n} 甲{i}" for i in range(10)}]
        kinds = {}
        for name in failed:
            kinds[last[name]] = kinds.get(last[name], 0) + 1
        results[shared, count] = peak_kib
        row("soak", label,
            f"{seconds:.1f} s, exit {code}, {len(failed)} failed ({kinds}), {len(reported)} "
            f"reported, {len(last) - len(failed)} answered, rows missing for {len(missing)}, "
            f"peak memory {peak_kib / 1024:.1f} MiB")
        row("soak", f"{label}: exit code 1, every failure reported, every row present",
            "yes" if code == 1 and reported == failed and not missing else "no", "",
            code == 1 and reported == failed and not missing and len(last) == count)
    for shared in (False, True):
        ratio = results[shared, 5000] / results[shared, 1000]
        kind = "shared terms" if shared else "new terms in every reply"
        row("soak", f"peak memory, 5 000 / 1 000, {kind}", f"{ratio:.3f}", "(goal <= 1.10)",
            ratio <= 1.10)


# ---------------------------------------------------------------- the mining page

def page(build, work, runs):
    """The window mining through its page against the command-line tool, same server, same work:
    1 000 names at 20 ms, 8 at once, no pause between starts, 10 terms each (10 000 rows). Both
    are timed as whole processes, start-up and all; the window runs on the offscreen platform."""
    print("page", flush=True)
    cli = os.path.join(build, "cli", "queyuxingpan-cli")
    helper = os.path.join(build, "bench", "queyu_window_mining")
    count, concurrency = 1000, 8
    names_file = os.path.join(work, "names1000.txt")
    with open(names_file, "w") as f:
        f.write("\n".join(names(count)) + "\n")
    server = Server("--delay-ms", "20")
    window_env = dict(os.environ, QT_QPA_PLATFORM="offscreen", QT_LOGGING_RULES="qt.qpa.*=false")
    commands = {
        "window": [helper, "--input", names_file, "--host", server.host, "--concurrency",
                   str(concurrency), "--interval", "0", "--max-queries", str(count)],
        # Both record into the history, as they do by default.
        "cli": cli_command(cli, server, names_file, count, concurrency,
                           ["--format", "tsv", "--database",
                            os.path.join(work, "data", "queyuxingpan", "history.sqlite3")]),
    }
    times = {"window": [], "cli": []}
    stalls, idle, rows = [], [], []

    def run(kind, command):
        server.get("/reset")
        start = time.monotonic()
        process = subprocess.run(command, capture_output=True, text=True,
                                 env=window_env if kind != "cli" else None)
        seconds = time.monotonic() - start
        stats = server.get("/stats")
        if process.returncode != 0 or stats["requests"] != count:
            raise SystemExit(f"{kind} run failed (exit {process.returncode}, "
                             f"{stats['requests']} requests): {process.stderr[-2000:]}")
        return seconds, process.stdout

    try:
        for i in range(runs):
            kinds = ["window", "cli"] if i % 2 == 0 else ["cli", "window"]
            for kind in kinds:
                times[kind].append(run(kind, commands[kind])[0])
        # The stalls in runs of their own, each after a second of the window standing idle.
        for _ in range(runs):
            report = json.loads(run("stalls", commands["window"] + ["--idle-second"])[1]
                                .strip().splitlines()[-1])
            stalls.append(report["longest_stall_ms"])
            idle.append(report["idle_longest_stall_ms"])
            rows.append(report["rows"])
    finally:
        server.stop()
    window_s, cli_s = statistics.median(times["window"]), statistics.median(times["cli"])
    row("page", f"window page, {count} names, {concurrency} at once, {min(rows)} rows",
        f"{window_s:.3f} s (runs {', '.join(f'{t:.3f}' for t in times['window'])})")
    row("page", f"queyuxingpan-cli, same work",
        f"{cli_s:.3f} s (runs {', '.join(f'{t:.3f}' for t in times['cli'])})")
    row("page", "window / cli", f"{window_s / cli_s:.3f}", "(goal <= 1.10)",
        window_s / cli_s <= 1.10)
    row("page", f"longest event-loop stall while {min(rows)} rows arrive",
        f"{max(stalls):.1f} ms (runs {', '.join(f'{s:.1f}' for s in stalls)})", "(goal < 50)",
        max(stalls) < 50)
    row("page", "longest stall in the idle second before, for comparison",
        f"{max(idle):.1f} ms (runs {', '.join(f'{s:.1f}' for s in idle)})")


# ---------------------------------------------------------------- pacing

def pacing(build, work, runs):
    """The miner's pace against a rate-limited service, and without a limit. Both runs use the
    default politeness (4 at once, 100 ms apart, 1 retry), as a seller's run does."""
    print("pacing: 90 names, default options, 3 queries a second allowed", flush=True)
    cli = os.path.join(build, "cli", "queyuxingpan-cli")
    count, rate, burst, delay_ms = 90, 3, 5, 20
    names_file = os.path.join(work, "pacing90.txt")
    with open(names_file, "w") as f:
        f.write("\n".join(names(count, "pace")) + "\n")
    one_file = os.path.join(work, "pacing1.txt")
    with open(one_file, "w") as f:
        f.write("pace-one\n")
    output = os.path.join(work, "pacing90.tsv")

    def command(server, path):
        return [cli, "--input", path, "--host", server.host, "--no-progress", "--no-history",
                "--format", "tsv", "--output", output]

    limited = Server("--delay-ms", str(delay_ms), "--rate-limit", str(rate), "--burst", str(burst))
    try:
        limited.get("/reset")
        seconds, code, _, stderr = timed(command(limited, names_file))
        stats = limited.get("/stats")
    finally:
        limited.stop()
    with open(output, encoding="utf-8") as f:
        answered = len({line.split("\t")[1] for line in list(f)[1:]})
    allowed = count / rate
    refused = stats["refused"] / max(1, stats["requests"])
    row("pacing", f"{count} names at {rate} queries/s (burst {burst}, 429 without Retry-After)",
        f"exit {code}, {answered} of {count} answered, {seconds:.1f} s, {stats['requests']} "
        f"requests, {stats['refused']} refused ({refused:.1%})")
    ok = code == 0 and answered == count
    row("pacing", "exit 0 and every query answered", "yes" if ok else f"no: {stderr[-500:]}", "",
        ok)
    row("pacing", f"time / the {allowed:.0f} s the limit allows", f"{seconds / allowed:.3f}",
        "(goal <= 1.25)", seconds / allowed <= 1.25)
    row("pacing", "requests refused", f"{refused:.1%}", "(goal <= 15 %)", refused <= 0.15)

    # Without a limit the pace never slows: the run keeps the configured schedule, 89 intervals
    # of 100 ms after the first start, on top of what one query's run costs (start, the reply,
    # the end), both measured here side by side.
    free = Server("--delay-ms", str(delay_ms))
    try:
        samples = side_by_side({"90": command(free, names_file), "1": command(free, one_file)},
                               runs, before=lambda: free.get("/reset"))
        refused_free = free.get("/stats")["refused"]
    finally:
        free.stop()
    run_s, one_s = medians(samples["90"])[0], medians(samples["1"])[0]
    schedule = one_s + (count - 1) * 0.100
    row("pacing", f"no limit: {count} names / one query's run + {count - 1} x 100 ms",
        f"{run_s:.3f} / {schedule:.3f} s = {run_s / schedule:.3f} "
        f"(runs {', '.join(f'{t:.3f}' for t, _, _ in samples['90'])}; refused {refused_free})",
        "(goal <= 1.02)", run_s / schedule <= 1.02)


# ---------------------------------------------------------------- report

def history(build, work, runs):
    print("history: two runs of 100 000 keywords each", flush=True)
    fixture = os.path.join(build, "bench", "queyu_history_fixture")
    database = os.path.join(work, "history.sqlite3")
    keywords = 100_000
    subprocess.run([fixture, "build", database, str(keywords)], check=True,
                   stdout=subprocess.DEVNULL)
    # The shell compares the same runs kept a keyword a row, which SQL can join.
    flat = os.path.join(work, "history-flat.sqlite3")
    subprocess.run([fixture, "flat", database, flat], check=True)
    outputs = {kind: os.path.join(work, f"history-diff-{kind}.tsv") for kind in ("ours", "shell")}
    with open(os.path.join(HERE, "history_diff.sql"), encoding="utf-8") as f:
        sql = f.read()
    cli = os.path.join(build, "cli", "queyuxingpan-cli")
    commands = {
        "ours": ["sh", "-c", f"exec '{fixture}' diff '{database}' 1 2 > '{outputs['ours']}'"],
        "shell": ["sh", "-c", f"exec sqlite3 '{flat}' > '{outputs['shell']}' <<'EOF'\n{sql}EOF"],
        # The command a seller runs: the same comparison, written as tsv.
        "cli": [cli, "diff", "--database", database, "--runs", "1", "2", "--format", "tsv",
                "--output", os.path.join(work, "history-diff-cli.tsv")],
    }
    samples = side_by_side(commands, runs)
    with open(outputs["ours"], "rb") as ours, open(outputs["shell"], "rb") as shell:
        same = ours.read() == shell.read()
    row("history", "our comparison prints the shell's rows", "yes" if same else "NO", "", same)
    (ours_s, _, _), (shell_s, _, _), (cli_s, _, _) = (medians(samples[k]) for k in commands)
    row("history", "comparison of 2 x 100 000 keywords: ours / sqlite3 shell, wall",
        f"{ours_s:.3f} / {shell_s:.3f} s = {ours_s / shell_s:.2f}", "(goal <= 2.0)",
        ours_s / shell_s <= 2.0)
    row("history", "queyuxingpan-cli diff --format tsv / sqlite3 shell, wall",
        f"{cli_s:.3f} / {shell_s:.3f} s = {cli_s / shell_s:.2f}", "(goal <= 2.0)",
        cli_s / shell_s <= 2.0)
    size = os.path.getsize(database)
    row("history", "file size per 100 000 keywords, MiB",
        f"{size / (2 * keywords / 100_000) / 2**20:.1f}")
    grown = subprocess.run([fixture, "growth", os.path.join(work, "growth.sqlite3"), "50000"],
                           check=True, capture_output=True, text=True).stdout.split()
    first, again = int(grown[1]), int(grown[2])
    row("history", "file growth: a run of 50 000 keywords / the same run again",
        f"{first / 2**20:.1f} / {again / 2**20:.1f} MiB", "(goal again <= 3.0)",
        again / 2**20 <= 3.0)
    for format in ("1", "3"):
        migrated = subprocess.run(
            [fixture, "migrate", os.path.join(work, f"v{format}.sqlite3"), "100000", format],
            check=True, capture_output=True, text=True).stdout.split()
        row("history", f"bringing a version-{format} file of 100 000 keywords up to date",
            f"{int(migrated[4]) / 1000:.2f} s")


def workbench(build, work, runs):
    """The workbench opening a run of 100 000 keywords (the history fixture's second run) on the
    offscreen platform: how long until it shows, the longest stall of its event loop meanwhile,
    and how long the keyword filter takes to answer; the main window's first frame beside it."""
    print("workbench: a run of 100 000 keywords", flush=True)
    fixture = os.path.join(build, "bench", "queyu_history_fixture")
    helper = os.path.join(build, "bench", "queyu_workbench_opening")
    database = os.path.join(work, "workbench.sqlite3")
    subprocess.run([fixture, "build", database, "100000"], check=True, stdout=subprocess.DEVNULL)
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", QT_LOGGING_RULES="qt.qpa.*=false")
    reports = []
    for _ in range(runs):
        process = subprocess.run([helper, database, "2"], capture_output=True, text=True, env=env)
        if process.returncode != 0:
            raise SystemExit(f"workbench run failed: {process.stderr[-2000:]}")
        reports.append(json.loads(process.stdout.strip().splitlines()[-1]))
    seconds = [r["open_seconds"] for r in reports]
    stalls = [r["longest_stall_ms"] for r in reports]
    filters = [r["filter_ms"] for r in reports]
    rows = reports[0]["rows"]
    row("workbench", f"opening a run of {rows} keywords ({reports[0]['roots']} root words)",
        f"{statistics.median(seconds):.2f} s (runs {', '.join(f'{t:.2f}' for t in seconds)})",
        "(goal <= 2)", statistics.median(seconds) <= 2)
    row("workbench", "longest event-loop stall while it loads",
        f"{max(stalls):.0f} ms (runs {', '.join(f'{t:.0f}' for t in stalls)})", "(goal <= 100)",
        max(stalls) <= 100)
    row("workbench", "filter answers a typed word within",
        f"{max(filters):.1f} ms (runs {', '.join(f'{t:.1f}' for t in filters)})",
        "(goal <= 100)", max(filters) <= 100)
    # The main window does not make the workbench before it is opened: its start-up beside.
    probe = os.path.join(build, "bench", "libqueyu_first_frame_probe.so")
    program = os.path.join(build, "shell", "queyuxingpan")
    frames = [first_frame(program, probe, work, env) for _ in range(runs)]
    row("workbench", "main window's first frame and peak memory beside it (offscreen)",
        f"{statistics.median(f[0] for f in frames):.1f} ms, "
        f"{statistics.median(f[1] for f in frames) / 1024:.1f} MiB")


def radar(build, work, runs):
    """The radar over seven runs of 100 000 keywords each, as "radar" computes it."""
    print("radar: 7 runs of 100 000 keywords", flush=True)
    helper = os.path.join(build, "bench", "queyu_radar_bench")
    database = os.path.join(work, "radar.sqlite3")
    subprocess.run([helper, "build", database, "100000"], check=True, stdout=subprocess.DEVNULL)
    reports = []
    for _ in range(runs):
        process = subprocess.run([helper, "radar", database], capture_output=True, text=True)
        if process.returncode != 0:
            raise SystemExit(f"radar run failed: {process.stderr[-2000:]}")
        reports.append(json.loads(process.stdout.strip().splitlines()[-1]))
    seconds = [r["total_ms"] / 1000 for r in reports]
    median = statistics.median(seconds)
    row("radar", f"radar over {reports[0]['runs']} runs of {reports[0]['keywords_per_run']} "
        f"keywords ({reports[0]['rows']} rows)",
        f"{median:.2f} s (runs {', '.join(f'{t:.2f}' for t in seconds)})", "(goal <= 2)",
        median <= 2)
    row("radar", "of which reading the runs / computing",
        f"{statistics.median(r['read_ms'] for r in reports) / 1000:.2f} / "
        f"{statistics.median(r['compute_ms'] for r in reports) / 1000:.2f} s")


def recording(build, work, runs):
    """Mining with the keyword history recording against the same run with --no-history."""
    print("recording: 500 queries at 20 ms, history on and off", flush=True)
    cli = os.path.join(build, "cli", "queyuxingpan-cli")
    count, concurrency = 500, 8
    names_file = os.path.join(work, "names500-history.txt")
    with open(names_file, "w") as f:
        f.write("\n".join(names(count, "record")) + "\n")
    database = os.path.join(work, "recording.sqlite3")
    server = Server("--delay-ms", "20")
    try:
        commands = {
            "on": cli_command(cli, server, names_file, count, concurrency,
                              ["--format", "tsv", "--database", database]),
            "off": cli_command(cli, server, names_file, count, concurrency, ["--format", "tsv"]),
        }
        samples = side_by_side(commands, runs)
    finally:
        server.stop()
    (on_s, on_cpu, _), (off_s, off_cpu, _) = medians(samples["on"]), medians(samples["off"])
    row("history", "mining 500 queries at 20 ms: history on / off, wall",
        f"{on_s:.3f} / {off_s:.3f} s = {on_s / off_s:.3f}", "(goal <= 1.05)",
        on_s / off_s <= 1.05)
    row("history", "mining 500 queries at 20 ms: history on / off, CPU",
        f"{on_cpu:.3f} / {off_cpu:.3f} s = {on_cpu / off_cpu:.2f}")
    size = os.path.getsize(database)
    row("history", f"file after {runs} recorded runs of 5 000 keywords",
        f"{size / 2**20:.1f} MiB")


# Debian's python3-jieba is a module of the system's Python, which may not be the first python3.
JIEBA_PYTHON = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else "python3"
# Cuts the keywords of a file with jieba.lcut; with a second file, writes there each keyword's
# words (white space and punctuation left out), separated by spaces, a keyword a line.
JIEBA_CUT = """import sys, jieba
jieba.setLogLevel(60)
with open(sys.argv[1], encoding="utf-8") as f:
    keywords = f.read().split("\\n")
cuts = [jieba.lcut(keyword) for keyword in keywords if keyword]
if len(sys.argv) > 2:
    with open(sys.argv[2], "w", encoding="utf-8") as out:
        for words in cuts:
            out.write(" ".join(w for w in words if any(c.isalnum() for c in w)) + "\\n")
"""


def jieba_dictionary():
    code = "import jieba, os; print(os.path.join(os.path.dirname(jieba.__file__), 'dict.txt'))"
    return subprocess.run([JIEBA_PYTHON, "-c", code], check=True, capture_output=True,
                          text=True).stdout.strip()


def analysis_keywords(path, count):
    """count keywords made from a fixed word list (words of two to four ideographs of the
    jieba dictionary, a fixed choice), some 12 ideographs each on average, a tenth of them with a
    space between two words and one in twenty with a weight such as 500g. Returns the mean
    number of ideographs."""
    words = []
    with open(jieba_dictionary(), encoding="utf-8") as f:
        for line in f:
            parts = line.split()
            if (len(parts) >= 2 and 2 <= len(parts[0]) <= 4 and int(parts[1]) >= 100
                    and all("\u4e00" <= ch <= "\u9fd5" for ch in parts[0])):
                words.append(parts[0])
    rng = random.Random(20261214)
    words = rng.sample(sorted(words), 3000)
    total = 0
    with open(path, "w", encoding="utf-8") as out:
        for _ in range(count):
            target = rng.randint(8, 14)
            pieces = []
            length = 0
            while length < target:
                word = rng.choice(words)
                pieces.append(word)
                length += len(word)
            total += length
            if len(pieces) > 1 and rng.random() < 0.1:
                pieces[0] += " "
            if rng.random() < 0.05:
                pieces.append(f"{rng.randint(1, 20) * 50}g")
            out.write("".join(pieces) + "\n")
    return total / count


def analysis(build, work, runs):
    print("analysis: 100 000 keywords, roots and a title, against jieba.lcut", flush=True)
    # The cache jieba loads its dictionary from is made now, not in the timing.
    subprocess.run([JIEBA_PYTHON, "-c", "import jieba; jieba.setLogLevel(60); jieba.initialize()"],
                   check=True)
    program = os.path.join(build, "bench", "queyu_analysis_bench")
    keywords = os.path.join(work, "analysis-keywords.txt")
    count = 100_000
    mean = analysis_keywords(keywords, count)
    row("analysis", "ideographs per keyword, mean", f"{mean:.1f}")
    load = subprocess.run([program, keywords, "--load-time"], check=True, capture_output=True,
                          text=True).stdout.split()
    row("analysis", "dictionary and word lists: load time, size",
        f"{int(load[0]) / 1000:.2f} ms, {int(load[1]) / 2**20:.2f} MiB")
    commands = {
        "ours": [program, keywords],
        "jieba": [JIEBA_PYTHON, "-c", JIEBA_CUT, keywords],
    }
    samples = side_by_side(commands, runs)
    (ours_s, _, ours_kib), (jieba_s, _, _) = medians(samples["ours"]), medians(samples["jieba"])
    row("analysis", "cut, count, roots and title of 100 000 keywords: ours / jieba.lcut, wall",
        f"{ours_s:.3f} / {jieba_s:.3f} s = {ours_s / jieba_s:.3f}", "(goal <= 0.2)",
        ours_s / jieba_s <= 0.2)
    row("analysis", "peak memory, MiB", f"{ours_kib / 1024:.1f}", "(goal <= 100)",
        ours_kib <= 100 * 1024)

    words_file = os.path.join(work, "analysis-words.txt")
    jieba_file = os.path.join(work, "analysis-jieba.txt")
    subprocess.run([program, keywords, "--words", words_file], check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run([JIEBA_PYTHON, "-c", JIEBA_CUT, keywords, jieba_file], check=True)
    compared = alike = 0
    with open(words_file, encoding="utf-8") as wf, open(jieba_file, encoding="utf-8") as jf:
        for line, theirs in zip(wf, jf):
            touched, ours = line.rstrip("\n").split("\t", 1)
            if touched == "1":
                continue
            compared += 1
            alike += theirs.rstrip("\n") == ours
    share = alike / compared if compared else 0
    # Information only: listing keywords are not news text, and the cutter no longer cuts them
    # as jieba does (docs/analysis.md).
    row("analysis", f"same words as jieba.lcut, of {compared} keywords no lexicon word touches",
        f"{100 * share:.2f} %")


# Cuts the keywords of a file with jieba.lcut and tallies them as root words in one run: each
# word of a keyword (white space and punctuation left out) counted once per keyword, then the
# words sorted by their counts, the hottest 20 printed.
JIEBA_ROOTS = """import sys, collections, jieba
jieba.setLogLevel(60)
counts = collections.Counter()
with open(sys.argv[1], encoding="utf-8") as f:
    next(f)
    for line in f:
        keyword = line.rstrip("\\n").split("\\t")[4]
        counts.update(set(w for w in jieba.lcut(keyword) if any(c.isalnum() for c in w)))
for word, count in counts.most_common(20):
    print(word, count)
"""


def lexicon_words():
    """The shipped shop lexicon's words, by kind."""
    kinds = {}
    kind = None
    path = os.path.join(os.path.dirname(__file__), "..", "resources", "analysis", "shop-lexicon.txt")
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            if line.startswith("[") and line.endswith("]"):
                kind = line[1:-1]
                continue
            kinds.setdefault(kind, []).append(line)
    return kinds


def listing_keywords(path, count):
    """count listing keywords as the service suggests them, written as a tsv file of ours: a
    product word, then two to four of brands, attributes, modifiers, dictionary words and units
    (500ml, 6-12个月, x-200), now and then a space between two words. Returns the mean length."""
    kinds = lexicon_words()
    rng = random.Random(20270103)
    extra = []
    with open(jieba_dictionary(), encoding="utf-8") as f:
        for line in f:
            parts = line.split()
            if (len(parts) >= 2 and 2 <= len(parts[0]) <= 3 and int(parts[1]) >= 200
                    and all("\u4e00" <= ch <= "\u9fd5" for ch in parts[0])):
                extra.append(parts[0])
    extra = rng.sample(sorted(extra), 4000)
    products = kinds["品类"]
    others = kinds["品牌"] + kinds["属性"] + kinds["修饰"] + kinds["营销"] + extra
    units = ["500ml", "6-12个月", "x-200", "5斤装", "36码", "xl码", "65w", "1.5m", "spf50+"]
    total = 0
    with open(path, "w", encoding="utf-8") as out:
        out.write("seed\tquery\tlevel\tposition\tkeyword\tcount\n")
        for i in range(count):
            product = rng.choice(products)
            pieces = [product] + [rng.choice(others) for _ in range(rng.randint(2, 4))]
            if rng.random() < 0.15:
                pieces.append(rng.choice(units))
            rng.shuffle(pieces)
            if rng.random() < 0.1:
                pieces[0] += " "
            keyword = "".join(pieces)
            total += len(keyword)
            out.write(f"名称\t名称\t0\t{i % 10 + 1}\t{keyword}\t{i}\n")
    return total / count


def analysis_roots(build, work, runs):
    print("analysis: roots --from 1 000 000 keywords, against jieba.lcut cutting and tallying",
          flush=True)
    cli = os.path.join(build, "cli", "queyuxingpan-cli")
    keywords = os.path.join(work, "roots-keywords.tsv")
    mean = listing_keywords(keywords, 1_000_000)
    row("analysis", "1 000 000 listing keywords: characters per keyword, mean", f"{mean:.1f}")
    commands = {
        "ours": [cli, "roots", "--from", keywords, "-f", "tsv", "--top", "20"],
        "jieba": [JIEBA_PYTHON, "-c", JIEBA_ROOTS, keywords],
    }
    samples = side_by_side(commands, runs)
    (ours_s, ours_cpu, ours_kib), (jieba_s, jieba_cpu, jieba_kib) = (
        medians(samples["ours"]), medians(samples["jieba"]))
    row("analysis", "roots --from 1 000 000 keywords: ours / jieba cut and tally, wall",
        f"{ours_s:.2f} / {jieba_s:.2f} s = {ours_s / jieba_s:.3f}", "(goal <= 0.2)",
        ours_s / jieba_s <= 0.2)
    row("analysis", "the same, CPU", f"{ours_cpu:.2f} / {jieba_cpu:.2f} s")
    row("analysis", "the same, peak memory",
        f"{ours_kib / 1024:.0f} / {jieba_kib / 1024:.0f} MiB = {ours_kib / jieba_kib:.2f}",
        "(goal <= 1)", ours_kib <= jieba_kib)


def imports(build, work, runs):
    print("imports: an export of 100 000 rows joined with a run of 100 000 keywords", flush=True)
    program = os.path.join(build, "bench", "queyu_import_bench")
    data = os.path.join(work, "imports")
    subprocess.run([program, "--write", data, "100000"], check=True)
    samples = side_by_side({"ours": [program, data]}, runs)
    seconds, _, kib = medians(samples["ours"])
    row("imports", "read, join, root words and their sums, wall", f"{seconds:.3f} s",
        "(goal <= 2)", seconds <= 2)
    row("imports", "peak memory, MiB", f"{kib / 1024:.1f}", "(goal <= 200)", kib <= 200 * 1024)


def machine():
    cpu = "unknown"
    try:
        for line in open("/proc/cpuinfo"):
            if line.startswith("model name"):
                cpu = line.split(":", 1)[1].strip()
                break
    except OSError:
        pass
    memory = os.sysconf("SC_PAGE_SIZE") * os.sysconf("SC_PHYS_PAGES") / 2**30
    return f"{cpu}, {os.cpu_count()} cores, {memory:.0f} GiB, {platform.platform()}"


def plan(build, work):
    """Planning stops at --max-queries: a million names with letters and digits, ten queries."""
    print("plan: a million names, -e letters -e digits -m 10 --print-url", flush=True)
    names_file = os.path.join(work, "million.txt")
    with open(names_file, "w") as f:
        f.write("\n".join(names(1_000_000)) + "\n")
    cli = os.path.join(build, "cli", "queyuxingpan-cli")
    with open(names_file) as stdin:
        seconds, code, kib, err = timed(
            [cli, "-e", "letters", "-e", "digits", "-m", "10", "--print-url"], stdin=stdin)
    if code != 0:
        raise SystemExit(f"queyuxingpan-cli failed: {err}")
    row("plan", "seconds for 10 of 37 million queries", f"{seconds:.2f}", "(goal <= 1.0)",
        seconds <= 1.0)
    row("plan", "peak memory, MiB", f"{kib / 1024:.1f}", "(goal <= 32)", kib <= 32 * 1024)


# ---------------------------------------------------------------- title
def title(build, repetitions):
    print("title: the title builder on 100 000 keywords", flush=True)
    result = subprocess.run(
        [os.path.join(build, "bench", "queyu_title_bench"), "--benchmark_format=json",
         f"--benchmark_repetitions={repetitions}", "--benchmark_report_aggregates_only=true"],
        check=True, capture_output=True, text=True)
    medians = {b["run_name"]: b["real_time"] for b in json.loads(result.stdout)["benchmarks"]
               if b.get("aggregate_name") == "median"}
    one = medians["buildTitle/100000"] / 1000
    three = medians["buildTitles.3/100000"] / 1000
    row("title", "a title of 100 000 keywords", f"{one:.3f} s", "(goal <= 0.5)", one <= 0.5)
    row("title", "three candidates of 100 000 keywords", f"{three:.3f} s")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", required=True)
    parser.add_argument("--only", nargs="*",
                        default=["micro", "plan", "mining", "large", "burst", "zero", "window",
                                 "soak", "page", "history", "pacing", "analysis", "title",
                                 "workbench", "radar", "imports"])
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--markdown", help="also write the table as Markdown to this file")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="queyu-bench-") as work:
        # Every program run here records into a history of this run's own and reads settings of
        # its own, never the user's.
        os.environ["XDG_DATA_HOME"] = os.path.join(work, "data")
        os.environ["XDG_CONFIG_HOME"] = os.path.join(work, "config")
        if "micro" in args.only:
            micro(args.build, args.runs)
        if "plan" in args.only:
            plan(args.build, work)
        if "mining" in args.only:
            mining(args.build, work, args.runs)
        if "large" in args.only:
            large(args.build, work, args.runs)
        if "burst" in args.only:
            burst(args.build, work, args.runs)
        if "zero" in args.only:
            zero(args.build, work, args.runs)
        if "window" in args.only:
            window(args.build, work, 3 * args.runs, breakdown=True)
        if "soak" in args.only:
            soak(args.build, work)
        if "page" in args.only:
            page(args.build, work, args.runs)
        if "history" in args.only:
            history(args.build, work, args.runs)
        if "history" in args.only or "recording" in args.only:
            recording(args.build, work, args.runs)
        if "pacing" in args.only:
            pacing(args.build, work, args.runs)
        if "analysis" in args.only:
            analysis(args.build, work, args.runs)
            analysis_roots(args.build, work, args.runs)
        if "title" in args.only:
            title(args.build, args.runs)
        if "workbench" in args.only:
            workbench(args.build, work, args.runs)
        if "imports" in args.only:
            imports(args.build, work, args.runs)
        if "radar" in args.only:
            radar(args.build, work, args.runs)
    print()
    print(f"machine: {machine()}")
    width = max(len(r[1]) for r in ROWS)
    for section, measure, figure, goal, verdict in ROWS:
        print(f"{section:7} {measure:{width}}  {figure} {goal} {verdict}".rstrip())
    if args.markdown:
        with open(args.markdown, "w", encoding="utf-8") as f:
            f.write(f"Machine: {machine()}\n\n| part | measure | figure | goal | verdict |\n"
                    "|---|---|---|---|---|\n")
            for r in ROWS:
                f.write("| " + " | ".join(x.replace("|", "\\|") for x in r) + " |\n")
    missed = [r for r in ROWS if r[4] == "MISSED"]
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
