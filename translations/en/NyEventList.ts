<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>NyEventList</name>
    <message>
        <source>Older events dropped: %n</source>
        <translation>Older events dropped: %n</translation>
    </message>
</context>
</TS>
