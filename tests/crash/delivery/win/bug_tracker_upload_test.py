#!/usr/bin/env python3
"""Files crash reports under Wine in protocol fakes of BugZilla, Mantis and FogBugz that
this test runs on 127.0.0.1 (tracker_fakes.py).

bug_tracker_upload_test.py WINE PROBE

Each tracker gets the issue with the configured values fitted to its lists, title and
description (with & < > ") intact, and the report file's copy and the extra files
attached byte for byte; the Base64 streamed into BugZilla's and Mantis's calls has
exactly the announced length, and a file of size 0 is not attached there. BugZilla's
fake is cross-checked with Debian's python3-bugzilla client: the real client's calls
are accepted by the same fake and name the same fields.
"""

import json
import os
import subprocess
import sys
import tempfile

from tracker_fakes import PASSWORD, USER, FogBugz, Mantis, base64_payloads, bugzilla_serving
from upload_servers import Checks, check, run_probe, serving, windows_path

TITLE = "Crash & <\"quoted\"> in Palvetta \u2013 caf\u00e9"
DESCRIPTION = "error details: <b>&amp;</b> \"x\" 'y'\r\nsecond line & more"
CRC = "$1a2b3c4d, $5e6f7081, $92a3b4c5"
REPORT = ("date/time        : 2026-12-11, 10:11:12\r\ncomputer name    : BUILDBOX\r\n"
          "operating system : Windows 10 x64 build 19045\r\nversion          : 1.2.3.4\r\n"
          "callstack crc    : %s\r\nexception class  : EAccessViolation\r\n\r\nmain thread:\r\n\u0444 <x>" % CRC)
EARLIER = b"date/time : 2026-12-10\r\n\r\n"
CHECKS = Checks()


def prepare(folder):
    """The report file and the extra files: (send values, expected attachments in order)."""
    report_file = os.path.join(folder, "bugreport.txt")
    with open(report_file, "wb") as f:
        f.write(EARLIER)
    data = bytes((i * 37 + 11) % 256 for i in range(1537))  # crosses a 1536-byte piece
    binary = os.path.join(folder, "dump.bin")
    with open(binary, "wb") as f:
        f.write(data)
    empty = os.path.join(folder, "empty.log")
    open(empty, "wb").close()
    values = [("Report", REPORT), ("BugRepFile", windows_path(report_file)),
              ("attach", windows_path(binary) + ">dump.bin>>Dump"), ("attach", windows_path(empty) + ">empty.log>>Log"),
              ("BugTrAccount", USER), ("BugTrPassword", PASSWORD), ("BugTrTitle", TITLE),
              ("BugTrDescr", DESCRIPTION), ("MailFrom", "Ann Lee <ann@example.org>")]
    report_copy = EARLIER + (REPORT + "\r\n\r\n").encode("utf-8")
    return values, [("bugreport.txt", report_copy), ("dump.bin", data), ("empty.log", b"")]


def send(env, values):
    return run_probe(env["wine"], env["probe"], env["folder"], "send", values)


def reset_report_file(folder):
    with open(os.path.join(folder, "bugreport.txt"), "wb") as f:
        f.write(EARLIER)


