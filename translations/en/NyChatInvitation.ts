<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>NyChatInvitation</name>
    <message>
        <source>%1 invites you to the chat room %2</source>
        <translation>%1 invites you to the chat room %2</translation>
    </message>
    <message>
        <source>Chat room invitation</source>
        <translation>Chat room invitation</translation>
    </message>
</context>
</TS>
