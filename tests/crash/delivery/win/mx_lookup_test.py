#!/usr/bin/env python3
"""Looks up mail exchangers through DNS servers that this test starts on 127.0.0.1.

mx_lookup_test.py WINE PROBE

PROBE (mx_lookup_probe.exe) runs under WINE and asks dnsmasq, which holds an MX record
pointing at localhost, and a scripted server (dnslib) whose reply depends on the domain
asked: good replies, error codes, broken messages, and datagrams that are not the reply
to the query. Every lookup ends with the right exchangers or with none, never a crash,
a reply that never comes costs one short reply wait, and a server that answers each
question just within the reply wait, without end, is left at the lookup's end.
"""

import os
import socket
import struct
import subprocess
import sys
import threading
import time
import unittest

from dnslib import CNAME, DNSRecord, MX, NS, QTYPE, RCODE, RR

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "support"))
from mail_servers import Dnsmasq  # noqa: E402

WAIT_MS = 1500
WINE = PROBE = None


def lookup(port, addresses, servers="127.0.0.1", roots="-", wait_ms=WAIT_MS, deadline_ms=None):
    """{address: ([exchangers], milliseconds)} as the probe found them."""
    env = dict(os.environ, LOOKUP_DEADLINE_MS=str(deadline_ms)) if deadline_ms else None
    result = subprocess.run([WINE, PROBE, str(port), str(wait_ms), servers, roots, *addresses],
                            capture_output=True, text=True, timeout=120, env=env)
    if result.returncode != 0:
        raise AssertionError(f"probe ended with {result.returncode}: {result.stderr}")
    found = {}
    for line in result.stdout.splitlines():
        address, exchangers, milliseconds = line.strip().split("|")
        found[address] = (exchangers.split(), int(milliseconds))
    if sorted(found) != sorted(addresses):
        raise AssertionError("probe output: " + result.stdout + result.stderr)
    return found


def raw_reply(query, records, count, flags=0x8180, ident=None):
    """A reply to the query bytes: its question and the given answer record bytes."""
    header = struct.pack(">HHHHHH", struct.unpack(">H", query[:2])[0] if ident is None else ident,
                         flags, 1, count, 0, 0)
    return header + query[12:] + records


def mx_record(preference, target_bytes):
    """An MX record owned by the question's name, its target as raw name bytes."""
    data = struct.pack(">H", preference) + target_bytes
    return struct.pack(">HHHIH", 0xC00C, 15, 1, 60, len(data)) + data


class ScriptedServer:
    """Answers on 127.0.0.1 by the domain asked and notes every question."""

    def __init__(self):
        self.socket = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.socket.bind(("127.0.0.1", 0))
        self.socket.settimeout(0.2)
        self.port = self.socket.getsockname()[1]
        self.other = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)  # replies from elsewhere
        self.other.bind(("127.0.0.1", 0))
        self.questions = []
        self.ids = []
        self.referrals = 0
        self.slow_answer = 2.0  # seconds before each answer about "slow" names
        self.running = True
        self.thread = threading.Thread(target=self.serve, daemon=True)
        self.thread.start()

    def stop(self):
        self.running = False
        self.thread.join()
        self.socket.close()
        self.other.close()

    def serve(self):
        while self.running:
            try:
                data, client = self.socket.recvfrom(4096)
            except socket.timeout:
                continue
            for sender, reply in self.replies(data):
                sender.sendto(reply, client)

    def replies(self, data):
        request = DNSRecord.parse(data)
        name = str(request.q.qname).rstrip(".").lower()
        kind = QTYPE[request.q.qtype]
        self.questions.append(f"{kind} {name}")
        self.ids.append(request.header.id)
        reply = request.reply()
        first = name.split(".")[0]
        ours = self.socket

        def answer(*records):
            for record in records:
                reply.add_answer(record)
            return [(ours, reply.pack())]

        def mx(preference, host, owner=name):
            return RR(owner, QTYPE.MX, rdata=MX(host, preference), ttl=60)

        def stray(host):
            """The right reply but for the identifier, the question or the sender."""
            wrong_id = DNSRecord.parse(data)
            wrong_id.header.id ^= 0x5555
            other_question = DNSRecord.question("evil.test", "MX")
            other_question.header.id = request.header.id
            replies = []
            for query, sender in ((wrong_id, ours), (other_question, ours), (request, self.other)):
                bad = query.reply()
                bad.add_answer(RR(str(query.q.qname), QTYPE.MX, rdata=MX(host, 1), ttl=60))
                replies.append((sender, bad.pack()))
            return replies

        if kind == "NS" and first == "slow":
            # Always one more referral to this server, each just within the reply wait.
            time.sleep(self.slow_answer)
            reply.add_auth(RR(name, QTYPE.NS, rdata=NS("127.0.0.1"), ttl=60))
            return [(ours, reply.pack())]
        if kind == "NS" and first == "walk":
            # A referral to this server, then its answer: this server is the domain's.
            self.referrals += 1
            if self.referrals == 1:
                reply.add_auth(RR(name, QTYPE.NS, rdata=NS("127.0.0.1"), ttl=60))
                return [(ours, reply.pack())]
            return answer(RR(name, QTYPE.NS, rdata=NS("127.0.0.1"), ttl=60))
        if kind == "NS":
            reply.header.rcode = RCODE.NXDOMAIN
            return [(ours, reply.pack())]
        if first in ("several", "walk"):
            return answer(mx(30, "c." + name), mx(10, "a." + name), mx(20, "b." + name), mx(10, "a2." + name))
        if first == "cname":
            return answer(RR(name, QTYPE.CNAME, rdata=CNAME("elsewhere.test"), ttl=60))
        if first == "cname-mx":
            return answer(RR(name, QTYPE.CNAME, rdata=CNAME("elsewhere.test"), ttl=60),
                          mx(5, "mx.elsewhere.test", owner="elsewhere.test"))
        if first in ("refused", "servfail", "nxdomain"):
            reply.header.rcode = getattr(RCODE, first.upper())
            reply.add_answer(mx(1, "evil.test"))
            return [(ours, reply.pack())]
        if first == "selfptr":
            # The target is a pointer to itself (offset of the name in the record).
            at = len(data) + 12 + 2
            return [(ours, raw_reply(data, mx_record(10, struct.pack(">H", 0xC000 | at)), 1))]
        if first == "loop":
            at = len(data) + 12 + 2
            target = struct.pack(">HH", 0xC000 | (at + 2), 0xC000 | at)
            return [(ours, raw_reply(data, mx_record(10, target), 1))]
        if first == "truncated":
            whole = answer(mx(10, "a." + name), mx(20, "b." + name))[0][1]
            cut = bytearray(whole[:-5])
            cut[2] |= 0x02  # the truncation bit, as a server sets it
            return [(ours, bytes(cut))]
        if first == "wrongid":
            return stray("evil.test")[:1]
        if first == "strays":
            return stray("evil.test") + answer(mx(10, "mx." + name))
        if name == "sub.fallback.test":
            return answer(mx(10, "mx.fallback.test"))
        return [(ours, reply.pack())]  # no records


