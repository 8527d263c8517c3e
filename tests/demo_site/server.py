#!/usr/bin/env python3
"""A loopback space site for the spider's demos, tests and benchmarks.

Serves deterministic space pages in GBK bytes, each linking to other spaces in the two
forms the harvester collects: table cells with relative links and writebcmt calls with
absolute addresses. A few special paths serve the awkward cases (an error page, a server
that never answers, one that stalls after its headers, endless, large and broken bodies).

    python3 server.py --port 8765                 # runs until stopped
    python3 server.py --port 0 --lifetime 120     # free port (printed), stops by itself

Standard library only; binds 127.0.0.1 and nothing else.
"""

import argparse
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlsplit

ENCODING = "gbk"
FIRST_SPACE = 1000
LAST_SPACE = 9999
CELL_LINKS = 6  # relative links in table cells, per space page (--links sets both counts)
CALL_LINKS = 3  # absolute links in writebcmt calls, per space page
CLOSED_EVERY = 13  # every so many spaces are closed (--closed-every; 0: none)
ENDLESS_CAP = 1 << 30  # an "endless" body still ends somewhere
LARGE_CAP = 512 << 20
HANG_CAP_SECONDS = 3600

NICKNAMES = ["小明", "阿花", "老王", "晨曦", "青竹", "北风", "白云", "星河", "海棠", "石头",
             "夏至", "秋水", "墨香", "清泉", "远山", "听雨"]
POSTS = ["今天天气很好", "周末去爬山", "读书笔记", "我的相册", "新年快乐", "一首老歌",
         "旅行日记", "随便写写"]


def closed(n):
    """Closed spaces redirect to the error page."""
    return CLOSED_EVERY > 0 and n % CLOSED_EVERY == 0


class Lcg:
    """A tiny deterministic generator, so a space always links to the same spaces."""

    def __init__(self, seed):
        self.state = (seed * 2654435761 + 12345) & 0xFFFFFFFF

    def next(self, bound):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return (self.state >> 8) % bound


def space_links(n):
    """Spaces linked from space n: (cell targets, call targets), in page order."""
    rng = Lcg(n)
    span = LAST_SPACE - FIRST_SPACE + 1
    cells = [FIRST_SPACE + rng.next(span) for _ in range(CELL_LINKS)]
    calls = [FIRST_SPACE + rng.next(span) for _ in range(CALL_LINKS)]
    return cells, calls


def cell(href, name):
    return ('<td align="center" valign="bottom">\r\n\t<a href="%s" target="_blank">'
            '<div class="face">%s</div></a><br>%s</td>\r\n' % (href, name[0], name))


def call(space_id, address, name):
    return 'writebcmt(%d,"%sprofile","%s");\r\n' % (space_id, address, name)


def space_address(root, m):
    return "%s/space/%d/" % (root, m)


def page(title, body):
    return ('<html><head><meta http-equiv="Content-Type" content="text/html; charset=gbk">'
            '<title>%s</title></head>\r\n<body>\r\n%s</body></html>\r\n' % (title, body))


def space_page(root, n):
    cells, calls = space_links(n)
    rng = Lcg(n + 7)
    owner = NICKNAMES[n % len(NICKNAMES)]
    posts = "".join("<li>%s</li>" % POSTS[rng.next(len(POSTS))] for _ in range(3))
    friends = "".join(cell("/space/%d" % m, NICKNAMES[m % len(NICKNAMES)]) for m in cells)
    comments = "".join(call(m, space_address(root, m), NICKNAMES[m % len(NICKNAMES)]) for m in calls)
    body = ('<h1>%s的空间 (%d)</h1>\r\n<ul>%s</ul>\r\n<h2>最近访客</h2>\r\n'
            '<table><tr>\r\n%s</tr></table>\r\n<h2>留言</h2>\r\n'
            '<script>function writebcmt(){}\r\n%s</script>\r\n'
            '<p><a href="/">回到首页</a></p>\r\n' % (owner, n, posts, friends, comments))
    return page("%s的空间" % owner, body)


def harvest_lines(root, cells, calls):
    """What a harvest appends for these links: the cells' addresses first, then the calls'."""
    return "".join("%s/space/%d\r\n" % (root, m) for m in cells) + \
        "".join(space_address(root, m) + "\r\n" for m in calls)


