#!/usr/bin/env python3
"""A group robot's webhook for the tests: HTTPS on 127.0.0.1 on a free port, with the test
server certificate (tests/support/certs, signed by the test CA). Prints its port on the first
line of standard output, then answers POSTs by path until standard input closes or 120 s pass:
  /echo        200 {"errcode":0,"errmsg":"ok","body":HEX,"type":CONTENT-TYPE} (what it was sent)
  /refuse      200 {"errcode":310000,"errmsg":"keywords not in content"}
  /feishu      200 {"code":0,"msg":"success"}
  /feishu-bad  200 {"code":19021,"msg":"sign match fail or timestamp is not within one hour"}
  /status      500 {"error":"down"}
  /html        200 <html>...</html>
  /slow        the echo, 3 s late
"""
import http.server
import json
import os
import ssl
import sys
import threading
import time

CERTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support", "certs")


class Robot(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, status, body):
        data = body.encode() if isinstance(body, str) else body
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_POST(self):
        length = min(int(self.headers.get("Content-Length", "0")), 1 << 20)
        body = self.rfile.read(length)
        echo = json.dumps({"errcode": 0, "errmsg": "ok", "body": body.hex(),
                           "type": self.headers.get("Content-Type", "")})
        path = self.path.split("?")[0]
        if path == "/echo":
            self.answer(200, echo)
        elif path == "/refuse":
            self.answer(200, '{"errcode":310000,"errmsg":"keywords not in content"}')
        elif path == "/feishu":
            self.answer(200, '{"code":0,"msg":"success"}')
        elif path == "/feishu-bad":
            self.answer(200, '{"code":19021,"msg":"sign match fail or timestamp is not within one hour"}')
        elif path == "/status":
            self.answer(500, '{"error":"down"}')
        elif path == "/html":
            self.answer(200, "<html><body>hello</body></html>")
        elif path == "/slow":
            time.sleep(3)
            self.answer(200, echo)
        else:
            self.answer(404, '{"error":"no such robot"}')


def main():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Robot)
    server.daemon_threads = True
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(os.path.join(CERTS, "server.pem"), os.path.join(CERTS, "server-key.pem"))
    server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print(server.server_address[1], flush=True)
    # Ends when the test closes the pipe, or after a bounded time in any case.
    done = threading.Event()
    threading.Thread(target=lambda: (sys.stdin.read(), done.set()), daemon=True).start()
    done.wait(120)
    server.shutdown()


if __name__ == "__main__":
    main()
