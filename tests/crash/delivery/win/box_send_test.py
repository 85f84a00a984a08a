#!/usr/bin/env python3
"""Sends the report of a program that crashed to the user's mail program, end to end.

box_send_test.py WINE RUNNER CHILD MAPI_RECORDER MAILTO_RECORDER BMP_EDITOR SCREENSHOTS box|auto

The recording Simple MAPI provider (mapi_recorder.dll) is registered in the prefix as the
default mail client, and the mailto recorder as the program for mailto: links (Wine's own
MAPI answers success without sending anything, so no send here may reach it). The child
(flow_crash_child.exe) gets its recipients from a settings override. The bug-report file
holds an earlier report when the child starts, so that the send attaches a copy of it.

"box", from the box: xdotool clicks "send bug report" and goes through the Send assistant; on the
screenshot page a click on the picture opens it in the "edit" program of BMP files (a
recorder registered in the prefix, which saves a 64 x 48 magenta picture at once), and the
page shows the edited picture, which the mail then carries. The mail reaches the provider with the recipients as "SMTP:" addresses, the dialog flags of a
send the user started, the copy of the report file and the screenshot (read by pngcheck).
A sent mail lets the report file go (DelBugRepFile); the provider's "user abort" stops the
send (no mail link, no failure message) and keeps the file, which the automatic save then
makes byte-equal to the copy in the mail; a failing provider falls back to the mail link.
A user who lets the program go on while the mail program still has the mail does not
lose it when the program then ends, nor when the send waits for an upload server of
the test on 127.0.0.1 that never answers. A send leaves no temporary folder behind
(CHILD.Stackward$PID, with the report's copy and the screenshot, in the temporary folder
the test gives the child), however the program goes on or ends while it runs.
"auto", automatically (AutoSend): the same without a window, hidden, before the process closes.
"""

import glob
import os
import shutil
import subprocess
import sys
import tempfile
import time

import wine_ui
from stalling_servers import silent_server
from wine_ui import CrashedChild, click

RECIPIENTS = "bugs@example.com; Ann Lee <ann@example.org>"
MAPI_RECIPIENTS = [["1", "bugs@example.com", "SMTP:bugs@example.com", "0"],
                   ["1", "Ann Lee ", "SMTP:ann@example.org", "0"]]
EMAIL = "joe@example.com"
DETAILS = "I pressed the button"
EARLIER_REPORT = ("date/time          : 2026-01-02 03:04:05\r\n"
                  "exception message  : an earlier crash\r\n\r\n").encode("utf-8")
MAILTO_COMMAND = r"HKCR\mailto\shell\open\command"
CONTACT_KEY = r"HKCU\Software\Quendrik\ContactForm"
BMP_CLASS = r"HKCR\.bmp"
BMP_EDITOR_CLASS = r"HKCR\PalvettaTestBitmap"
MAGENTA = "#FF00FF"
EDITED_PIXELS = 64 * 48
USER_ABORT, FAILURE = "1", "2"  # MAPI_USER_ABORT, MAPI_E_FAILURE
MAIL_PROGRAM_DELAY_MS = 4000  # the time a user takes in the mail program's window
UPLOAD_TIMEOUT_MS = 3000  # when an upload to a server that never answers fails

# Control ids on the screenshot page: 100 + the item's index.
ATTACH_CHECK, EDIT_LABEL = "103", "105"


def unescaped(text):
    plain, i = "", 0
    while i < len(text):
        if text[i] == "\\" and i + 1 < len(text):
            i += 1
            plain += {"r": "\r", "n": "\n", "t": "\t"}.get(text[i], text[i])
        else:
            plain += text[i]
        i += 1
    return plain


def read_mail(record):
    """(values, recipients, attachments) as the recording provider wrote them down."""
    values, recipients, attachments = {}, [], []
    with open(record, encoding="latin-1", newline="\n") as f:
        for line in f.read().split("\n"):
            fields = [unescaped(field) for field in line.split("\t")]
            if fields[0] == "recipient":
                recipients.append(fields[1:])
            elif fields[0] == "attachment":
                attachments.append(fields[1:])
            elif fields[0]:
                values[fields[0]] = fields[1] if len(fields) > 1 else ""
    return values, recipients, attachments


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def magenta_pixels(screenshots, area):
    """How many pixels of the screen's area (left, top, right, bottom) are magenta."""
    left, top, right, bottom = area
    shot = os.path.join(screenshots, "box_send_screen.png")
    wine_ui.screenshot(screenshots, "box_send_screen.png")
    result = subprocess.run(["convert", shot, "-crop", "%dx%d+%d+%d" % (right - left, bottom - top, left, top),
                             "+repage", "-fill", "black", "+opaque", MAGENTA, "-fill", "white", "-opaque", MAGENTA,
                             "-format", "%[fx:round(mean*w*h)]", "info:"], capture_output=True, text=True, timeout=60)
    return int(result.stdout.strip() or "-1")


