#!/usr/bin/env python3
"""Clicks the real buttons of the exception box of a program that crashed.

box_click_test.py WINE RUNNER CHILD SCREENSHOTS

The child (flow_crash_child.exe) faults on a worker with the shipped settings, so the
reporter shows its full box; the child notes where the buttons are on the screen.
xdotool moves the pointer there and clicks, as a user would, and crash_child_runner.exe
tells the child's exit code as Windows sees it: continue lets the child run on (0), close
ends it with 1, restart with 2 after starting it again (the new instance finds the report
and notes its start). A screenshot of the first box is kept in SCREENSHOTS.
"""

import os
import subprocess
import sys
import tempfile

import wine_ui
from wine_ui import CrashedChild

CASES = [
    # button, arguments after the fault, exit code
    ("continue application", [], 0),
    ("close application", [], 1),
    ("restart application", ["restart"], 2),
]


def run_case(wine, runner_exe, child, screenshots, button, extra, expected, keep_screenshot):
    failures = []
    with tempfile.TemporaryDirectory(prefix="box-click-") as folder:
        c = CrashedChild(wine, runner_exe, child, folder, "boxed-worker-av", extra)
        try:
            try:
                buttons = c.note(".buttons")
            except AssertionError:
                c.kill()
                return ["%s: the box's buttons were not noted%s" % (button, c.said())]
            if button not in buttons:
                return ["%s: no such button among %s" % (button, sorted(buttons))]
            if keep_screenshot:
                wine_ui.screenshot(screenshots, "exception_box_crashed.png")
            c.click_until_ended(buttons[button])
        except subprocess.SubprocessError as error:
            return ["%s: %r%s" % (button, error, c.said())]
        finally:
            c.kill()
        if not c.exit_code_is(expected):
            failures.append("%s: expected exit code %d%s" % (button, expected, c.said()))
        if expected == 2 and not wine_ui.wait_until(lambda: os.path.exists(c.report + ".restarted"), 30):
            failures.append("%s: the program did not start again" % button)
        if expected != 2 and not os.path.exists(c.report):
            failures.append("%s: no report was saved" % button)
    return failures


def main():
    wine, runner, child, screenshots = sys.argv[1:5]
    wine_ui.skip_without_xdotool()
    failures = []
    for number, (button, extra, expected) in enumerate(CASES):
        failures += run_case(wine, runner, child, screenshots, button, extra, expected, number == 0)
    wine_ui.report(failures, "the box's buttons continued, closed and restarted the program")


if __name__ == "__main__":
    main()
