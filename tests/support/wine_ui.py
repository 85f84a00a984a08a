"""What the Python tests that drive a crashed child's windows under Wine share.

The child (tests/crash/capture/win/flow_crash_child.cpp) notes where its windows' controls
are on the screen; xdotool moves the pointer there and clicks or types, as a user would.
crash_child_runner.exe starts the child on the Windows side and prints its exit code.
Every wait has a deadline and ends early when the child is gone.
"""

import glob
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIPPED = 77  # ctest's SKIP_RETURN_CODE of these tests
CHILD_SECONDS = 300  # what the runner gives a child that goes through many windows
RUN_SECONDS = CHILD_SECONDS + 90  # Wine's start comes on top
WAIT_SECONDS = 90


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def unix_path(path):
    """The Unix path of a Windows path on drive C: (in the prefix) or Z: (the root)."""
    drive, rest = path[:2].upper(), path[2:].replace("\\", "/")
    if drive == "Z:":
        return rest
    if drive == "C:":
        return os.path.join(os.environ["WINEPREFIX"], "drive_c") + rest
    raise ValueError("no Unix path for " + path)


def skip_without_xdotool():
    if not shutil.which("xdotool"):
        print("xdotool is missing (scripts/install-deps.sh installs it): no clicks")
        sys.exit(SKIPPED)


def read_note_lines(path):
    """[(key, text, left, top, right, bottom)] from a note of the child.

    A line is a key, an optional text and four screen coordinates, separated by tabs."""
    lines = []
    with open(path, encoding="latin-1") as f:
        for line in f:
            parts = line.rstrip("\n").split("\t")
            if len(parts) == 6:
                lines.append((parts[0], parts[1]) + tuple(int(n) for n in parts[2:]))
            elif len(parts) == 5:
                lines.append((parts[0], "") + tuple(int(n) for n in parts[1:]))
    return lines


def read_note(path):
    """first column -> (text, left, top, right, bottom) from a note of the child; of
    several lines with one key the last."""
    return {line[0]: line[1:] for line in read_note_lines(path)}


def find_control(lines, key, text=None):
    """The (text, left, top, right, bottom) of the first noted control with the key and,
    when given, the text; AssertionError when none has them."""
    for line in lines:
        if line[0] == key and (text is None or line[1] == text):
            return line[1:]
    raise AssertionError("no control %s %r among %r" % (key, text, lines))


