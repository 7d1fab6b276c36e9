#!/usr/bin/env python3
"""Serves the browser tab's folder on 127.0.0.1 as a static host should.

Each file goes brotli'd to a browser that takes br, where the build left
FILE.br beside it; else gzip'd (level 9, made once and kept while the file
is unchanged) to one that takes gzip; else plain; always with
Vary: Accept-Encoding; `.wasm` goes as
application/wasm and `.webmanifest` as application/manifest+json. A file
that has not changed since the browser's copy (If-Modified-Since, as its
service worker asks) is answered 304.

    scripts/serve-web.py FOLDER PORT

With CHESS_SERVE_LOG set, a line for each file sent is appended to that
file: its path, how it went (br, gzip or plain) and the bytes of its body,
what the browser received (bench/web/received.mjs).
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

        def sent(self, path, how, size):
            log = os.environ.get("CHESS_SERVE_LOG")
            if log:
                with open(log, "a", encoding="utf-8") as file:
                    file.write(f"{os.path.relpath(path, folder)} {how} {size}\n")

        def copyfile(self, source, outputfile):
            # The plain files SimpleHTTPRequestHandler sends itself.
            if not isinstance(source, _Body) and hasattr(source, "name"):
                self.sent(source.name, "plain", os.fstat(source.fileno()).st_size)
            super().copyfile(source, outputfile)

        def guess_type(self, path):
            return TYPES.get(os.path.splitext(path)[1], super().guess_type(path))

        def send_head(self):
            path = self.translate_path(self.path)
            if os.path.isdir(path):
                path = os.path.join(path, "index.html")
            accepted = self.headers.get("Accept-Encoding", "")
            wants_br = "br" in [part.split(";")[0].strip() for part in accepted.split(",")]
            wants_gzip = "gzip" in accepted
            if path.endswith(".br") or not os.path.isfile(path):
                return super().send_head()
            brotli = path + ".br"
            use_br = wants_br and os.path.isfile(brotli)
            if not use_br and not wants_gzip:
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
            if use_br:
                with open(brotli, "rb") as file:
                    body = file.read()
            else:
                key = (info.st_mtime_ns, info.st_size)
                if packed.get(path, (None,))[0] != key:
                    with open(path, "rb") as file:
                        packed[path] = (key, gzip.compress(file.read(), 9, mtime=0))
                body = packed[path][1]
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Encoding", "br" if use_br else "gzip")
            self.send_header("Vary", "Accept-Encoding")
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Last-Modified", self.date_time_string(int(info.st_mtime)))
            self.end_headers()
            self.sent(path, "br" if use_br else "gzip", len(body))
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
