#!/usr/bin/env python3
"""Drives the Send assistant of a program that crashed, as a user does.

send_assistant_test.py WINE RUNNER CHILD SCREENSHOTS

The child (flow_crash_child.exe "send-assistant") faults on a worker with the shipped
settings; its exception box shows and the child notes where the box's buttons and each
assistant page's controls are on the screen. xdotool clicks "send bug report", fills in
the contact page (name, e-mail, "remember me"), the details page and continues past the
screenshot page; the child's action handler notes the report the send goes on with. A
second run cancels the contact page, which the remembered data now fills: the send counts
as handled and nothing is noted. The remembered data is read back with "wine reg query".
A screenshot of each page is kept in SCREENSHOTS.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIPPED = 77  # ctest's SKIP_RETURN_CODE for this test
RUN_SECONDS = 150
WAIT_SECONDS = 60
NAME = "Smith, Joe"
EMAIL = "joe@example.com"
DETAILS = ["I pressed the button", "and then it broke"]
CONTACT_KEY = r"HKCU\Software\Quendrik\ContactForm"

# Control ids: 100 + the item's index on its page (0 Continue, 1 Skip, 2 Cancel).
CONTINUE, CANCEL = 100, 102
NAME_EDIT, EMAIL_EDIT, REMEMBER = 104, 106, 107
DETAILS_MEMO = 104


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def read_note(path):
    """first column -> (text, left, top, right, bottom) from a note of the child."""
    controls = {}
    with open(path, encoding="latin-1") as f:
        for line in f:
            parts = line.rstrip("\n").split("\t")
            if len(parts) == 6:
                controls[parts[0]] = (parts[1],) + tuple(int(n) for n in parts[2:])
            elif len(parts) == 5:
                controls[parts[0]] = ("",) + tuple(int(n) for n in parts[1:])
    return controls


def wait_for(path, runner):
    deadline = time.monotonic() + WAIT_SECONDS
    while time.monotonic() < deadline and runner.poll() is None:
        if os.path.exists(path) and os.path.getsize(path) > 0:
            time.sleep(0.2)
            return True
        time.sleep(0.1)
    return False


def click(rect):
    _, left, top, right, bottom = rect
    subprocess.run(["xdotool", "mousemove", str((left + right) // 2), str((top + bottom) // 2), "click", "1"],
                   check=True, timeout=30)
    time.sleep(0.3)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "30", text], check=True, timeout=60)
    time.sleep(0.3)


def key(name):
    subprocess.run(["xdotool", "key", name], check=True, timeout=30)
    time.sleep(0.3)


def screenshot(screenshots, name):
    os.makedirs(screenshots, exist_ok=True)
    subprocess.run(["import", "-window", "root", os.path.join(screenshots, name)], check=False, timeout=30)


def remembered(wine):
    """value name -> data of the contact key, {} when it has none."""
    result = subprocess.run([wine, "reg", "query", CONTACT_KEY], capture_output=True, text=True, errors="replace",
                            timeout=60)
    values = {}
    for line in result.stdout.splitlines():
        parts = line.strip().split(None, 2)
        if len(parts) == 3 and parts[1] == "REG_SZ":
            values[parts[0]] = parts[2]
    return values


class Child:
    def __init__(self, wine, runner_exe, child, folder):
        self.report = os.path.join(folder, "bugreport.txt")
        command = [wine, runner_exe, windows_path(folder), windows_path(child), windows_path(self.report),
                   "send-assistant"]
        self.runner = subprocess.Popen(command, stdout=subprocess.PIPE, text=True, errors="replace")

    def note(self, suffix):
        path = self.report + suffix
        if not wait_for(path, self.runner):
            raise AssertionError("the child noted no %s" % suffix)
        return read_note(path)

    def finish(self, box):
        click(box["close application"])
        output, _ = self.runner.communicate(timeout=RUN_SECONDS)
        return output

    def kill(self):
        if self.runner.poll() is None:
            self.runner.kill()


def send_through(wine, runner_exe, child, screenshots, folder):
    failures = []
    c = Child(wine, runner_exe, child, folder)
    try:
        box = c.note(".buttons")
        click(box["send bug report"])
        contact = c.note(".page1")
        if contact[str(CONTINUE)][0] != "Continue":
            failures.append("the contact page's Continue is captioned %r" % contact[str(CONTINUE)][0])
        click(contact[str(NAME_EDIT)])
        type_text(NAME)
        click(contact[str(EMAIL_EDIT)])
        type_text("joe@example")  # not yet an address: Continue stays disabled
        screenshot(screenshots, "assistant_contact_invalid.png")
        type_text(".com")
        click(contact[str(REMEMBER)])
        screenshot(screenshots, "assistant_contact.png")
        click(contact[str(CONTINUE)])
        details = c.note(".page2")
        click(details[str(DETAILS_MEMO)])
        type_text(DETAILS[0])
        key("Return")  # a new line in the memo, not the next item
        type_text(DETAILS[1])
        screenshot(screenshots, "assistant_details.png")
        click(details[str(CONTINUE)])
        shot = c.note(".page3")
        screenshot(screenshots, "assistant_screenshot.png")
        click(shot[str(CONTINUE)])
        if not wait_for(c.report + ".sent", c.runner):
            failures.append("the send did not go on after the assistant")
            return failures
        with open(c.report + ".sent", encoding="utf-8", newline="") as f:
            sent = f.read()
        output = c.finish(box)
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
    c = Child(wine, runner_exe, child, folder)
    try:
        box = c.note(".buttons")
        click(box["send bug report"])
        contact = c.note(".page1")
        screenshot(screenshots, "assistant_contact_remembered.png")
        if contact[str(NAME_EDIT)][0] != NAME or contact[str(EMAIL_EDIT)][0] != EMAIL:
            failures.append("the remembered data did not fill the page: %r, %r"
                            % (contact[str(NAME_EDIT)][0], contact[str(EMAIL_EDIT)][0]))
        click(contact[str(CANCEL)])
        time.sleep(2)
        if os.path.exists(c.report + ".sent"):
            failures.append("the send went on after Cancel")
        if os.path.exists(c.report + ".page2"):
            failures.append("a page followed Cancel")
        output = c.finish(box)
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
    wine, runner, child, screenshots = sys.argv[1:5]
    if not shutil.which("xdotool"):
        print("xdotool is missing (scripts/install-deps.sh installs it): no clicks")
        sys.exit(SKIPPED)
    subprocess.run([wine, "reg", "delete", CONTACT_KEY, "/f"], capture_output=True, timeout=60)
    failures = []
    with tempfile.TemporaryDirectory(prefix="send-assistant-") as folder:
        failures += send_through(wine, runner, child, screenshots, folder)
    if not failures:
        with tempfile.TemporaryDirectory(prefix="send-assistant-") as folder:
            failures += cancel_filled(wine, runner, child, screenshots, folder)
    subprocess.run([wine, "reg", "delete", CONTACT_KEY, "/f"], capture_output=True, timeout=60)
    for failure in failures:
        print("FAILED: " + failure)
    if failures:
        sys.exit(1)
    print("the Send assistant took the contact, details and screenshot pages into the report; Cancel changed nothing")


if __name__ == "__main__":
    main()
