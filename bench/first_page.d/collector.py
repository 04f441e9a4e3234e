#!/usr/bin/env python3
"""A loopback usage-event collector for bench/first_page, on the host: Wine's
sockets are the host's, so the reporting tool inside Wine reaches it.

  collector.py <port> answer   answers every request with 204 at once, and
                               prints "request <its first line>"
  collector.py <port> silent   accepts and never answers (the tool's own
                               time limit, then the wizard's wait, runs out)

Runs until killed; binds 127.0.0.1 only."""
import socket
import sys
import threading

port, mode = int(sys.argv[1]), sys.argv[2]
listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
listener.bind(("127.0.0.1", port))
listener.listen(16)
held = []


def answer(connection):
    with connection:
        data = b""
        while b"\r\n\r\n" not in data:
            chunk = connection.recv(4096)
            if not chunk:
                return
            data += chunk
        connection.sendall(b"HTTP/1.1 204 No Content\r\nContent-Length: 0\r\nConnection: close\r\n\r\n")
    # One line per answered request: the bench counts them to know that a
    # reporting tool did reach the collector. One write, so that the lines of
    # two threads never mix.
    sys.stdout.write("request " + data.split(b"\r\n", 1)[0].decode("latin-1") + "\n")
    sys.stdout.flush()


print("ready", flush=True)
while True:
    connection, _ = listener.accept()
    if mode == "answer":
        threading.Thread(target=answer, args=(connection,), daemon=True).start()
    else:
        held.append(connection)
