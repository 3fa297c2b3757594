#!/usr/bin/env python3
"""Resident memory of a set of processes with every physical page counted once, in KiB.

    bench/footprint.py PID...

Unlike a sum of RSS (which counts a library once per process that maps it) or of PSS (which
splits a page among every process on the machine that maps it, so other programs running the
same libraries make the figure smaller), this is what the processes hold together, whatever else
runs. It reads the page frames from /proc/PID/pagemap, which only root may see."""

import re
import struct
import sys

PAGE = 4096
RANGE = re.compile(r"^([0-9a-f]+)-([0-9a-f]+) ")
PRESENT = 1 << 63
FRAME = (1 << 55) - 1


def frames(pid, into):
    try:
        with open(f"/proc/{pid}/smaps") as smaps, open(f"/proc/{pid}/pagemap", "rb") as pagemap:
            start = end = 0
            for line in smaps:
                m = RANGE.match(line)
                if m:
                    start, end = int(m.group(1), 16), int(m.group(2), 16)
                elif line.startswith("Rss:") and int(line.split()[1]) > 0:
                    pagemap.seek(start // PAGE * 8)
                    data = pagemap.read((end - start) // PAGE * 8)
                    for (entry,) in struct.iter_unpack("<Q", data):
                        if entry & PRESENT:
                            into.add(entry & FRAME)
    except (FileNotFoundError, ProcessLookupError):
        pass  # the process ended meanwhile


def main():
    seen = set()
    for pid in sys.argv[1:]:
        frames(pid, seen)
    if seen and seen <= {0}:
        sys.exit("footprint.py: the page frames are hidden; run as root")
    print(len(seen) * PAGE // 1024)


if __name__ == "__main__":
    main()