def wait_until(condition, seconds=WAIT_SECONDS, process=None):
    """Whether condition() came true before the deadline (and while process runs)."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return True
        if process is not None and process.poll() is not None:
            return condition()
        time.sleep(0.1)
    return False


def file_written(path):
    return os.path.exists(path) and os.path.getsize(path) > 0


def wait_for_file(path, process=None, seconds=WAIT_SECONDS):
    """Whether the file is there and not empty; a moment is left for its writer to close it."""
    if not wait_until(lambda: file_written(path), seconds, process):
        return False
    time.sleep(0.2)
    return True


def click(control):
    """Clicks the middle of a control as read_note gives it."""
    _, left, top, right, bottom = control
    subprocess.run(["xdotool", "mousemove", str((left + right) // 2), str((top + bottom) // 2), "click", "1"],
                   check=True, timeout=30)
    time.sleep(0.3)


def click_into(child, page_number, page, control_id, tries=3, seconds=10):
    """Clicks a field of an assistant page (page: its note, page_number: its number) and
    waits until the field holds the keyboard focus, as a user waits for the caret before
    typing: keys that come before a busy page took the click go to the field that had the
    focus. A click that the page never took is given again."""
    for _ in range(tries):
        click(page[str(control_id)])
        if wait_until(lambda: child.focus() == (page_number, control_id), seconds, child.runner):
            return
    raise AssertionError("field %s of page %d never took the focus (the child noted %r)%s" %
                         (control_id, page_number, child.focus(), child.said()))


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "30", text], check=True, timeout=60)
    time.sleep(0.3)


def key(name):
    subprocess.run(["xdotool", "key", name], check=True, timeout=30)
    time.sleep(0.3)


def visible_windows(name_pattern):
    """Ids of the visible windows whose name matches the regular expression."""
    result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name_pattern],
                            capture_output=True, text=True, timeout=30)
    return result.stdout.split()


def screenshot(folder, name):
    os.makedirs(folder, exist_ok=True)
    subprocess.run(["import", "-window", "root", os.path.join(folder, name)], check=False, timeout=30)


class CrashedChild:
    """flow_crash_child.exe started through the runner with the report file in folder."""

    def __init__(self, wine, runner_exe, child, folder, fault, extra=(), environment=None):
        self.wine = wine
        self.report = os.path.join(folder, "bugreport.txt")
        self.command = [wine, runner_exe, windows_path(folder), windows_path(child), windows_path(self.report),
                        fault] + list(extra)
        self.environment = dict(environment or os.environ, PALVETTA_CHILD_SECONDS=str(CHILD_SECONDS))
        self.noted = False
        self.started_again = False
        self.start()

    def start(self):
        # A file, not a pipe: Wine's own processes that the runner may start (the server,
        # services) keep its output handle open long after the runner ended.
        self.printed = tempfile.TemporaryFile(mode="w+", errors="replace")
        self.runner = subprocess.Popen(self.command, stdout=self.printed, stderr=subprocess.STDOUT,
                                       env=self.environment)
        self.output = ""

    def lost_at_start(self):
        """Whether the runner ended without a word before the child noted anything: Wine
        now and then loses a program at its start on a busy machine (the runner prints a
        line however the child ends). Once, the child is then ended and started again."""
        if self.noted or self.started_again or self.runner.poll() is None or self.read_output().strip():
            return False
        print("the runner ended with status %d and said nothing before the child's first note: "
              "started again" % self.runner.returncode)
        self.started_again = True
        self.end_child()
        for path in glob.glob(glob.escape(self.report) + "*"):
            os.remove(path)
        self.start()
        return True

    def await_note(self, suffix):
        """The path of the child's note of the suffix; AssertionError when none comes."""
        path = self.report + suffix
        if not wait_for_file(path, self.runner) and not (self.lost_at_start() and wait_for_file(path, self.runner)):
            raise AssertionError("the child noted no %s%s" % (suffix, self.said()))
        self.noted = True
        return path

    def note(self, suffix):
        """The child's note of the suffix; AssertionError when none comes."""
        return read_note(self.await_note(suffix))

    def note_lines(self, suffix):
        """The child's note of the suffix as read_note_lines gives it."""
        return read_note_lines(self.await_note(suffix))

    def focus(self):
        """(page number, control id) of the assistant page's focused control as the child
        last noted it, None before a page showed."""
        try:
            with open(self.report + ".focus", encoding="latin-1") as f:
                text = f.read()
        except OSError:
            return None
        parts = text.split()
        return (int(parts[0]), int(parts[1])) if text.endswith("\n") and len(parts) == 2 else None

    def wait_for(self, suffix, seconds=WAIT_SECONDS):
        return wait_for_file(self.report + suffix, self.runner, seconds)

    def finish(self):
        """What the runner printed once the child ended (killed after RUN_SECONDS)."""
        try:
            self.runner.wait(timeout=RUN_SECONDS)
        except subprocess.TimeoutExpired:
            self.kill()
            self.output += "\n(the runner did not end within %d s)" % RUN_SECONDS
        return self.read_output()

    def click_until_ended(self, button, tries=3, seconds=30):
        """Clicks the button until the runner ends (a click that comes while the window is
        still busy or disabled is lost, as it would be for a user); what the runner printed."""
        for _ in range(tries):
            click(button)
            if wait_until(lambda: self.runner.poll() is not None, seconds):
                return self.finish()
        self.kill()
        self.output = "(it did not end after %d clicks) " % tries
        return self.read_output()

    def closed_by(self, button, code=1):
        """Clicks the button until the program ends; [] when it ended with the code, else
        the failure."""
        self.click_until_ended(button)
        return [] if self.exit_code_is(code) else ["expected exit code %d at the end%s" % (code, self.said())]

    def read_output(self):
        self.printed.seek(0)
        self.output = self.printed.read() + self.output
        return self.output

    def exit_code_is(self, code):
        return ("exit code: %d" % code) in self.output

    def said(self):
        status = self.runner.poll()
        if status is not None and not self.output:
            self.read_output()
        if self.output:
            return "; the runner said %r" % self.output.strip()
        if status is not None:
            return "; the runner ended with status %d and said nothing" % status
        return ""

    def kill(self):
        """Ends the runner and the child, which outlives a runner ended from this side."""
        if self.runner.poll() is None:
            self.runner.kill()
            self.runner.wait()
            self.end_child()

    def end_child(self):
        if os.path.exists(self.report + ".pid"):
            with open(self.report + ".pid") as f:
                run_quietly([self.wine, "taskkill", "/F", "/PID", f.read().strip()])


