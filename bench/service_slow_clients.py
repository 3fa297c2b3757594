#!/usr/bin/env python3
"""Normal requests to vantorel-service while many slow clients hold connections open.

    python3 bench/service_slow_clients.py [--service build/bin/vantorel-service]
        [--slow 200] [--requests 100]

Starts the service on free loopback ports, opens --slow connections (half of them trickle one
byte of a never-ending request head every 200 ms, half send a partial head and go quiet), then
sends --requests normal GET requests one after another, each on a fresh connection, and prints
their latency (the time to the whole answer) and how many got no answer.
"""
import argparse
import re
import socket
import statistics
import subprocess
import threading
import time


def start_service(path):
    proc = subprocess.Popen([path, "--login-port", "0", "--web-port", "0"],
                            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, text=True)
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        line = proc.stdout.readline()
        m = re.match(r"READY login=(\d+) web=(\d+)", line)
        if m:
            return proc, int(m.group(2))
    proc.kill()
    raise SystemExit("the service did not start")


def get(port, path, timeout=5.0):
    started = time.monotonic()
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=timeout) as s:
            s.sendall(f"GET {path} HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n"
                      .encode())
            data = b""
            while True:
                chunk = s.recv(65536)
                if not chunk:
                    break
                data += chunk
    except OSError:
        return None, time.monotonic() - started
    status = int(data.split(b" ", 2)[1]) if data.startswith(b"HTTP/1.") else None
    return status, time.monotonic() - started


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--service", default="build/bin/vantorel-service")
    ap.add_argument("--slow", type=int, default=200)
    ap.add_argument("--requests", type=int, default=100)
    args = ap.parse_args()

    proc, port = start_service(args.service)
    stop = threading.Event()
    slow = []
    for i in range(args.slow):
        s = socket.create_connection(("127.0.0.1", port))
        s.sendall(b"GET /ad.asp HTTP/1.1\r\nHost: x\r\n")
        slow.append(s)

    def trickle():
        while not stop.wait(0.2):
            for s in slow[::2]:
                try:
                    s.send(b"X")
                except OSError:
                    pass

    trickler = threading.Thread(target=trickle, daemon=True)
    trickler.start()
    time.sleep(0.5)  # let the service see every slow connection first

    latencies, failures = [], 0
    for i in range(args.requests):
        status, seconds = get(port, "/ad.asp" if i % 2 else "/RequestGpInfo.asp?GpID=sh600519")
        if status not in (200, 302):
            failures += 1
        else:
            latencies.append(seconds * 1000)
    stop.set()
    for s in slow:
        s.close()
    proc.kill()

    latencies.sort()
    if latencies:
        p99 = latencies[min(len(latencies) - 1, int(len(latencies) * 0.99))]
        print(f"{args.slow} slow connections, {args.requests} requests: "
              f"{failures} without an answer; latency ms median "
              f"{statistics.median(latencies):.2f} p99 {p99:.2f} max {latencies[-1]:.2f}")
    else:
        print(f"{args.slow} slow connections, {args.requests} requests: none answered")


if __name__ == "__main__":
    main()
