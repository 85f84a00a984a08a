"""Protocol fakes of the three bug trackers, written from their public APIs, each on a
port of its own on 127.0.0.1: BugZilla's XML-RPC (xmlrpc.server), Mantis's SOAP (parsed
with ElementTree, multi-reference data resolved) and FogBugz's XML API (GET calls, the
new case a multipart POST). Each records what it was asked and checks the account.
"""

import base64
import contextlib
import re
import threading
import urllib.parse
import xml.etree.ElementTree as ET
import xmlrpc.client
import xmlrpc.server
from xml.sax.saxutils import escape

from upload_servers import form_parts, serving

USER = "ann@example.org"
PASSWORD = "pw&<\"x\">"


class XmlRpcHandler(xmlrpc.server.SimpleXMLRPCRequestHandler):
    rpc_paths = ("/bugzilla/xmlrpc.cgi",)

    def log_message(self, *args):
        pass

    def decode_request_content(self, data):
        data = super().decode_request_content(data)
        if data is not None:
            with self.server.lock:
                self.server.bodies.append(data)
        return data


class BugZilla:
    """Bug.create and Bug.add_attachment with what they need before: the version, the
    enterable products, the products with components and versions, the bug fields; and
    User.login for clients that log on with a token."""

    PRODUCTS = [
        {"id": 1, "name": "Palvetta", "components": [{"name": "Core"}, {"name": "UI"}],
         "versions": [{"name": "1.0"}, {"name": "unspecified"}]},
        {"id": 2, "name": "Tools & <More>", "components": [{"name": "Misc"}], "versions": [{"name": "2.0"}]},
        {"id": 3, "name": "Secret", "components": [{"name": "Vault"}], "versions": [{"name": "9"}]},
    ]
    FIELDS = {"priority": ["P1", "P2", "P3"], "bug_severity": ["critical", "normal"],
              "op_sys": ["Linux", "Windows", "Other"], "rep_platform": ["PC", "Macintosh"],
              "version": ["1.0"]}

    def __init__(self):
        self.created, self.attachments, self.calls = [], [], []

    def _logon(self, params, method):
        self.calls.append(method)
        if params.get("Bugzilla_token") == "1-token":
            return
        if params.get("Bugzilla_login") != USER or params.get("Bugzilla_password") != PASSWORD:
            raise xmlrpc.client.Fault(300, "The username or password you entered is not valid.")

    def version(self, params=None):
        params = params or {}
        self.calls.append("Bugzilla.version")
        if "Bugzilla_login" in params:
            self._logon(params, "Bugzilla.version")
        return {"version": "5.0.4"}

    def login(self, params):
        self.calls.append("User.login")
        if params.get("login") != USER or params.get("password") != PASSWORD:
            raise xmlrpc.client.Fault(300, "The username or password you entered is not valid.")
        return {"id": 1, "token": "1-token"}

    def extensions(self, params=None):
        return {"extensions": {}}

    def enterable(self, params):
        self._logon(params, "Product.get_enterable_products")
        return {"ids": [1, 2]}

    def products(self, params):
        self._logon(params, "Product.get")
        ids = params.get("ids", [])
        return {"products": [p for p in self.PRODUCTS if p["id"] in ids or p["name"] in params.get("names", [])]}

    def fields(self, params):
        self._logon(params, "Bug.fields")
        return {"fields": [{"name": name, "values": [{"name": v} for v in values]}
                           for name, values in self.FIELDS.items()]}

    def create(self, params):
        self._logon(params, "Bug.create")
        bug = {k: v for k, v in params.items() if not k.startswith("Bugzilla_")}
        self.created.append(bug)
        return {"id": 41 + len(self.created)}

    def attach(self, params):
        self._logon(params, "Bug.add_attachment")
        attachment = {k: v for k, v in params.items() if not k.startswith("Bugzilla_")}
        if isinstance(attachment.get("data"), xmlrpc.client.Binary):
            attachment["data"] = attachment["data"].data
        self.attachments.append(attachment)
        return {"ids": [100 + len(self.attachments)]}


@contextlib.contextmanager
def bugzilla_serving():
    fake = BugZilla()
    server = xmlrpc.server.SimpleXMLRPCServer(("127.0.0.1", 0), XmlRpcHandler, logRequests=False,
                                              allow_none=True)
    server.lock = threading.Lock()
    server.bodies = []
    server.server_port = server.server_address[1]
    for name, function in (("Bugzilla.version", fake.version), ("Bugzilla.extensions", fake.extensions),
                           ("User.login", fake.login), ("Product.get_enterable_products", fake.enterable),
                           ("Product.get", fake.products), ("Bug.fields", fake.fields),
                           ("Bug.create", fake.create), ("Bug.add_attachment", fake.attach)):
        server.register_function(function, name)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        yield server, fake
    finally:
        server.shutdown()
        server.server_close()


