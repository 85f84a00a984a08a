#!/usr/bin/env python3
"""No report is lost when the program ends while a box shows and another fault waits.

exit_while_boxed_test.py WINE RUNNER CHILD

The child (flow_crash_child.exe "exit-while-boxed") has a main window and faults on a
worker; the reporter shows its full box. A few seconds later a second worker faults: its
report waits behind the box. Then the program ends: the user presses Restart or Close in
the box, or closes the main window (xdotool clicks it and presses Alt+F4), the program
calls ExitProcess, or the session ends; or the user presses Continue and closes the
program from the second fault's box. Each time the report file must hold both faults,
each dated when it happened (not when its report was made), and the program must end as
it was told.
"""

import re
import sys
import tempfile
from datetime import datetime

import wine_ui
from wine_ui import CrashedChild

# What the child's faults write to, as the report's exception message names it.
FAULTS = [(".fault1", "$0000000000000010"), (".fault2", "$0000000000000020")]
# The report's time against the one the child noted just before its fault: the time it
# took the crash to reach the reporter, far less than the seconds between the faults.
TIME_SLACK_SECONDS = 1.0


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


def press(button):
    return lambda child: child.click_until_ended(child.note(".main")[button])


def continue_then_close(child):
    """Continue in the first box; the second fault's box shows, and Close ends the program."""
    wine_ui.click(child.note(".main")["continue application"])
    child.click_until_ended(child.note(".second")["close application"])


CASES = [
    # way out, what the user does once the second fault waits, exit code
    ("restart", press("restart application"), 2),
    ("main-window", close_main_window, 0),
    ("close", press("close application"), 1),
    ("exit-process", lambda child: child.note(".main"), 0),
    ("end-session", lambda child: child.note(".main"), 0),
    ("continue", continue_then_close, 1),
]


def parse_time(text):
    """A time as the report writes it ("2026-12-12, 08:13:29, 436ms")."""
    day, clock, milliseconds = [part.strip() for part in text.split(",")]
    moment = datetime.strptime(day + " " + clock, "%Y-%m-%d %H:%M:%S")
    return moment.timestamp() + int(milliseconds.rstrip("ms")) / 1000.0


def header_value(report, name):
    match = re.search(r"^%s\s*: (.*)$" % re.escape(name), report, re.MULTILINE)
    return match.group(1).strip() if match else None


def duration_seconds(text):
    """Seconds of a duration as the report writes it ("1 minute 7 seconds")."""
    units = {"day": 86400, "hour": 3600, "minute": 60, "second": 1}
    return sum(int(number) * units[unit] for number, unit in re.findall(r"(\d+) (day|hour|minute|second)", text))


def reports_in(path):
    """The reports of the file, each from its "date/time" line on."""
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    return [part for part in re.split(r"(?m)^(?=date/time\s*:)", text) if part.startswith("date/time")]


def dated_when_it_happened(report, noted):
    """The failures of one fault's report against what the child noted before the fault."""
    fault_time, up_time_ms = noted.split("\t")
    failures = []
    dated = header_value(report, "date/time")
    if dated is None or abs(parse_time(dated) - parse_time(fault_time)) > TIME_SLACK_SECONDS:
        failures.append("dated %s, the fault came at %s" % (dated, fault_time))
    up_time = header_value(report, "program up time")
    # The report gives whole seconds, cut off.
    noted_seconds = int(up_time_ms) / 1000.0
    if up_time is None or not noted_seconds - 1 < duration_seconds(up_time) <= noted_seconds + TIME_SLACK_SECONDS:
        failures.append("program up time %s, at the fault %s ms" % (up_time, up_time_ms))
    return failures


def both_faults_reported(child):
    if not wine_ui.file_written(child.report):
        return ["the report was not saved"]
    reports = reports_in(child.report)
    failures = []
    for note, address in FAULTS:
        with open(child.report + note, encoding="latin-1") as f:
            noted = f.read()
        own = [report for report in reports if ("Write of address " + address) in report]
        if len(own) != 1:
            failures.append("%d reports of the fault at %s among %d" % (len(own), address, len(reports)))
            continue
        failures += ["the fault at %s: %s" % (address, failure) for failure in dated_when_it_happened(own[0], noted)]
    return failures


def ended_with_reports(act, code):
    """The steps of a case: act once the second fault waits, then the program's end and
    its reports."""
    def steps(child):
        act(child)
        child.finish()
        if not child.exit_code_is(code):
            return ["expected exit code %d%s" % (code, child.said())]
        return both_faults_reported(child)
    return steps


def run_case(wine, runner_exe, child_exe, way, act, code):
    with tempfile.TemporaryDirectory(prefix="exit-boxed-") as folder:
        child = CrashedChild(wine, runner_exe, child_exe, folder, "exit-while-boxed", [way])
        return wine_ui.guarded(way, child, ended_with_reports(act, code))


def main():
    wine, runner, child = sys.argv[1:4]
    wine_ui.skip_without_xdotool()
    failures = []
    for way, act, code in CASES:
        failures += run_case(wine, runner, child, way, act, code)
    wine_ui.report(failures, "both faults' reports were saved, each with its own time, on every way out")


if __name__ == "__main__":
    main()
