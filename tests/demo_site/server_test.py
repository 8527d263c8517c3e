#!/usr/bin/env python3
"""Checks the demo site: its pages carry the two harvest forms its oracle lists, in GBK."""

import re
import subprocess
import sys
import unittest
import urllib.error
import urllib.request
from pathlib import Path

SERVER = Path(__file__).with_name("server.py")
CELL = re.compile(rb'<td align="center" valign="bottom">\r\n\t<a href="(.*?)" target', re.I)
CALL = re.compile(rb'writebcmt(.*?),"(.*?)profile",', re.I)


class NoRedirect(urllib.request.HTTPRedirectHandler):
    def redirect_request(self, *args):
        return None


class DemoSiteTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = subprocess.Popen([sys.executable, str(SERVER), "--port", "0", "--lifetime", "60"],
                                      stdout=subprocess.PIPE, text=True)
        cls.root = cls.server.stdout.readline().split()[-1]

    @classmethod
    def tearDownClass(cls):
        cls.server.terminate()
        cls.server.wait(10)
        cls.server.stdout.close()

    def get(self, path, headers=None):
        request = urllib.request.Request(self.root + path, headers=headers or {})
        with urllib.request.urlopen(request, timeout=10) as response:
            return response.read()

    def harvest(self, body):
        return [self.root.encode() + m.group(1) for m in CELL.finditer(body)] + \
               [m.group(2) for m in CALL.finditer(body)]

    def test_space_pages_carry_what_the_oracle_lists(self):
        for n in (1000, 1002, 4242, 9999):
            body = self.get("/space/%d" % n)
            found = self.harvest(body)
            oracle = self.get("/oracle/space/%d" % n).split(b"\r\n")[:-1]
            self.assertEqual(found, oracle, n)
            self.assertEqual(len(found), 9)
            self.assertIn("的空间".encode("gbk"), body)

    def test_members_page_shows_its_links_only_to_members(self):
        self.assertEqual(self.harvest(self.get("/members")), [])
        found = self.harvest(self.get("/members", {"Cookie": "member=1"}))
        self.assertEqual(found, self.get("/oracle/members").split(b"\r\n")[:-1])
        self.assertEqual(len(found), 3)
        self.assertEqual(self.get("/oracle/empty"), b"")

    def test_pages_are_the_same_every_time(self):
        self.assertEqual(self.get("/space/1234"), self.get("/space/1234/"))

    def test_closed_space_redirects_to_the_error_page(self):
        opener = urllib.request.build_opener(NoRedirect)
        with self.assertRaises(urllib.error.HTTPError) as caught:
            opener.open(self.root + "/space/1300", timeout=10)
        self.assertEqual(caught.exception.code, 302)
        self.assertEqual(caught.exception.headers["Location"], "/error?space=1300")

    def test_match_pages_hold_the_asked_count(self):
        body = self.get("/matches?count=1001&size=200000")
        self.assertEqual(len(body), 200000)
        self.assertEqual(len(CELL.findall(body)) + len(CALL.findall(body)), 1001)

    def test_zero_byte_splits_matches(self):
        before, after = self.get("/zero").split(b"\0")
        self.assertEqual(len(CELL.findall(before)) + len(CALL.findall(before)), 2)
        self.assertEqual(len(CELL.findall(after)) + len(CALL.findall(after)), 2)


if __name__ == "__main__":
    unittest.main()
