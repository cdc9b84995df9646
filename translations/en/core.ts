<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>NyGlobalController</name>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>French</source>
        <translation>French</translation>
    </message>
</context>
<context>
    <name>NyHtmlParser</name>
    <message>
        <source>* </source>
        <translation>* </translation>
    </message>
    <message>
        <source> *</source>
        <translation> *</translation>
    </message>
</context>
<context>
    <name>NyMessageDocument</name>
    <message>
        <source>[…] The rest of this message is not shown here: copy the message to get it whole.</source>
        <translation>[…] The rest of this message is not shown here: copy the message to get it whole.</translation>
    </message>
</context>
</TS>