@CHECKS.case
def bugzilla(env):
    with bugzilla_serving() as (server, fake):
        values, files = prepare(env["folder"])
        values += [("BugZilla", "1"), ("HttpServer", "http://127.0.0.1:%d/bugzilla/" % server.server_port),
                   ("BugTrProject", "Secret"), ("BugTrArea", "Misc"), ("BugTrAssignTo", "dev@example.org")]
        result = send(env, values)
        check(result["result"] == "1", result)
        check(len(fake.created) == 1, fake.created)
        bug = fake.created[0]
        # Secret cannot be entered: the first enterable product and its first component.
        check(bug == {"product": "Palvetta", "component": "Core", "summary": TITLE, "version": "1.0",
                      "description": DESCRIPTION, "op_sys": "Other", "alias": "5e6f7081",
                      "priority": "P2", "severity": "normal", "platform": "PC",
                      "assigned_to": "dev@example.org"}, bug)
        sent = [(a["file_name"], a["data"]) for a in fake.attachments]
        check(sent == [f for f in files if f[1]], [(n, len(d)) for n, d in sent])
        for attachment in fake.attachments:
            check(attachment["ids"] == [42] and attachment["exclude_fields"] == ["data"], attachment)
            check(attachment["summary"] == attachment["file_name"], attachment)
        check([a["content_type"] for a in fake.attachments] == ["text/plain", "application/octet-stream"],
              fake.attachments)
        lengths = [len(p) for body in server.bodies for p in base64_payloads(body)]
        check(lengths == [(len(d) + 2) // 3 * 4 for _, d in files if d], lengths)
        env["bugzilla_fields"] = sorted(bug)
        env["bugzilla_attachment_fields"] = sorted(fake.attachments[0])


@CHECKS.case
def bugzilla_fake_answers_the_real_client(env):
    """python3-bugzilla (Debian's interpreter has it) files a bug and an attachment in
    the same fake; the fields it sends are those the reporter sends."""
    client = r'''
import json, sys, bugzilla
bz = bugzilla.Bugzilla(sys.argv[1], user=sys.argv[2], password=sys.argv[3], force_rest=False, use_creds=False)
bug = bz.createbug(bz.build_createbug(product="Palvetta", component="Core", summary="s", version="1.0",
                                      description="d", op_sys="Other", platform="PC", priority="P2",
                                      severity="normal", alias="a1", assigned_to="dev@example.org"))
bz.attachfile(bug.id, sys.argv[4], "dump.bin", file_name="dump.bin", content_type="application/octet-stream")
print(json.dumps({"id": bug.id}))
'''
    with bugzilla_serving() as (server, fake):
        path = os.path.join(env["folder"], "client.bin")
        with open(path, "wb") as f:
            f.write(b"client bytes")
        done = subprocess.run(["/usr/bin/python3", "-c", client,
                               "http://127.0.0.1:%d/bugzilla/xmlrpc.cgi" % server.server_port, USER, PASSWORD, path],
                              capture_output=True, text=True, timeout=120)
        check(done.returncode == 0, done.stderr[-3000:])
        check(json.loads(done.stdout.splitlines()[-1])["id"] == 42, done.stdout)
        check(len(fake.created) == 1 and len(fake.attachments) == 1, (fake.created, fake.attachments))
        check(fake.attachments[0]["data"] == b"client bytes", fake.attachments[0])
        if "bugzilla_fields" in env:
            check(sorted(fake.created[0]) == env["bugzilla_fields"], (sorted(fake.created[0]), env["bugzilla_fields"]))
            real = set(fake.attachments[0]) - {"is_patch", "comment", "is_private", "is_markdown"}
            check(real <= set(env["bugzilla_attachment_fields"]) | {"summary"},
                  (sorted(fake.attachments[0]), env["bugzilla_attachment_fields"]))


@CHECKS.case
def mantis(env):
    fake = Mantis()
    reset_report_file(env["folder"])
    with serving(fake.answer) as server:
        values, files = prepare(env["folder"])
        values += [("Mantis", "1"), ("HttpServer", "http://127.0.0.1:%d/mantis/" % server.server_port),
                   ("BugTrProject", "palvetta"), ("BugTrArea", "crash & hang"), ("BugTrAssignTo", "dev")]
        result = send(env, values)
        check(result["result"] == "1", (result, fake.calls))
        check(len(fake.issues) == 1, fake.calls)
        issue = fake.issues[0]
        # ElementTree reads a CR sent as a reference; a raw one would be a line feed.
        check(issue == {"project": "1", "handler": "7", "priority": "30", "severity": "70", "summary": TITLE,
                        "category": "Crash & Hang", "os": "Windows 10 x64", "description": DESCRIPTION,
                        "version": "1.2.3.4"}, issue)
        sent = [(a["name"], a["content"]) for a in fake.attachments]
        check(sent == [f for f in files if f[1]], [(n, len(d)) for n, d in sent])
        check([len(a["encoded"]) for a in fake.attachments] == [(len(d) + 2) // 3 * 4 for _, d in files if d],
              "Base64 lengths")
        check({a["issue_id"] for a in fake.attachments} == {"321"}, fake.attachments)
        check(fake.calls.count("mc_project_get_users") == 4, fake.calls)  # the sub-projects too


@CHECKS.case
def fogbugz(env):
    fake = FogBugz()
    reset_report_file(env["folder"])
    with serving(fake.answer) as server:
        values, files = prepare(env["folder"])
        values += [("FogBugz", "1"), ("HttpServer", "http://127.0.0.1:%d/fogbugz/" % server.server_port),
                   ("BugTrProject", "palvetta"), ("BugTrArea", "Misc"), ("BugTrAssignTo", "ann lee")]
        result = send(env, values)
        check(result["result"] == "1", (result, fake.calls))
        check(fake.calls == ["logon", "listProjects", "listAreas", "listCategories", "listPriorities", "listPeople",
                             "logoff", "logon", "new", "logoff"], fake.calls)
        fields = fake.cases[0]["fields"]
        expected = {"cmd": "new", "token": FogBugz.TOKEN, "sTitle": TITLE, "sEvent": DESCRIPTION,
                    "sProject": "Palvetta", "sArea": "Not Spam", "sCategory": "Bug", "sPersonAssignedTo": "Ann Lee",
                    "sVersion": "1.2.3.4", "sComputer": "BUILDBOX", "sCustomerEmail": "Ann Lee <ann@example.org>",
                    "ixMailbox": "Ann Lee <ann@example.org>", "sScoutDescription": CRC, "nFileCount": "3"}
        for name, value in expected.items():
            check(fields.get(name) == value, (name, fields.get(name), value))
        check(fields.get("MailFrom") == "Ann Lee <ann@example.org>", fields.get("MailFrom"))
        got = {name: file for name, file in fake.cases[0]["files"].items()}
        check(got == {"File1": files[0], "File2": files[1], "File3": files[2]},
              {n: (f, len(d)) for n, (f, d) in got.items()})


def main():
    wine, probe = sys.argv[1:3]
    with tempfile.TemporaryDirectory(prefix="tracker-upload-") as folder:
        env = {"wine": wine, "probe": probe, "folder": folder}
        return CHECKS.run(env)


if __name__ == "__main__":
    sys.exit(main())
