<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>NyServiceInterpreter</name>
    <message>
        <source>Chat room refused</source>
        <translation>Chat room refused</translation>
    </message>
    <message>
        <source>The chat room %1 refused to let you in.</source>
        <translation>The chat room %1 refused to let you in.</translation>
    </message>
    <message>
        <source>The chat room %1 refused to let you in: %2</source>
        <translation>The chat room %1 refused to let you in: %2</translation>
    </message>
</context>
</TS>