SOAP = "http://schemas.xmlsoap.org/soap/envelope/"
MANTIS_PATH = "/mantis/api/soap/mantisconnect.php"


def local(tag):
    return tag.rsplit("}", 1)[-1]


class Mantis:
    """mc_issue_add (multi-reference issue data) and mc_issue_attachment_add with the
    calls that come before them."""

    PROJECTS = [(1, "Palvetta", [(3, "Plugins", [(4, "Deep", [])])]), (2, "Tools", [])]
    CATEGORIES = {1: ["General", "Crash & Hang"], 2: ["Misc"], 3: ["Plugin"], 4: []}
    VERSIONS = {1: ["1.2.3.4"], 2: ["2.0"], 3: [], 4: []}
    USERS = {1: [(7, "dev")], 2: [(8, "ops")], 3: [], 4: []}
    LEVELS = [(10, "viewer"), (25, "reporter"), (55, "developer"), (90, "administrator")]
    PRIORITIES = [(10, "none"), (30, "normal"), (40, "high")]
    SEVERITIES = [(50, "minor"), (70, "crash")]

    def __init__(self):
        self.issues, self.attachments, self.calls, self.bodies = [], [], [], []

    @staticmethod
    def items(pairs):
        return "".join('<item xsi:type="ns1:ObjectRef"><id xsi:type="xsd:integer">%d</id>'
                       '<name xsi:type="xsd:string">%s</name></item>' % (i, escape(n)) for i, n in pairs)

    def projects(self, projects):
        return "".join('<item xsi:type="ns1:ProjectData"><id xsi:type="xsd:integer">%d</id>'
                       '<name xsi:type="xsd:string">%s</name><subprojects xsi:type="SOAP-ENC:Array">%s</subprojects>'
                       '</item>' % (i, escape(n), self.projects(sub)) for i, n, sub in projects)

    def answer(self, exchange):
        if exchange.method != "POST" or exchange.path != MANTIS_PATH:
            return 404, [], b""
        self.bodies.append(exchange.body)
        root = ET.fromstring(exchange.body)
        body = root.find("{%s}Body" % SOAP)
        call = body[0]
        method = local(call.tag)
        self.calls.append(method)
        params = {local(child.tag): child for child in call}
        references = {element.get("id"): element for element in body[1:]}
        if method != "mc_version" and (params["username"].text != USER or params["password"].text != PASSWORD):
            return self.fault("Access denied")
        if method == "mc_version":
            value = '<return xsi:type="xsd:string">1.2.19</return>'
        elif method == "mc_projects_get_user_accessible":
            value = '<return xsi:type="SOAP-ENC:Array">%s</return>' % self.projects(self.PROJECTS)
        elif method == "mc_enum_access_levels":
            value = '<return xsi:type="SOAP-ENC:Array">%s</return>' % self.items(self.LEVELS)
        elif method == "mc_project_get_categories":
            value = '<return xsi:type="SOAP-ENC:Array">%s</return>' % "".join(
                '<item xsi:type="xsd:string">%s</item>' % escape(c)
                for c in self.CATEGORIES[int(params["project_id"].text)])
        elif method == "mc_project_get_versions":
            value = '<return xsi:type="SOAP-ENC:Array">%s</return>' % "".join(
                '<item xsi:type="ns1:ProjectVersionData"><id xsi:type="xsd:integer">%d</id>'
                '<name xsi:type="xsd:string">%s</name></item>' % (n, escape(v))
                for n, v in enumerate(self.VERSIONS[int(params["project_id"].text)]))
        elif method == "mc_project_get_users":
            if params["access"].text != "55":
                return self.fault("access level")
            value = '<return xsi:type="SOAP-ENC:Array">%s</return>' % "".join(
                '<item xsi:type="ns1:AccountData"><id xsi:type="xsd:integer">%d</id>'
                '<name xsi:type="xsd:string">%s</name><real_name xsi:type="xsd:string">R</real_name></item>' % u
                for u in self.USERS[int(params["project_id"].text)])
        elif method == "mc_enum_priorities":
            value = '<return xsi:type="SOAP-ENC:Array">%s</return>' % self.items(self.PRIORITIES)
        elif method == "mc_enum_severities":
            value = '<return xsi:type="SOAP-ENC:Array">%s</return>' % self.items(self.SEVERITIES)
        elif method == "mc_issue_add":
            data = references[params["issue"].get("href")[1:]]
            fields = {local(child.tag): child for child in data}

            def referenced(name):
                if name not in fields:
                    return None
                return references[fields[name].get("href")[1:]].find("id").text

            self.issues.append({
                "project": referenced("project"), "handler": referenced("handler"),
                "priority": referenced("priority"), "severity": referenced("severity"),
                **{name: fields[name].text or "" for name in ("summary", "category", "os", "description", "version")
                   if name in fields}})
            value = '<return xsi:type="xsd:integer">%d</return>' % (320 + len(self.issues))
        elif method == "mc_issue_attachment_add":
            self.attachments.append({"issue_id": params["issue_id"].text, "name": params["name"].text,
                                     "file_type": params["file_type"].text,
                                     "encoded": params["content"].text or "",
                                     "content": base64.b64decode(params["content"].text or "", validate=True)})
            value = '<return xsi:type="xsd:integer">%d</return>' % (900 + len(self.attachments))
        else:
            return self.fault("unknown method")
        return 200, [("Content-Type", "text/xml; charset=utf-8")], self.envelope(
            "<ns1:%sResponse>%s</ns1:%sResponse>" % (method, value, method))

    @staticmethod
    def envelope(body):
        return ('<?xml version="1.0" encoding="UTF-8"?><SOAP-ENV:Envelope xmlns:SOAP-ENV="%s" '
                'xmlns:xsd="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" '
                'xmlns:SOAP-ENC="http://schemas.xmlsoap.org/soap/encoding/" '
                'xmlns:ns1="http://futureware.biz/mantisconnect"><SOAP-ENV:Body>%s</SOAP-ENV:Body>'
                '</SOAP-ENV:Envelope>' % (SOAP, body)).encode("utf-8")

    def fault(self, text):
        return 500, [("Content-Type", "text/xml")], self.envelope(
            "<SOAP-ENV:Fault><faultcode>SOAP-ENV:Client</faultcode><faultstring>%s</faultstring></SOAP-ENV:Fault>"
            % escape(text))


