#!/usr/bin/env python3
"""A suggestion service stand-in for the benchmarks, on 127.0.0.1 only.

Every GET /sug?...&q=NAME is answered after a fixed delay with the service's JSON, ten terms made
from NAME ("NAME 甲0" ... "NAME 甲9"), so every query finds keywords of its own (or, with
--shared-terms, the same ten for every name). HTTP/1.1 with
keep-alive. With --fail-rate, that share of replies fails at random: the connection is reset, a
500 comes back, or the reply stalls for --stall-ms and the connection is then closed.

With --rate-limit R, the service allows R queries a second from a token bucket that holds
--burst tokens (full at the start and after /reset); a query beyond that is answered at once with
429 Too Many Requests, without Retry-After, as many services do.

GET /stats gives the counts as JSON (requests, refused ones, peak connections and requests in
flight, and each failed request's name and kind); GET /reset clears them. With --big NAME=TERMS:BYTES, the query for
NAME is answered with TERMS terms in a reply of about BYTES bytes instead (for large-reply runs). Neither is delayed. The port is printed
on standard output as "port N" once the server listens; it ends on SIGTERM or SIGINT.

With --threads, a thread per connection answers in blocking calls (time.sleep for the delay), as a
threaded web server does, instead of the one asyncio loop; only the delay, --shared-terms and the
counts apply then.
"""
import argparse
import asyncio
import json
import random
import signal
import socket
import socketserver
import struct
import sys
import threading
import time
import urllib.parse


class Stats:
    def __init__(self):
        self.reset()

    def reset(self):
        self.requests = 0
        self.connections = 0
        self.open_connections = 0
        self.peak_open_connections = 0
        self.in_flight = 0
        self.peak_in_flight = 0
        self.outcomes = []  # [name, "ok" | "reset" | "500" | "stall" | "429"] per request, in order
        self.refused = 0

    def as_json(self):
        return json.dumps({
            "requests": self.requests,
            "refused": self.refused,
            "connections": self.connections,
            "peak_open_connections": self.peak_open_connections,
            "peak_in_flight": self.peak_in_flight,
            "outcomes": self.outcomes,
        }, ensure_ascii=False).encode()


class TokenBucket:
    """rate tokens a second, at most burst held; a request takes one or is refused."""

    def __init__(self, rate, burst):
        self.rate, self.burst = rate, burst
        self.reset()

    def reset(self):
        self.tokens, self.since = float(self.burst), time.monotonic()

    def take(self):
        now = time.monotonic()
        self.tokens = min(self.burst, self.tokens + (now - self.since) * self.rate)
        self.since = now
        if self.tokens < 1:
            return False
        self.tokens -= 1
        return True


def reply(status, reason, body, content_type="application/json;charset=UTF-8"):
    return (f"HTTP/1.1 {status} {reason}\r\nContent-Type: {content_type}\r\n"
            f"Content-Length: {len(body)}\r\n\r\n").encode() + body


def big_reply(name, terms, size):
    """A JSON reply of terms suggestions, each padded so that the whole is at most size bytes."""
    def build(pad):
        items = [[f"{name} 甲{i}" + "x" * pad, str(1000 + i % 9000)] for i in range(terms)]
        return json.dumps({"result": items}, ensure_ascii=False, separators=(",", ":")).encode()

    pad = 0
    body = build(pad)
    if len(body) < size:
        pad = (size - len(body)) // max(terms, 1)
        body = build(pad)
    return body


def suggestions(name, shared):
    stem = "shared" if shared else name
    terms = [[f"{stem} 甲{i}", str(1000 + i)] for i in range(10)]
    return json.dumps({"result": terms}, ensure_ascii=False, separators=(",", ":")).encode()


async def read_head(reader):
    try:
        head = await reader.readuntil(b"\r\n\r\n")
    except (asyncio.IncompleteReadError, asyncio.LimitOverrunError, ConnectionError):
        return None
    length = 0
    for line in head.split(b"\r\n")[1:]:
        name, _, value = line.partition(b":")
        if name.strip().lower() == b"content-length":
            length = int(value.strip() or 0)
    if length:
        await reader.readexactly(length)
    return head