def oracle(root, path):
    """The lines a harvest of the page at path appends (with the member cookie), for tests."""
    parts = path.strip("/").split("/")
    if parts[0] == "space" and len(parts) == 2 and parts[1].isdigit():
        n = int(parts[1])
        return "" if closed(n) else harvest_lines(root, *space_links(n))  # closed: the error page
    if path == "/members":
        return harvest_lines(root, [match_space(i) for i in (0, 2)], [match_space(1)])  # matches_page(root, 3)
    return ""


def match_space(i):
    """The space the i-th match of a match page links to; even matches are cells, odd ones calls."""
    return FIRST_SPACE + i % (LAST_SPACE - FIRST_SPACE + 1)


def matches_page(root, count, size=0):
    """count matches (cells and calls taking turns), padded with Chinese text to size bytes."""
    parts = []
    for i in range(count):
        m = match_space(i)
        parts.append(cell("/space/%d" % m, "访客") if i % 2 == 0 else call(m, space_address(root, m), "留言"))
    text = "".join(parts).encode(ENCODING)
    if size > len(text):
        filler = ("<p>%s</p>\r\n" % ("填充文字" * 8)).encode(ENCODING)
        text += filler * ((size - len(text)) // len(filler))
        text += b" " * (size - len(text))  # whole characters only, so chunks join cleanly
    return text


def index_page(root):
    items = "".join('<li><a href="/space/%d">%s的空间</a></li>' % (n, NICKNAMES[n % len(NICKNAMES)])
                    for n in range(FIRST_SPACE, FIRST_SPACE + 8))
    special = ('<li><a href="/error">出错页面</a></li><li><a href="/hang">不回答的服务器</a></li>'
               '<li><a href="/space/1002" target="_blank">新窗口里的链接</a></li>'
               '<li><a href="/frames">带框架的页面</a></li>')
    return page("空间首页", "<h1>空间首页</h1><ul>%s</ul><ul>%s</ul>\r\n" % (items, special))


class SpaceSite(ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, port, hang_paths, verbose):
        super().__init__(("127.0.0.1", port), Handler)
        self.root = "http://127.0.0.1:%d" % self.server_address[1]
        self.hang_paths = set(hang_paths)
        self.verbose = verbose
        self.stopping = threading.Event()


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"
    server_version = "SpaceSite/1.0"

    def log_message(self, format, *args):  # noqa: A002 (the base class's name)
        if self.server.verbose:
            super().log_message(format, *args)

    # --- helpers

    def send_page(self, body, status=200, content_type="text/html; charset=GBK", headers=()):
        if isinstance(body, str):
            body = body.encode(ENCODING)
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-store")
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)

    def redirect(self, location):
        self.send_response(302)
        self.send_header("Location", location)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def hang(self):
        """Waits without answering until the server stops."""
        self.server.stopping.wait(HANG_CAP_SECONDS)
        self.close_connection = True

    def stream(self, chunk, total):
        """Writes chunk repeatedly up to total bytes, or until the client goes away."""
        sent = 0
        try:
            while sent < total and not self.server.stopping.is_set():
                piece = chunk[:total - sent]
                self.wfile.write(piece)
                sent += len(piece)
        except (BrokenPipeError, ConnectionResetError):
            pass

    # --- routes

    def do_GET(self):  # noqa: N802 (the base class's name)
        url = urlsplit(self.path)
        path, query = url.path, parse_qs(url.query)
        root = self.server.root
        number = lambda name, default: int(query.get(name, [default])[0])  # noqa: E731

        if path in self.server.hang_paths or path == "/hang":
            return self.hang()
        if path == "/":
            return self.send_page(index_page(root))
        parts = path.strip("/").split("/")
        if parts[0] == "space" and len(parts) == 2 and parts[1].isdigit():
            n = int(parts[1])
            if closed(n):
                return self.redirect("/error?space=%d" % n)
            # visiting a space signs the visitor in, which the members' page asks for
            return self.send_page(space_page(root, n), headers=[("Set-Cookie", "member=1; Path=/")])
        if parts[0] == "oracle":
            return self.send_page(oracle(root, path[len("/oracle"):]), content_type="text/plain; charset=GBK")
        if path == "/error":
            return self.send_page(page("出错了", "<h1>您访问的空间不存在</h1>\r\n"), status=404)
        if path == "/empty":
            return self.send_page(page("空页面", "<p>这里什么也没有</p>\r\n"))
        if path == "/matches":
            return self.send_page(matches_page(root, number("count", 100), number("size", 0)))
        if len(parts) == 2 and parts[0] == "status" and parts[1].isdigit():
            return self.send_page(matches_page(root, 2), status=int(parts[1]))
        if path == "/zero":
            before = matches_page(root, 2)
            after = matches_page(root, 4)[len(before):]
            return self.send_page(before + b"\0" + after)
        if path == "/broken-bytes":
            # bytes no GBK character begins with, and lead bytes cut off by a line break or
            # the end; the matches stand on lines of their own
            cells, calls = matches_page(root, 1), matches_page(root, 2)[len(matches_page(root, 1)):]
            body = b"\x81\x20\xff\xfe\x80\r\n\r\n" + cells + b"\r\n\x81\r\n\xa3\r\n" + calls + b"\r\n\xd6"
            return self.send_page(body)
        if path == "/blank-links":
            # a cell and a call whose address groups are empty
            return self.send_page(page("空链接", cell("", "无名") + 'writebcmt(1,"profile","无名");\r\n'))
        if path == "/redirect":
            return self.redirect(query.get("to", ["/space/1000"])[0])
        if path == "/loop":
            return self.redirect("/loop")
        if path == "/echo":
            return self.send_page(self.requestline + "\r\n" + str(self.headers), content_type="text/plain")
        if path == "/login":
            return self.send_page(page("登录", "<p>欢迎回来</p>\r\n"),
                                  headers=[("Set-Cookie", "member=1; Path=/")])
        if path == "/members":
            cookies = self.headers.get("Cookie", "")
            body = matches_page(root, 3) if "member=1" in cookies else page("请登录", "<p>请先登录</p>\r\n")
            return self.send_page(body)
        if path == "/frames":
            return self.send_page(page("框架", '<iframe src="/space/1002"></iframe>\r\n'))
        if path == "/large":
            size = min(number("mb", 50) << 20, LARGE_CAP)
            self.send_response(200)
            self.send_header("Content-Type", "text/html; charset=GBK")
            self.send_header("Content-Length", str(size))
            self.end_headers()
            return self.stream(matches_page(root, 2, 1 << 16), size)
        if path == "/endless":
            self.send_response(200)
            self.send_header("Content-Type", "text/html; charset=GBK")
            self.end_headers()
            return self.stream(matches_page(root, 2, 1 << 16), ENDLESS_CAP)
        if path == "/stall":
            # headers and the start of a body, then silence
            self.send_response(200)
            self.send_header("Content-Type", "text/html; charset=GBK")
            self.send_header("Content-Length", "100000")
            self.end_headers()
            self.wfile.write(matches_page(root, 1))
            self.wfile.flush()
            return self.hang()
        return self.send_page(page("找不到", "<p>没有这个页面</p>\r\n"), status=404)


