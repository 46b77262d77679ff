#!/usr/bin/env python3
"""A stand-in for the search-suggestion service on 127.0.0.1, for the Windows smoke tests.

Listens on a free port, prints it on the first line of standard output, and answers
/sug?...&q=NAME with canned suggestions: 枸杞子 and its suggestions in UTF-8 JSON, 红枣 in GBK
(text/javascript; charset=GBK), two names beyond the basic plane (an emoji, a rare Han character)
in UTF-8, anything else with an empty list. Stops when standard input ends
or after --lifetime seconds, whichever comes first.
"""
import argparse
import http.server
import json
import sys
import threading
import urllib.parse

REPLIES = {
    "枸杞子": ("utf-8", [["枸杞子茶", "120"], ["宁夏枸杞子", "98"], ["枸杞子 泡水", "7"]]),
    "枸杞子茶": ("utf-8", [["枸杞子茶 包邮", "3"]]),
    "红枣": ("gbk", [["红枣片", "50"], ["新疆红枣", "12"]]),
    "手机壳😀": ("utf-8", [["手机壳😀 可爱", "5"]]),
    "\U00020BB7野家": ("utf-8", [["\U00020BB7野家 牛肉饭", "9"]]),
}


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def do_GET(self):
        query = urllib.parse.urlsplit(self.path).query
        name = urllib.parse.parse_qs(query, keep_blank_values=True).get("q", [""])[-1]
        charset, terms = REPLIES.get(name, ("utf-8", []))
        body = json.dumps({"result": terms}, ensure_ascii=False, separators=(",", ":"))
        data = body.encode(charset)
        kind = "application/json;charset=UTF-8" if charset == "utf-8" else \
            "text/javascript; charset=GBK"
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def log_message(self, *args):
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--lifetime", type=float, default=300)
    args = parser.parse_args()
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    print(server.server_address[1], flush=True)

    def stop_when_input_ends():
        sys.stdin.read()
        server.shutdown()

    threading.Thread(target=stop_when_input_ends, daemon=True).start()
    timer = threading.Timer(args.lifetime, server.shutdown)
    timer.daemon = True
    timer.start()
    server.serve_forever()
    server.server_close()
    sys.exit(0)


if __name__ == "__main__":
    main()
