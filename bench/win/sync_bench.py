#!/usr/bin/env python3
"""Zentalo's own sync against a local Radicale holding 5,000 cards, and then
50,000 (the most an iCloud address book holds), beside vdirsyncer syncing the
same address book to a folder and beside the server's own time for the same
requests sent with Python's http.client, all in one run:

- the first sync into an empty address book: no slower than vdirsyncer's
  at 5,000, at least 3x faster at 50,000; within 1.5x of the same requests
  replayed by a plain HTTP client (the server's own time); saving the
  contact file after each batch costs at most 10% at 5,000;
- a sync with nothing changed: exactly one request (a sync-collection
  REPORT), within 1.2x of that same REPORT sent with Python's http.client,
  and at least 10x faster than vdirsyncer's sync with nothing changed;
- a sync with 10 cards changed on the server: within 1.5x of the quiet one
  at 50,000;
- Zentalo.exe's window during its first sync: the longest a WM_NULL waits,
  within 100 ms;
- the sync's peak memory, reported beside the contacts' own.

Runs inside tests/support/with-carddav-servers and a Wine environment
(scripts/wine-env); the cards are written into Radicale's storage before
anything is timed (a PUT of each takes minutes there).
Usage: sync_bench.py <folder of sync_bench.exe and Zentalo.exe>
"""
import base64
import http.client
import json
import os
import random
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import urllib.parse

# ZENTALO_SYNC_BENCH_SIZES="5000" measures one size alone.
SIZES = [int(n) for n in os.environ.get("ZENTALO_SYNC_BENCH_SIZES", "5000 50000").split()]
QUIET_ROUNDS = 7
MULTIGET_BATCH = 100

FIRST = ["James", "Mary", "Robert", "Patricia", "John", "Jennifer", "Michael", "Linda", "David", "Elizabeth",
         "William", "Barbara", "Richard", "Susan", "Joseph", "Jessica", "Thomas", "Sarah", "Charles", "Karen",
         "Dmitry", "Olga", "José", "María", "François", "Zoë", "Søren", "Łukasz", "Hiroshi", "Aiko",
         "Анна", "Сергей", "Mehmet", "Ayşe", "Nguyễn", "Priya", "Rahul", "Fatima", "Omar", "Chen"]
LAST = ["Smith", "Johnson", "Williams", "Brown", "Jones", "Garcia", "Miller", "Davis", "Rodriguez", "Martinez",
        "Hernandez", "Lopez", "Wilson", "Anderson", "Thomas", "Taylor", "Moore", "Jackson", "Martin", "Lee",
        "Müller", "Schröder", "Dvořák", "Kowalski", "Иванов", "Петрова", "Yılmaz", "Tanaka", "Okafor", "O'Brien"]
CITIES = [("Portland", "OR", "97201"), ("Austin", "TX", "73301"), ("Boston", "MA", "02108"),
          ("Denver", "CO", "80202"), ("Chicago", "IL", "60601"), ("Seattle", "WA", "98101")]
COMPANIES = ["Acme Tools", "Harbor Bank", "Lakeside Clinic", "Bay Robotics", "Peach Logistics", "Hudson Print"]


def escape(text):
    return text.replace("\\", "\\\\").replace(",", "\\,").replace(";", "\\;").replace("\n", "\\n")


def fold(line):
    # 75 octets a line at most, as vCard folds; cut between characters.
    out, current = [], ""
    for ch in line:
        if len((current + ch).encode()) > (75 if not out else 74):
            out.append(current)
            current = ""
        current += ch
    out.append(current)
    return "\r\n ".join(out)


def photo(r):
    # A small JPEG's worth of bytes: a real header, then noise (4-12 KB).
    data = bytes.fromhex("ffd8ffe000104a46494600010101004800480000") + r.randbytes(r.randint(4000, 12000))
    return base64.b64encode(data).decode()


