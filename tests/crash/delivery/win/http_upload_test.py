#!/usr/bin/env python3
"""Uploads bug reports under Wine to servers of this test on 127.0.0.1.

http_upload_test.py WINE PROBE TRUST_TOOL

The form goes over HTTP and over HTTPS with a certificate the prefix trusts, and Python's
email takes it apart: the fields arrive as sent, the files byte for byte. A 401 with Basic
is answered once with the account; a redirect is an answer whose address is never
requested by the client: a send that is not hidden opens an http or https one in the
browser (a recorder here), and nothing else; a 5xx is a failure; a certificate nobody
trusts fails, and so does a server that speaks only TLS 1.1. A crash's send with only
the upload switched on carries the report file's copy, and deletes the file only when
the upload succeeded. A server that takes the connection and never answers fails every
kind of upload after the time-out, and one that answers a byte at a time at the request's
end; the send then goes on to the mail program. Once a request's end closed it, no call
into WinHTTP uses its handle again.
"""

import base64
import os
import random
import socket
import ssl
import subprocess
import sys
import tempfile
import time

from stalling_servers import dripping_server, silent_server
from upload_servers import (Checks, check, field_text, form_parts, make_certificate, run_probe, serving, trusted,
                            windows_path)

# What a loaded machine may add to a send's time under Wine.
LOAD_MARGIN_MS = 30000
SUBJECT = "Crash \u2013 Palvetta & <b>\"1.0\"</b>"
BODY = "Line 1\r\nLine 2: 100% sure & caf\u00e9"
CHECKS = Checks()


def ok(exchange):
    return 200, [("Content-Type", "text/plain")], b"thanks"


def write_files(folder):
    """The files of the form: a report with lines like a boundary, and binary bytes."""
    rng = random.Random(7)
    report = ("date/time : now\r\n--boundary-like line\r\n\r\n" * 40).encode("ascii") + bytes(range(256))
    shot = bytes(rng.randrange(256) for _ in range(5000))
    files = {}
    for name, data in (("bugreport.txt", report), ("screenShot.png", shot)):
        path = os.path.join(folder, name)
        with open(path, "wb") as f:
            f.write(data)
        files[name] = (path, data)
    return files


def post_values(server_address, files, secure=False, user=None, password=None):
    values = [("Server", server_address), ("Ssl", "1" if secure else "0"),
              ("field:MailFrom", "Ann Lee <ann@example.org>"), ("field:MailSubject", SUBJECT),
              ("field:MailBody", BODY),
              ("file:BugReport", windows_path(files["bugreport.txt"][0]) + ">bugreport.txt"),
              ("file:ScreenShot", windows_path(files["screenShot.png"][0]) + ">screenShot.png")]
    if user is not None:
        values += [("HttpUser", user), ("HttpPassword", password)]
    return values


def post(env, server, secure=False, user=None, password=None):
    """The probe's form POST to the server's upload script."""
    address = "%s://%s:%d/tools/report/upload.php" % (
        "https" if secure else "http", "localhost" if secure else "127.0.0.1", server.server_port)
    return run_probe(env["wine"], env["probe"], env["folder"], "post",
                     post_values(address, env["files"], secure, user, password))


def check_form(exchange, files):
    check(exchange.method == "POST" and exchange.path == "/tools/report/upload.php", exchange.path)
    check(int(exchange.headers["Content-Length"]) == len(exchange.body), "announced length")
    check(exchange.headers["From"] == "<ann@example.org>", exchange.headers["From"])
    parts = form_parts(exchange)
    check(sorted(parts) == ["BugReport", "MailBody", "MailFrom", "MailSubject", "ScreenShot"], sorted(parts))
    check(field_text(parts, "MailFrom") == "ann@example.org", field_text(parts, "MailFrom"))
    check(field_text(parts, "MailSubject") == SUBJECT, field_text(parts, "MailSubject"))
    check(parts["MailSubject"][2].get_content_charset() == "utf-8", "subject charset")
    check(field_text(parts, "MailBody") == BODY, repr(field_text(parts, "MailBody")))
    check(parts["MailBody"][2].get_content_charset() == "iso-8859-1", "body charset")
    for field, name in (("BugReport", "bugreport.txt"), ("ScreenShot", "screenShot.png")):
        filename, data, _ = parts[field]
        check(filename == name, filename)
        check(data == files[name][1], "%s differs (%d bytes, %d sent)" % (name, len(data), len(files[name][1])))


