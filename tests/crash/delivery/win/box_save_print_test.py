#!/usr/bin/env python3
"""Saves and prints the report of a program that crashed, through the box, as a user does.

box_save_print_test.py WINE RUNNER CHILD PRINTER_TOOL PRINTOUTS SCREENSHOTS

The child (flow_crash_child.exe "send-assistant") shows the box of the shipped settings with
the save and print buttons added, and notes where the controls of the box, of each assistant page and of each system dialog are.
"save bug report": xdotool goes through the Save assistant and names a new file in the save
dialog, which then holds the report with what the pages collected. "print bug report": the
Print assistant, then OK in the print dialog on the PostScript test printer that the tool
holds in the prefix as the default printer; its printout (kept in PRINTOUTS) has a page of
the report and one of the screenshot at least, counted by the PostScript page comments.
"""

import os
import shutil
import subprocess
import sys
import tempfile

import wine_ui
from wine_ui import CrashedChild, click, key, type_text

EMAIL = "joe@example.com"
DETAILS = "I pressed the button"
SAVED_NAME = "saved report.txt"
PRINTER = "Palvetta Box Printer"
CONTACT_KEY = r"HKCU\Software\Quendrik\ContactForm"
IDOK, FILE_NAME = "1", "1148"  # the file dialog's name box (cmb13)

def through_assistant(child, button, screenshots, picture):
    """Clicks the box's button, goes through the contact and details pages and waits for
    the system dialog that follows them."""
    box = wine_ui.through_contact_and_details(child, button, EMAIL, DETAILS)
    dialog = child.note_lines(".dialog1")
    wine_ui.screenshot(screenshots, picture)
    return box, dialog


def in_own_folder(what, wine, runner, child, body):
    """body(folder, child) -> failures, with the child in a folder of its own; see
    wine_ui.guarded."""
    folder = tempfile.mkdtemp(prefix="box-save-print-")
    c = CrashedChild(wine, runner, child, folder, "send-assistant", ["save-print"])
    return wine_ui.guarded(what, c, lambda c: body(folder, c), lambda: shutil.rmtree(folder, ignore_errors=True))


def save(folder, c, screenshots):
    failures = []
    saved = os.path.join(folder, SAVED_NAME)
    box, dialog = through_assistant(c, "save bug report", screenshots, "box_save_dialog.png")
    # The dialog proposes the report file's name in the report file's folder.
    click(wine_ui.find_control(dialog, FILE_NAME, "bugreport.txt"))
    key("End")
    key("shift+Home")
    type_text(SAVED_NAME)
    click(wine_ui.find_control(dialog, IDOK, "&Save"))
    if not wine_ui.wait_until(lambda: wine_ui.file_written(saved), process=c.runner):
        wine_ui.screenshot(screenshots, "box_save_not_saved.png")
        return ["nothing was written into the chosen file" + c.said()]
    with open(saved, "rb") as f:
        text = f.read().decode("utf-8")
    if not text.startswith("date/time") or not text.endswith("\r\n\r\n") or "\r\ndate/time" in text:
        failures.append("the file is not one report: %r..." % text[:200])
    for expected in ("contact email", EMAIL, "error details", DETAILS):
        if expected not in text:
            failures.append("the saved report lacks %r" % expected)
    return failures + c.closed_by(box["close application"])


def page_count(postscript):
    return sum(1 for line in postscript.splitlines() if line.startswith(b"%%Page:"))


def printed(output, c, screenshots):
    failures = []
    box, dialog = through_assistant(c, "print bug report", screenshots, "box_print_dialog.png")
    if PRINTER not in [line[1] for line in dialog]:
        failures.append("the dialog does not offer the test printer: %r" % dialog)
    ok = [line for line in dialog if line[0] == IDOK and line[1]]
    if not ok:
        return failures + ["the print dialog has no OK button: %r" % dialog]
    click(ok[0][1:])
    # The spooler copies the job to the port's file when it is complete.
    if not wine_ui.wait_until(lambda: wine_ui.file_written(output) and b"%%EOF" in open(output, "rb").read(),
                              process=c.runner):
        wine_ui.screenshot(screenshots, "box_print_not_printed.png")
        return ["no printout came" + c.said()]
    with open(output, "rb") as f:
        pages = page_count(f.read())
    if pages < 2:
        failures.append("%d pages printed, expected the report's and the screenshot's" % pages)
    return failures + c.closed_by(box["close application"])


def print_report(wine, runner, child, printer_tool, printouts, screenshots):
    os.makedirs(printouts, exist_ok=True)
    output = os.path.join(printouts, "box_print.ps")
    if os.path.exists(output):
        os.remove(output)
    holder = subprocess.Popen([wine, printer_tool, PRINTER, output], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                              text=True, errors="replace")
    try:
        ready = holder.stdout.readline()
        if ready.strip() != "ready":
            return ["print: the test printer was not set up: %r" % ready]
        return in_own_folder("print", wine, runner, child, lambda folder, c: printed(output, c, screenshots))
    finally:
        holder.stdin.close()
        try:
            holder.wait(timeout=120)
        except subprocess.TimeoutExpired:
            holder.kill()


def main():
    wine, runner, child, printer_tool, printouts, screenshots = sys.argv[1:7]
    wine_ui.skip_without_xdotool()
    wine_ui.reg_delete_key(wine, CONTACT_KEY)
    failures = in_own_folder("save", wine, runner, child, lambda folder, c: save(folder, c, screenshots))
    failures += print_report(wine, runner, child, printer_tool, printouts, screenshots)
    wine_ui.report(failures, "the box saved the report into the chosen file and printed it with its screenshot")


if __name__ == "__main__":
    main()
