<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>NyJoinChat_widget</name>
    <message>
        <source>+ chat</source>
        <translation>+ chat</translation>
    </message>
    <message>
        <source>Join a chat</source>
        <translation>Join a chat</translation>
    </message>
    <message>
        <source>x</source>
        <translation>x</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
</TS>
