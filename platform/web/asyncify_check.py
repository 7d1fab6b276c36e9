#!/usr/bin/env python3
"""Checks the tab's asyncify instrumentation in a wasm linked with
--profiling-funcs (given as its text from wasm-dis): every function that
directly calls an instrumented function, or a wait of the page, must be
instrumented itself. Prints each one that is not, and fails.

Usage: asyncify_check.py CHESSBOARD.wat WAIT_IMPORT...  (imports may be
given comma-separated too)"""
import re
import sys


def unescape(name):
    return re.sub(r'\\([0-9a-f]{2})', lambda m: chr(int(m.group(1), 16)), name)


def main():
    wat = sys.argv[1]
    waits = {name for arg in sys.argv[2:] for name in arg.split(',')}
    calls, reads, current = {}, {}, None
    for line in open(wat, encoding='utf-8', errors='replace'):
        m = re.match(r' \(func \$(\S+)', line)
        if m:
            current = m.group(1)
            calls[current], reads[current] = set(), set()
            continue
        if current is None:
            continue
        for m in re.finditer(r'\(call \$([^\s)]+)', line):
            calls[current].add(m.group(1))
        for m in re.finditer(r'global\.get \$([^\s)]+)', line):
            reads[current].add(m.group(1))
    # The state asyncify keeps is the global its own start_unwind reads.
    state = reads.get('asyncify_start_unwind', set())
    if len(state) != 1:
        sys.exit('asyncify_check: no asyncify state in ' + wat)
    instrumented = {f for f, r in reads.items() if r & state and not f.startswith('asyncify_')}
    missing = sorted(f for f, c in calls.items()
                     if f not in instrumented and not f.startswith('asyncify_')
                     and c & (instrumented | waits))
    for f in missing:
        print('asyncify_check: not instrumented, but calls what may wait:', unescape(f))
    sys.exit(1 if missing else 0)


main()
