#!/usr/bin/env python3
"""The tab's server (scripts/serve-web.py) sends what a static host should:
each file brotli'd where the build left FILE.br and the browser takes br,
else gzip'd to a browser that asks, the same bytes once unpacked, plain
to one that does not, the wasm as application/wasm, 304 for a copy that is
current, and nothing outside its folder.

    tests/serve_web_test.py SOURCE_DIR
"""
import gzip
import http.client
import os
import socket
import subprocess
import sys
import tempfile
import time


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def get(port, path, headers):
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
    connection.request("GET", path, headers=headers)
    response = connection.getresponse()
    return response.status, dict(response.getheaders()), response.read()


def main():
    source = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as site:
        files = {
            "index.html": b"<!doctype html>" + b"<p>board</p>" * 400,
            "chessboard.wasm": bytes(range(256)) * 40,
            "manifest.webmanifest": b'{"name": "Chess Program"}',
        }
        for name, data in files.items():
            with open(os.path.join(site, name), "wb") as f:
                f.write(data)
        # As the build leaves it: the wasm brotli'd beside it (any bytes
        # stand in: the server sends them as they are).
        packed = b"brotli'd wasm"
        with open(os.path.join(site, "chessboard.wasm.br"), "wb") as f:
            f.write(packed)
        with open(os.path.join(os.path.dirname(site), "secret.txt"), "wb") as f:
            f.write(b"not the site's")
        port = free_port()
        server = subprocess.Popen(
            [sys.executable, os.path.join(source, "scripts/serve-web.py"), site, str(port)])
        try:
            for _ in range(100):
                try:
                    get(port, "/", {})
                    break
                except OSError:
                    time.sleep(0.05)
            cases = [
                ("/", "index.html", "text/html"),
                ("/chessboard.wasm", "chessboard.wasm", "application/wasm"),
                ("/manifest.webmanifest", "manifest.webmanifest", "application/manifest+json"),
            ]
            for path, name, kind in cases:
                status, headers, body = get(port, path, {"Accept-Encoding": "gzip"})
                if status != 200 or headers.get("Content-Encoding") != "gzip":
                    failures.append(f"{path}: {status} {headers.get('Content-Encoding')} asked gzip'd")
                    continue
                if gzip.decompress(body) != files[name]:
                    failures.append(f"{path}: gzip'd bytes differ once unpacked")
                if not headers.get("Content-Type", "").startswith(kind):
                    failures.append(f"{path}: Content-Type {headers.get('Content-Type')}")
                if "Accept-Encoding" not in headers.get("Vary", ""):
                    failures.append(f"{path}: no Vary: Accept-Encoding")
                if len(body) >= len(files[name]) and name != "manifest.webmanifest":
                    failures.append(f"{path}: {len(body)} bytes gzip'd, no smaller")
                status, headers, body = get(port, path, {})
                if status != 200 or "Content-Encoding" in headers or body != files[name]:
                    failures.append(f"{path}: not plain for a browser that does not ask")
                status, _, _ = get(port, path, {"Accept-Encoding": "gzip",
                                                "If-Modified-Since": headers["Last-Modified"]})
                if status != 304:
                    failures.append(f"{path}: {status} for a current copy, not 304")
            # br where the build left FILE.br, gzip where it did not.
            status, headers, body = get(port, "/chessboard.wasm", {"Accept-Encoding": "gzip, deflate, br"})
            if (status, headers.get("Content-Encoding"), body) != (200, "br", packed):
                failures.append(f"the wasm with br taken: {status} {headers.get('Content-Encoding')}")
            if not headers.get("Content-Type", "").startswith("application/wasm"):
                failures.append(f"the brotli'd wasm: Content-Type {headers.get('Content-Type')}")
            status, headers, body = get(port, "/", {"Accept-Encoding": "gzip, br"})
            if headers.get("Content-Encoding") != "gzip":
                failures.append("a page with no .br beside it is not gzip'd for a browser taking br")
            status, _, body = get(port, "/../secret.txt", {"Accept-Encoding": "gzip"})
            if b"not the site's" in body or (status == 200 and body):
                failures.append("a file outside the folder was served")
            status, _, _ = get(port, "/nothing.js", {"Accept-Encoding": "gzip"})
            if status != 404:
                failures.append(f"a missing file: {status}, not 404")
        finally:
            server.terminate()
            server.wait()
        os.remove(os.path.join(os.path.dirname(site), "secret.txt"))
    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        print("ok: gzip'd when asked, plain otherwise, 304 when current, nothing outside")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
