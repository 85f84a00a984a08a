"""What the upload tests share: servers of their own on 127.0.0.1 (HTTP, or HTTPS with a
throw-away certificate for "localhost" that the Wine prefix trusts while the test runs),
the probe that uploads under Wine, and the multipart form taken apart by Python's email.
"""

import contextlib
import email
import email.policy
import http.server
import os
import ssl
import subprocess
import tempfile
import threading
import traceback


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


class Exchange:
    """One request as the server got it."""

    def __init__(self, method, path, headers, body):
        self.method, self.path, self.headers, self.body = method, path, headers, body


class RecordingHandler(http.server.BaseHTTPRequestHandler):
    """Records each request and answers with what the server's answer function returns:
    (status, headers, body)."""

    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def _handle(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        exchange = Exchange(self.command, self.path, self.headers, body)
        with self.server.lock:
            self.server.exchanges.append(exchange)
        status, headers, answer = self.server.answer(exchange)
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(answer)))
        self.end_headers()
        self.wfile.write(answer)

    do_GET = do_POST = _handle


@contextlib.contextmanager
def serving(answer, certificate=None, handler=RecordingHandler, tls_versions=None):
    """A server on a free port of 127.0.0.1 until the block ends; with certificate
    (certificate file, key file) it speaks TLS 1.2 or newer, or the (lowest, highest)
    versions given."""
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    server.daemon_threads = True
    # Handshakes refused on purpose end connections early: no traceback for each.
    server.handle_error = lambda request, address: None
    server.exchanges = []
    server.lock = threading.Lock()
    server.answer = answer
    if certificate:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.minimum_version, context.maximum_version = tls_versions or (ssl.TLSVersion.TLSv1_2,
                                                                             ssl.TLSVersion.MAXIMUM_SUPPORTED)
        if tls_versions:
            context.set_ciphers("DEFAULT:@SECLEVEL=0")  # OpenSSL's default level refuses TLS 1.1
        context.load_cert_chain(*certificate)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        yield server
    finally:
        server.shutdown()
        server.server_close()


def make_certificate(folder, name):
    """A self-signed certificate for localhost and 127.0.0.1: (certificate, key)."""
    certificate = os.path.join(folder, name + ".pem")
    key = os.path.join(folder, name + ".key")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                    "-subj", "/CN=localhost", "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1",
                    "-keyout", key, "-out", certificate],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return certificate, key


@contextlib.contextmanager
def trusted(wine, tool, certificate):
    """The certificate among the current user's roots of the Wine prefix until the block
    ends."""
    subprocess.run([wine, tool, "add", windows_path(certificate)], check=True, timeout=120)
    try:
        yield
    finally:
        subprocess.run([wine, tool, "remove", windows_path(certificate)], timeout=120)


def run_probe(wine, probe, folder, mode, values, timeout=300):
    """Runs the probe with the case's keys and values; its printed keys as a dict."""
    case = os.path.join(folder, "case.bin")
    with open(case, "wb") as f:
        f.write(b"\0".join(part.encode("utf-8") for pair in values for part in pair))
    done = subprocess.run([wine, probe, mode, windows_path(case)], capture_output=True, timeout=timeout)
    if done.returncode != 0:
        raise RuntimeError("probe exit code %d: %r" % (done.returncode, done.stderr[-2000:]))
    result = {}
    for line in done.stdout.decode("utf-8", "replace").splitlines():
        key, _, value = line.partition("=")
        result[key.strip()] = value.rstrip("\r")
    return result


def form_parts(exchange):
    """The parts of a multipart/form-data body: {name: (filename, bytes, part)}."""
    message = email.message_from_bytes(
        b"Content-Type: " + exchange.headers["Content-Type"].encode("ascii") + b"\r\n\r\n" + exchange.body,
        policy=email.policy.HTTP)
    if not message.is_multipart():
        raise ValueError("not a multipart body")
    parts = {}
    for part in message.iter_parts():
        name = part.get_param("name", header="content-disposition")
        parts[str(name)] = (part.get_filename(), part.get_payload(decode=True), part)
    return parts


def field_text(parts, name):
    """A text field's content decoded by its charset."""
    _, data, part = parts[name]
    return data.decode(part.get_content_charset() or "ascii")


def check(condition, what):
    if not condition:
        raise AssertionError(what)


class Checks:
    """The test's checks in the order they are declared (@checks.case), run one after the
    other with a shared environment; closes with the plain count line."""

    def __init__(self):
        self.functions = []

    def case(self, function):
        self.functions.append(function)
        return function

    def run(self, env):
        failures = []
        for function in self.functions:
            try:
                function(env)
                print("ok  ", function.__name__)
            except Exception:
                failures.append(function.__name__)
                print("FAIL", function.__name__)
                traceback.print_exc()
        print("%d passed, %d failed" % (len(self.functions) - len(failures), len(failures)))
        return 1 if failures else 0
