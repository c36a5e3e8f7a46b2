#!/usr/bin/env python3
"""Writes data/demo.scr, the demonstration that the command demo plays.

The script is a stream of bytes: 200 starts a line of text for the explanation box
(up to and including its line end), 201 waits a second, 202 ends the demonstration,
0 followed by a scan code plays an extended key, every other byte is a key typed.
Run it again after changing the tour: python3 tools/make_demo_script.py
"""
import pathlib
import sys

TEXT_LINE, PAUSE, END = 200, 201, 202
ESC = 27
# The box is 55 columns wide and its text starts in column 2; the right border is drawn
# over column 54, so 52 characters is what stays fully visible.
MAX_TEXT = 52

script = bytearray()


# Every box but the last ends with this line: Esc at any box ends the tour.
ESC_HINT = "Esc ends the tour; any other key goes on."


def box(*lines, hint=True):
    """One explanation block, ending with the Esc hint: five lines a page, each page shown
    until a key is pressed. Esc at any page ends the demonstration there."""
    assert lines, lines
    for line in lines + ((ESC_HINT,) if hint else ()):
        assert len(line) <= MAX_TEXT, f"{len(line)} characters: {line!r}"
        assert line.isascii() and "\n" not in line and "\r" not in line, line
        script.append(TEXT_LINE)
        script.extend(line.encode("ascii") + b"\n")


def type_line(text, pauses=2):
    """Types `text` and Enter, then lets the result stand for a moment."""
    assert text.isascii(), text
    script.extend(text.encode("ascii") + b"\n")
    wait(pauses)


def answer(text):
    """An answer that the graph set-up dialog reads straight from the script: a line for a
    number question, a single character for a yes/no question."""
    assert text.isascii(), text
    script.extend(text.encode("ascii"))


def key(code, pauses=2):
    script.append(code)
    wait(pauses)


def wait(seconds):
    script.extend([PAUSE] * seconds)


box("A short tour of qvn.",
    "Everything is typed on the input line at the bottom:",
    "formulas, custom functions and command words. The",
    "keys you will see are played from a script.")
box("A bare expression is worked out as soon as it is",
    "entered. Its result follows the arrow.")
type_line("2+3*4")

box("A name, = and an expression gives the name a value.",
    "Later lines can use it; the variable pane on the",
    "right lists every name with its value.")
type_line("rate = 0.06/12")
type_line("payment = pmt(25000, rate, 60)", 3)

box("Lines may come in any order. b needs a, which does",
    "not exist yet, so b waits with no value...")
type_line("b = a*2")
box("...until a gets one. The whole sheet is worked out",
    "again after each line, so b follows a. A plain",
    "number given to a name leaves no formula line.")
type_line("a = 10", 3)

box("A custom function has a name, its parameters in",
    "brackets, = and a body. Up to ten parameters; the",
    "function pane at the top lists them by number.")
type_line("sq(x) = x*x")
type_line("h(x, y) = sqrt(x^2 + y^2)")
type_line("h(3, 4)")

box("Solving: write one argument as {target,start}.",
    "qvn then looks for the argument that makes the",
    "function reach the target, starting from start.",
    "Here: the x for which sq(x) is 2.")
type_line("r = sq({2,1})", 3)

box("der and intg take a function by its number.",
    "der(1, 3) is the slope of function 1 at 3,",
    "intg(1, 0, 3) its area from 0 to 3.")
type_line("d = der(1, 3)")
type_line("i = intg(1, 0, 3)", 3)

box("graph plots up to four functions of one parameter.",
    "The tour answers its questions: function 1 (sq),",
    "x from -2 to 2, the rest as offered. Press a key",
    "to see the plot; Enter on the plot comes back.")
type_line("graph", 0)
answer("1\n")      # functions
answer("-2,2\n")   # X range
answer("y")        # automatic Y range
answer("n")        # square intervals
answer("y")        # colour
answer("b")        # grid both ways

box("Esc changes the panes: none, functions only,",
    "variables only, then both again. Whatever is typed",
    "on the input line stays there.")
for _ in range(4):
    key(ESC)

box("That is the end of the tour.",
    "F1 opens the help pages, F2 lists the built-in",
    "functions, F3 shows the options. The command",
    "nosave leaves without saving, quit saves first.",
    hint=False)
script.append(END)

out = pathlib.Path(__file__).resolve().parent.parent / "data" / "demo.scr"
out.write_bytes(bytes(script))
print(f"{out}: {len(script)} bytes", file=sys.stderr)
