#!/usr/bin/env python3
"""Sends report mails over SMTP to aiosmtpd servers on 127.0.0.1 and reads what arrived.

smtp_send_test.py WINE PROBE TRUST_TOOL

PROBE (smtp_probe.exe) sends with the fields of each case. The servers, their
certificates (made by openssl for localhost, one trusted for the run in the current
user's root store by TRUST_TOOL, one never trusted) and a server that drops the connection inside
DATA are made here. Each mail that arrives is parsed by Python's email package: header
texts, body and attachments must be what was sent, and no line may exceed 998 octets.
Reports also go straight to the mail exchangers that a dnsmasq started here names. A
server that stops reading inside DATA fails the send within the time-out, and one that
answers a byte at a time at the session's end.
"""

import asyncio
import email
import email.policy
import logging
import os
import random
import socket
import ssl
import subprocess
import sys
import tempfile
import threading
import time
import warnings

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "support"))
from mail_servers import Dnsmasq, Recorder, start_smtp as start  # noqa: E402
from stalling_servers import dripping_server  # noqa: E402

SENT, NOT_SENT, ON_TO_MAIL_PROGRAM = 0, 3, 4
USER, PASSWORD = "ann", "s\u00e9cret"
SUBJECT = "Bug report \u2013 Palvetta crashed: " + "long subject " * 12
BODY = "Line 1\r\n.\r\n..two dots\r\nsome caf\u00e9\r\n" + "x" * 1500 + "\r\nlast"
# Plain ASCII goes as it is: its lines that start with "." must arrive whole.
ASCII_BODY = "Line 1\r\n.\r\n..two dots\r\n.\r\nQUIT\r\nlast"


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def tls_context(folder, name):
    cert, key = os.path.join(folder, name + ".pem"), os.path.join(folder, name + ".key")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                    "-keyout", key, "-out", cert, "-subj", "/CN=localhost",
                    "-addext", "subjectAltName=DNS:localhost",
                    "-addext", "extendedKeyUsage=serverAuth"],
                   check=True, capture_output=True)
    der = os.path.join(folder, name + ".der")
    subprocess.run(["openssl", "x509", "-in", cert, "-outform", "der", "-out", der],
                   check=True, capture_output=True)
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(cert, key)
    return context, der


class DropInData:
    """A server that takes the envelope, answers DATA with 354 and closes the connection
    after the first bytes of the mail, or with stop_reading holds it open without reading
    on."""

    def __init__(self, stop_reading=False):
        self.stop_reading = stop_reading
        self.stopped = threading.Event()
        self.listener = socket.socket()
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(1)
        self.port = self.listener.getsockname()[1]
        self.thread = threading.Thread(target=self.serve, daemon=True)
        self.thread.start()

    def serve(self):
        try:
            connection, _ = self.listener.accept()
        except OSError:
            return
        with connection:
            connection.settimeout(30)
            reader = connection.makefile("rb")
            connection.sendall(b"220 drop ESMTP\r\n")
            for line in reader:
                word = line.split(b" ")[0].split(b":")[0].strip().upper()
                if word == b"DATA":
                    connection.sendall(b"354 go on\r\n")
                    reader.read(1000)
                    if self.stop_reading:
                        # Holds the connection without reading another byte.
                        self.stopped.wait(300)
                    return
                connection.sendall(b"221 bye\r\n" if word == b"QUIT" else b"250 ok\r\n")

    def stop(self):
        self.stopped.set()
        self.listener.close()


def write_fields(path, fields):
    with open(path, "wb") as f:
        for name, value in fields:
            f.write(name.encode() + b"\0" + value.encode("utf-8") + b"\0")


def run_probe(wine, probe, command, argument):
    return subprocess.run([wine, probe, command, argument], timeout=180).returncode


