#!/usr/bin/env python3
"""Serves the browser tab's folder on 127.0.0.1 as a static host should.

Each file goes gzip'd (level 9, made once and kept while the file is
unchanged) to a browser that asks for it (Accept-Encoding: gzip), with
Vary: Accept-Encoding, and plain to one that does not; `.wasm` goes as
application/wasm and `.webmanifest` as application/manifest+json. A file
that has not changed since the browser's copy (If-Modified-Since, as its
service worker asks) is answered 304.

    scripts/serve-web.py FOLDER PORT
"""
import email.utils
import gzip
import http.server
import os
import sys

TYPES = {
    ".wasm": "application/wasm",
    ".webmanifest": "application/manifest+json",
    ".js": "text/javascript",
    ".html": "text/html; charset=utf-8",
    ".png": "image/png",
    ".json": "application/json",
}


def make_handler(folder):
    # Compressed bodies by path, with the file's mtime and size they were
    # made from.
    packed = {}

    class Handler(http.server.SimpleHTTPRequestHandler):
        def __init__(self, *args, **kwargs):
            super().__init__(*args, directory=folder, **kwargs)

        def log_message(self, format, *args):  # quiet, as a static host is
            pass

        def guess_type(self, path):
            return TYPES.get(os.path.splitext(path)[1], super().guess_type(path))

        def send_head(self):
            path = self.translate_path(self.path)
            if os.path.isdir(path):
                path = os.path.join(path, "index.html")
            wants_gzip = "gzip" in self.headers.get("Accept-Encoding", "")
            if not wants_gzip or not os.path.isfile(path):
                return super().send_head()
            info = os.stat(path)
            since = self.headers.get("If-Modified-Since")
            if since:
                try:
                    when = email.utils.parsedate_to_datetime(since).timestamp()
                    if int(info.st_mtime) <= when:
                        self.send_response(304)
                        self.send_header("Vary", "Accept-Encoding")
                        self.end_headers()
                        return None
                except (TypeError, ValueError):
                    pass
            key = (info.st_mtime_ns, info.st_size)
            if packed.get(path, (None,))[0] != key:
                with open(path, "rb") as file:
                    packed[path] = (key, gzip.compress(file.read(), 9, mtime=0))
            body = packed[path][1]
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Encoding", "gzip")
            self.send_header("Vary", "Accept-Encoding")
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Last-Modified", self.date_time_string(int(info.st_mtime)))
            self.end_headers()
            return _Body(body)

    return Handler


class _Body:
    """What send_head hands to copyfile: the compressed bytes."""

    def __init__(self, data):
        self.data = data
        self.done = False

    def read(self, size=-1):
        if self.done:
            return b""
        self.done = True
        return self.data

    def close(self):
        pass


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: scripts/serve-web.py FOLDER PORT")
    folder, port = sys.argv[1], int(sys.argv[2])
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), make_handler(folder))
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