class ScriptedServerTest(unittest.TestCase):
    def setUp(self):
        self.server = ScriptedServer()

    def tearDown(self):
        self.server.stop()

    def test_exchangers_by_preference_and_broken_replies_give_none(self):
        expected = {
            "ann@several.test": ["a.several.test", "a2.several.test", "b.several.test", "c.several.test"],
            "ann@cname.test": [],
            "ann@cname-mx.test": ["mx.elsewhere.test"],
            "ann@refused.test": [],
            "ann@servfail.test": [],
            "ann@nxdomain.test": [],
            "ann@selfptr.test": [],
            "ann@loop.test": [],
            "ann@truncated.test": [],
            "ann@strays.test": ["mx.strays.test"],
        }
        found = lookup(self.server.port, list(expected))
        for address, exchangers in expected.items():
            self.assertEqual(found[address][0], exchangers, address)
            # Each had its reply (an error or broken one counts): none waited for more.
            self.assertLess(found[address][1], WAIT_MS, address)
        # Each query has an identifier of its own, not one a stray datagram could guess.
        self.assertGreater(len(set(self.server.ids)), len(self.server.ids) // 2)

    def test_a_reply_to_another_query_is_not_taken_and_the_wait_ends(self):
        found = lookup(self.server.port, ["ann@wrongid.test"])
        exchangers, milliseconds = found["ann@wrongid.test"]
        self.assertEqual(exchangers, [])
        self.assertGreaterEqual(milliseconds, WAIT_MS - 50)
        self.assertLess(milliseconds, 2 * WAIT_MS)

    def test_a_domain_without_exchangers_falls_back_on_its_last_three_labels(self):
        found = lookup(self.server.port, ["Ann <ann@x.sub.fallback.test>"])
        self.assertEqual(found["Ann <ann@x.sub.fallback.test>"][0], ["mx.fallback.test"])
        self.assertEqual(self.server.questions, ["MX x.sub.fallback.test", "MX sub.fallback.test"])

    def test_without_servers_the_walk_starts_at_the_root_servers(self):
        found = lookup(self.server.port, ["ann@walk.test"], servers="-", roots="127.0.0.1")
        self.assertEqual(found["ann@walk.test"][0][0], "a.walk.test")
        self.assertEqual(self.server.questions, ["NS walk.test", "NS walk.test", "MX walk.test"])

    def test_a_walk_of_slow_answers_ends_at_the_lookups_end(self):
        deadline_ms, wait_ms = 3000, 3000
        found = lookup(self.server.port, ["ann@slow.test"], servers="-", roots="127.0.0.1", wait_ms=wait_ms,
                       deadline_ms=deadline_ms)
        exchangers, milliseconds = found["ann@slow.test"]
        self.assertEqual(exchangers, [])
        # Past its end only by what a loaded machine adds; the walk itself would go on for
        # all its referrals, a slow answer each.
        self.assertGreaterEqual(milliseconds, deadline_ms - 50)
        self.assertLess(milliseconds, deadline_ms + 10000)

    def test_a_root_without_referral_ends_the_walk(self):
        found = lookup(self.server.port, ["ann@nowhere.test"], servers="-", roots="127.0.0.1")
        self.assertEqual(found["ann@nowhere.test"][0], [])
        self.assertEqual(self.server.questions, ["NS nowhere.test"])


class DnsmasqTest(unittest.TestCase):
    def setUp(self):
        self.dnsmasq = Dnsmasq([("dnsmasq.test", "localhost", 10)])
        self.port = self.dnsmasq.port

    def tearDown(self):
        self.dnsmasq.stop()

    def test_exchanger_of_a_configured_domain(self):
        found = lookup(self.port, ["ann@dnsmasq.test", "ann@unknown.test"])
        self.assertEqual(found["ann@dnsmasq.test"][0], ["localhost"])
        self.assertEqual(found["ann@unknown.test"][0], [])


if __name__ == "__main__":
    WINE, PROBE = sys.argv[1:3]
    unittest.main(argv=sys.argv[:1], verbosity=2)