def check_mail(envelope, body, files, failures, case):
    """The mail as Python's email package reads it against what was sent."""
    raw = envelope.original_content
    long_lines = [line for line in raw.split(b"\r\n") if len(line) > 998]
    if long_lines:
        failures.append("%s: %d lines over 998 octets" % (case, len(long_lines)))
    message = email.message_from_bytes(raw, policy=email.policy.default)
    if str(message["Subject"]) != SUBJECT:
        failures.append("%s: subject %r" % (case, str(message["Subject"])))
    if message["From"].addresses[0].display_name != "Caf\u00e9 Reporter":
        failures.append("%s: sender %r" % (case, str(message["From"])))
    text = message.get_body(("plain",)).get_content()
    if text.replace("\r\n", "\n") != body.replace("\r\n", "\n"):
        failures.append("%s: body %r" % (case, text[:80]))
    attachments = [(part.get_filename(), part.get_payload(decode=True)) for part in message.iter_attachments()]
    expected = [(name, data) for _, name, data in files]
    if attachments != expected:
        failures.append("%s: attachments %r" % (case, [(n, len(d)) for n, d in attachments]))


class RefusesFirstRecipient(Recorder):
    """Refuses the first recipient it is given, as a busy exchanger would, and takes the rest."""

    def __init__(self):
        super().__init__()
        self.refused = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if not self.refused:
            self.refused += 1
            return "450 4.3.2 busy, try another exchanger"
        return await super().handle_RCPT(server, session, envelope, address, rcpt_options)


def check_direct_delivery(wine, probe, folder, failures):
    """Reports sent as the reporter's own SMTP server: to the exchangers that dnsmasq names
    for the recipient's domain (both this test's server; the first it refuses, so the send
    goes on with the next), and on to the mail program for a domain without exchangers."""
    server = RefusesFirstRecipient()
    controller, dns = start(server), None
    try:
        dns = Dnsmasq([("direct.test", "localhost", 20), ("direct.test", "127.0.0.1", 10)])
        earlier = b"an earlier report\r\n\r\n"
        for case, recipient, expected, arrives in (
                ("direct report", "Ann <ann@direct.test>", SENT, True),
                ("direct report, no exchanger", "ann@nowhere.test", ON_TO_MAIL_PROGRAM, False)):
            bugreport = os.path.join(folder, "direct-bugreport.txt")
            with open(bugreport, "wb") as f:
                f.write(earlier)
            expected_file = os.path.join(folder, "direct-expected.txt")
            fields_file = os.path.join(folder, "direct.bin")
            write_fields(fields_file, [("dns", str(dns.port)), ("port", str(controller.port)),
                                       ("recipients", recipient), ("bugreport", windows_path(bugreport)),
                                       ("expected", windows_path(expected_file))])
            before = len(server.mails)
            code = run_probe(wine, probe, "report", windows_path(fields_file))
            if code != expected:
                failures.append("%s: exit code %d, expected %d" % (case, code, expected))
            # The bug-report file goes once its copy was sent, and only then.
            if os.path.exists(bugreport) == arrives:
                failures.append("%s: the bug-report file %s" % (case, "stayed" if arrives else "went"))
            mails = server.mails[before:]
            if len(mails) != (1 if arrives else 0):
                failures.append("%s: %d mails arrived" % (case, len(mails)))
            for envelope in mails:
                if envelope.rcpt_tos != ["ann@direct.test"]:
                    failures.append("%s: recipients %r" % (case, envelope.rcpt_tos))
                message = email.message_from_bytes(envelope.original_content, policy=email.policy.default)
                attachments = [part.get_payload(decode=True) for part in message.iter_attachments()]
                with open(expected_file, "rb") as f:
                    report_file = f.read()
                if not report_file.startswith(earlier) or b"$11111111, $22222222, $33333333" not in report_file \
                        or attachments != [report_file]:
                    failures.append("%s: attachments %r" % (case, [len(a) for a in attachments]))
        if not server.refused:
            failures.append("direct report: the most preferred exchanger was never asked")
    finally:
        controller.stop()
        if dns:
            dns.stop()


