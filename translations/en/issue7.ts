<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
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
    <name>NyBubbleWidget</name>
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
    <name>NySmileyController</name>
    <message>
        <source>:-)</source>
        <translation>:-)</translation>
    </message>
    <message>
        <source>:)</source>
        <translation>:)</translation>
    </message>
    <message>
        <source>:-(</source>
        <translation>:-(</translation>
    </message>
    <message>
        <source>:(</source>
        <translation>:(</translation>
    </message>
    <message>
        <source>:-D</source>
        <translation>:-D</translation>
    </message>
    <message>
        <source>:D</source>
        <translation>:D</translation>
    </message>
    <message>
        <source>:-d</source>
        <translation>:-d</translation>
    </message>
    <message>
        <source>:d</source>
        <translation>:d</translation>
    </message>
    <message>
        <source>:-P</source>
        <translation>:-P</translation>
    </message>
    <message>
        <source>:P</source>
        <translation>:P</translation>
    </message>
    <message>
        <source>:-p</source>
        <translation>:-p</translation>
    </message>
    <message>
        <source>:p</source>
        <translation>:p</translation>
    </message>
    <message>
        <source>;-)</source>
        <translation>;-)</translation>
    </message>
    <message>
        <source>;)</source>
        <translation>;)</translation>
    </message>
    <message>
        <source>:-$</source>
        <translation>:-$</translation>
    </message>
    <message>
        <source>:$</source>
        <translation>:$</translation>
    </message>
    <message>
        <source>:'-(</source>
        <translation>:'-(</translation>
    </message>
    <message>
        <source>:'(</source>
        <translation>:'(</translation>
    </message>
</context>
</TS>
