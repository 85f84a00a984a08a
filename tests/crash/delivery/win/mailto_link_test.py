#!/usr/bin/env python3
"""Sends mailto links to a recorder program registered as the mail program.

mailto_link_test.py WINE PROBE RECORDER

PROBE (mailto_probe.exe) registers the given open command for mailto links, sends one
link through it and puts the registration back. RECORDER (mailto_recorder.exe), copied
under the program names of each case, writes the command line it was started with. The
link in it must decode with urllib.parse back to the recipients, subject and body sent.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.parse

RECIPIENTS = " a@x.org; Ann Lee <b@y.org> ,"
SUBJECT = "Bug report \u2013 Palvetta 1.0 (crash_1)"
BODY = "Line 1\r\nLine 2: 100% sure & done? a=b #5 +1 caf\u00e9 \u043e\u0442\u0447\u0451\u0442\r\n"
WAIT_SECONDS = 30


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def run_probe(wine, probe, folder, command, record):
    fields = os.path.join(folder, "fields.bin")
    with open(fields, "wb") as f:
        f.write("\0".join([command, RECIPIENTS, SUBJECT, BODY]).encode("utf-8"))
    env = dict(os.environ, PALVETTA_MAILTO_RECORD=windows_path(record),
               PALVETTA_OFFICE_DIR=windows_path(os.path.join(folder, "Office")))
    return subprocess.run([wine, probe, windows_path(fields)], env=env, timeout=120).returncode


def recorded_line(record):
    deadline = time.monotonic() + WAIT_SECONDS
    while time.monotonic() < deadline:
        if os.path.exists(record) and os.path.getsize(record) > 0:
            time.sleep(0.2)  # the recorder writes once; let it close the file
            with open(record, encoding="utf-8") as f:
                return f.read()
        time.sleep(0.1)
    return None


def decoded(url):
    """(recipients, subject, body) of a mailto link."""
    parts = urllib.parse.urlsplit(url)
    if parts.scheme != "mailto":
        raise ValueError("not a mailto link: " + url)
    query = urllib.parse.parse_qs(parts.query, keep_blank_values=True, strict_parsing=True)
    return urllib.parse.unquote(parts.path), query["subject"], query["body"]


def main():
    wine, probe, recorder = sys.argv[1:4]
    failures = []
    with tempfile.TemporaryDirectory(prefix="mailto-link-") as folder:
        for name in ("Mail Program", "Office"):
            os.makedirs(os.path.join(folder, name))
        mail_program = os.path.join(folder, "Mail Program", "mail.exe")
        shutil.copy(recorder, mail_program)
        shutil.copy(recorder, os.path.join(folder, "Office", "Outlook.exe"))

        cases = [
            # registered command, text before the link, text after it, recipients
            ('"%s" -compose "%%1"' % windows_path(mail_program), " -compose \"", "\"",
             "a@x.org,Ann Lee <b@y.org>"),
            # No "%1": the link is appended; the expanded path names Outlook, which reads
            # only ";" between addresses.
            ('"%PALVETTA_OFFICE_DIR%\\Outlook.exe" /c ipm.note /m', " /c ipm.note /m ", "",
             "a@x.org;Ann Lee <b@y.org>"),
        ]
        for number, (command, before, after, recipients) in enumerate(cases):
            record = os.path.join(folder, "record%d.txt" % number)
            code = run_probe(wine, probe, folder, command, record)
            line = recorded_line(record) if code == 0 else None
            if line is None:
                failures.append("%s: probe exit %d, no command line recorded" % (command, code))
                continue
            start = line.find(before)
            if start < 0 or not line.endswith(after):
                failures.append("%s: unexpected command line %r" % (command, line))
                continue
            url = line[start + len(before):len(line) - len(after)]
            for ch in url:
                if not (ch.isascii() and (ch.isalnum() or ch in ".@%:?=&")):
                    failures.append("%s: unescaped %r in %r" % (command, ch, url))
                    break
            got = decoded(url)
            want = (recipients, [SUBJECT], [BODY])
            if got != want:
                failures.append("%s: decoded %r, expected %r" % (command, got, want))

        # Nothing registered: no program to start.
        record = os.path.join(folder, "record-none.txt")
        code = run_probe(wine, probe, folder, "", record)
        if code != 3 or os.path.exists(record):
            failures.append("no registration: probe exit %d (expected 3)" % code)

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