def check_server_that_stops_reading(wine, probe, folder, failures):
    """A mail far larger than the sockets' buffers to a server that stops reading inside
    DATA: the send gives up within the time-out instead of waiting for good."""
    big = os.path.join(folder, "big.bin")
    with open(big, "wb") as f:
        f.write(random.Random(3).randbytes(24 * 1024 * 1024))
    server = DropInData(stop_reading=True)
    try:
        fields_file = os.path.join(folder, "stops-reading.bin")
        write_fields(fields_file, [("server", "localhost"), ("port", str(server.port)),
                                   ("sender", "reporter@example.org"), ("recipients", "bugs@example.org"),
                                   ("subject", "big"), ("body", "see attached"),
                                   ("file", windows_path(big) + "|big.bin")])
        started = time.monotonic()
        code = subprocess.run([wine, probe, "send", windows_path(fields_file)], timeout=150).returncode
        took = time.monotonic() - started
        if code != NOT_SENT or took > 60:
            failures.append("a server that stops reading: exit code %d after %.0f s" % (code, took))
    except subprocess.TimeoutExpired:
        failures.append("a server that stops reading holds the send")
    finally:
        server.stop()


def check_server_answering_a_byte_at_a_time(wine, probe, folder, failures):
    """Each byte well within the time-out, in the greeting or in the answer to EHLO: the
    send fails at the session's end."""
    deadline_ms, load_margin_ms = 3000, 30000
    for what, opening in (("greeting", b"220-"), ("answer to EHLO", b"220 drip ESMTP\r\n250-")):
        with dripping_server(opening) as port:
            fields_file = os.path.join(folder, "dripping.bin")
            write_fields(fields_file, [("server", "127.0.0.1"), ("port", str(port)), ("deadline", str(deadline_ms)),
                                       ("sender", "reporter@example.org"), ("recipients", "bugs@example.org"),
                                       ("subject", "slow"), ("body", "text")])
            started = time.monotonic()
            try:
                code = subprocess.run([wine, probe, "send", windows_path(fields_file)], timeout=90).returncode
            except subprocess.TimeoutExpired:
                failures.append("a server dripping its %s holds the send" % what)
                continue
            took = (time.monotonic() - started) * 1000
            if code != NOT_SENT or not deadline_ms <= took < deadline_ms + load_margin_ms:
                failures.append("a server dripping its %s: exit code %d after %.0f ms" % (what, code, took))


