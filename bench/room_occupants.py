#!/usr/bin/python3
# Fills a room of the prosody fixture with occupants for the room-join
# benchmark. Every occupant is a user of the fixture's external component
# ("silent.localhost"), so a single connection joins any number of them:
# each has its own address, its own nick and no client of its own.
#
# Usage: room_occupants.py COMPONENT_PORT ROOM_JID
# Commands on stdin, one a line:
#   fill N   joins occupants until N are in the room, then prints "ready N"
#   quit     leaves
import hashlib
import re
import socket
import sys
import threading
import xml.parsers.expat

DOMAIN = "silent.localhost"
SECRET = "silentpw"
MUC = "http://jabber.org/protocol/muc"


def nick(i):
    return "bot%04d" % i


class Component:
    def __init__(self, port, room):
        self.room = room
        self.sock = socket.create_connection(("127.0.0.1", port))
        self.lock = threading.Condition()
        self.joined = set()
        self.configured = False
        self.failure = None
        self.depth = 0
        self.stanza_to = None
        self.parser = xml.parsers.expat.ParserCreate()
        self.parser.buffer_text = True
        self.parser.StartElementHandler = self.start
        self.parser.EndElementHandler = self.end
        self.handshake()
        threading.Thread(target=self.read, daemon=True).start()

    def send(self, text):
        self.sock.sendall(text.encode("utf-8"))

    def handshake(self):
        self.send("<?xml version='1.0'?><stream:stream xmlns='jabber:component:accept' "
                  "xmlns:stream='http://etherx.jabber.org/streams' to='%s'>" % DOMAIN)
        data = b""
        sent = False
        while b"<handshake/>" not in data and b"</handshake>" not in data:
            chunk = self.sock.recv(65536)
            if not chunk:
                raise RuntimeError("the server closed the component stream: %r" % data)
            data += chunk
            if not sent and b"id=" in data:
                match = re.search(rb"id=['\"]([^'\"]+)['\"]", data)
                if match:
                    digest = hashlib.sha1(match.group(1) + SECRET.encode()).hexdigest()
                    self.send("<handshake>%s</handshake>" % digest)
                    sent = True
            if b"<stream:error" in data:
                raise RuntimeError("the component was refused: %r" % data)
        # What follows the handshake is ordinary traffic; the parser needs the
        # stream's opening tag first.
        self.parser.Parse(b"<stream>", False)
        rest = data.split(b"<handshake/>", 1)[-1] if b"<handshake/>" in data else data.split(b"</handshake>", 1)[-1]
        self.parser.Parse(rest, False)

    def start(self, name, attrs):
        self.depth += 1
        if self.depth == 2:
            self.stanza_to = attrs.get("to", "")
            if name == "iq" and attrs.get("id") == "configure":
                with self.lock:
                    if attrs.get("type") == "result":
                        self.configured = True
                    else:
                        self.failure = "the room refused its configuration"
                    self.lock.notify_all()
        elif name == "status" and attrs.get("code") == "110" and self.stanza_to:
            # The room's answer to an occupant's own join.
            with self.lock:
                self.joined.add(self.stanza_to.split("@", 1)[0])
                self.lock.notify_all()

    def end(self, name):
        self.depth -= 1

    def read(self):
        while True:
            try:
                chunk = self.sock.recv(1 << 20)
            except OSError:
                chunk = b""
            if not chunk:
                with self.lock:
                    self.failure = self.failure or "the server closed the stream"
                    self.lock.notify_all()
                return
            self.parser.Parse(chunk, False)

    def join(self, i):
        self.send("<presence from='%s@%s/b' to='%s/%s'><x xmlns='%s'><history maxstanzas='0'/></x></presence>"
                  % (nick(i), DOMAIN, self.room, nick(i), MUC))

    def wait(self, predicate, timeout):
        with self.lock:
            if not self.lock.wait_for(lambda: predicate() or self.failure, timeout):
                raise RuntimeError("timed out")
            if self.failure:
                raise RuntimeError(self.failure)

    def fill(self, count):
        have = len(self.joined)
        if have == 0 and count > 0:
            # The first occupant makes the room; a new room stays locked until
            # its owner accepts the default configuration.
            self.join(0)
            self.wait(lambda: nick(0) in self.joined, 30)
            self.send("<iq type='set' id='configure' from='%s@%s/b' to='%s'>"
                      "<query xmlns='%s#owner'><x xmlns='jabber:x:data' type='submit'/></query></iq>"
                      % (nick(0), DOMAIN, self.room, MUC))
            self.wait(lambda: self.configured, 30)
            have = 1
        for i in range(have, count):
            self.join(i)
        self.wait(lambda: len(self.joined) >= count, 600)


def main():
    component = Component(int(sys.argv[1]), sys.argv[2])
    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        if words[0] == "quit":
            break
        if words[0] == "fill":
            try:
                component.fill(int(words[1]))
                print("ready %d" % len(component.joined), flush=True)
            except RuntimeError as error:
                print("failed %s" % error, flush=True)
                return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