def make_handler(args, stats, rng):
    delay = args.delay_ms / 1000
    bucket = TokenBucket(args.rate_limit, args.burst) if args.rate_limit > 0 else None

    async def handle(reader, writer):
        stats.connections += 1
        stats.open_connections += 1
        stats.peak_open_connections = max(stats.peak_open_connections, stats.open_connections)
        try:
            while True:
                head = await read_head(reader)
                if head is None:
                    return
                target = head.split(b"\r\n", 1)[0].split(b" ")[1].decode("latin-1")
                path, _, query = target.partition("?")
                if path == "/stats":
                    writer.write(reply(200, "OK", stats.as_json()))
                    await writer.drain()
                    continue
                if path == "/reset":
                    stats.reset()
                    if bucket:
                        bucket.reset()
                    writer.write(reply(200, "OK", b"{}"))
                    await writer.drain()
                    continue
                name = urllib.parse.parse_qs(query, keep_blank_values=True).get("q", [""])[0]
                stats.requests += 1
                if bucket and not bucket.take():
                    stats.refused += 1
                    stats.outcomes.append([name, "429"])
                    writer.write(reply(429, "Too Many Requests", b"slow down", "text/plain"))
                    await writer.drain()
                    continue
                stats.in_flight += 1
                stats.peak_in_flight = max(stats.peak_in_flight, stats.in_flight)
                try:
                    outcome = "ok"
                    if args.fail_rate > 0 and rng.random() < args.fail_rate:
                        outcome = rng.choice(["reset", "500", "stall"])
                    stats.outcomes.append([name, outcome])
                    if outcome == "stall":
                        await asyncio.sleep(args.stall_ms / 1000)
                        return
                    await asyncio.sleep(delay)
                    if outcome == "reset":
                        sock = writer.get_extra_info("socket")
                        sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
                        writer.transport.abort()
                        return
                    if outcome == "500":
                        writer.write(reply(500, "Internal Server Error", b"busy", "text/plain"))
                    elif name in args.big_replies:
                        writer.write(reply(200, "OK", args.big_replies[name]))
                    else:
                        writer.write(reply(200, "OK", suggestions(name, args.shared_terms)))
                    await writer.drain()
                finally:
                    stats.in_flight -= 1
        except (ConnectionError, asyncio.CancelledError):
            pass  # the client left, or the server is stopping
        finally:
            stats.open_connections -= 1
            writer.close()

    return handle


def serve_threaded(args, stats):
    """Serves on a thread per connection until the process is ended."""
    delay = args.delay_ms / 1000
    lock = threading.Lock()

    class Handler(socketserver.StreamRequestHandler):
        def handle(self):
            with lock:
                stats.connections += 1
                stats.open_connections += 1
                stats.peak_open_connections = max(stats.peak_open_connections,
                                                  stats.open_connections)
            try:
                self.serve()
            except ConnectionError:
                pass
            finally:
                with lock:
                    stats.open_connections -= 1

        def serve(self):
            while True:
                request_line = self.rfile.readline()
                if not request_line:
                    return
                length = 0
                while (line := self.rfile.readline()) not in (b"\r\n", b"\n", b""):
                    name, _, value = line.partition(b":")
                    if name.strip().lower() == b"content-length":
                        length = int(value.strip() or 0)
                if length:
                    self.rfile.read(length)
                target = request_line.split(b" ")[1].decode("latin-1")
                path, _, query = target.partition("?")
                if path == "/stats":
                    with lock:
                        body = stats.as_json()
                    self.wfile.write(reply(200, "OK", body))
                    continue
                if path == "/reset":
                    with lock:
                        stats.reset()
                    self.wfile.write(reply(200, "OK", b"{}"))
                    continue
                name = urllib.parse.parse_qs(query, keep_blank_values=True).get("q", [""])[0]
                with lock:
                    stats.requests += 1
                    stats.in_flight += 1
                    stats.peak_in_flight = max(stats.peak_in_flight, stats.in_flight)
                    stats.outcomes.append([name, "ok"])
                try:
                    time.sleep(delay)
                    self.wfile.write(reply(200, "OK", suggestions(name, args.shared_terms)))
                finally:
                    with lock:
                        stats.in_flight -= 1

    class Server(socketserver.ThreadingTCPServer):
        daemon_threads = True
        allow_reuse_address = True
        request_queue_size = 512

    server = Server(("127.0.0.1", args.port), Handler)
    print("port", server.server_address[1], flush=True)
    server.serve_forever()  # until SIGTERM or SIGINT ends the process


async def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--delay-ms", type=float, default=20)
    parser.add_argument("--fail-rate", type=float, default=0)
    parser.add_argument("--stall-ms", type=float, default=3000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--rate-limit", type=float, default=0,
                        help="allow this many queries a second (token bucket); 0: no limit")
    parser.add_argument("--burst", type=int, default=5,
                        help="with --rate-limit: the tokens the bucket holds")
    parser.add_argument("--shared-terms", action="store_true",
                        help='answer every name with the same ten terms ("shared 甲0"...)')
    parser.add_argument("--big", action="append", default=[], metavar="NAME=TERMS:BYTES",
                        help="answer NAME with TERMS terms in about BYTES bytes")
    parser.add_argument("--threads", action="store_true",
                        help="a thread per connection instead of one asyncio loop")
    args = parser.parse_args()
    if args.threads:
        if args.fail_rate or args.rate_limit or args.big:
            parser.error("--threads serves plain delayed replies only")
        return serve_threaded(args, Stats())
    args.big_replies = {}
    for big in args.big:
        name, _, shape = big.rpartition("=")
        terms, _, size = shape.partition(":")
        args.big_replies[name] = big_reply(name, int(terms), int(size))

    stats = Stats()
    server = await asyncio.start_server(make_handler(args, stats, random.Random(args.seed)),
                                        "127.0.0.1", args.port, backlog=512)
    print("port", server.sockets[0].getsockname()[1], flush=True)
    stop = asyncio.Event()
    for sig in (signal.SIGTERM, signal.SIGINT):
        asyncio.get_running_loop().add_signal_handler(sig, stop.set)
    async with server:
        await stop.wait()


if __name__ == "__main__":
    sys.exit(asyncio.run(main()))
