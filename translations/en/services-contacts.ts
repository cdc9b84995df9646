<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>NyServiceInterpreter</name>
    <message>
        <source> deleted.</source>
        <translation> deleted.</translation>
    </message>
    <message>
        <source>User deleted</source>
        <translation>User deleted</translation>
    </message>
    <message>
        <source>I'm Connected...</source>
        <translation>I'm Connected...</translation>
    </message>
    <message>
        <source> wants to be your friend</source>
        <translation> wants to be your friend</translation>
    </message>
    <message>
        <source>New contact</source>
        <translation>New contact</translation>
    </message>
</context>
</TS>
