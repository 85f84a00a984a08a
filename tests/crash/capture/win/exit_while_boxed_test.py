#!/usr/bin/env python3
"""A report whose exception box still shows is saved when the program ends another way.

exit_while_boxed_test.py WINE RUNNER CHILD

The child (flow_crash_child.exe "exit-while-boxed") has a main window and faults on a
worker; the reporter shows its full box. With the box unanswered, the program ends: the
user closes the main window (xdotool clicks it and presses Alt+F4), the program calls
ExitProcess, or the session ends. Each time the report must be in the report file when
the program has ended, and the program must end as it was told.
"""

import sys
import tempfile

import wine_ui
from wine_ui import CrashedChild


def close_main_window(child):
    """Activates the main window from the box, as the user's click does, and presses
    Alt+F4; again while the program runs on (keys that come before the window is active
    are lost, as they would be for a user)."""
    places = child.note(".main")
    for _ in range(3):
        wine_ui.click(places["box-caption"])
        wine_ui.click(places["main"])
        wine_ui.key("alt+F4")
        if wine_ui.wait_until(lambda: child.runner.poll() is not None, 20):
            return


CASES = [
    # way out, what the user does once the box shows
    ("main-window", close_main_window),
    ("exit-process", lambda child: child.note(".main")),
    ("end-session", lambda child: child.note(".main")),
]


def ended_with_report(act):
    """The steps of a case: act once the box shows, then the program's end and its report."""
    def steps(child):
        act(child)
        child.finish()
        if not child.exit_code_is(0):
            return ["expected exit code 0%s" % child.said()]
        if not wine_ui.file_written(child.report):
            return ["the report was not saved"]
        with open(child.report, "rb") as report:
            if b"EAccessViolation" not in report.read():
                return ["the report file holds no report of the fault"]
        return []
    return steps


def run_case(wine, runner_exe, child_exe, way, act):
    with tempfile.TemporaryDirectory(prefix="exit-boxed-") as folder:
        child = CrashedChild(wine, runner_exe, child_exe, folder, "exit-while-boxed", [way])
        return wine_ui.guarded(way, child, ended_with_report(act))


def main():
    wine, runner, child = sys.argv[1:4]
    wine_ui.skip_without_xdotool()
    failures = []
    for way, act in CASES:
        failures += run_case(wine, runner, child, way, act)
    wine_ui.report(failures, "the open box's report was saved on every way out")


if __name__ == "__main__":
    main()
