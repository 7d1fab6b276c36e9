#!/usr/bin/env python3
"""A small speech service for the tests: speaks speech-dispatcher's SSIP on a
Unix socket and, instead of speaking, records each message (one a line) in
a file, with every command in a log beside it.

    speech_server.py SOCKET SPOKEN_FILE [answer|never|mute-at-words]

It answers what libspeechd sends when it opens a connection (SET SELF
CLIENT_NAME and the like), SPEAK and its text, CANCEL, SET and QUIT;
anything else gets a plain OK. It serves any number of clients, one after
another, until it is killed. A service that stops answering: "never"
answers nothing at all, "mute-at-words" answers the opening and then
nothing from the first text on; both go on reading.
"""
import os
import socket
import sys

# Replies to SET by what it sets (the second word after SET SELF).
SET_REPLIES = {
    "CLIENT_NAME": "208 OK CLIENT NAME SET",
    "PRIORITY": "202 OK PRIORITY SET",
    "SSML_MODE": "219 OK SSML MODE SET",
    "NOTIFICATION": "220 OK NOTIFICATION SET",
}


def serve(connection, spoken, log, mode):
    silent = mode == "never"
    buffered = b""
    receiving = None  # the lines of a message being received
    next_id = 1
    while True:
        data = connection.recv(4096)
        if not data:
            return
        buffered += data
        while b"\r\n" in buffered:
            raw, buffered = buffered.split(b"\r\n", 1)
            line = raw.decode("utf-8", "replace")
            if receiving is not None:
                if line == ".":
                    text = "\n".join(receiving)
                    spoken.write(text + "\n")
                    spoken.flush()
                    log.write("SPEAK " + text + "\n")
                    log.flush()
                    reply = "225-%d\r\n225 OK MESSAGE QUEUED" % next_id
                    next_id += 1
                    receiving = None
                    if mode == "mute-at-words":
                        silent = True
                else:
                    receiving.append(line[1:] if line.startswith("..") else line)
                    continue
            else:
                log.write(line + "\n")
                log.flush()
                words = line.split()
                command = words[0].upper() if words else ""
                if command == "SPEAK":
                    receiving = []
                    reply = "230 OK RECEIVING DATA"
                elif command == "CANCEL":
                    reply = "210 OK CANCELED"
                elif command == "SET":
                    what = words[2].upper() if len(words) > 2 else ""
                    reply = SET_REPLIES.get(what, "203 OK SET")
                elif command == "QUIT":
                    connection.sendall(b"231 HAPPY HACKING\r\n")
                    return
                elif command == "HISTORY":
                    reply = "245-1\r\n245 OK CLIENT ID SENT"
                else:
                    reply = "200 OK"
            if not silent:
                connection.sendall(reply.encode() + b"\r\n")


def main():
    path, spoken_path = sys.argv[1], sys.argv[2]
    mode = sys.argv[3] if len(sys.argv) > 3 else "answer"
    if os.path.exists(path):
        os.unlink(path)
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(path)
    server.listen(4)
    with open(spoken_path, "a", encoding="utf-8") as spoken, open(
        spoken_path + ".log", "a", encoding="utf-8"
    ) as log:
        while True:
            connection, _ = server.accept()
            with connection:
                try:
                    serve(connection, spoken, log, mode)
                except OSError:
                    pass
            log.write("-- closed\n")
            log.flush()


if __name__ == "__main__":
    main()