def main():
    wine, probe, trust_tool = sys.argv[1:4]
    # aiosmtpd warns of AUTH without STARTTLS, which the implicit-TLS servers need.
    warnings.filterwarnings("ignore")
    logging.getLogger("mail.log").setLevel(logging.ERROR)
    failures = []
    with tempfile.TemporaryDirectory(prefix="smtp-send-") as folder:
        trusted, trusted_der = tls_context(folder, "trusted")
        untrusted, _ = tls_context(folder, "untrusted")
        rng = random.Random(7)
        files = [(os.path.join(folder, "report.txt"), "bugreport-\u00fcbersicht.txt",
                  b"date/time : now\r\n.\r\nline\r\n" * 50),
                 (os.path.join(folder, "shot.png"), "screenShot.png",
                  bytes(rng.randrange(256) for _ in range(200000))),
                 (os.path.join(folder, "empty.bin"), "empty.bin", b"")]
        for path, _, data in files:
            with open(path, "wb") as f:
                f.write(data)

        servers = {
            "plain": Recorder(USER, PASSWORD),
            "starttls": Recorder(USER, PASSWORD),
            "implicit": Recorder(USER, PASSWORD),
            "untrusted": Recorder(USER, PASSWORD),
            "implicit-untrusted": Recorder(USER, PASSWORD),
            "lenient": Recorder(USER, PASSWORD),
            "refusing": Recorder(USER, PASSWORD, refuse_recipients=True),
        }
        controllers = {
            "plain": start(servers["plain"]),
            "starttls": start(servers["starttls"], tls_context=trusted, require_starttls=True,
                              auth_required=True),
            "implicit": start(servers["implicit"], ssl_context=trusted, auth_required=True,
                              auth_require_tls=False),
            "untrusted": start(servers["untrusted"], tls_context=untrusted, require_starttls=True,
                               auth_required=True),
            "implicit-untrusted": start(servers["implicit-untrusted"], ssl_context=untrusted,
                                        auth_required=True, auth_require_tls=False),
            # Offers STARTTLS and takes an account without it.
            "lenient": start(servers["lenient"], tls_context=trusted, auth_require_tls=False),
            "refusing": start(servers["refusing"]),
        }
        drop = DropInData()
        port = {name: c.port for name, c in controllers.items()}
        port["drop"] = drop.port

        common = [("sender", "Caf\u00e9 Reporter <reporter@example.org>"),
                  ("recipients", "Bug Desk <bugs@example.org>; second@example.org"),
                  ("subject", SUBJECT)]
        common += [("file", windows_path(path) + "|" + name) for path, name, _ in files]
        account = [("account", USER), ("password", PASSWORD)]

        # name, server, fields, exit code, recorder that gets the mail (or None)
        cases = [
            ("plain", "plain", [("server", "localhost"), ("port", str(port["plain"]))], SENT),
            ("plain, ASCII body", "plain",
             [("server", "localhost"), ("port", str(port["plain"])), ("body", ASCII_BODY)], SENT),
            ("STARTTLS asked, with account", "starttls",
             [("server", "localhost"), ("port", str(port["starttls"])), ("tls", "1")] + account, SENT),
            # An account is never sent in clear to a server that offers STARTTLS.
            ("STARTTLS not asked, with account", "starttls",
             [("server", "localhost"), ("port", str(port["starttls"]))] + account, SENT),
            ("STARTTLS offered, not required, with account", "lenient",
             [("server", "localhost"), ("port", str(port["lenient"]))] + account, SENT),
            ("implicit TLS", "implicit",
             [("server", "localhost"), ("port", str(port["implicit"])), ("ssl", "1")] + account, SENT),
            ("untrusted certificate", "untrusted",
             [("server", "localhost"), ("port", str(port["untrusted"])), ("tls", "1")] + account, NOT_SENT),
            ("implicit TLS, untrusted certificate", "implicit-untrusted",
             [("server", "localhost"), ("port", str(port["implicit-untrusted"])), ("ssl", "1")] + account,
             NOT_SENT),
            ("certificate for another name", "starttls",
             [("server", "127.0.0.1"), ("port", str(port["starttls"])), ("tls", "1")] + account, NOT_SENT),
            ("TLS asked of a server without STARTTLS", "plain",
             [("server", "localhost"), ("port", str(port["plain"])), ("tls", "1")], NOT_SENT),
            ("wrong password", "starttls",
             [("server", "localhost"), ("port", str(port["starttls"])), ("account", USER),
              ("password", "nope")], NOT_SENT),
            ("recipients refused", "refusing", [("server", "localhost"), ("port", str(port["refusing"]))],
             NOT_SENT),
            ("connection dropped inside DATA", None, [("server", "localhost"), ("port", str(port["drop"]))],
             NOT_SENT),
            ("direct to the exchangers", "plain", [("direct", str(port["plain"]))], SENT),
        ]

        if run_probe(wine, trust_tool, "add", windows_path(trusted_der)) != 0:
            failures.append("the certificate could not be trusted")
        try:
            for number, (case, server, fields, expected) in enumerate(cases):
                before = {name: len(r.mails) for name, r in servers.items()}
                logins_before = {name: len(r.logins) for name, r in servers.items()}
                fields_file = os.path.join(folder, "fields%d.bin" % number)
                if not any(name == "body" for name, _ in fields):
                    fields = fields + [("body", BODY)]
                write_fields(fields_file, fields + common)
                code = run_probe(wine, probe, "send", windows_path(fields_file))
                if code != expected:
                    failures.append("%s: exit code %d, expected %d" % (case, code, expected))
                new = {name: r.mails[before[name]:] for name, r in servers.items()}
                if expected != SENT:
                    got = [name for name, mails in new.items() if mails]
                    if got:
                        failures.append("%s: a mail arrived at %s" % (case, got))
                    if server and "untrusted" in server and servers[server].logins[logins_before[server]:]:
                        failures.append("%s: the account went to an untrusted server" % case)
                    continue
                mails = new[server]
                # Direct delivery: a session of its own for each recipient.
                wanted = 2 if fields[0][0] == "direct" else 1
                if len(mails) != wanted:
                    failures.append("%s: %d mails arrived, expected %d" % (case, len(mails), wanted))
                for envelope in mails:
                    check_mail(envelope, dict(fields)["body"], files, failures, case)
                if any(name == "account" for name, _ in fields) and \
                        servers[server].logins[logins_before[server]:] != [("LOGIN", USER.encode(),
                                                                            PASSWORD.encode())]:
                    failures.append("%s: no AUTH LOGIN" % case)

            # A send whose SMTP server cannot be trusted goes on with the mail program.
            if servers["lenient"].logins_in_clear:
                failures.append("an account went in clear to a server that offers STARTTLS")

            # The report's sender: with MailFrom empty, "Stackward" and the first recipient's
            # address, whatever the other recipients.
            two = "Bug Desk <bugs@example.org>; second@example.org"
            for number, (case, server, recipients, expected) in enumerate((
                    ("report, trusted server", "plain", "bugs@example.org", SENT),
                    ("report, untrusted server", "untrusted", "bugs@example.org", ON_TO_MAIL_PROGRAM),
                    ("report, no MailFrom, two recipients", "plain", two, SENT))):
                before = len(servers[server].mails)
                fields_file = os.path.join(folder, "report-%d.bin" % number)
                write_fields(fields_file, [("server", "localhost"), ("port", str(port[server])),
                                           ("tls", "1" if server == "untrusted" else "0"),
                                           ("recipients", recipients),
                                           ("bugreport", windows_path(os.path.join(folder, "bugreport.txt")))])
                code = run_probe(wine, probe, "report", windows_path(fields_file))
                if code != expected:
                    failures.append("%s: exit code %d, expected %d" % (case, code, expected))
                arrived = servers[server].mails[before:]
                if len(arrived) != (1 if expected == SENT else 0):
                    failures.append("%s: %d mails arrived" % (case, len(arrived)))
                for envelope in arrived:
                    message = email.message_from_bytes(envelope.original_content, policy=email.policy.default)
                    sender = message["From"].addresses[0] if message["From"] else None
                    if envelope.mail_from != "bugs@example.org" or sender is None or \
                            (sender.display_name, sender.addr_spec) != ("Stackward", "bugs@example.org"):
                        failures.append("%s: sender %r, envelope %r" % (case, str(message["From"]),
                                                                        envelope.mail_from))
                    wanted = ["bugs@example.org"] + (["second@example.org"] if recipients == two else [])
                    if sorted(envelope.rcpt_tos) != wanted:
                        failures.append("%s: recipients %r" % (case, envelope.rcpt_tos))
            check_direct_delivery(wine, probe, folder, failures)
            check_server_that_stops_reading(wine, probe, folder, failures)
            check_server_answering_a_byte_at_a_time(wine, probe, folder, failures)
        finally:
            if run_probe(wine, trust_tool, "remove", windows_path(trusted_der)) != 0:
                failures.append("the certificate could not be taken out of the root store")
            for controller in controllers.values():
                controller.stop()
            drop.stop()

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
