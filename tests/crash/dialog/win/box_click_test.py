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
import shutil
import subprocess
import sys
import tempfile
import time

SKIPPED = 77  # ctest's SKIP_RETURN_CODE for this test
RUN_SECONDS = 150  # the runner gives the child 60 s; Wine's start comes on top
BOX_SECONDS = 60

CASES = [
    # button, arguments after the fault, exit code
    ("continue application", [], 0),
    ("close application", [], 1),
    ("restart application", ["restart"], 2),
]


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def buttons_of(note):
    """caption -> (left, top, right, bottom) from the child's note."""
    buttons = {}
    with open(note, encoding="latin-1") as f:
        for line in f:
            parts = line.rstrip("\n").split("\t")
            if len(parts) == 5:
                buttons[parts[0]] = tuple(int(n) for n in parts[1:])
    return buttons


def wait_for(path, runner):
    deadline = time.monotonic() + BOX_SECONDS
    while time.monotonic() < deadline and runner.poll() is None:
        if os.path.exists(path) and os.path.getsize(path) > 0:
            return True
        time.sleep(0.1)
    return False


def run_case(wine, runner_exe, child, screenshots, button, extra, expected, keep_screenshot):
    failures = []
    with tempfile.TemporaryDirectory(prefix="box-click-") as folder:
        report = os.path.join(folder, "bugreport.txt")
        command = [wine, runner_exe, windows_path(folder), windows_path(child), windows_path(report),
                   "boxed-worker-av"] + extra
        runner = subprocess.Popen(command, stdout=subprocess.PIPE, text=True, errors="replace")
        try:
            note = report + ".buttons"
            if not wait_for(note, runner):
                runner.kill()
                output, _ = runner.communicate(timeout=30)
                return ["%s: the box's buttons were not noted (the runner said %r)" % (button, output.strip())]
            buttons = buttons_of(note)
            if button not in buttons:
                runner.kill()
                return ["%s: no such button among %s" % (button, sorted(buttons))]
            if keep_screenshot:
                os.makedirs(screenshots, exist_ok=True)
                subprocess.run(["import", "-window", "root", os.path.join(screenshots, "exception_box_crashed.png")],
                               check=False, timeout=30)
            left, top, right, bottom = buttons[button]
            subprocess.run(["xdotool", "mousemove", str((left + right) // 2), str((top + bottom) // 2),
                            "click", "1"], check=True, timeout=30)
            output, _ = runner.communicate(timeout=RUN_SECONDS)
        except subprocess.TimeoutExpired:
            runner.kill()
            return ["%s: the child did not end" % button]
        if ("exit code: %d" % expected) not in output:
            failures.append("%s: expected exit code %d, the runner said %r" % (button, expected, output.strip()))
        if expected == 2:
            restarted = report + ".restarted"
            for _ in range(300):
                if os.path.exists(restarted):
                    break
                time.sleep(0.1)
            else:
                failures.append("%s: the program did not start again" % button)
        if expected != 2 and not os.path.exists(report):
            failures.append("%s: no report was saved" % button)
    return failures


def main():
    wine, runner, child, screenshots = sys.argv[1:5]
    if not shutil.which("xdotool"):
        print("xdotool is missing (scripts/install-deps.sh installs it): no clicks")
        sys.exit(SKIPPED)
    failures = []
    for number, (button, extra, expected) in enumerate(CASES):
        failures += run_case(wine, runner, child, screenshots, button, extra, expected, number == 0)
    for failure in failures:
        print("FAILED: " + failure)
    if failures:
        sys.exit(1)
    print("the box's buttons continued, closed and restarted the program")


if __name__ == "__main__":
    main()
