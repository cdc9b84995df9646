<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>NyIdentity_menuList</name>
    <message>
        <source>Add identity</source>
        <translation>Add identity</translation>
    </message>
</context>
<context>
    <name>NyReportList</name>
    <message>
        <source>Report</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>You found a bug ?</source>
        <translation>You found a bug ?</translation>
    </message>
    <message>
        <source>You want to join the team ?</source>
        <translation>You want to join the team ?</translation>
    </message>
    <message>
        <source>You have a suggestion ?</source>
        <translation>You have a suggestion ?</translation>
    </message>
    <message>
        <source>Contact me</source>
        <translation>Contact me</translation>
    </message>
</context>
<context>
    <name>NyAboutList</name>
    <message>
        <source>Coder(s)</source>
        <translation>Coder(s)</translation>
    </message>
    <message>
        <source>Retired developpers</source>
        <translation>Retired developpers</translation>
    </message>
    <message>
        <source>Thanks</source>
        <translation>Thanks</translation>
    </message>
    <message>
        <source>Code and pictures</source>
        <translation>Code and pictures</translation>
    </message>
    <message>
        <source>The widgets under every page</source>
        <translation>The widgets under every page</translation>
    </message>
    <message>
        <source>The messaging library</source>
        <translation>The messaging library</translation>
    </message>
    <message>
        <source>Sealed passwords</source>
        <translation>Sealed passwords</translation>
    </message>
    <message>
        <source>The protocol</source>
        <translation>The protocol</translation>
    </message>
    <message>
        <source>The server of our tests</source>
        <translation>The server of our tests</translation>
    </message>
    <message>
        <source>The other side of our tests</source>
        <translation>The other side of our tests</translation>
    </message>
    <message>
        <source>Every package we build on</source>
        <translation>Every package we build on</translation>
    </message>
</context>
<context>
    <name>NyPhoto_menuList</name>
    <message>
        <source>add</source>
        <translation>add</translation>
    </message>
</context>
</TS>
