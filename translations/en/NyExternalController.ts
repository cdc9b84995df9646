<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>NyExternalController</name>
    <message>
        <source> added.</source>
        <translation> added.</translation>
    </message>
    <message>
        <source>Contact added</source>
        <translation>Contact added</translation>
    </message>
    <message>
        <source>Join the chat room %1 with the account %2?</source>
        <translation>Join the chat room %1 with the account %2?</translation>
    </message>
    <message>
        <source>Add %1 to the contacts of the account %2?</source>
        <translation>Add %1 to the contacts of the account %2?</translation>
    </message>
    <message>
        <source>Link from outside</source>
        <translation>Link from outside</translation>
    </message>
</context>
</TS>
