#!/usr/bin/env python3
"""A stand-in for the publisher's heartbeat server, on 127.0.0.1, for the framework's tests.

Prints the port it listens on as the first line of stdout, then serves until its stdin is
closed. Every POST to /hb/<scenario> is checked byte for byte against the form body the test
device must send; the server prints "OK <path>" or "MISMATCH <path> <body>" on stdout and then
answers with the scenario's settings (400 on a mismatch). Routes (all POST):
  /hb/promo    settings with two promoted apps, the second one incomplete
  /hb/halt     an order to close the app, with settings that must not be applied
  /hb/nohalt   the halt key carrying the no-halt value, then settings that apply
  /echo        200, "body=" followed by the request body as it arrived
  /500         500 "broken"
  /big         200, 300 KiB of settings lines (larger than the app accepts)
  /trickle     200 with a long body sent one byte every 0.25 s; gives up after 20 s

The body and the halt key are built here independently of the app's code: the form encoding
from the rules of the protocol, the key with the scrambled base64 written out below.
"""

import base64
import http.server
import os
import sys
import threading
import time

# The values the test device reports (the tests' host returns the same texts, as UTF-8).
DEVICE = {
    "app_id": "com.zorblix.candy",
    "device_id": "a1b2-c3d4 e5",
    "device_manufacturer": "Candy & Co.",
    "device_model": "Pixel 8 (test)",
    "exe_file": "/data/app/base.apk",
    "app_title": "糖果 Zorblix!",
    "app_version": "2.0.1",
    "os_type": "Android",
    "os_version": "14",
    "os_lang": "zh",
    "os_country": "CN",
    "os_timezone": "+480",
    "os_localedate": "2026-12-23",
    "os_localetime": "08:30:00",
    "os_localeweekday": "星期三",
    "qv_major": "3",
    "qv_minor": "406",
}

# The words the app builds its halt key and no-halt value from; server and app must agree.
HALT_WORD = b"halt"
NO_HALT_WORD = b"carry"
SCRAMBLE_A = 7
SCRAMBLE_B = 29

FORM_PLAIN = set(b"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789$-._!'()*")


def form_escape(text):
    return "".join(chr(b) if b in FORM_PLAIN else "%%%02X" % b for b in text.encode("utf-8"))


def expected_body():
    pairs = sorted(DEVICE.items(), key=lambda item: item[0].encode("utf-8"))
    return "&".join(form_escape(k) + "=" + form_escape(v) for k, v in pairs).encode("ascii")


def scrambled_base64(data):
    out = bytearray()
    for i, b in enumerate(data):
        s = b + SCRAMBLE_A * i + SCRAMBLE_B
        while s > 255:
            s -= 255
        out.append(s)
    return base64.b64encode(bytes(out))


def three_times(word):
    for _ in range(3):
        word = scrambled_base64(word)
    return word


def promoted(index, **texts):
    lines = []
    for name in ("appid", "yesbtn", "nobtn", "title", "text", "url"):
        lines.append("promote_%d_%s=%s" % (index, name, texts.get(name, "")))
    return "\n".join(lines) + "\n"


SETTINGS = ("server_ad=true\nsec_between_ad=55\npromote_alert=2\nv2_chartboost_percent=300\n"
            "v2_chartboost_enable=0\nv2_admob_percent=700\nv2_admob_enable=1\n"
            "boothappytime=120\n")
FIRST_APP = promoted(0, appid="com.zorblix.racer", yesbtn="好的", nobtn="No", title="新游戏",
                     text="Try Racer", url="https://example.com/racer")
SCENARIOS = {
    "/hb/promo": ("\ufeff" + SETTINGS + "promote_infos_size=2\n" + FIRST_APP +
                  promoted(1, appid="com.zorblix.x", yesbtn="Yes", title="T", text="t",
                           url="https://example.com/x")).encode("utf-8"),
    "/hb/halt": three_times(HALT_WORD) + b"=bye\n" +
                (SETTINGS + "promote_infos_size=1\n" + FIRST_APP).encode("utf-8"),
    "/hb/nohalt": three_times(HALT_WORD) + b"=" + three_times(NO_HALT_WORD) + b"\n" +
                  (SETTINGS + "promote_infos_size=1\n" + FIRST_APP).encode("utf-8"),
}


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):  # keep stdout for the port and the checks
        pass

    def answer(self, code, body):
        self.send_response(code)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        if self.path in SCENARIOS:
            if body == expected_body():
                print("OK " + self.path, flush=True)
                self.answer(200, SCENARIOS[self.path])
            else:
                print("MISMATCH %s %r" % (self.path, body), flush=True)
                self.answer(400, b"unexpected body")
        elif self.path == "/echo":
            self.answer(200, b"body=" + body)
        elif self.path == "/500":
            self.answer(500, b"broken")
        elif self.path == "/big":
            self.answer(200, b"server_ad=true\n" + b"filler=0123456789abcdef\n" * 12800)
        elif self.path == "/trickle":
            self.send_response(200)
            self.send_header("Content-Length", "1000")
            self.end_headers()
            for _ in range(80):
                self.wfile.write(b"x")
                self.wfile.flush()
                time.sleep(0.25)
            self.close_connection = True
        else:
            self.answer(404, b"no such route")


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass


def main():
    server = Server(("127.0.0.1", 0), Handler)
    print(server.server_address[1], flush=True)

    def watch_stdin():
        sys.stdin.buffer.read()
        os._exit(0)

    threading.Thread(target=watch_stdin, daemon=True).start()
    server.serve_forever()


if __name__ == "__main__":
    main()