def run_quietly(command, timeout=120):
    """(exit code, output) of a program under Wine. Its output goes through a file: Wine's
    server, when this program starts it, keeps a pipe open long after the program ended."""
    with tempfile.TemporaryFile(mode="w+", errors="replace") as printed:
        code = subprocess.run(command, stdout=printed, stderr=subprocess.STDOUT, timeout=timeout).returncode
        printed.seek(0)
        return code, printed.read()


def reg_query(wine, key_path, value=None):
    """The data of a string value (None: the key's default), None when it is missing."""
    code, output = run_quietly([wine, "reg", "query", key_path] + (["/v", value] if value else ["/ve"]))
    if code != 0:
        return None
    for line in output.splitlines():
        parts = line.strip().split(None, 2)
        if len(parts) >= 2 and parts[1] == "REG_SZ":
            return parts[2] if len(parts) == 3 else ""
    return None


def reg_set(wine, key_path, value, data):
    command = [wine, "reg", "add", key_path] + (["/v", value] if value else ["/ve"]) + ["/d", data, "/f"]
    code, output = run_quietly(command)
    if code != 0:
        raise OSError("%s: %s" % (" ".join(command[1:]), output.strip()))


def reg_delete_value(wine, key_path, value=None):
    """Deletes a value (None: the key's default)."""
    run_quietly([wine, "reg", "delete", key_path] + (["/v", value] if value else ["/ve"]) + ["/f"])


def reg_delete_key(wine, key_path):
    run_quietly([wine, "reg", "delete", key_path, "/f"])


def reg_key_exists(wine, key_path):
    return run_quietly([wine, "reg", "query", key_path])[0] == 0


class RegistryValues:
    """Sets string values for a test (with) and puts back what was there before.

    entries: (key, value name or None for the default, data); keys_made: keys the test
    creates, deleted afterwards when they did not exist before."""

    def __init__(self, wine, entries, keys_made=()):
        self.wine = wine
        self.entries = entries
        self.keys_made = [k for k in keys_made if not reg_key_exists(wine, k)]
        self.before = []

    def __enter__(self):
        for key_path, value, data in self.entries:
            self.before.append((key_path, value, reg_query(self.wine, key_path, value)))
            reg_set(self.wine, key_path, value, data)
        return self

    def __exit__(self, *_):
        for key_path, value, data in reversed(self.before):
            if data is None:
                reg_delete_value(self.wine, key_path, value)
            else:
                reg_set(self.wine, key_path, value, data)
        for key_path in self.keys_made:
            reg_delete_key(self.wine, key_path)
        return False


# Control ids on the assistants' pages: 100 + the item's index (0 Continue, 1 Skip, 2 Cancel).
PAGE_CONTINUE, PAGE_EMAIL_EDIT, PAGE_DETAILS_MEMO = 100, 106, 104


def through_contact_and_details(child, box_button, email, details):
    """Clicks the box's button and goes through the two pages every assistant begins with:
    the contact page (the e-mail address) and the details page; the box's controls."""
    box = child.note(".buttons")
    click(box[box_button])
    contact = child.note(".page1")
    click_into(child, 1, contact, PAGE_EMAIL_EDIT)
    type_text(email)
    click(contact[str(PAGE_CONTINUE)])
    page = child.note(".page2")
    click_into(child, 2, page, PAGE_DETAILS_MEMO)
    type_text(details)
    click(page[str(PAGE_CONTINUE)])
    return box


MAIL_CLIENTS = r"HKLM\Software\Clients\Mail"
RECORDING_CLIENT = "Palvetta Recording Mail"


def recording_mail_client(wine, recorder_dll):
    """The recording Simple MAPI provider (mapi_recorder.dll) as the default mail client
    while the test runs: Wine's own provider answers success without sending anything."""
    provider_key = MAIL_CLIENTS + "\\" + RECORDING_CLIENT
    return RegistryValues(wine, [(MAIL_CLIENTS, None, RECORDING_CLIENT),
                                 (provider_key, "DLLPath", windows_path(recorder_dll))], [provider_key])


def guarded(what, child, steps, cleanup=None):
    """The failures of steps(child), each led by what; an error that ends the steps early
    (a control or note that never came, a file that is missing) is one failure with what
    the runner said. The child is ended and cleanup() runs afterwards in any case."""
    try:
        failures = steps(child)
    except (AssertionError, KeyError, OSError, ValueError, subprocess.SubprocessError) as error:
        failures = ["%r%s" % (error, child.said())]
    finally:
        child.kill()
        if cleanup:
            cleanup()
    return ["%s: %s" % (what, failure) for failure in failures]


def report(failures, success):
    """Prints the failures and ends the test."""
    for failure in failures:
        print("FAILED: " + failure)
    if failures:
        sys.exit(1)
    print(success)
