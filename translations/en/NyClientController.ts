<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>NyClientController</name>
    <message>
        <source>A password could not be stored: %1. It is kept only until the program ends.</source>
        <translation>A password could not be stored: %1. It is kept only until the program ends.</translation>
    </message>
    <message>
        <source>Password not stored</source>
        <translation>Password not stored</translation>
    </message>
</context>
</TS>