class FogBugz:
    """The XML API: api.xml, logon, the lists, logoff over GET; the new case a POST."""

    TOKEN = "t0k3n+/="
    LISTS = {
        "listProjects": ("projects", "project", [{"ixProject": "1", "sProject": "Palvetta"},
                                                 {"ixProject": "2", "sProject": "Tools & <More>"}]),
        "listAreas": ("areas", "area", [{"sArea": "Misc", "sProject": "Inbox"},
                                        {"sArea": "Not Spam", "sProject": "Palvetta"},
                                        {"sArea": "Core", "sProject": "Palvetta"}]),
        "listCategories": ("categories", "category", [{"sCategory": "Feature"}, {"sCategory": "Bug"}]),
        "listPriorities": ("priorities", "priority", [{"sPriority": "Must Fix"}]),
        "listPeople": ("people", "person", [{"sFullName": "Ann Lee"}, {"sFullName": "Bob"}]),
    }

    def __init__(self):
        self.calls, self.cases = [], []

    @staticmethod
    def response(inner):
        return 200, [("Content-Type", "text/xml")], (
            '<?xml version="1.0" encoding="UTF-8"?><response>%s</response>' % inner).encode("utf-8")

    def answer(self, exchange):
        url = urllib.parse.urlsplit(exchange.path)
        if url.path == "/fogbugz/api.xml":
            return self.response("<version>8</version><minversion>1</minversion><url>api.asp?</url>")
        if url.path != "/fogbugz/api.asp":
            return 404, [], b""
        if exchange.method == "POST":
            parts = form_parts(exchange)
            fields = {name: data for name, (filename, data, part) in parts.items() if filename is None}
            files = {name: (filename, data) for name, (filename, data, part) in parts.items() if filename is not None}
            texts = {name: parts[name][1].decode(parts[name][2].get_content_charset() or "ascii") for name in fields}
            self.calls.append("new")
            if texts.get("token") != self.TOKEN or texts.get("cmd") != "new":
                return self.response('<error code="3">Not logged on</error>')
            self.cases.append({"fields": texts, "files": files})
            return self.response('<case ixBug="%d" operations="edit,assign"></case>' % (16 + len(self.cases)))
        query = urllib.parse.parse_qs(url.query, keep_blank_values=True, strict_parsing=True)
        command = query["cmd"][0]
        self.calls.append(command)
        if command == "logon":
            if query["email"] != [USER] or query["password"] != [PASSWORD]:
                return self.response('<error code="1">Incorrect password or username</error>')
            return self.response("<token><![CDATA[%s]]></token>" % self.TOKEN)
        if query.get("token") != [self.TOKEN]:
            return self.response('<error code="3">Not logged on</error>')
        if command == "logoff":
            return self.response("")
        outer, inner, rows = self.LISTS[command]
        return self.response("<%s>%s</%s>" % (outer, "".join(
            "<%s>%s</%s>" % (inner, "".join("<%s><![CDATA[%s]]></%s>" % (k, v, k) for k, v in row.items()), inner)
            for row in rows), outer))


def base64_payloads(body):
    """The Base64 texts of an XML-RPC body's "<base64>" elements."""
    return re.findall(rb"<base64>([^<]*)</base64>", body)
