#!/usr/bin/env python3
"""Drives the Send assistant of a program that crashed, as a user does.

send_assistant_test.py WINE RUNNER CHILD MAPI_RECORDER SCREENSHOTS

The child (flow_crash_child.exe "send-assistant") faults on a worker with the shipped
settings; its exception box shows and the child notes where the box's buttons and each
assistant page's controls are on the screen. xdotool clicks "send bug report", fills in
the contact page (name, e-mail, "remember me"), the details page and continues past the
screenshot page; the child's action handler notes the report the send goes on with, and
the mail reaches the recording Simple MAPI provider registered as the mail client. A
second run cancels the contact page, which the remembered data now fills: the send counts
as handled and nothing is noted. The remembered data is read back with "wine reg query".
A screenshot of each page is kept in SCREENSHOTS.
"""

import os
import subprocess
import sys
import tempfile
import time

import wine_ui
from wine_ui import CrashedChild, click, key, type_text

NAME = "Smith, Joe"
EMAIL = "joe@example.com"
DETAILS = ["I pressed the button", "and then it broke"]
CONTACT_KEY = r"HKCU\Software\Quendrik\ContactForm"

# Control ids: 100 + the item's index on its page (0 Continue, 1 Skip, 2 Cancel).
CONTINUE, CANCEL = 100, 102
NAME_EDIT, EMAIL_EDIT, REMEMBER = 104, 106, 107
DETAILS_MEMO = 104


def remembered(wine):
    """value name -> data of the contact key, {} when it has none."""
    _, output = wine_ui.run_quietly([wine, "reg", "query", CONTACT_KEY], timeout=60)
    values = {}
    for line in output.splitlines():
        parts = line.strip().split(None, 2)
        if len(parts) == 3 and parts[1] == "REG_SZ":
            values[parts[0]] = parts[2]
    return values


def close_child(c, box):
    return c.click_until_ended(box["close application"])


def send_through(wine, runner_exe, child, screenshots, folder):
    failures = []
    mail = os.path.join(folder, "mail.txt")
    c = CrashedChild(wine, runner_exe, child, folder, "send-assistant",
                     environment=dict(os.environ, PALVETTA_MAPI_RECORD=wine_ui.windows_path(mail)))
    try:
        box = c.note(".buttons")
        click(box["send bug report"])
        contact = c.note(".page1")
        if contact[str(CONTINUE)][0] != "Continue":
            failures.append("the contact page's Continue is captioned %r" % contact[str(CONTINUE)][0])
        wine_ui.click_into(c, 1, contact, NAME_EDIT)
        type_text(NAME)
        wine_ui.click_into(c, 1, contact, EMAIL_EDIT)
        type_text("joe@example")  # not yet an address: Continue stays disabled
        wine_ui.screenshot(screenshots, "assistant_contact_invalid.png")
        click(contact[str(CONTINUE)])
        if c.wait_for(".page2", seconds=3):
            failures.append("Continue went on with \"joe@example\", which is no address")
        wine_ui.click_into(c, 1, contact, EMAIL_EDIT)
        key("End")
        type_text(".com")
        click(contact[str(REMEMBER)])
        wine_ui.screenshot(screenshots, "assistant_contact.png")
        click(contact[str(CONTINUE)])
        details = c.note(".page2")
        wine_ui.click_into(c, 2, details, DETAILS_MEMO)
        type_text(DETAILS[0])
        key("Return")  # a new line in the memo, not the next item
        type_text(DETAILS[1])
        wine_ui.screenshot(screenshots, "assistant_details.png")
        click(details[str(CONTINUE)])
        shot = c.note(".page3")
        wine_ui.screenshot(screenshots, "assistant_screenshot.png")
        click(shot[str(CONTINUE)])
        if not c.wait_for(".sent"):
            failures.append("the send did not go on after the assistant")
            return failures
        with open(c.report + ".sent", encoding="utf-8", newline="") as f:
            sent = f.read()
        if not wine_ui.wait_for_file(mail, c.runner):
            failures.append("the mail did not reach the mail program")
        output = close_child(c, box)
        if "exit code: 1" not in output:
            failures.append("close after the send: the runner said %r" % output.strip())
    except (AssertionError, subprocess.TimeoutExpired) as error:
        failures.append("send: %s" % error)
        return failures
    finally:
        c.kill()
    expected = [
        'MailFrom: "%s" <%s>' % (NAME, EMAIL),
        "contact name",
        NAME,
        "contact email",
        EMAIL,
        "error details",
        DETAILS[0] + "\r\n" + DETAILS[1],
    ]
    for text in expected:
        if text not in sent:
            failures.append("the report the send went on with lacks %r" % text)
    values = remembered(wine)
    if values.get("RememberName") != NAME or values.get("RememberEmail") != EMAIL:
        failures.append("remember me stored %r" % values)
    return failures


def cancel_filled(wine, runner_exe, child, screenshots, folder):
    failures = []
    before = remembered(wine)
    c = CrashedChild(wine, runner_exe, child, folder, "send-assistant")
    try:
        box = c.note(".buttons")
        click(box["send bug report"])
        contact = c.note(".page1")
        wine_ui.screenshot(screenshots, "assistant_contact_remembered.png")
        if contact[str(NAME_EDIT)][0] != NAME or contact[str(EMAIL_EDIT)][0] != EMAIL:
            failures.append("the remembered data did not fill the page: %r, %r"
                            % (contact[str(NAME_EDIT)][0], contact[str(EMAIL_EDIT)][0]))
        click(contact[str(CANCEL)])
        time.sleep(2)
        if os.path.exists(c.report + ".sent"):
            failures.append("the send went on after Cancel")
        if os.path.exists(c.report + ".page2"):
            failures.append("a page followed Cancel")
        output = close_child(c, box)
        if "exit code: 1" not in output:
            failures.append("close after Cancel: the runner said %r" % output.strip())
    except (AssertionError, subprocess.TimeoutExpired) as error:
        failures.append("cancel: %s" % error)
    finally:
        c.kill()
    if remembered(wine) != before:
        failures.append("Cancel changed the remembered data: %r -> %r" % (before, remembered(wine)))
    return failures


def main():
    wine, runner, child, recorder, screenshots = sys.argv[1:6]
    wine_ui.skip_without_xdotool()
    wine_ui.reg_delete_key(wine, CONTACT_KEY)
    failures = []
    with wine_ui.recording_mail_client(wine, recorder):
        with tempfile.TemporaryDirectory(prefix="send-assistant-") as folder:
            failures += send_through(wine, runner, child, screenshots, folder)
        if not failures:
            with tempfile.TemporaryDirectory(prefix="send-assistant-") as folder:
                failures += cancel_filled(wine, runner, child, screenshots, folder)
    wine_ui.reg_delete_key(wine, CONTACT_KEY)
    wine_ui.report(failures, "the Send assistant took the contact, details and screenshot pages into the report; "
                             "Cancel changed nothing")


if __name__ == "__main__":
    main()