@CHECKS.case
def form_over_http(env):
    with serving(ok) as server:
        result = post(env, server)
        check(result["result"] == "1", result)
        check(len(server.exchanges) == 1, len(server.exchanges))
        check_form(server.exchanges[0], env["files"])


@CHECKS.case
def form_over_https_with_a_trusted_certificate(env):
    with serving(ok, env["trusted"]) as server:
        result = post(env, server, secure=True)
        check(result["result"] == "1", result)
        check_form(server.exchanges[0], env["files"])


@CHECKS.case
def an_untrusted_certificate_fails(env):
    with serving(ok, env["untrusted"]) as server:
        result = post(env, server, secure=True)
        check(result["result"] == "0", result)
        check(not server.exchanges, "a request went through")


@CHECKS.case
def tls_older_than_1_2_is_not_offered(env):
    tls11 = (ssl.TLSVersion.TLSv1_1, ssl.TLSVersion.TLSv1_1)
    with serving(ok, env["trusted"], tls_versions=tls11) as server:
        # The server does speak TLS 1.1: a client that offers it gets through.
        client = ssl.SSLContext(ssl.PROTOCOL_TLS_CLIENT)
        client.check_hostname, client.verify_mode = False, ssl.CERT_NONE
        client.minimum_version, client.maximum_version = tls11
        client.set_ciphers("DEFAULT:@SECLEVEL=0")
        with socket.create_connection(("127.0.0.1", server.server_port)) as raw:
            with client.wrap_socket(raw) as tls:
                check(tls.version() == "TLSv1.1", tls.version())
        result = post(env, server, secure=True)
        check(result["result"] == "0", result)
        check(not server.exchanges, "a request went through")


def basic_answer(wanted):
    def answer(exchange):
        if exchange.headers.get("Authorization") == "Basic " + base64.b64encode(wanted).decode("ascii"):
            return ok(exchange)
        return 401, [("WWW-Authenticate", 'Basic realm="reports"')], b"who are you?"
    return answer


@CHECKS.case
def a_basic_challenge_is_answered_once(env):
    for password, result_wanted in (("s3cr\u00e9t", "1"), ("wrong", "0")):
        with serving(basic_answer("ann:s3cr\u00e9t".encode("utf-8"))) as server:
            result = post(env, server, user="ann", password=password)
            check(result["result"] == result_wanted, (password, result))
            check(len(server.exchanges) == 2, (password, len(server.exchanges)))
            check("Authorization" not in server.exchanges[0].headers, "credentials sent unasked")
            if result_wanted == "1":
                check_form(server.exchanges[1], env["files"])
    with serving(basic_answer(b"ann:pw")) as server:
        result = post(env, server)
        check(result["result"] == "0" and len(server.exchanges) == 1, ("no account", result))


@CHECKS.case
def a_redirect_is_recorded_and_never_followed(env):
    for location, recorded in (("http://127.0.0.1:%d/thanks?id=5", True), ("file:///C:/windows/notepad.exe", False),
                               ("notepad.exe", False)):
        with serving(lambda exchange: ok(exchange) if exchange.path != "/tools/report/upload.php" else
                     (302, [("Location", location % server.server_port if "%d" in location else location)],
                      b"")) as server:
            result = post(env, server)
            time.sleep(1)
            where = location % server.server_port if "%d" in location else location
            check(result["result"] == "1", (location, result))
            check(result["redirect"] == (where if recorded else ""), (location, result))
            check([e.path for e in server.exchanges] == ["/tools/report/upload.php"], (location, "followed"))


