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
<context>
    <name>NyWebBar_widget</name>
    <message>
        <source>&lt; Back</source>
        <translation>&lt; Back</translation>
    </message>
    <message>
        <source>Next &gt;</source>
        <translation>Next &gt;</translation>
    </message>
</context>
</TS>