def main():
    global CELL_LINKS, CALL_LINKS, CLOSED_EVERY
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=8765, help="port on 127.0.0.1 (0: any free port)")
    parser.add_argument("--hang-path", action="append", default=[],
                        help="a further path that never answers (repeatable)")
    parser.add_argument("--lifetime", type=float, default=0,
                        help="stop after this many seconds (0: run until stopped)")
    parser.add_argument("--verbose", action="store_true", help="log every request to stderr")
    parser.add_argument("--links", type=int, nargs=2, metavar=("CELLS", "CALLS"),
                        help="links per space page (default %d %d)" % (CELL_LINKS, CALL_LINKS))
    parser.add_argument("--closed-every", type=int, default=CLOSED_EVERY,
                        help="every so many spaces are closed (0: none)")
    args = parser.parse_args()
    if args.links:
        CELL_LINKS, CALL_LINKS = args.links
    CLOSED_EVERY = args.closed_every

    site = SpaceSite(args.port, args.hang_path, args.verbose)
    print("listening on %s" % site.root, flush=True)
    if args.lifetime > 0:
        stopper = threading.Timer(args.lifetime, site.shutdown)
        stopper.daemon = True
        stopper.start()
    try:
        site.serve_forever(poll_interval=0.2)
    except KeyboardInterrupt:
        pass
    finally:
        site.stopping.set()
        site.server_close()
        time.sleep(0.1)  # lets stalled handlers notice the stop
    return 0


if __name__ == "__main__":
    sys.exit(main())
