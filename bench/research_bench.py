#!/usr/bin/env python3
"""Research at the pace of the services: `lexo research` against loopback
services that answer at once, one port per service host, with the default
pauses and with pauses set to zero. Prints when the first answers came, the
whole time, the busiest host's pauses added up, and the peak memory.

    bench/research_bench.py build/src/cli/lexo [--keywords N] [--zero N] [--keep FILE]

--keep copies the project of the last run to FILE (a researched project for
the project open and save benches).
"""
import argparse, http.server, os, shutil, socket, socketserver, subprocess, sys, tempfile, threading, time, urllib.parse

ENGINE_PAGE = "<html><body>" + "".join(
    f'<div class="g"><a href="https://site{i}.example/page"><h3>Result title {i} for shoes</h3></a>'
    f'<div class="VwiC3b">snippet {i}</div></div>' for i in range(10)) + "</body></html>"
NEWS = "<rss><channel>" + "".join(
    f"<item><title>Headline {i} - Paper</title><link>https://n.example/{i}</link></item>" for i in range(10)) + "</channel></rss>"
SUGGEST = '["q",["{q} one","{q} two","{q} three"]]'

class Log:
    def __init__(self): self.lock = threading.Lock(); self.hits = []
    def add(self, port, path):
        with self.lock: self.hits.append((time.monotonic(), port, path))

LOG = Log()

def handler_for(kind, port):
    class H(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"
        def log_message(self, *a): pass
        def setup(self):
            super().setup()
            # Answers go out at once, not after a delayed acknowledgement.
            self.connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        def do_GET(self):
            LOG.add(port, self.path)
            if kind == "suggest":
                q = urllib.parse.parse_qs(urllib.parse.urlsplit(self.path).query).get("q", [""])[0]
                body, ctype = SUGGEST.replace("{q}", q), "application/json"
            elif kind == "news":
                body, ctype = NEWS, "application/rss+xml"
            else:
                body, ctype = ENGINE_PAGE, "text/html"
            data = body.encode()
            self.send_response(200)
            self.send_header("Content-Type", ctype + "; charset=UTF-8")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)
    return H

class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True

SERVICES = {  # settings key: (kind, host group)
    "Google": ("engine", "google"), "Yahoo": ("engine", "yahoo"), "Bing": ("engine", "bing"),
    "DuckDuckGo": ("engine", "ddg"), "Google News": ("news", "news"), "Amazon US": ("engine", "amazon"),
    "eBay US": ("engine", "ebay"), "eBay Items": ("engine", "ebay"),
    "Suggest Google": ("suggest", "suggestqueries"), "Suggest YouTube": ("suggest", "suggestqueries"),
    "Suggest Bing": ("suggest", "bingapi"), "Suggest DuckDuckGo": ("suggest", "ddgac"),
}

def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("lexo")
    ap.add_argument("--keywords", type=int, default=1, help="keywords with the default pauses")
    ap.add_argument("--zero", type=int, default=1000, help="keywords with every pause set to zero")
    ap.add_argument("--keep", help="copy the project of the last run here")
    a = ap.parse_args()
    ports = {}
    for key, (kind, group) in SERVICES.items():
        if group not in ports:
            srv = Server(("127.0.0.1", 0), None)
            srv.RequestHandlerClass = handler_for(kind, srv.server_address[1])
            threading.Thread(target=srv.serve_forever, daemon=True).start()
            ports[group] = srv.server_address[1]
    home = tempfile.mkdtemp()
    env = dict(os.environ, XDG_CONFIG_HOME=home, XDG_DATA_HOME=home, HOME=home)
    def lexo(*args, **kw):
        return subprocess.run([a.lexo, *args], env=env, capture_output=True, text=True, **kw)
    for key, (kind, group) in SERVICES.items():
        base = f"http://127.0.0.1:{ports[group]}"
        if kind == "suggest":
            base += "/complete?hl={lang}&q=" if key != "Suggest YouTube" else "/complete?ds=yt&hl={lang}&q="
        lexo("settings", "set", "Service Addresses", key, base)
    # Social messages are off: their hosts would be asked out on the network.
    for key in ("Social Reddit", "Social Mastodon"):
        lexo("settings", "set", "Service Addresses", key, "")
    project = os.path.join(home, "bench.LXWB")

    def run(keywords, label):
        lexo("project", "new", project, "--force")
        listfile = os.path.join(home, "keywords.txt")
        with open(listfile, "w") as f:
            f.write("".join(f"shoes {i}\n" for i in range(keywords)))
        LOG.hits.clear()
        t0 = time.monotonic()
        r = subprocess.run(["/usr/bin/time", "-f", os.environ.get("TIMEFMT", "%M"), a.lexo, "research", "--list", listfile,
                            "--project", project] + ([] if os.environ.get("SHOW") else ["--quiet"]),
                           env=env, capture_output=True, text=True, timeout=float(os.environ.get("LIMIT", "3600")))
        if os.environ.get("SHOW"):
            sys.stderr.write(r.stderr)
        total = time.monotonic() - t0
        tail = r.stderr.strip().splitlines()[-1] if r.stderr.strip() else "-1"
        peak_kb = int(tail) if tail.isdigit() else -1
        first = {}
        for t, port, path in LOG.hits:
            group = next(g for g, p in ports.items() if p == port)
            first.setdefault(group, t - t0)
        by_host = {}
        for t, port, path in LOG.hits:
            by_host.setdefault(port, []).append(t)
        busiest = max(by_host.values(), key=len)
        print(f"{label}: {keywords} keywords, {len(LOG.hits)} requests in {total:.1f} s, peak {peak_kb/1024:.0f} MB, exit {r.returncode}")
        print("  first request per host (s): " + ", ".join(f"{g} {first[g]:.2f}" for g in sorted(first)))
        print(f"  busiest host: {len(busiest)} requests, {busiest[-1]-busiest[0]:.1f} s from its first to its last")
        return r

    if a.keywords:
        run(a.keywords, "default pauses")
    if a.zero:
        for group, port in ports.items():
            host = f"127.0.0.1:{port}"
            lexo("settings", "set", host, "Connection Min Wait", "0", "--int")
            lexo("settings", "set", host, "Connection Max Wait", "0", "--int")
        run(a.zero, "pauses zero")
    if a.keep:
        shutil.copyfile(project, a.keep)

if __name__ == "__main__":
    main()
