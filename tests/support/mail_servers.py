"""Servers the mail tests start on the loopback network and stop again: aiosmtpd SMTP
servers that keep what they take, and dnsmasq as a DNS server with MX records."""

import getpass
import socket
import subprocess
import tempfile
import time

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


def free_port(kind=socket.SOCK_STREAM, host="127.0.0.1"):
    with socket.socket(socket.AF_INET, kind) as probe:
        probe.bind((host, 0))
        return probe.getsockname()[1]


class Recorder:
    """Keeps the mails a server took and the logins it saw; refuses recipients when asked.
    USER with PASSWORD is the one account that logs in."""

    def __init__(self, user=None, password=None, refuse_recipients=False):
        self.mails = []
        self.logins = []
        self.logins_in_clear = 0  # over a connection that STARTTLS did not protect
        self.user, self.password = user, password
        self.refuse_recipients = refuse_recipients

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if self.refuse_recipients:
            return "550 5.1.1 no such user"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.mails.append(envelope)
        return "250 OK queued"

    def authenticate(self, server, session, envelope, mechanism, auth_data):
        if isinstance(auth_data, LoginPassword):
            self.logins.append((mechanism, auth_data.login, auth_data.password))
            self.logins_in_clear += 0 if session.ssl else 1
            ok = self.user is not None and auth_data.login == self.user.encode() and \
                auth_data.password == self.password.encode()
            return AuthResult(success=ok)
        return AuthResult(success=False)


def start_smtp(recorder, host="127.0.0.1", port=None, **options):
    """A started aiosmtpd controller (stop() it) that hands its mails to the recorder."""
    options.setdefault("authenticator", recorder.authenticate)
    controller = Controller(recorder, hostname=host, port=port or free_port(host=host), **options)
    controller.start()
    return controller


class Dnsmasq:
    """dnsmasq on 127.0.0.1:port, answering only from its MX records
    [(domain, target host, preference)]; serving when made, gone after stop()."""

    def __init__(self, mx_records):
        self.folder = tempfile.TemporaryDirectory()
        self.port = free_port(socket.SOCK_DGRAM)
        self.process = subprocess.Popen(
            ["dnsmasq", "--keep-in-foreground", "--conf-file=/dev/null", "--no-resolv", "--no-hosts",
             f"--port={self.port}", "--listen-address=127.0.0.1", "--bind-interfaces",
             f"--pid-file={self.folder.name}/dnsmasq.pid", f"--user={getpass.getuser()}",
             f"--log-facility={self.folder.name}/dnsmasq.log"] +
            [f"--mx-host={domain},{target},{preference}" for domain, target, preference in mx_records],
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        try:
            self.wait_until_serving(mx_records[0][0])
        except BaseException:
            self.stop()
            raise

    def wait_until_serving(self, domain):
        from dnslib import DNSRecord

        query = DNSRecord.question(domain, "MX").pack()
        deadline = time.monotonic() + 10
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as client:
            client.settimeout(0.2)
            while time.monotonic() < deadline:
                if self.process.poll() is not None:
                    raise AssertionError("dnsmasq ended: " + self.process.stderr.read().decode())
                client.sendto(query, ("127.0.0.1", self.port))
                try:
                    client.recvfrom(4096)
                    return
                except socket.timeout:
                    pass
        raise AssertionError("dnsmasq does not answer")

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
        self.process.wait(timeout=10)
        self.process.stderr.close()
        self.folder.cleanup()