def edit_screenshot(child, shot, screenshots, editor_record):
    """Clicks the screenshot page's picture; the failures of the edit's round trip."""
    _, check_left, _, _, check_bottom = shot[ATTACH_CHECK]
    _, label_left, label_top, _, _ = shot[EDIT_LABEL]
    # The picture lies between the check box and its label; the edited one shows at its
    # top left corner.
    area = (min(check_left, label_left) - 20, check_bottom, min(check_left, label_left) + 200, label_top)
    if magenta_pixels(screenshots, area) > EDITED_PIXELS // 10:
        return ["the page showed magenta before the edit"]
    click(("", area[0] + 60, check_bottom, area[0] + 60, label_top))
    if not wine_ui.wait_for_file(editor_record, child.runner):
        return ["the picture's click started no editor"]
    if not wine_ui.wait_until(lambda: magenta_pixels(screenshots, area) >= EDITED_PIXELS * 9 // 10, 30):
        return ["the page did not show the edited picture (%d magenta pixels)" % magenta_pixels(screenshots, area)]
    wine_ui.screenshot(screenshots, "box_send_edited_screenshot.png")
    return []


def edited_file(editor_record):
    """The Unix path of the picture file the editor was started on."""
    with open(editor_record, encoding="utf-8") as f:
        line = f.read()
    start = line.rindex('"', 0, len(line) - 1) + 1
    return wine_ui.unix_path(line[start:len(line) - 1])


def through_send_assistant(child, screenshots, picture, edit=None):
    """Clicks "send bug report" and continues through the contact, details and screenshot
    pages; edit(shot page) edits the screenshot on the way and gives its failures."""
    box = wine_ui.through_contact_and_details(child, "send bug report", EMAIL, DETAILS)
    shot = child.note(".page3")
    if picture:
        wine_ui.screenshot(screenshots, picture)
    failures = edit(shot) if edit else []
    click(shot[str(wine_ui.PAGE_CONTINUE)])
    return box, failures


class Case:
    """One run of the child in a folder of its own, with the recorders' files there."""

    def __init__(self, wine, runner, child, answer, delay=None, extra=()):
        self.folder = tempfile.mkdtemp(prefix="box-send-")
        self.record = os.path.join(self.folder, "mail.txt")
        self.mailto = os.path.join(self.folder, "mailto.txt")
        self.report_file = os.path.join(self.folder, "bugreport.txt")
        self.editor = os.path.join(self.folder, "editor.txt")
        self.temp = os.path.join(self.folder, "temp")
        os.mkdir(self.temp)
        with open(self.report_file, "wb") as f:
            f.write(EARLIER_REPORT)
        environment = dict(os.environ, PALVETTA_MAPI_RECORD=wine_ui.windows_path(self.record),
                           PALVETTA_MAILTO_RECORD=wine_ui.windows_path(self.mailto),
                           PALVETTA_EDIT_RECORD=wine_ui.windows_path(self.editor),
                           PALVETTA_CHILD_TEMP=wine_ui.windows_path(self.temp))
        if answer:
            environment["PALVETTA_MAPI_ANSWER"] = answer
        if delay:
            environment["PALVETTA_MAPI_DELAY_MS"] = str(delay)
        self.launch = lambda fault: CrashedChild(wine, runner, child, self.folder, fault,
                                                 ["mail=" + RECIPIENTS] + list(extra), environment)

    def mail_recorded(self, runner):
        return wine_ui.wait_for_file(self.record, runner)

    def temp_folders_left(self):
        """The failure when the child's sends left their temporary folder behind."""
        left = glob.glob(os.path.join(glob.escape(self.temp), "*.Stackward$*"))
        return ["the send left its temporary folder: %s" % ", ".join(map(os.path.basename, left))] if left else []

    def report_file_bytes(self):
        return read_bytes(self.report_file) if os.path.exists(self.report_file) else None

    def cleanup(self):
        shutil.rmtree(self.folder, ignore_errors=True)


def check_mail(case, flags):
    """The recorded mail's failures: recipients, texts, flags and the two attachments."""
    failures = []
    values, recipients, attachments = read_mail(case.record)
    if values.get("flags") != flags:
        failures.append("flags %r, expected %s" % (values.get("flags"), flags))
    if recipients != MAPI_RECIPIENTS:
        failures.append("recipients %r" % recipients)
    if values.get("subject") != "bug report" or values.get("body") != "please find the bug report attached":
        failures.append("subject %r, body %r" % (values.get("subject"), values.get("body")))
    names = [a[3] for a in attachments]
    if names != ["bugreport.txt", "screenshot.png"]:
        failures.append("attachments %r" % attachments)
        return failures
    copy = read_bytes(case.record + ".0")
    if not copy.startswith(EARLIER_REPORT) or b"\r\nexception class" not in copy or not copy.endswith(b"\r\n\r\n"):
        failures.append("the attached report file is %r..." % copy[:300])
    png = subprocess.run(["pngcheck", case.record + ".1"], capture_output=True, text=True, timeout=60)
    if png.returncode != 0:
        failures.append("the attached screenshot: %s" % png.stdout.strip())
    return failures


def run_case(what, wine, runner, child, answer, fault, body, delay=None, extra=()):
    """body(case, child) -> failures, in a case of its own; see wine_ui.guarded."""
    case = Case(wine, runner, child, answer, delay, extra)
    return wine_ui.guarded(what, case.launch(fault), lambda c: body(case, c), case.cleanup)


def sent(case, c, screenshots):
    box, failures = through_send_assistant(c, screenshots, "box_send_screenshot_page.png",
                                           lambda shot: edit_screenshot(c, shot, screenshots, case.editor))
    if not case.mail_recorded(c.runner):
        return failures + ["no mail reached the mail program" + c.said()]
    failures += check_mail(case, "9")  # logon UI and the mail's dialog
    png = subprocess.run(["pngcheck", case.record + ".1"], capture_output=True, text=True, timeout=60)
    if "(64x48," not in png.stdout:
        failures.append("the mail carries another screenshot than the edited one: %s" % png.stdout.strip())
    if os.path.exists(case.editor) and os.path.exists(edited_file(case.editor)):
        failures.append("the edited picture's file stayed after the page closed")
    with open(c.report + ".sent", encoding="utf-8", newline="") as f:
        note = f.read()
    report = note[note.index("\r\n") + 2:]
    if read_bytes(case.record + ".0") != EARLIER_REPORT + report.encode("utf-8") + b"\r\n\r\n":
        failures.append("the attached file is not the report file with this report saved into it")
    if not wine_ui.wait_until(lambda: not os.path.exists(case.report_file), 30, c.runner):
        failures.append("the report file stayed after the send")
    failures += c.closed_by(box["close application"])
    failures += case.temp_folders_left()
    if os.path.exists(case.report_file):
        failures.append("the report was saved again although it was sent")
    if os.path.exists(case.mailto):
        failures.append("a mail link was opened as well")
    return failures


def aborted(case, c, screenshots):
    box, _ = through_send_assistant(c, screenshots, None)
    if not case.mail_recorded(c.runner):
        return ["no mail reached the mail program" + c.said()]
    failures = check_mail(case, "9")
    time.sleep(3)  # time for a wrong fallback to show itself
    if os.path.exists(case.mailto):
        failures.append("a mail link was opened after the user's abort")
    if wine_ui.visible_windows("^Error$"):
        wine_ui.screenshot(screenshots, "box_send_aborted_message.png")
        failures.append("a failure message showed after the user's abort")
    if case.report_file_bytes() != EARLIER_REPORT:
        failures.append("the report file changed before the program ended")
    failures += c.closed_by(box["close application"])
    if case.report_file_bytes() != read_bytes(case.record + ".0"):
        failures.append("the saved report file differs from the copy handed to the mail program")
    return failures


def failed_to_mail_link(case, c, screenshots):
    failures = []
    box, _ = through_send_assistant(c, screenshots, None)
    if not wine_ui.wait_for_file(case.mailto, c.runner):
        return ["the failing mail program was not followed by the mail link" + c.said()]
    with open(case.mailto, encoding="utf-8") as f:
        line = f.read()
    if "mailto:bugs@example.com%2CAnn%20Lee%20%3Cann@example.org%3E?subject=bug%20report&body=" not in line:
        failures.append("the mail link is %r" % line[:300])
    if case.report_file_bytes() != EARLIER_REPORT:
        failures.append("the report file went with a mail link that carries no files")
    failures += c.closed_by(box["close application"])
    return failures


def continued(case, c, screenshots):
    """The user lets the program go on while the mail program still has the mail, and the
    program then ends: its end waits for the send."""
    box, _ = through_send_assistant(c, screenshots, None)
    failures = c.closed_by(box["continue application"], 0)
    if not os.path.exists(case.record):
        failures.append("the program ended before its mail reached the mail program")
    elif not wine_ui.wait_until(lambda: not os.path.exists(case.report_file), 5):
        failures.append("the report file stayed after the send")
    return failures + case.temp_folders_left()


def continued_during_upload(case, c, screenshots):
    """The user lets the program go on while the upload waits for a server that never
    answers; the upload fails at its time-out, the mail program gets the report, and the
    program, which ended meanwhile, waited for it."""
    box, _ = through_send_assistant(c, screenshots, None)
    failures = c.closed_by(box["continue application"], 0)
    if not os.path.exists(case.record):
        failures.append("the program ended before the mail program got the report after the failed upload")
    return failures + case.temp_folders_left()


def sent_automatically(case, c, answer):
    failures = []
    c.finish()
    # The send finishes before the process closes.
    if not c.exit_code_is(1):
        failures.append("expected the close's exit code 1" + c.said())
    if not os.path.exists(case.record):
        return failures + ["no mail reached the mail program" + c.said()]
    failures += check_mail(case, "0")  # hidden, with recipients: no window
    if os.path.exists(case.mailto):
        failures.append("a mail link was opened")
    if answer is None and os.path.exists(case.report_file):
        failures.append("the report file stayed after the send")
    if answer is not None and case.report_file_bytes() != read_bytes(case.record + ".0"):
        failures.append("the saved report file differs from the copy handed to the mail program")
    return failures


def main():
    wine, runner, child, recorder, mailto_recorder, bmp_editor, screenshots, group = sys.argv[1:9]
    wine_ui.skip_without_xdotool()
    registrations = [
        (MAILTO_COMMAND, None, '"%s" %%1' % wine_ui.windows_path(mailto_recorder)),
        (BMP_CLASS, None, "PalvettaTestBitmap"),
        (BMP_EDITOR_CLASS + r"\shell\edit\command", None, '"%s" "%%1"' % wine_ui.windows_path(bmp_editor)),
    ]
    failures = []
    with wine_ui.recording_mail_client(wine, recorder), \
            wine_ui.RegistryValues(wine, registrations, [BMP_EDITOR_CLASS]):
        if group == "box":
            wine_ui.reg_delete_key(wine, CONTACT_KEY)
            failures += run_case("sent", wine, runner, child, None, "send-assistant",
                                 lambda case, c: sent(case, c, screenshots))
            failures += run_case("aborted", wine, runner, child, USER_ABORT, "send-assistant",
                                 lambda case, c: aborted(case, c, screenshots))
            failures += run_case("failed", wine, runner, child, FAILURE, "send-assistant",
                                 lambda case, c: failed_to_mail_link(case, c, screenshots))
            failures += run_case("continued", wine, runner, child, None, "send-assistant",
                                 lambda case, c: continued(case, c, screenshots), delay=MAIL_PROGRAM_DELAY_MS)
            with silent_server() as port:
                failures += run_case("continued during an upload", wine, runner, child, None, "send-assistant",
                                     lambda case, c: continued_during_upload(case, c, screenshots),
                                     extra=["upload=http://127.0.0.1:%d/script" % port,
                                            "http-timeout=%d" % UPLOAD_TIMEOUT_MS])
        else:
            for answer in (None, USER_ABORT):
                failures += run_case("automatic send, answer %s" % answer, wine, runner, child, answer, "auto-send",
                                     lambda case, c: sent_automatically(case, c, answer))
    wine_ui.report(failures, "the %s send reached the recording mail program as set up" % group)


if __name__ == "__main__":
    main()