def card(i, r):
    first, last = r.choice(FIRST), r.choice(LAST)
    city, state, zipcode = r.choice(CITIES)
    uid = f"bench-{i:05d}-{r.getrandbits(32):08x}"
    lines = ["BEGIN:VCARD", "VERSION:3.0", f"UID:{uid}", f"FN:{escape(first)} {escape(last)}",
             f"N:{escape(last)};{escape(first)};;;",
             f"TEL;TYPE=CELL:+1 555 {r.randint(100, 999)} {r.randint(1000, 9999)}"]
    if r.random() < 0.6:
        lines.append(f"TEL;TYPE=HOME:(555) {r.randint(100, 999)}-{r.randint(1000, 9999)}")
    if r.random() < 0.7:
        lines.append(f"EMAIL;TYPE=INTERNET:{uid}@example.com")
    if r.random() < 0.5:
        lines.append(f"ADR;TYPE=HOME:;;{r.randint(1, 999)} Maple Avenue;{city};{state};{zipcode};USA")
    if r.random() < 0.3:
        company = r.choice(COMPANIES)
        lines.append(f"ORG:{escape(company)}")
        lines.append(f"TEL;TYPE=WORK:1-555-{r.randint(100, 999)}-{r.randint(1000, 9999)}")
    if r.random() < 0.1:
        lines.append(f"NOTE:{escape('Met at the conference, call after 5pm.')}")
    if r.random() < 0.15:
        lines.append(f"PHOTO;ENCODING=b;TYPE=JPEG:{photo(r)}")
    lines.append("END:VCARD")
    return uid, "".join(fold(line) + "\r\n" for line in lines)


def fill_radicale(folder, user, book, cards):
    # Radicale's own storage layout: a folder per collection, a file per card.
    path = os.path.join(folder, "collection-root", user, book)
    os.makedirs(path)
    with open(os.path.join(path, ".Radicale.props"), "w") as f:
        json.dump({"tag": "VADDRESSBOOK", "D:displayname": "Bench"}, f)
    r = random.Random(5000)
    photos = 0
    size = 0
    for i in range(cards):
        uid, text = card(i, r)
        photos += "PHOTO" in text
        size += len(text.encode())
        with open(os.path.join(path, uid + ".vcf"), "w", encoding="utf-8", newline="") as f:
            f.write(text)
    return photos, size


class Server:
    def __init__(self, book):
        url = urllib.parse.urlsplit(os.environ["ZENTALO_RADICALE_URL"])
        self.host, self.port = url.hostname, url.port
        self.user = os.environ["ZENTALO_RADICALE_USER"]
        self.password = os.environ["ZENTALO_RADICALE_PASSWORD"]
        self.path = f"/{self.user}/{book}/"
        self.url = f"{os.environ['ZENTALO_RADICALE_URL']}{self.path}"
        auth = base64.b64encode(f"{self.user}:{self.password}".encode()).decode()
        self.headers = {"Authorization": "Basic " + auth, "Content-Type": "application/xml; charset=utf-8"}

    def request(self, method, body, depth):
        # A new connection each time, as each of our syncs opens one.
        start = time.perf_counter()
        connection = http.client.HTTPConnection(self.host, self.port, timeout=600)
        connection.request(method, self.path, body.encode(), dict(self.headers, Depth=depth))
        response = connection.getresponse()
        data = response.read()
        connection.close()
        return (time.perf_counter() - start) * 1000.0, response.status, data

    def replay_first_sync(self, hrefs):
        # Our first sync's requests, as a plain client sends them on one
        # connection: the listing, then the cards a hundred at a time.
        start = time.perf_counter()
        connection = http.client.HTTPConnection(self.host, self.port, timeout=600)
        for method, body, depth in [("REPORT", sync_collection_body(""), "0")] + [
                ("REPORT", multiget_body(hrefs[at:at + MULTIGET_BATCH]), "1")
                for at in range(0, len(hrefs), MULTIGET_BATCH)]:
            connection.request(method, self.path, body.encode(), dict(self.headers, Depth=depth))
            response = connection.getresponse()
            response.read()
            if response.status != 207:
                sys.exit(f"sync: the replay got {response.status}")
        connection.close()
        return (time.perf_counter() - start) * 1000.0

    def put(self, href, text):
        connection = http.client.HTTPConnection(self.host, self.port, timeout=600)
        connection.request("PUT", href, text.encode(),
                           dict(self.headers, **{"Content-Type": "text/vcard; charset=utf-8"}))
        response = connection.getresponse()
        response.read()
        connection.close()
        if response.status not in (200, 201, 204):
            sys.exit(f"sync: a PUT of {href} got {response.status}")