@CHECKS.case
def a_shown_send_opens_a_web_redirect_in_the_browser(env):
    for location, shown, opened in (("http://127.0.0.1:%d/thanks?id=5", True, True),
                                    ("HTTPS://example.org/case/7", True, True),
                                    ("http://127.0.0.1:%d/thanks?id=5", False, False),
                                    ("file:///C:/windows/notepad.exe", True, False),
                                    ("notepad.exe", True, False)):
        with serving(lambda exchange: (302, [("Location", location % server.server_port
                                              if "%d" in location else location)], b"")) as server:
            where = location % server.server_port if "%d" in location else location
            values = [("Report", "date/time : now\r\n"), ("UploadViaHttp", "1"),
                      ("HttpServer", "http://127.0.0.1:%d/script" % server.server_port),
                      ("BugRepFile", windows_path(os.path.join(env["folder"], "redirect.txt"))),
                      ("Shown", "1" if shown else "0")]
            result = run_probe(env["wine"], env["probe"], env["folder"], "send", values)
            check(result["result"] == "1", (location, result))
            check(result.get("browser") == (where if opened else None), (location, shown, result))
            check([e.path for e in server.exchanges] == ["/script"], (location, "followed"))


def send_to_a_stalling_server(env, kind, port, limit_ms, settings, probe_timeout=300):
    """A send with only the upload of this kind (and the mail program after it) to a
    server that holds its answer: the upload fails after limit_ms, not before, and the
    mail program gets the report then, within a margin for a loaded machine."""
    values = [("Report", "date/time : now\r\ncallstack crc : $1, $2, $3\r\n"), (kind, "1"),
              ("HttpServer", "http://127.0.0.1:%d/script/" % port), ("Mapi", "1"),
              ("BugTrAccount", "ann"), ("BugTrPassword", "pw"),
              ("BugRepFile", windows_path(os.path.join(env["folder"], "stalled.txt")))] + settings
    started = time.monotonic()
    try:
        result = run_probe(env["wine"], env["probe"], env["folder"], "send", values, timeout=probe_timeout)
    except subprocess.TimeoutExpired:
        raise AssertionError("%s: the send still ran after %d s" % (kind, probe_timeout))
    took = time.monotonic() - started
    # The upload's failure, then the next transport: the mail program got the report.
    check(result["mapi"] == "1" and result["result"] == "1", (kind, result))
    check(int(result["mapiMs"]) >= limit_ms - 50, (kind, "on before the upload's end", result))
    check(int(result["ms"]) < limit_ms + LOAD_MARGIN_MS, (kind, limit_ms, result["ms"], "ms"))
    print("     %s, ends at %d ms: the send took %s ms (%.1f s with Wine)" % (kind, limit_ms, result["ms"], took))


@CHECKS.case
def a_silent_server_fails_each_upload_in_bounded_time(env):
    """With the time-out the tests set, and once with the program's own."""
    kinds = [("UploadViaHttp", 2000), ("FogBugz", 2000), ("BugZilla", 2000), ("Mantis", 2000),
             ("UploadViaHttp", None)]
    with silent_server() as port:
        for kind, timeout in kinds:
            settings = [("TimeoutMs", str(timeout))] if timeout else []
            send_to_a_stalling_server(env, kind, port, timeout or 15000, settings)


@CHECKS.case
def a_server_answering_a_byte_at_a_time_fails_each_upload_at_the_requests_end(env):
    """Each byte well within the time-out: in the answer's head, and in its body."""
    head = b"HTTP/1.1 200 OK\r\nX-Slow: "
    body = b"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 100000\r\n\r\n"
    cases = [("UploadViaHttp", head), ("UploadViaHttp", body), ("FogBugz", head), ("BugZilla", head),
             ("Mantis", body)]
    for kind, opening in cases:
        with dripping_server(opening) as port:
            send_to_a_stalling_server(env, kind, port, 3000, [("TimeoutMs", "2000"), ("DeadlineMs", "3000")],
                                      probe_timeout=90)


