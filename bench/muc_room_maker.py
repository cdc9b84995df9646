#!/usr/bin/python3
# Makes many public rooms on a conference server of the prosody fixture for
# the room-browser benchmark, over a single connection: the fixture's
# external component ("silent.localhost") joins each new room as its owner,
# configures it (public, named "Room N (users)" so that a room
# list shows a number of users) and stays in it. Joins and configurations
# are sent without waiting for each answer. The rooms live as long as the
# connection stays: the maker stays in every one.
#
# Usage: muc_room_maker.py COMPONENT_PORT CONFERENCE_HOST COUNT
# Prints "ready COUNT", then, for the timing of the server alone,
# "items N SECONDS": one room list (disco#items) asked of the conference
# server by the same connection, with the number of rooms in its answer.
# Then waits for "quit" (or the end of stdin) and leaves.
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixture"))
from xmpp_component import DOMAIN, ComponentStream  # noqa: E402

MUC = "http://jabber.org/protocol/muc"
OWNER = "maker@%s/b" % DOMAIN


def room(i):
    return "room%04d" % i


def users(i):
    # Spread over 1..500, with many rooms sharing a number.
    return (i * 7919) % 500 + 1


def escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace("'", "&apos;")


class Component(ComponentStream):
    def __init__(self, port, host):
        self.host = host
        self.joined = set()
        self.configured = set()
        self.items = None
        self.depth = 0
        self.stanza = None
        super().__init__(port)

    def start(self, name, attrs):
        self.depth += 1
        if self.depth == 2:
            self.stanza = (name, attrs.get("from", ""), attrs.get("id", ""), attrs.get("type", ""))
            kind, _, ident, stype = self.stanza
            if kind == "iq" and ident.startswith("cfg-"):
                with self.lock:
                    if stype == "result":
                        self.configured.add(ident[4:])
                    else:
                        self.failure = "a room refused its configuration"
                    self.lock.notify_all()
            elif kind == "iq" and ident == "items":
                with self.lock:
                    self.items = 0 if stype == "result" else -1
                    self.lock.notify_all()
        elif self.depth == 4 and self.stanza and self.stanza[2] == "items" and name == "item":
            with self.lock:
                self.items += 1
        elif name == "status" and attrs.get("code") == "110" and self.stanza and self.stanza[0] == "presence":
            with self.lock:
                self.joined.add(self.stanza[1].split("@", 1)[0])
                self.lock.notify_all()

    def end(self, name):
        self.depth -= 1
        if self.depth == 1 and self.stanza and self.stanza[2] == "items":
            with self.lock:
                self.items_done = True
                self.lock.notify_all()


    def make(self, count):
        for i in range(count):
            self.send("<presence from='%s' to='%s@%s/maker'><x xmlns='%s'><history maxstanzas='0'/></x></presence>"
                      % (OWNER, room(i), self.host, MUC))
        self.wait(lambda: len(self.joined) >= count, 600)
        for i in range(count):
            name = escape("Room %d (%d)" % (i, users(i)))
            self.send("<iq type='set' id='cfg-%s' from='%s' to='%s@%s'><query xmlns='%s#owner'>"
                      "<x xmlns='jabber:x:data' type='submit'>"
                      "<field var='FORM_TYPE' type='hidden'><value>%s#roomconfig</value></field>"
                      "<field var='muc#roomconfig_roomname'><value>%s</value></field>"
                      "<field var='muc#roomconfig_publicroom'><value>1</value></field>"
                      "</x></query></iq>" % (room(i), OWNER, room(i), self.host, MUC, MUC, name))
        self.wait(lambda: len(self.configured) >= count, 600)

    def list_rooms(self):
        with self.lock:
            self.items = None
            self.items_done = False
        start = time.monotonic()
        self.send("<iq type='get' id='items' from='%s' to='%s'>"
                  "<query xmlns='http://jabber.org/protocol/disco#items'/></iq>" % (OWNER, self.host))
        self.wait(lambda: self.items_done, 60)
        return self.items, time.monotonic() - start


def main():
    count = int(sys.argv[3])
    component = Component(int(sys.argv[1]), sys.argv[2])
    try:
        component.make(count)
        print("ready %d" % count, flush=True)
        for line in sys.stdin:
            words = line.split()
            if words and words[0] == "quit":
                break
            if words and words[0] == "items":
                found, seconds = component.list_rooms()
                print("items %d %.4f" % (found, seconds), flush=True)
    except RuntimeError as error:
        print("failed %s" % error, flush=True)
        return 1
    finally:
        component.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