def sync_collection_body(token):
    # The REPORT our sync sends, word for word.
    return ('<?xml version="1.0" encoding="utf-8"?>\n<d:sync-collection xmlns:d="DAV:"'
            ' xmlns:card="urn:ietf:params:xml:ns:carddav" xmlns:cs="http://calendarserver.org/ns/">'
            f"<d:sync-token>{token.replace('&', '&amp;').replace('<', '&lt;')}</d:sync-token>"
            "<d:sync-level>1</d:sync-level><d:prop><d:getetag/></d:prop></d:sync-collection>")


def multiget_body(hrefs):
    return ('<?xml version="1.0" encoding="utf-8"?>\n<card:addressbook-multiget xmlns:d="DAV:"'
            ' xmlns:card="urn:ietf:params:xml:ns:carddav"><d:prop><d:getetag/><card:address-data/></d:prop>'
            + "".join(f"<d:href>{href}</d:href>" for href in hrefs) + "</card:addressbook-multiget>")


class Ours:
    def __init__(self, folder, server):
        env = dict(os.environ, ZENTALO_SYNC_BENCH_BOOK=server.url)
        self.process = subprocess.Popen(["wine", os.path.join(folder, "sync_bench.exe")], cwd=folder, env=env,
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, encoding="utf-8")

    def ask(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()
        while True:
            line = self.process.stdout.readline()
            if not line:
                sys.exit(f"sync_bench.exe ended on '{command}'")
            line = line.strip()
            if line.startswith(command + " ") or line.startswith("error"):
                break
        if line.startswith("error") or " error=" in line:
            sys.exit(f"sync_bench.exe: {line}")
        line, _, status = line.partition(" status=")
        words = dict(word.split("=", 1) for word in line.split(" ")[1:] if "=" in word)
        if status:
            words["status"] = status
        return words

    def close(self):
        try:
            self.process.stdin.write("quit\n")
            self.process.stdin.close()
            self.process.wait(timeout=60)
        except (OSError, subprocess.TimeoutExpired):
            self.process.kill()
            self.process.wait()


class Vdirsyncer:
    def __init__(self, server):
        self.folder = tempfile.mkdtemp(prefix="zentalo-vdirsyncer.")
        os.chmod(self.folder, 0o700)
        os.makedirs(os.path.join(self.folder, "contacts"))
        self.config = os.path.join(self.folder, "config")
        with open(self.config, "w") as f:
            f.write(f"""[general]
status_path = "{self.folder}/status/"

[pair bench]
a = "bench_server"
b = "bench_folder"
collections = null

[storage bench_server]
type = "carddav"
url = "{server.url}"
username = "{server.user}"
password = "{server.password}"

[storage bench_folder]
type = "filesystem"
path = "{self.folder}/contacts/"
fileext = ".vcf"
""")

    def run(self, *args, may_fail=False):
        start = time.perf_counter()
        done = subprocess.run(["vdirsyncer", "-c", self.config, *args], stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        ms = (time.perf_counter() - start) * 1000.0
        if done.returncode != 0:
            if may_fail:
                print(f"sync: vdirsyncer {' '.join(args)} failed after {ms / 1000:.0f} s:"
                      f" {done.stdout.strip().splitlines()[-2:]}")
                return None
            sys.exit(f"vdirsyncer {' '.join(args)} failed:\n{done.stdout[-2000:]}")
        return ms

    def cards(self):
        return len([n for n in os.listdir(os.path.join(self.folder, "contacts")) if n.endswith(".vcf")])

    def close(self):
        shutil.rmtree(self.folder, ignore_errors=True)


def bench_syncs(folder, server, cards, hrefs, verdict):
    """The first, quiet and changed syncs, beside vdirsyncer and the server's own time."""
    vdir = Vdirsyncer(server) if shutil.which("vdirsyncer") else None
    ours = Ours(folder, server)
    try:
        # 1. First syncs: ours (twice each, into an empty address book,
        # without and with the saving as it goes), the same requests from a
        # plain client, and vdirsyncer's.
        firsts = []
        for _ in range(2):
            first = ours.ask("first")
            if first["outcome"] != "synced" or int(first["contacts"]) != cards:
                sys.exit(f"sync: our first sync ended {first['outcome']} ({first['failure']}) with"
                         f" {first['contacts']} contacts")
            firsts.append(first)
        ours_first = min(float(f["ms"]) for f in firsts)
        each = ", ".join(f"{float(f['ms']) / 1000:.2f}" for f in firsts)
        print(f"sync, first of {cards:,}: ours {ours_first / 1000:.2f} s (of {each} s;"
              f" {firsts[0]['requests']} requests: {firsts[0]['methods']}); peak memory of the process"
              f" {float(firsts[0]['peak_mb']):.0f} MB, the contacts' own {float(firsts[0]['contacts_mb']):.0f} MB")
        if cards <= 5000:
            # Applied and written whole as the program does, at most once a
            # second beside the sync.
            runs = [ours.ask("first-saving") for _ in range(2)]
            best = min(runs, key=lambda r: float(r["ms"]))
            saving, written = float(best["ms"]), float(best["written_ms"])
            ratio = saving / ours_first
            print(f"sync, first of {cards:,} saved as it goes: {saving / 1000:.2f} s = {ratio:.2f}x"
                  f" (target 1.1x) {verdict(ratio <= 1.1)}; the last file written"
                  f" {written / 1000:.2f} s = {written / ours_first:.2f}x")
        replay = min(server.replay_first_sync(hrefs) for _ in range(2))
        ratio = ours_first / replay
        print(f"sync, first of {cards:,}: the same requests from Python's http.client {replay / 1000:.2f} s ="
              f" ours {ratio:.2f}x the server's own time (target 1.5x) {verdict(ratio <= 1.5)}")
        if vdir is not None:
            vdir.run("discover")
            # At 50,000 vdirsyncer may not get through at all: said so, and
            # its other runs left out.
            vdir_first = vdir.run("sync", may_fail=cards > 5000)
            if vdir_first is None:
                vdir.close()
                vdir = None
            elif vdir.cards() != cards:
                sys.exit(f"sync: vdirsyncer's first sync left {vdir.cards()} cards")
            else:
                faster = vdir_first / ours_first
                need = 1.0 if cards <= 5000 else 3.0
                print(f"sync, first of {cards:,}: vdirsyncer {vdir_first / 1000:.2f} s = ours {faster:.1f}x faster"
                      f" (target {'no slower' if need == 1.0 else '3x'}) {verdict(faster >= need)}")
        else:
            print("sync: vdirsyncer is not installed (scripts/setup): ours measured alone")

        # 2. Nothing changed: ours and the bare REPORT, taken in turns.
        quiet, bare = [], []
        counts_ok = True
        last = None
        for _ in range(QUIET_ROUNDS):
            last = ours.ask("quiet")
            quiet.append(float(last["ms"]))
            counts_ok = counts_ok and last["outcome"] == "synced" and last["requests"] == "1" \
                and last["sync_reports"] == "1" and int(last["contacts"]) == cards
            ms, status, body = server.request("REPORT", sync_collection_body(last["token"]), "0")
            if status != 207 or re.search(rb"<(\w+:)?response>", body):
                sys.exit(f"sync: the bare REPORT answered {status} with changes: {body[:300]!r}")
            bare.append(ms)
        ours_quiet, server_quiet = statistics.median(quiet), statistics.median(bare)
        print(f"sync of {cards:,}, nothing changed: {last['requests']} request(s) ({last['methods']};"
              f" {last['sync_reports']} sync-collection) (target exactly one sync-collection REPORT)"
              f" {verdict(counts_ok)}")
        ratio = ours_quiet / server_quiet
        print(f"sync of {cards:,}, nothing changed: ours {ours_quiet:.0f} ms, the same REPORT from Python's"
              f" http.client {server_quiet:.0f} ms = {ratio:.2f}x the server's own time (median of"
              f" {QUIET_ROUNDS} each; target 1.2x) {verdict(ratio <= 1.2)}")
        if vdir is not None:
            vdir_quiet = statistics.median(vdir.run("sync") for _ in range(3))
            faster = vdir_quiet / ours_quiet
            print(f"sync of {cards:,}, nothing changed: vdirsyncer {vdir_quiet:.0f} ms (median of 3) = ours"
                  f" {faster:.1f}x faster (target 10x) {verdict(faster >= 10)}")

        # 3. Ten cards changed on the server (the phone's edits).
        r = random.Random(10)
        for i in r.sample(range(cards), 10):
            href = hrefs[i]
            _, text = card(i, random.Random(i))
            uid = href.rsplit("/", 1)[1][:-len(".vcf")]
            text = re.sub(r"UID:[^\r]*", f"UID:{uid}", text).replace("FN:", "FN:Changed ", 1)
            server.put(href, text)
        changed = ours.ask("quiet")
        ratio = float(changed["ms"]) / ours_quiet
        print(f"sync of {cards:,}, 10 cards changed on the server: {float(changed['ms']):.0f} ms,"
              f" {changed['requests']} requests ({changed['methods']}) = {ratio:.2f}x the quiet sync"
              f" (target 1.5x) {verdict(ratio <= 1.5) if cards > 5000 else 'reported'}")
    finally:
        ours.close()
        if vdir is not None:
            vdir.close()


def bench_size(folder, cards, verdict):
    book = f"zentalo-bench-{cards}"
    server = Server(book)
    photos, size = fill_radicale(os.environ["ZENTALO_RADICALE_FOLDER"], server.user, book, cards)
    print(f"sync: {cards:,} cards ({photos:,} with a photo, {size / 1e6:.1f} MB) in Radicale at {server.path}")
    # Radicale reads and caches each card, and its state for sync tokens, on
    # the first requests: made here, not timed, so no sync pays for them.
    start = time.perf_counter()
    _, status, listing = server.request("REPORT", sync_collection_body(""), "0")
    hrefs = [h.decode() for h in re.findall(rb"<(?:\w+:)?href>([^<]*)</(?:\w+:)?href>", listing)]
    hrefs = [h for h in hrefs if h.endswith(".vcf")]
    if status != 207 or len(hrefs) < cards:
        sys.exit(f"sync: Radicale answered {status} with {len(hrefs)} hrefs to the listing")
    server.replay_first_sync(hrefs)
    print(f"sync: Radicale's first reading, its caches built: {time.perf_counter() - start:.1f} s (not counted)")

    # ZENTALO_SYNC_BENCH_WINDOW_ONLY=1 measures the window alone.
    if os.environ.get("ZENTALO_SYNC_BENCH_WINDOW_ONLY") != "1":
        bench_syncs(folder, server, cards, hrefs, verdict)

    # 4. The window while Zentalo.exe makes its first sync of them.
    ours = Ours(folder, server)
    try:
        window = ours.ask("window")
    finally:
        ours.close()
    longest = float(window["syncing_ms"])
    synced = window["status"].startswith("Synced")
    print(f"sync, Zentalo.exe's window during its first sync of {cards:,}: longest wait for WM_NULL"
          f" {longest:.0f} ms over {window['pings']} pings in {float(window['seconds']):.1f} s, ending"
          f" '{window['status']}' (its start before the window was made included:"
          f" {float(window['longest_ms']):.0f} ms) (target 100 ms) {verdict(longest <= 100 and synced)}")


def main():
    folder = sys.argv[1]
    ok = True

    def verdict(good):
        nonlocal ok
        ok = ok and good
        return "ok" if good else "TARGET MISSED"

    for cards in SIZES:
        bench_size(folder, cards, verdict)
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
