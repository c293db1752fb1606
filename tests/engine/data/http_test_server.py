#!/usr/bin/env python3
"""A small HTTP server on 127.0.0.1 for the engine's HTTP client tests.

Prints the port it listens on as the first line of stdout, then serves until its stdin is
closed (so it never outlives the test that started it). Routes:
  GET  /ok      200, a fixed body with a zero byte and non-ASCII bytes
  GET  /404     404 "not here"
  GET  /500     500 "broken"
  GET  /slow    prints "slow-begin" on stdout, then stalls for 30 s before answering
  GET  /big     200, 5 MiB: byte i is (i * 31 + i // 65536) % 256
  GET  /header  200, the value of the request's X-Zorblix header
  POST /echo    200, the request body as it arrived
"""

import http.server
import os
import sys
import threading
import time

OK_BODY = b"hello from the test server\x00\xc3\xa9\xff\n"
BIG_SIZE = 5 * 1024 * 1024


def big_body():
    # Block k holds bytes k * 65536 .. (k + 1) * 65536 - 1; every block starts at a multiple
    # of 256, so it is the repeated (i * 31) % 256 cycle shifted by k.
    cycle = bytes((j * 31) % 256 for j in range(256)) * 256
    blocks = []
    for k in range(BIG_SIZE // 65536):
        blocks.append(cycle.translate(bytes((b + k) % 256 for b in range(256))))
    return b"".join(blocks)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    big = None

    def log_message(self, format, *args):  # keep stdout for the port and markers
        pass

    def answer(self, code, body):
        self.send_response(code)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        if self.path == "/ok":
            self.answer(200, OK_BODY)
        elif self.path == "/404":
            self.answer(404, b"not here")
        elif self.path == "/500":
            self.answer(500, b"broken")
        elif self.path == "/slow":
            print("slow-begin", flush=True)
            time.sleep(30)
            self.answer(200, b"late")
        elif self.path == "/big":
            self.answer(200, Handler.big)
        elif self.path == "/header":
            self.answer(200, (self.headers.get("X-Zorblix") or "").encode())
        else:
            self.answer(404, b"no such route")

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        if self.path == "/echo":
            self.answer(200, body)
        else:
            self.answer(404, b"no such route")


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass  # clients that give up early are part of the tests


def main():
    Handler.big = big_body()
    server = Server(("127.0.0.1", 0), Handler)
    print(server.server_address[1], flush=True)

    def watch_stdin():
        sys.stdin.buffer.read()
        os._exit(0)

    threading.Thread(target=watch_stdin, daemon=True).start()
    server.serve_forever()


if __name__ == "__main__":
    main()
