<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>NyWebWidget</name>
    <message>
        <source> %</source>
        <translation> %</translation>
    </message>
</context>
<context>
    <name>NyWebLoader</name>
    <message>
        <source>The web page cannot be shown: its plug-in is missing.</source>
        <translation>The web page cannot be shown: its plug-in is missing.</translation>
    </message>
</context>
</TS>