@CHECKS.case
def a_request_past_its_end_is_closed_and_its_handle_never_used_again(env):
    """The status and headers come at once, the body a byte at a time or not at all: the
    post fails at the request's end with its error, and no call into WinHTTP is made with
    the closed request's handle (the value may already name another object)."""
    opening = b"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 100000\r\n\r\n"
    deadline_ms, timeout_ms = 1500, 2000
    for what, interval in (("dripped", 0.3), ("stalled", 3600)):
        with dripping_server(opening, interval) as port:
            values = post_values("http://127.0.0.1:%d/script" % port, env["files"]) + [
                ("TimeoutMs", str(timeout_ms)), ("DeadlineMs", str(deadline_ms)), ("WatchHandles", "1")]
            result = run_probe(env["wine"], env["probe"], env["folder"], "post", values, timeout=120)
            check(result["result"] == "0" and result["status"] == "200", (what, result))
            check(result["error"] == "The server took too long.", (what, result))
            check(result["closedUses"] == "0", (what, "calls with the closed handle", result))
            check(deadline_ms - 50 <= int(result["ms"]) < deadline_ms + timeout_ms + LOAD_MARGIN_MS, (what, result))


@CHECKS.case
def a_server_error_fails(env):
    for status in (500, 503):
        with serving(lambda exchange: (status, [], b"broken")) as server:
            result = post(env, server)
            check(result["result"] == "0" and result["status"] == str(status), result)
            check(str(status) in result["error"], result)
            check(len(server.exchanges) == 1, "sent again")


@CHECKS.case
def a_crash_send_uploads_the_report_copy(env):
    """Of the report file, and of a file not made yet: the report alone."""
    report = "date/time     : 2026-12-11\r\ncomputer name : BOX\r\ncallstack crc : $1, $2, $3\r\n" \
             "exception class : EAccessViolation\r\n\r\nmain thread:\r\n\u0444 & <x>"
    earlier = b"date/time : 2026-12-10\r\ncallstack crc : $9, $9, $9\r\n\r\n"
    report_file = os.path.join(env["folder"], "bugreport.txt")
    for status, sent in ((200, "1"), (500, "0")):
        with open(report_file, "wb") as f:
            f.write(earlier)
        with serving(lambda exchange: (status, [], b"")) as server:
            values = [("Report", report), ("UploadViaHttp", "1"),
                      ("HttpServer", "http://127.0.0.1:%d/script/" % server.server_port),
                      ("MailFrom", "Ann <ann@example.org>"), ("MailSubj", "crash report"),
                      ("MailBody", "see attached"),
                      ("BugRepFile", windows_path(report_file))]
            result = run_probe(env["wine"], env["probe"], env["folder"], "send", values)
            check(result["result"] == sent, (status, result))
            exchange = server.exchanges[0]
            check(exchange.path == "/script/", exchange.path)
            parts = form_parts(exchange)
            check(field_text(parts, "MailFrom") == "ann@example.org", "sender")
            check(field_text(parts, "MailSubject") == "crash report", "subject")
            # A copy of the file with this report saved into it.
            check(parts["BugReport"][1] == earlier + (report + "\r\n\r\n").encode("utf-8"), parts["BugReport"][1][:80])
            # The file whose copy went out goes (DelBugRepFile); after a failure it stays.
            check(os.path.exists(report_file) == (sent == "0"), "report file after %d" % status)
            if sent == "0":
                with open(report_file, "rb") as f:
                    check(f.read() == earlier, "the file itself changed")
    missing = os.path.join(env["folder"], "not-yet", "bugreport.txt")
    with serving(ok) as server:
        values = [("Report", report), ("UploadViaHttp", "1"),
                  ("HttpServer", "http://127.0.0.1:%d/script/" % server.server_port),
                  ("BugRepFile", windows_path(missing))]
        result = run_probe(env["wine"], env["probe"], env["folder"], "send", values)
        check(result["result"] == "1", result)
        check(form_parts(server.exchanges[0])["BugReport"][1] == (report + "\r\n\r\n").encode("utf-8"),
              "the report alone")


def main():
    wine, probe, tool = sys.argv[1:4]
    with tempfile.TemporaryDirectory(prefix="http-upload-") as folder:
        env = {"wine": wine, "probe": probe, "folder": folder, "files": write_files(folder),
               "trusted": make_certificate(folder, "trusted"), "untrusted": make_certificate(folder, "untrusted")}
        with trusted(wine, tool, env["trusted"][0]):
            return CHECKS.run(env)


if __name__ == "__main__":
    sys.exit(main())
