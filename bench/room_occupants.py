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
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixture"))
from xmpp_component import DOMAIN, ComponentStream  # noqa: E402

MUC = "http://jabber.org/protocol/muc"


def nick(i):
    return "bot%04d" % i


class Component(ComponentStream):
    def __init__(self, port, room):
        self.room = room
        self.joined = set()
        self.configured = False
        self.depth = 0
        self.stanza_to = None
        super().__init__(port)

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

    def join(self, i):
        self.send("<presence from='%s@%s/b' to='%s/%s'><x xmlns='%s'><history maxstanzas='0'/></x></presence>"
                  % (nick(i), DOMAIN, self.room, nick(i), MUC))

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
    try:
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
    finally:
        component.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
