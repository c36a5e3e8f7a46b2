#!/usr/bin/env python3
"""Runs qvn on an 80 x 25 pseudo-terminal, types keys and tells which of some texts it shows.

Usage: screen_text.py FOLDER KEYS TEXT... -- PROGRAM [ARGUMENT...]

Starts PROGRAM in FOLDER, answers each "Press any key" (start-up messages, the title screen)
until the main screen shows its key legend, types KEYS (Python escapes: "\\x1bOP" is F1, "\\r" is Enter), then
waits for one of the TEXTs and prints the first that appears; nothing when none does within
20 s. Blanks and the terminal's control sequences are left out of the comparison, since
curses moves the cursor over blanks instead of writing them. The program is killed at the
end: its working folder is a scratch one.
"""
import fcntl
import os
import pty
import re
import select
import signal
import struct
import sys
import termios
import time

CONTROL = re.compile(rb"\x1b(\[[0-9;?>=]*[ -/]*[@-~]|\][^\x07]*\x07|[()*+][0-~]|[ -/]*[0-~])|[\x00-\x20\x7f]")


def squeeze(raw):
    return CONTROL.sub(b"", raw)


def main():
    split = sys.argv.index("--")
    folder, keys, *texts = sys.argv[1:split]
    command = sys.argv[split + 1:]
    keys = keys.encode().decode("unicode_escape").encode("latin-1")
    pid, fd = pty.fork()
    if pid == 0:
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        os.chdir(folder)
        os.environ["TERM"] = "xterm"
        os.environ["LC_ALL"] = "C.UTF-8"
        os.execv(command[0], command)
    typed = False
    wanted = [(t, squeeze(t.encode())) for t in texts]
    seen = b""
    found = None
    deadline = time.monotonic() + 20
    while found is None and time.monotonic() < deadline:
        ready, _, _ = select.select([fd], [], [], 0.2)
        if ready:
            try:
                chunk = os.read(fd, 65536)
            except OSError:
                break
            if not chunk:
                break
            seen += chunk
        flat = squeeze(seen)
        if typed:
            found = next((t for t, s in wanted if s in flat), None)
        elif b"F1-5:Help" in flat:
            seen = b""
            os.write(fd, keys)
            typed = True
        elif b"Pressanykey" in flat:
            # Start-up messages (a missing setup file) and the title screen.
            seen = b""
            os.write(fd, b" ")
    os.kill(pid, signal.SIGKILL)
    os.waitpid(pid, 0)
    if found is not None:
        print(found)


main()
